#pragma once

#include <optional>

#include "platform/data/JsonValue.h"

// A place read from an answer. Server records carry numbers or numeric text; anything that is not
// a finite number gives no place, so a broken record never becomes a marker at a made-up spot.
struct MapCoordinates {
    double latitude = 0;
    double longitude = 0;

    static std::optional<MapCoordinates> read(const platform::JsonValue& latitude,
                                              const platform::JsonValue& longitude);
    bool operator==(const MapCoordinates&) const = default;
};
