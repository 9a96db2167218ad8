#include "main/lx/HomeCover.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/time/FrameLoop.h"

HomeCover::HomeCover() {
    setVisible(false);
}

void HomeCover::resizeMe(double width, double height, double scale) {
    record("resizeMe", {describe(width), describe(height), describe(scale)});
}

bool HomeCover::showMe(double delay) {
    record("showMe", {describe(delay)});
    if (shown_) return false;
    shown_ = true;
    const auto* key = static_cast<const platform::DisplayObject*>(this);
    Later::run(key, delay, [this] { setVisible(true); });
    Later::run(key, delay + SHOW_TIME, [this] {
        setVisible(false);
        BMEvent closed(BMEvent::CLOSE_POPUP, BMParams());
        dispatchEvent(closed);
    });
    return true;
}

void HomeCover::hideMe() {
    record("hideMe");
    platform::DelayedCall::killOf(static_cast<const platform::DisplayObject*>(this));
    setVisible(false);
}

void HomeCover::reset() {
    record("reset");
    shown_ = false;
}
