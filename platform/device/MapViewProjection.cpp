#include "platform/device/MapViewProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

double MapViewProjection::worldSize(double zoom) {
    return TILE * std::pow(2.0, zoom);
}

Point MapViewProjection::toWorld(double latitude, double longitude, double zoom) {
    const double size = worldSize(zoom);
    const double pi = std::numbers::pi;
    const double lat = std::clamp(latitude, -MAX_LATITUDE, MAX_LATITUDE) * pi / 180;
    const double x = (longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / pi) / 2 * size;
    return {x, y};
}

MapViewProjection::Position MapViewProjection::fromWorld(const Point& world, double zoom) {
    const double size = worldSize(zoom);
    const double pi = std::numbers::pi;
    const double longitude = world.x / size * 360 - 180;
    const double n = pi * (1 - 2 * world.y / size);
    const double latitude = std::atan(std::sinh(n)) * 180 / pi;
    return {std::clamp(latitude, -MAX_LATITUDE, MAX_LATITUDE), longitude};
}

}  // namespace platform
