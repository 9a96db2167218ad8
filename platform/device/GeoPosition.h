#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// One fix of the device's position. Degrees, metres, metres per second.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = 0;
    double speed = 0;
    double heading = 0;
    std::int64_t timestampMs = 0;  // frame-loop time of the fix

    // "52.52,13.40" (blanks allowed around each number); std::nullopt for anything else,
    // including a latitude outside -90..90 or a longitude outside -180..180.
    static std::optional<GeoPosition> parse(std::string_view text);

    bool operator==(const GeoPosition&) const = default;
};

}  // namespace platform
