#pragma once

#include <optional>

#include "platform/core/EventDispatcher.h"
#include "platform/device/GeolocationEvent.h"
#include "platform/device/GeolocationStatusEvent.h"

namespace platform {

// The device locator. Dispatches UPDATE (GeolocationEvent) at about the requested interval while
// access is allowed, and STATUS (GeolocationStatusEvent) when access is granted or withdrawn.
// While muted no positions are reported.
class Geolocation : public EventDispatcher {
public:
    static constexpr const char* UPDATE = "geolocation-update";
    static constexpr const char* STATUS = "geolocation-status";
    static constexpr double DEFAULT_INTERVAL_MS = 1000;

    virtual bool isSupported() const = 0;
    bool muted() const { return muted_; }
    std::optional<GeoPosition> lastPosition() const { return lastPosition_; }

    double requestedUpdateInterval() const { return intervalMs_; }
    // Values that are not positive numbers are ignored.
    void setRequestedUpdateInterval(double intervalMs);

protected:
    explicit Geolocation(bool muted) : muted_(muted) {}

    // Called after the interval changed.
    virtual void onIntervalChanged() {}
    // Dispatches UPDATE unless muted.
    void reportPosition(GeoPosition position);
    // Dispatches STATUS when the state changes.
    void changeMuted(bool muted);

private:
    bool muted_;
    double intervalMs_ = DEFAULT_INTERVAL_MS;
    std::optional<GeoPosition> lastPosition_;
};

}  // namespace platform
