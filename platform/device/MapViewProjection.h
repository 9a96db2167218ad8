#pragma once

#include "platform/display/Geometry.h"

namespace platform {

// The Web-Mercator plane: at zoom z the world is a square of 256 * 2^z units, x growing east
// from longitude -180, y growing south from the top latitude (about 85.05 degrees).
class MapViewProjection {
public:
    static constexpr double TILE = 256;
    static constexpr double MAX_LATITUDE = 85.0511287798066;

    static double worldSize(double zoom);
    static Point toWorld(double latitude, double longitude, double zoom);
    struct Position {
        double latitude;
        double longitude;
    };
    static Position fromWorld(const Point& world, double zoom);
};

}  // namespace platform
