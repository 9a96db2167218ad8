#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/time/Clock.h"

namespace platform {

using TaskId = std::uint64_t;
using FrameListenerId = std::uint64_t;

// The one loop of the process. A frame runs, in order: the scheduled tasks that are due (timers
// and delayed calls, by due time), the pumps (network and other services), the tweens, then the
// enter-frame listeners. A host calls frame() and renders afterwards.
class FrameLoop {
public:
    enum class Phase { Pump, Tween, EnterFrame };

    static FrameLoop& instance();

    // The clock is not owned. Null restores the process's real clock.
    void setClock(Clock* clock);
    Clock& clock() const { return *clock_; }
    double nowMs() const { return clock_->nowMs(); }

    // Listeners may be attached and detached at any time, also from inside a frame.
    FrameListenerId addEnterFrame(std::function<void()> listener, Phase phase = Phase::EnterFrame);
    void removeEnterFrame(FrameListenerId id);
    bool hasEnterFrame(FrameListenerId id) const;

    // A one-shot call at a clock time. The owner key groups tasks so they can be cancelled
    // together (delayed calls of one target).
    TaskId schedule(double dueMs, std::function<void()> task, const void* owner = nullptr);
    void cancel(TaskId id);
    void cancelOwnedBy(const void* owner);
    bool isScheduled(TaskId id) const;
    std::optional<double> nextDueMs() const;

    // Runs the tasks due by now that were scheduled before this call; a task scheduled from
    // inside runs on a later call, so a zero-delay chain cannot spin forever within one pass.
    void runDue();
    void frame();
    std::uint64_t frameCount() const { return frameCount_; }
    // True while frame() runs its phases.
    bool inFrame() const { return inFrame_; }

    // Drops every listener and task and zeroes the frame counter (between tests).
    void reset();

private:
    FrameLoop();

    struct Listener {
        FrameListenerId id;
        Phase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    struct Task {
        double due;
        const void* owner;
        std::function<void()> fn;
    };

    void runPhase(Phase phase);

    RealClock realClock_;
    Clock* clock_;
    std::vector<std::shared_ptr<Listener>> listeners_;
    // Keyed by (due, id): ids grow, so equal due times keep their scheduling order.
    std::map<std::pair<double, TaskId>, Task> tasks_;
    std::map<TaskId, double> dueById_;
    TaskId nextTaskId_ = 1;
    FrameListenerId nextListenerId_ = 1;
    std::uint64_t frameCount_ = 0;
    bool inFrame_ = false;
};

// Delayed one-shot calls tied to a target; killing a target's tweens cancels them too.
class DelayedCall {
public:
    static TaskId call(const void* target, double delayMs, std::function<void()> fn);
    static void killOf(const void* target);
};

}  // namespace platform
