/*
 * Reads the two parts of a place as one: a single unusable part rejects both.
 */
#include "main/lx/MapCoordinates.h"

#include <cmath>
#include <limits>

std::optional<MapCoordinates> MapCoordinates::read(const platform::JsonValue& latitude,
                                                   const platform::JsonValue& longitude) {
    // NaN fails the finite test below, while a fallback of 0 would pass as a real latitude or
    // longitude.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const double lat = latitude.asNumber(none);
    const double lng = longitude.asNumber(none);
    if (!std::isfinite(lat) || !std::isfinite(lng)) return std::nullopt;
    return MapCoordinates{lat, lng};
}
