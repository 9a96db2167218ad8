#pragma once

#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// A repeating timer on the frame loop's clock. Dispatches "timer" on each tick and
// "timer-complete" after the last of repeatCount ticks (0 repeats forever). Ticks are spaced
// from the start time, so they do not drift with frame timing.
class Timer : public EventDispatcher {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timer-complete";

    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    void reset();  // stops and zeroes the count
    bool running() const { return task_ != 0; }

    double delay() const { return delayMs_; }
    void setDelay(double delayMs);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    int currentCount() const { return count_; }

private:
    void scheduleNext(double due);
    void tick(double due);

    double delayMs_;
    int repeatCount_;
    int count_ = 0;
    TaskId task_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
