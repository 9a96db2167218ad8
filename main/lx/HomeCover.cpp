/*
 * Runs a timed cover that appears at most once between resets. showMe claims the showing, staggers
 * the fades of the ring and the label and schedules close, which hides the cover and dispatches
 * CLOSE_POPUP. hideMe ends it early without that event, and reset uses it when a close is still
 * pending before allowing another showing. These paths share closePending_ and the delayed call
 * keyed by closeKey_, which cancelClose clears together.
 */
#include "main/lx/HomeCover.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::Tween;

HomeCover::HomeCover() {
    setVisible(false);
}

HomeCover::~HomeCover() {
    // The delayed close captures this, so it must not outlive the cover.
    cancelClose();
    Tween::killTweensOf(this);
}

void HomeCover::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    label_mc = platform::findChild(*this, "label_mc");
    round_mc = platform::child<RoundDottedPreloader>(*this, "round_mc");
    setTouchable(true);
    setVisible(false);
}

void HomeCover::resizeMe(double width, double height, double scale) {
    if (bg_mc) {
        bg_mc->setWidth(width);
        bg_mc->setHeight(height);
        bg_mc->setX(0);
        bg_mc->setY(0);
    }
    for (const auto& part :
         {label_mc, std::static_pointer_cast<platform::DisplayObject>(round_mc)}) {
        if (!part) continue;
        part->setScaleX(scale);
        part->setScaleY(scale);
    }
    if (round_mc) {
        // The ring is drawn around its origin.
        round_mc->setX(width / 2);
        round_mc->setY(0.23 * height);
    }
    if (label_mc) {
        const auto box = label_mc->localBounds();
        // Centres the drawn bounds rather than the origin. With width 640, scale 2 and bounds from
        // -10 to 90, x is 320 - 40 * 2 = 240, so the label spans 220 to 420 around the centre at
        // 320.
        label_mc->setX(width / 2 - (box.x + box.width / 2) * scale);
        label_mc->setY(height - 0.11 * height - label_mc->height());
    }
}

bool HomeCover::showMe(double delay) {
    if (_wasLaunched) return false;
    // Set at the call, not when the cover appears, so a second call during the delay returns false
    // and cannot restart the timing.
    _wasLaunched = true;
    Tween::killTweensOf(this);
    Later::run(this, delay, [this] { setVisible(true); });

    cancelClose();
    platform::TweenOptions fade;
    fade.ease = platform::Easing::linear;
    if (round_mc) {
        Tween::killTweensOf(round_mc.get());
        round_mc->setAlpha(0);
        fade.delay = delay;
        Tween::to(*round_mc, FADE_TIME, {{Tween::Property::Alpha, 1}}, fade);
        round_mc->launch(delay);
    }
    if (label_mc) {
        Tween::killTweensOf(label_mc.get());
        label_mc->setAlpha(0);
        // The label starts when the ring is fully in: with delay 0 the ring fades from 0 to 0.125
        // s and the label from 0.125 to 0.25 s.
        fade.delay = delay + FADE_TIME;
        Tween::to(*label_mc, FADE_TIME, {{Tween::Property::Alpha, 1}}, fade);
    }
    closePending_ = true;
    // The delayed call counts in milliseconds while the constants are seconds: delay 0 gives 5.125
    // * 1000 = 5125.
    platform::DelayedCall::call(&closeKey_, (delay + SHOW_TIME) * 1000, [this] { close(); });
    return true;
}

void HomeCover::reset() {
    _wasLaunched = false;
    // A reset comes with a log-out or a rejected version: a cover on screen goes without
    // reporting, so nothing slides the user to Home.
    if (closePending_) hideMe();
    if (round_mc) round_mc->reset();
}

void HomeCover::hideMe() {
    Tween::killTweensOf(this);
    cancelClose();
    setVisible(false);
    if (round_mc) round_mc->dismiss();
}

void HomeCover::close() {
    // Clears closePending_ before the event goes out, so a listener that calls reset does not run
    // hideMe on a cover that has already closed.
    cancelClose();
    setVisible(false);
    if (round_mc) round_mc->dismiss();
    BMEvent closed(BMEvent::CLOSE_POPUP, BMParams());
    dispatchEvent(closed);
}

void HomeCover::cancelClose() {
    closePending_ = false;
    platform::DelayedCall::killOf(&closeKey_);
}
