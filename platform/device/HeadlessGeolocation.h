#pragma once

#include <vector>

#include "platform/device/Geolocation.h"

namespace platform {

// A locator the test drives: it reports exactly the positions pushed and records the update
// intervals asked for.
class HeadlessGeolocation final : public Geolocation {
public:
    HeadlessGeolocation() : Geolocation(false) {}

    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    void pushPosition(GeoPosition position) { reportPosition(position); }
    void setMuted(bool muted) { changeMuted(muted); }
    const std::vector<double>& requestedIntervals() const { return intervals_; }

private:
    void onIntervalChanged() override { intervals_.push_back(requestedUpdateInterval()); }

    bool supported_ = true;
    std::vector<double> intervals_;
};

}  // namespace platform
