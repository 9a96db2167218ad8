/*
 * Draws a ring of dots once and then animates it from a single repeating timer. launch and dismiss
 * start and stop that timer, at once or through a delayed task, while each tick lights the next
 * dot and raises the percentage shown. The label is optional: its clip and text are looked up when
 * the design is built, and the ring runs without them.
 */
#include "ui/RoundDottedPreloader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/design/DesignChild.h"
#include "platform/display/Tint.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"

namespace {

// The label stands this far below the ring's centre.
constexpr double LABEL_GAP = 50;
// Most the percentage grows by in one tick, exclusive.
constexpr double STEP_LIMIT = 8;

}  // namespace

RoundDottedPreloader::RoundDottedPreloader() {
    for (unsigned i = 0; i < POINTS_NUM; ++i) {
        auto dot = std::make_shared<platform::Shape>();
        dot->beginFill(0xFFFFFF, 1);
        dot->drawCircle(0, 0, POINT_RADIUS);
        dot->endFill();
        dot->setColorTransform(platform::tint(NORMAL_COLOR, 1));
        // Dot 0 sits at the right, at (62, 0). Dot 3 is a quarter turn on, at (0, 62), which is
        // below the centre as y grows downwards, so the light runs clockwise.
        double angle = 2 * std::numbers::pi * i / POINTS_NUM;
        dot->setX(RADIUS * std::cos(angle));
        dot->setY(RADIUS * std::sin(angle));
        addChild(dot);
        dots_[i] = dot;
    }
    timer_ = std::make_shared<platform::Timer>(TIMER_DELAY * 1000);
    tickListener_ =
        timer_->addEventListener(platform::Timer::TIMER, [this](platform::Event&) { tick(); });
}

RoundDottedPreloader::~RoundDottedPreloader() {
    // The pending tasks and the timer's listener all hold this object's address, so they are
    // removed before it goes.
    auto& loop = platform::FrameLoop::instance();
    if (launchTask_) loop.cancel(launchTask_);
    if (dismissTask_) loop.cancel(dismissTask_);
    timer_->stop();
    timer_->removeEventListener(platform::Timer::TIMER, tickListener_);
}

void RoundDottedPreloader::onDesignBuilt() {
    label_mc = platform::findChild(*this, "label_mc");
    if (!label_mc) return;
    labelClip_ = platform::child<platform::Clip>(*label_mc, "mc");
    labelText_ = platform::child<platform::TextField>(*label_mc, "txt");
    if (labelClip_) labelClip_->gotoAndStop(1);
    label_mc->setY(RADIUS + LABEL_GAP);
    showPercentage();
}

void RoundDottedPreloader::showPercentage() {
    if (labelText_) labelText_->setText(std::to_string(percentage_) + "%");
}

void RoundDottedPreloader::reset() {
    if (labelClip_) labelClip_->gotoAndStop(1);
    percentage_ = 0;
    showPercentage();
    timer_->reset();
}

// The scheduled step keeps a reference to task, which therefore has to be a member and not a
// local. Launch and dismiss have separate tasks and do not cancel each other: launch(2) followed
// by dismiss(0) still starts two seconds later.
void RoundDottedPreloader::later(platform::TaskId& task, double delay, std::function<void()> step) {
    auto& loop = platform::FrameLoop::instance();
    if (task) loop.cancel(task);
    task = 0;
    if (delay <= 0) {
        step();
        return;
    }
    task = loop.schedule(loop.nowMs() + delay * 1000, [&task, step = std::move(step)] {
        task = 0;
        step();
    });
}

void RoundDottedPreloader::launch(double delay) {
    later(launchTask_, delay, [this] {
        if (labelClip_) labelClip_->gotoAndPlay(1);
        timer_->start();
    });
}

void RoundDottedPreloader::dismiss(double delay) {
    later(dismissTask_, delay, [this] {
        if (labelClip_) labelClip_->stop();
        timer_->stop();
    });
}

void RoundDottedPreloader::tick() {
    // Starts from -1, so the first tick lights dot 0; after dot 11 it returns to 0. reset leaves
    // the position alone.
    litDot_ = (litDot_ + 1) % static_cast<int>(POINTS_NUM);
    auto& dot = dots_[litDot_];
    // A fade still running would go on overwriting the highlight set next.
    platform::Tween::killTweensOf(dot.get(), {platform::TweenProperty::Color});
    dot->setColorTransform(platform::tint(HIGHLIGHT_COLOR, 1));
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    platform::Tween::colorTo(*dot, COLORING_TIME, platform::tint(NORMAL_COLOR, 1), options);

    double grown = percentage_ + platform::Random::next() * STEP_LIMIT;
    // The fraction is cut at each tick: 40 plus 0.8 stays 40, and 97 plus 6 is held at 100, where
    // it remains until reset.
    percentage_ = std::min(100, static_cast<int>(grown));
    showPercentage();
}
