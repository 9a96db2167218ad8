/*
 * Runs a page whose phone picture shows speech bubbles in a loop. onDesignBuilt() gathers the
 * parts, init() lays them out, showMe() fades them in and launch() starts the loop. From then on
 * nextBubble() is the one step, reached from the one-shot timer and from the tap area alike, and
 * it re-arms the timer each time. current_ holds the loop's place, and reset() takes it back to
 * -1.
 */
#include "main/lx/intro/Step3.h"

#include <cmath>
#include <string>

#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

namespace intro {

Step3::Step3() {
    // The timer counts milliseconds, so 2.5 s becomes 2500, and it runs once; nextBubble()
    // restarts it for the following bubble.
    timer_ = std::make_shared<platform::Timer>(BUBBLE_DELAY * 1000, 1);
    timer_->addEventListener(platform::Timer::TIMER_COMPLETE,
                             [this](platform::Event&) { nextBubble(); });
    tapArea_ = std::make_shared<platform::Shape>();
    tapArea_->setName("tapArea_mc");
    tapArea_->setVisible(false);
}

Step3::~Step3() {
    timer_->stop();
    for (const auto& bubble : bubbles_)
        Tween::killTweensOf(bubble.get());
}

void Step3::onDesignBuilt() {
    IntroPage::onDesignBuilt();
    title_mc = part("title_mc");
    phone_mc = part("phone_mc");
    next_btn = part("next_btn");
    tap_mc = part("tap_mc");
    if (auto* phone = dynamic_cast<platform::Container*>(phone_mc.get())) {
        if (!tap_mc) tap_mc = platform::findChild(*phone, "tap_mc");
        // The numbers must run on without a gap from 0: with bubble0, bubble1 and bubble3 the
        // search ends at 2 and keeps two.
        for (int n = 0;; ++n) {
            auto bubble = platform::findChild(*phone, "bubble" + std::to_string(n));
            if (!bubble) break;
            bubble->setTouchable(false);
            bubble->setChildrenTouchable(false);
            bubble->setAlpha(0);
            bubbles_.push_back(bubble);
        }
        hintOnPhone_ = tap_mc && tap_mc->parent() == phone;
    }
    if (tap_mc) {
        tap_mc->setTouchable(false);
        tap_mc->setChildrenTouchable(false);
        tap_mc->setAlpha(0);
    }
    keepGap(title_mc, nullptr);
    keepBottomGap(next_btn);
    addChild(tapArea_);
    areaTap_.attach(*tapArea_, [this](const platform::PointerEvent&) { nextBubble(); });
    if (next_btn)
        nextTap_.attach(*next_btn, [this](const platform::PointerEvent&) {
            timer_->stop();
            complete();
        });
}

void Step3::setBubbleDelay(double seconds) {
    timer_->setDelay(seconds * 1000);
}

void Step3::init(double width, double realHeight, double height, double scale) {
    IntroPage::init(width, realHeight, height, scale);
    tapArea_->clear();
    tapArea_->beginFill(0x000000, 0);
    // The width is divided by the scale to get page units: 640 at scale 2 draws 320.
    tapArea_->drawRect(0, 0, width / scale_, pageHeight_);
    tapArea_->endFill();
    const double titleBottom = placeBelow(title_mc, 0);
    const double nextY = placeAtBottom(next_btn);
    if (phone_mc) {
        double phoneHeight = phone_mc->height();
        if (auto* phone = dynamic_cast<platform::Container*>(phone_mc.get()))
            if (auto back = platform::findChild(*phone, "back_mc")) phoneHeight = back->height();
        // Centres the phone between title and button: with 100, 900 and a height of 500 it goes to
        // 100 + 300 / 2 = 250.
        phone_mc->setY(titleBottom + std::trunc((nextY - titleBottom - phoneHeight) / 2));
    }
    if (tap_mc) {
        // For a hint 100 high the rise is 15: inside the phone, whose top is 0, y is -115; on the
        // page, with the phone at 250, it is 135.
        const double rise = TAP_RISE * tap_mc->height();
        tap_mc->setY(hintOnPhone_ ? -tap_mc->height() - rise
                                  : (phone_mc ? phone_mc->y() : 0) - tap_mc->height() - rise);
    }
    // The tap area, then the next button on top, so the button stays reachable.
    raise(*this, tapArea_);
    raise(*this, next_btn);
}

void Step3::reset() {
    current_ = -1;
    timer_->stop();
    for (const auto& bubble : bubbles_) {
        Tween::killTweensOf(bubble.get());
        bubble->setAlpha(0);
    }
    if (tap_mc) {
        Tween::killTweensOf(tap_mc.get());
        tap_mc->setAlpha(0);
    }
}

double Step3::showMe(double delay) {
    return showMe(delay, true);
}

// With waitForLaunch the caller has to call launch() itself; otherwise it follows LAUNCH_DELAY
// after the delay, so a delay of 1 gives 1200 ms.
double Step3::showMe(double delay, bool waitForLaunch) {
    IntroPage::showMe(delay);
    reveal({title_mc, phone_mc}, delay);
    revealButton(next_btn, delay + 2 * FADE_STEP);
    if (!waitForLaunch)
        platform::DelayedCall::call(this, (delay + LAUNCH_DELAY) * 1000, [this] { launch(); });
    return delay;
}

void Step3::launch() {
    tapArea_->setVisible(true);
    startBubbles();
}

void Step3::startBubbles() {
    if (tap_mc) {
        Tween::killTweensOf(tap_mc.get());
        Tween::to(*tap_mc, FADE_TIME, {{TweenProperty::Alpha, 1}},
                  {.ease = platform::Easing::linear});
    }
    nextBubble();
}

void Step3::nextBubble() {
    // Starting over here gives a tapped bubble its full time instead of what was left of the last
    // one's.
    timer_->reset();
    if (!bubbles_.empty()) {
        const int count = static_cast<int>(bubbles_.size());
        // With three bubbles current_ goes -1, 0, 1, 2, 0. At -1 there is none to fade out, and a
        // lone bubble is its own successor, so it stays lit without a new tween.
        const int next = (current_ + 1) % count;
        if (current_ >= 0 && current_ != next) {
            Tween::killTweensOf(bubbles_[current_].get());
            Tween::to(*bubbles_[current_], BUBBLE_FADE, {{TweenProperty::Alpha, 0}},
                      {.ease = platform::Easing::linear});
        }
        if (current_ != next) {
            Tween::killTweensOf(bubbles_[next].get());
            Tween::to(*bubbles_[next], BUBBLE_FADE, {{TweenProperty::Alpha, 1}},
                      {.ease = platform::Easing::linear});
        }
        current_ = next;
    }
    timer_->start();
}

}  // namespace intro
