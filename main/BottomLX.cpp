/*
 * One name picks which half of the inherited buttons is visible, and layout scales the bar as a
 * whole and rests it on the bottom edge.
 */
#include "main/BottomLX.h"

BottomLX::BottomLX() {
    // The art app's bar leaves more room between the camera button and the scanner box.
    BOX_DX = 40;
}

void BottomLX::onDesignBuilt() {
    Bottom::onDesignBuilt();
    phase(HOME_PHASE);
    setShown(bg_mc, true);
}

void BottomLX::phase(const std::string& name) {
    // An unknown name leaves phase_ and the buttons as they were.
    if (name != HOME_PHASE && name != REGULAR_PHASE) return;
    phase_ = name;
    const bool home = name == HOME_PHASE;
    setShown(home_btn, home);
    setShown(map_btn, home);
    setShown(info_btn, !home);
    setShown(my_btn, !home);
}

void BottomLX::enableMyButton(bool on) {
    Bottom::enableMyButton(on);
    setButton(home_btn, on);
}

void BottomLX::resizeMeLX(double width, double height, double scale) {
    setScaleX(scale);
    setScaleY(scale);
    const double barHeight = bg_mc ? bg_mc->height() * scale : 0;
    (void)width;
    // A background 100 high at scale 2 on a screen 1000 high gives y 800.
    setY(height - barHeight);
    startY_ = y();
}
