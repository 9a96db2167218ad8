#pragma once

#include "platform/core/Event.h"

namespace platform {

// A report of the map view. INFO_WINDOW_TAP carries the marker's id (the one addMarker
// answered); ZOOM_CHANGED the new zoom level.
class MapViewEvent : public Event {
public:
    static constexpr const char* CREATED = "map-created";
    static constexpr const char* LOAD_COMPLETE = "map-load-complete";
    static constexpr const char* INFO_WINDOW_TAP = "map-info-window-tap";
    static constexpr const char* ZOOM_CHANGED = "map-zoom-changed";

    explicit MapViewEvent(std::string type, int markerId = 0, double zoom = 0)
        : Event(std::move(type)), markerId_(markerId), zoom_(zoom) {}
    int markerId() const { return markerId_; }
    double zoom() const { return zoom_; }

private:
    int markerId_;
    double zoom_;
};

}  // namespace platform
