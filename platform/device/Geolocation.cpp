/*
 * Passes on only real changes of interval and access, and drops positions while muted, leaving the
 * last one as it was.
 */
#include "platform/device/Geolocation.h"

#include <cmath>

namespace platform {

void Geolocation::setRequestedUpdateInterval(double intervalMs) {
    if (!std::isfinite(intervalMs) || intervalMs <= 0 || intervalMs == intervalMs_) return;
    intervalMs_ = intervalMs;
    onIntervalChanged();
}

void Geolocation::reportPosition(GeoPosition position) {
    if (muted_) return;
    // Stored before the dispatch, so a listener asking lastPosition() gets this fix.
    lastPosition_ = position;
    dispatchEvent(GeolocationEvent(UPDATE, position));
}

void Geolocation::changeMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    dispatchEvent(GeolocationStatusEvent(STATUS, muted));
}

}  // namespace platform
