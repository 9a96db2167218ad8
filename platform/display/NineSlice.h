#pragma once

#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

// The geometry of nine-slice scaling. Content with unscaled bounds `bounds` and grid `grid`
// drawn at scale (scaleX, scaleY) fills bounds scaled about the origin; the corners keep their
// size, edges and centre stretch. Corners larger than the target shrink together so that they
// meet. Regions map from content space (source) to the unscaled-but-placed space (target).
class NineSlice {
public:
    struct Region {
        Rect source;
        Rect target;
    };

    NineSlice(const Rect& bounds, const Rect& grid, double scaleX, double scaleY);

    // The non-empty regions, row by row, top-left first.
    const std::vector<Region>& regions() const { return regions_; }
    // The whole target area: bounds scaled by (scaleX, scaleY).
    const Rect& target() const { return target_; }
    // A target-space point mapped back to content space.
    Point toSource(const Point& target) const;
    // The map of one region, source to target.
    static Matrix regionMatrix(const Region& region);

private:
    struct Axis {
        double source[4];
        double target[4];
    };
    static Axis makeAxis(double start, double end, double gridStart, double gridEnd, double scale);
    static double mapBack(const Axis& axis, double value);

    Axis horizontal_;
    Axis vertical_;
    Rect target_;
    std::vector<Region> regions_;
};

}  // namespace platform
