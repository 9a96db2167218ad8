#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/MapCoordinates.h"
#include "platform/data/JsonValue.h"

// One exhibit or gallery of a map points answer (or of a user map's exhibitions).
struct MapPoint {
    std::int64_t id = 0;
    std::string title;
    std::string address;
    // Empty when the record has no usable place: no `coordinates`, a part that is not a finite
    // number, or exactly (0, 0).
    std::optional<MapCoordinates> coordinates;
    platform::JsonValue record;

    static MapPoint read(const platform::JsonValue& record);
    // The records of a list; anything but an array gives none.
    static std::vector<MapPoint> readList(const platform::JsonValue& list);
};
