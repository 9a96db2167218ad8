/*
 * Runs the splash from reveal to fade. showMe brings in the background and title and restarts a
 * one-shot timer, whose end goes out as LOAD_SCREEN_COMPLETE; hideMe then fades the cover. The way
 * in animates the alpha of the two parts, the way out that of the cover itself, so showMe resets
 * both before it starts.
 */
#include "main/Cover.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::DelayedCall;
using platform::Easing;
using platform::Tween;

Cover::Cover() : loadTimer_(std::make_shared<platform::Timer>(LOAD_DELAY * 1000, 1)) {
    setVisible(false);
    setAlpha(0);
    setTouchable(false);
    setChildrenTouchable(false);
    timerListener_ =
        loadTimer_->addEventListener(platform::Timer::TIMER_COMPLETE, [this](platform::Event&) {
            BMEvent done(BMEvent::LOAD_SCREEN_COMPLETE, BMParams());
            dispatchEvent(done);
        });
}

Cover::~Cover() {
    // The listener captures this, and loadTimer() hands the timer out as a shared pointer, so the
    // timer may outlive the cover and must no longer call into it.
    loadTimer_->removeEventListener(platform::Timer::TIMER_COMPLETE, timerListener_);
    loadTimer_->stop();
}

void Cover::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    title_mc = platform::findChild(*this, "title_mc");
    const double designHeight = height();
    if (title_mc) {
        titleRestY_ = title_mc->y();
        // Kept as a share so that resizeMe can place the title on any screen: y 300 in a design
        // 1200 high gives 0.25, which is y 500 on a screen 2000 high.
        DY_ = designHeight > 0 ? title_mc->y() / designHeight : 0;
        title_mc->setAlpha(0);
    }
    if (bg_mc) bg_mc->setAlpha(0);
}

void Cover::restartTimer(double seconds) {
    loadTimer_->reset();
    loadTimer_->setDelay(seconds * 1000);
    loadTimer_->start();
}

void Cover::showMe(double delay) {
    // A fade left over from hideMe would go on pulling alpha to 0 and make the cover invisible at
    // its end.
    Tween::killTweensOf(this);
    if (bg_mc) {
        Tween::killTweensOf(bg_mc.get());
        bg_mc->setAlpha(0);
    }
    if (title_mc) {
        Tween::killTweensOf(title_mc.get());
        title_mc->setAlpha(0);
    }
    setAlpha(1);
    Later::run(this, delay, [this] {
        setVisible(true);
        if (bg_mc) {
            Tween::to(*bg_mc, 0.2, {{Tween::Property::Alpha, 1}}, {.ease = Easing::linear});
        }
    });
    if (title_mc) {
        const double restY = title_mc->y();
        title_mc->setY(restY - 30);
        Tween::to(*title_mc, 0.1, {{Tween::Property::Alpha, 1}},
                  {.delay = delay + 1.0 / 6.0, .ease = Easing::linear});
        Tween::to(*title_mc, 0.2, {{Tween::Property::Y, restY}},
                  {.delay = delay + 1.0 / 6.0, .ease = Easing::easeOutBack});
    }
    // The cover catches taps once the reveal is nearly done; it has no tap action.
    Later::run(this, delay + 0.4, [this] { setTouchable(true); });
    // With LOAD_DELAY 0.5 and no delay the timer runs for about 0.83 seconds, counted from this
    // call.
    restartTimer(LOAD_DELAY + delay + 1.0 / 3.0);
}

double Cover::hideMe(double delay) {
    setTouchable(false);
    Tween::killTweensOf(this);
    Tween::to(*this, 1.0 / 12.0, {{Tween::Property::Alpha, 0}},
              {.delay = delay, .ease = Easing::linear, .visibleAtEnd = false});
    return delay + 1.0 / 12.0;
}

double Cover::coverScale(double objectWidth, double objectHeight, double width, double height) {
    if (objectWidth <= 0 || objectHeight <= 0) return 1;
    double scale = width / objectWidth;
    // A picture of 400 by 300 on a screen of 800 by 900 gets scale 2 from the width, but is then
    // only 600 high; the height raises the scale to 3, and the width overflows at 1200.
    if (objectHeight * scale < height) scale = height / objectHeight;
    return scale;
}

void Cover::resizeMe(double width, double height, double scale) {
    if (!bg_mc) return;
    // The current scale is divided out first, or a second resize would build on the result of the
    // one before.
    const double unscaledWidth = bg_mc->width() / bg_mc->scaleX();
    const double unscaledHeight = bg_mc->height() / bg_mc->scaleY();
    const double fill = coverScale(unscaledWidth, unscaledHeight, width, height);
    bg_mc->setScaleX(fill);
    bg_mc->setScaleY(fill);
    if (title_mc) {
        Tween::killTweensOf(title_mc.get());
        title_mc->setScaleX(fill);
        title_mc->setScaleY(fill);
        title_mc->setY(height * DY_);
    }
}
