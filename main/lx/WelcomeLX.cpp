#include "main/lx/WelcomeLX.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/display/Shape.h"

void WelcomeLX::onDesignBuilt() {
    Welcome::onDesignBuilt();
    // Taken once from the design, so a second layout does not lift the window again.
    KY = win_mc->y() / DESIGN_HEIGHT;
    camera_mc = platform::findChild(*this, "camera_mc");
    if (camera_mc) {
        // Over the camera button, a tap still closes the bubble.
        camera_mc->setTouchable(false);
        camera_mc->setChildrenTouchable(false);
        if (auto marker = std::dynamic_pointer_cast<platform::Clip>(camera_mc))
            marker->gotoAndStop(1);
    }
}

void WelcomeLX::resizeMe(double width, double height, double scale) {
    if (auto back = std::dynamic_pointer_cast<platform::Shape>(bg_mc)) {
        back->clear();
        back->beginFill(0x000000, BACK_ALPHA);
        back->drawRect(0, 0, width, height);
        back->endFill();
    }
    if (camera_mc) {
        camera_mc->setScaleX(scale);
        camera_mc->setScaleY(scale);
    }
    markerScale_ = scale;
    win_mc->setScaleX(scale);
    win_mc->setScaleY(scale);
    win_mc->setX(std::round(width / 2));
    startY = KY * height - WINDOW_LIFT;
    win_mc->setY(startY);
}

void WelcomeLX::setCameraPosition(double x, double y) {
    if (!camera_mc) return;
    // (0, 0) is a gallery page without its camera panel: nothing to point at.
    camera_mc->setVisible(x != 0 || y != 0);
    camera_mc->setX(x * markerScale_);
    camera_mc->setY(y * markerScale_);
}
