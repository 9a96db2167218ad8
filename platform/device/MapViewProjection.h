#pragma once

#include <optional>
#include <vector>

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

    struct Framing {
        Position centre;
        double zoom;
    };
    // The camera that shows every place's marker whole inside a view of viewWidth x viewHeight
    // with margin to spare: a marker is markerWidth x markerHeight with its place at its bottom
    // middle. Centred on the markers' extent, at maxZoom or the highest whole level below it at
    // which they fit, never below minZoom. Nothing for no places.
    static std::optional<Framing> frame(const std::vector<Position>& places, double viewWidth,
                                        double viewHeight, double markerWidth, double markerHeight,
                                        double margin, double maxZoom, double minZoom);
};

}  // namespace platform
