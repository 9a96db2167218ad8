#include "platform/device/DesktopGeolocation.h"

namespace platform {

DesktopGeolocation::DesktopGeolocation(std::optional<GeoPosition> position)
    : Geolocation(!position), position_(position) {
    if (position_) scheduleNext(FrameLoop::instance().nowMs());
}

DesktopGeolocation::~DesktopGeolocation() {
    FrameLoop::instance().cancel(task_);
}

void DesktopGeolocation::onIntervalChanged() {
    if (!position_) return;
    FrameLoop::instance().cancel(task_);
    scheduleNext(FrameLoop::instance().nowMs() + requestedUpdateInterval());
}

void DesktopGeolocation::scheduleNext(double dueMs) {
    task_ = FrameLoop::instance().schedule(dueMs, [this, dueMs] {
        // Spaced from the previous due time, so updates do not drift with frame timing; after a
        // stall the missed ones are skipped rather than delivered in a burst.
        const double now = FrameLoop::instance().nowMs();
        double next = dueMs + requestedUpdateInterval();
        if (next <= now) next = now + requestedUpdateInterval();
        scheduleNext(next);
        GeoPosition fix = *position_;
        fix.timestampMs = static_cast<std::int64_t>(FrameLoop::instance().nowMs());
        reportPosition(fix);
    });
}

}  // namespace platform
