/*
 * Keeps timed tasks and per-frame listeners and runs them when a host calls frame(). Tasks live in
 * a map ordered by due time and id, with a second map from id to due time so that cancel can
 * rebuild the key; both must change together. Callbacks may add or remove entries while they run,
 * so neither loop holds on to an iterator or the live list during a call.
 */
#include "platform/time/FrameLoop.h"

#include <algorithm>

namespace platform {

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

FrameLoop::FrameLoop() : clock_(&realClock_) {}

void FrameLoop::setClock(Clock* clock) {
    clock_ = clock ? clock : &realClock_;
}

FrameListenerId FrameLoop::addEnterFrame(std::function<void()> listener, Phase phase) {
    auto entry =
        std::make_shared<Listener>(Listener{nextListenerId_++, phase, std::move(listener)});
    listeners_.push_back(entry);
    return entry->id;
}

void FrameLoop::removeEnterFrame(FrameListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& entry) { return entry->id == id; });
    // The flag reaches a snapshot that runPhase may be walking; erasing from the list alone would
    // not stop the call there.
    if (it == listeners_.end()) return;
    (*it)->removed = true;
    listeners_.erase(it);
}

bool FrameLoop::hasEnterFrame(FrameListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [id](const auto& entry) { return entry->id == id; });
}

TaskId FrameLoop::schedule(double dueMs, std::function<void()> task, const void* owner) {
    TaskId id = nextTaskId_++;
    tasks_.emplace(std::make_pair(dueMs, id), Task{dueMs, owner, std::move(task)});
    dueById_[id] = dueMs;
    return id;
}

void FrameLoop::cancel(TaskId id) {
    auto it = dueById_.find(id);
    if (it == dueById_.end()) return;
    tasks_.erase(std::make_pair(it->second, id));
    dueById_.erase(it);
}

void FrameLoop::cancelOwnedBy(const void* owner) {
    // Null means no owner, so tasks scheduled without one cannot be cancelled as a group.
    if (!owner) return;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->second.owner == owner) {
            dueById_.erase(it->first.second);
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

bool FrameLoop::isScheduled(TaskId id) const {
    return dueById_.count(id) != 0;
}

std::optional<double> FrameLoop::nextDueMs() const {
    if (tasks_.empty()) return std::nullopt;
    return tasks_.begin()->first.first;
}

void FrameLoop::runDue() {
    // With the next id at 5, tasks 1 to 4 may run; one scheduled by them gets id 5 or more and
    // waits.
    const TaskId limit = nextTaskId_;
    const double now = nowMs();
    while (true) {
        // Stops at the first task that may run or, as the map is sorted by due time, at the first
        // one still in the future. The search restarts each round because the last call may have
        // changed the map.
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& entry) {
            return entry.first.first > now || entry.first.second < limit;
        });
        if (it == tasks_.end() || it->first.first > now) break;
        // Taken out and erased before the call, so the task can schedule, cancel or reset freely
        // and no longer counts as scheduled.
        auto fn = std::move(it->second.fn);
        dueById_.erase(it->first.second);
        tasks_.erase(it);
        fn();
    }
}

void FrameLoop::runPhase(Phase phase) {
    // The copy keeps entries alive if they are detached meanwhile. A listener added during this
    // pass misses it, but still runs in this frame if its phase comes later.
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
        if (entry->removed || entry->phase != phase) continue;
        auto fn = entry->fn;
        fn();
    }
}

void FrameLoop::frame() {
    inFrame_ = true;
    runDue();
    runPhase(Phase::Pump);
    runPhase(Phase::Tween);
    runPhase(Phase::EnterFrame);
    ++frameCount_;
    inFrame_ = false;
}

void FrameLoop::reset() {
    for (auto& entry : listeners_)
        entry->removed = true;
    listeners_.clear();
    tasks_.clear();
    dueById_.clear();
    frameCount_ = 0;
}

TaskId DelayedCall::call(const void* target, double delayMs, std::function<void()> fn) {
    auto& loop = FrameLoop::instance();
    // A negative delay counts as zero: at 1000 ms, a delay of -50 is due at 1000.
    return loop.schedule(loop.nowMs() + std::max(0.0, delayMs), std::move(fn), target);
}

void DelayedCall::killOf(const void* target) {
    FrameLoop::instance().cancelOwnedBy(target);
}

}  // namespace platform
