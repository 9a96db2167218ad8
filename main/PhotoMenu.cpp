/*
 * Shows and hides a three-button menu by staggered fades and reports the chosen button as a
 * BMEvent. showMe makes the menu visible at once but lets the buttons react only after the fades;
 * hideMe stops reactions at once and makes the menu invisible after them. shown_ and reacting_
 * hold this state, so that resizeMe can restore it after a layout.
 */
#include "main/PhotoMenu.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Easing;
using platform::Tween;
using Property = platform::Tween::Property;

PhotoMenu::PhotoMenu() {
    setVisible(false);
    setReacting(false);
}

void PhotoMenu::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    buttons_mc = platform::findChild(*this, "buttons_mc");
    if (buttons_mc) {
        take_btn = platform::findChild(*buttons_mc, "take_btn");
        choose_btn = platform::findChild(*buttons_mc, "choose_btn");
        cancel_btn = platform::findChild(*buttons_mc, "cancel_btn");
    }
    // The order sets the fade timing: showMe walks it forwards, hideMe backwards.
    buttons_ = {cancel_btn, choose_btn, take_btn};
    for (const auto& button : buttons_)
        if (button) button->setAlpha(0);
    // Cancel has no event type: it only closes the menu.
    listenTo(cancel_btn, nullptr);
    listenTo(choose_btn, BMEvent::ROLL_SELECT);
    listenTo(take_btn, BMEvent::CAM_SELECT);
    setReacting(false);
}

void PhotoMenu::listenTo(const std::shared_ptr<DisplayObject>& button, const char* type) {
    if (!button) return;
    // The handler keeps the pointer `type`, not a copy, so the text must outlive the button's
    // listener.
    button->addEventListener(platform::PointerEvent::UP, [this, type](platform::Event&) {
        if (!reacting_) return;
        // Hiding comes before the report, so listeners find the menu already closed to further
        // presses.
        hideMe();
        if (!type) return;
        BMParams params;
        dispatchEvent(BMEvent(type, params));
    });
}

void PhotoMenu::setReacting(bool on) {
    reacting_ = on;
    setTouchable(on);
    setChildrenTouchable(on);
}

void PhotoMenu::showMe(double delay) {
    Tween::killTweensOf(self());
    shown_ = true;
    setVisible(true);
    double start = delay;
    for (const auto& button : buttons_) {
        if (button) {
            Tween::killTweensOf(button.get());
            button->setAlpha(0);
            Tween::to(*button, FADE_IN_TIME, {{Property::Alpha, 1.0}},
                      {.delay = start, .ease = Easing::linear});
        }
        // The step is added for an absent button too, so the others keep their times.
        start += FADE_IN_STEP;
    }
    // With no delay the last fade ends after 2/14 + 1/8, about 0.27 s; the buttons react one step
    // later, at about 0.34 s.
    Later::run(self(), delay + 3 * FADE_IN_STEP + FADE_IN_TIME, [this] { setReacting(true); });
    // Presses are watched from the start, so a miss closes the menu even during the fade-in.
    presses_.start(*this, [this](double x, double y) {
        if (!onAButton(x, y)) hideMe();
    });
}

void PhotoMenu::hideMe(double delay) {
    Tween::killTweensOf(self());
    setReacting(false);
    presses_.stop();
    double start = delay;
    // Top button first: the reverse of the way in.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        if (const auto& button = *it) {
            Tween::killTweensOf(button.get());
            Tween::to(*button, FADE_OUT_TIME, {{Property::Alpha, 0.0}},
                      {.delay = start, .ease = Easing::linear});
        }
        start += FADE_OUT_STEP;
    }
    // shown_ stays true until the fades are over, so a resize in between does not cut them off.
    Later::run(self(), delay + 3 * FADE_OUT_STEP + FADE_OUT_TIME, [this] {
        shown_ = false;
        setVisible(false);
    });
}

bool PhotoMenu::onAButton(double stageX, double stageY) const {
    for (const auto& button : buttons_)
        if (button && button->hitTestPoint(stageX, stageY, platform::HitTest::Shape)) return true;
    return false;
}

void PhotoMenu::resizeMe(double width, double height, double scale) {
    // The layout comes after the design's placement, which may have shown the menu or made it
    // take presses: it stays as its own state says.
    setVisible(shown_);
    setReacting(reacting_);
    if (bg_mc) {
        bg_mc->setX(0);
        bg_mc->setY(0);
        bg_mc->setWidth(width);
        bg_mc->setHeight(height);
    }
    if (!buttons_mc) return;
    buttons_mc->setScaleX(scale);
    buttons_mc->setScaleY(scale);
    // Placed by its drawn box, wherever the group's own origin lies.
    const platform::Rect box = buttons_mc->localBounds();
    // With width 400, scale 2 and a box from -50 to 50, x becomes 100 + 100 = 200, and the drawn
    // left edge lands at 100.
    buttons_mc->setX((width - box.width * scale) / 2 - box.x * scale);
    buttons_mc->setY(height - BOTTOM_GAP - (box.y + box.height) * scale);
}
