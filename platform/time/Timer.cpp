#include "platform/time/Timer.h"

#include <algorithm>

namespace platform {

namespace {
// A zero delay would tick on every pass of the loop; the runtime's shortest tick is 1 ms.
double clampDelay(double ms) {
    return std::max(1.0, ms);
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount)
    : delayMs_(clampDelay(delayMs)), repeatCount_(repeatCount) {}

Timer::~Timer() {
    *alive_ = false;
    stop();
}

void Timer::start() {
    if (running()) return;
    if (repeatCount_ > 0 && count_ >= repeatCount_) return;
    scheduleNext(FrameLoop::instance().nowMs() + delayMs_);
}

void Timer::stop() {
    if (!task_) return;
    FrameLoop::instance().cancel(task_);
    task_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double delayMs) {
    delayMs_ = clampDelay(delayMs);
    if (running()) {
        stop();
        start();
    }
}

void Timer::scheduleNext(double due) {
    task_ = FrameLoop::instance().schedule(
        due, [this, due] { tick(due); }, this);
}

void Timer::tick(double due) {
    task_ = 0;
    ++count_;
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (!last) scheduleNext(due + delayMs_);
    std::weak_ptr<bool> alive = alive_;
    dispatchEvent(TIMER);
    if (alive.expired()) return;  // a listener destroyed the timer
    if (last) dispatchEvent(TIMER_COMPLETE);
}

}  // namespace platform
