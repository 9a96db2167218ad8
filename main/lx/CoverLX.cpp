/*
 * Replaces two steps of the base cover: the reveal, which sets final opacities and starts an
 * inherited timer, and the layout, which scales the cover as one piece.
 */
#include "main/lx/CoverLX.h"

#include "main/Later.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

CoverLX::CoverLX() {
    LOAD_DELAY = 0.5;
}

void CoverLX::showMe(double delay) {
    platform::Tween::killTweensOf(this);
    Later::run(this, delay, [this] { setVisible(true); });
    setAlpha(1);
    if (bg_mc) bg_mc->setAlpha(1);
    if (title_mc) title_mc->setAlpha(1);
    restartTimer(LOAD_DELAY + delay);
}

void CoverLX::resizeMe(double width, double height, double scale) {
    // The design size, whatever scale the cover had before.
    const double designWidth = this->width() / scaleX();
    const double designHeight = this->height() / scaleY();
    const double fill = coverScale(designWidth, designHeight, width, height);
    setScaleX(fill);
    setScaleY(fill);
    // Centres the overflow: a design 100 wide with a fill of 2 gets x = -10 in a width of 180.
    setX((width - designWidth * fill) / 2);
    setY((height - designHeight * fill) / 2);
}
