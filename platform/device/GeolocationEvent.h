/*
 * Carries one position by value, so the event keeps its own copy, and offers latitude and
 * longitude directly beside the full fix.
 */
#pragma once

#include "platform/core/Event.h"
#include "platform/device/GeoPosition.h"

namespace platform {

// A position update of the locator.
class GeolocationEvent : public Event {
public:
    GeolocationEvent(std::string type, GeoPosition position)
        : Event(std::move(type)), position_(position) {}
    const GeoPosition& position() const { return position_; }
    double latitude() const { return position_.latitude; }
    double longitude() const { return position_.longitude; }

private:
    GeoPosition position_;
};

}  // namespace platform
