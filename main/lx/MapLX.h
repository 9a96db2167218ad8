#pragma once

#include "main/lx/Map.h"

// The near-me map. No opener of the app constructs it, but its two statics are read by the map
// page and the detail pages all the same.
class MapLX : public Map {
public:
    // The icons "art-marker" and "art-marker-2" are registered with the map view.
    inline static bool CUSTOM_MARKER_ADDED = false;
    // Copied into Map::NO_MAP when a near-me page is made.
    inline static bool NO_MAP = false;

    MapLX();
};
