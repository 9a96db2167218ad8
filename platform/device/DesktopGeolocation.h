#pragma once

#include <optional>

#include "platform/device/Geolocation.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// A fixed position from the settings, reported on the frame loop at the requested interval.
// Without a position the locator is muted and reports nothing, as if access were refused.
class DesktopGeolocation final : public Geolocation {
public:
    explicit DesktopGeolocation(std::optional<GeoPosition> position);
    ~DesktopGeolocation() override;

    bool isSupported() const override { return true; }

private:
    void onIntervalChanged() override;
    void scheduleNext(double dueMs);

    std::optional<GeoPosition> position_;
    TaskId task_ = 0;
};

}  // namespace platform
