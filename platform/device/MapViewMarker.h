#pragma once

#include <string>

namespace platform {

// A marker as the page gives it: its own text id, where it stands, the texts of its info
// window and the id of a registered icon (empty or unknown: the default pin).
struct MapViewMarker {
    std::string textId;
    double latitude = 0;
    double longitude = 0;
    std::string title;
    std::string info;
    std::string icon;

    bool operator==(const MapViewMarker&) const = default;
};

}  // namespace platform
