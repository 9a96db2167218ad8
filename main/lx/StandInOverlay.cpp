/*
 * Plays the part of an unbuilt overlay by logging its show, hide and init calls and switching its
 * visibility. It starts hidden, and showMe and hideMe leave the switch to Later.
 */
#include "main/lx/StandInOverlay.h"

#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"

StandInOverlay::StandInOverlay(std::string title) : title_(std::move(title)) {
    setVisible(false);
}

void StandInOverlay::onDesignBuilt() {
    if (auto label = platform::child<platform::TextField>(*this, "look_mc/title_txt")) {
        label->setText(title_);
    }
}

double StandInOverlay::showMe(double delay) {
    // Logged at the call, not when the overlay appears, so the log keeps the order of the calls.
    record("showMe", {describe(delay)});
    Later::run(static_cast<const platform::DisplayObject*>(this), delay,
               [this] { setVisible(true); });
    // Returned at once, while the overlay may still be hidden.
    return delay;
}

double StandInOverlay::hideMe(double delay) {
    record("hideMe", {describe(delay)});
    Later::run(static_cast<const platform::DisplayObject*>(this), delay,
               [this] { setVisible(false); });
    return delay;
}

void StandInOverlay::init(double width, double height, double visibleHeight, double scale) {
    record("init", {describe(width), describe(height), describe(visibleHeight), describe(scale)});
    if (auto look = platform::findChild(*this, "look_mc")) {
        look->setScaleX(scale);
        look->setScaleY(scale);
    }
}
