/*
 * Converts between degrees and positions on a square Web-Mercator world whose side doubles with
 * each zoom level, and finds a camera that frames a set of markers. toWorld() and fromWorld() are
 * inverses within the latitude limit, and frame() uses both.
 */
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
    // The projection runs to infinity at the poles, so latitude is limited first. Longitude is not
    // wrapped: 190 lands beyond the right edge.
    const double lat = std::clamp(latitude, -MAX_LATITUDE, MAX_LATITUDE) * pi / 180;
    const double x = (longitude + 180) / 360 * size;
    // At zoom 0, latitude and longitude 0 give (128, 128).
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

std::optional<MapViewProjection::Framing> MapViewProjection::frame(
    const std::vector<Position>& places, double viewWidth, double viewHeight, double markerWidth,
    double markerHeight, double margin, double maxZoom, double minZoom) {
    if (places.empty()) return std::nullopt;
    double zoom = maxZoom;
    for (;;) {
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        for (const auto& place : places) {
            const Point at = toWorld(place.latitude, place.longitude, zoom);
            // Marker sizes stay fixed while distances halve per level, so the extent is measured
            // anew at each zoom.
            left = std::min(left, at.x - markerWidth / 2);
            right = std::max(right, at.x + markerWidth / 2);
            top = std::min(top, at.y - markerHeight);
            bottom = std::max(bottom, at.y);
        }
        const bool fits =
            right - left <= viewWidth - 2 * margin && bottom - top <= viewHeight - 2 * margin;
        if (fits || zoom - 1 < minZoom)
            return Framing{fromWorld({(left + right) / 2, (top + bottom) / 2}, zoom), zoom};
        // From 15.5 the next tries are 15, then 14.
        zoom = std::floor(zoom) == zoom ? zoom - 1 : std::floor(zoom);
    }
}

}  // namespace platform
