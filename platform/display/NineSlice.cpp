/*
 * Splits each axis into three segments and pairs them into the regions of a nine-slice. The
 * constructor builds both axes once through makeAxis; regions and regionMatrix then give the
 * forward map, while toSource runs the same breakpoints backwards for single points. Because both
 * directions share the axes, a change to how breakpoints are placed reaches them together.
 */
#include "platform/display/NineSlice.h"

#include <algorithm>

namespace platform {

NineSlice::Axis NineSlice::makeAxis(double start, double end, double gridStart, double gridEnd,
                                    double scale) {
    Axis axis;
    // Clamping gridEnd from gridStart keeps the breakpoints ascending, even for a reversed grid or
    // one outside the bounds; start must not exceed end.
    gridStart = std::clamp(gridStart, start, end);
    gridEnd = std::clamp(gridEnd, gridStart, end);
    axis.source[0] = start;
    axis.source[1] = gridStart;
    axis.source[2] = gridEnd;
    axis.source[3] = end;
    double targetStart = start * scale, targetEnd = end * scale;
    double head = gridStart - start, tail = end - gridEnd;
    double room = targetEnd - targetStart;
    // For 0..100 with grid 20..70 at scale 0.4, room is 40 but the ends need 50, so they shrink by
    // 0.8 to 16 and 24 and the middle closes up at 16.
    if (head + tail > room && head + tail > 0) {
        double shrink = room / (head + tail);
        head *= shrink;
        tail *= shrink;
    }
    axis.target[0] = targetStart;
    axis.target[1] = targetStart + head;
    axis.target[2] = targetEnd - tail;
    axis.target[3] = targetEnd;
    return axis;
}

NineSlice::NineSlice(const Rect& bounds, const Rect& grid, double scaleX, double scaleY)
    : horizontal_(makeAxis(bounds.left(), bounds.right(), grid.left(), grid.right(), scaleX)),
      vertical_(makeAxis(bounds.top(), bounds.bottom(), grid.top(), grid.bottom(), scaleY)) {
    target_ = Rect::fromEdges(horizontal_.target[0], vertical_.target[0], horizontal_.target[3],
                              vertical_.target[3]);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Region region{
                Rect::fromEdges(horizontal_.source[column], vertical_.source[row],
                                horizontal_.source[column + 1], vertical_.source[row + 1]),
                Rect::fromEdges(horizontal_.target[column], vertical_.target[row],
                                horizontal_.target[column + 1], vertical_.target[row + 1])};
            // Flat regions are left out, so fewer than nine may be stored, and regionMatrix never
            // divides by a zero source size for a stored one.
            if (region.source.isEmpty() || region.target.isEmpty()) continue;
            regions_.push_back(region);
        }
    }
}

double NineSlice::mapBack(const Axis& axis, double value) {
    // The segment holding the value; outside the ends the first or last one extends.
    int segment = 0;
    if (value >= axis.target[1]) segment = 1;
    if (value >= axis.target[2]) segment = 2;
    // A collapsed segment maps nothing; fall to a neighbour that has width.
    while (segment < 2 && axis.target[segment + 1] - axis.target[segment] <= 0)
        ++segment;
    // Needed when the last segment is flat, as with a grid reaching the end of the bounds: an
    // earlier segment then extends past the end.
    while (segment > 0 && axis.target[segment + 1] - axis.target[segment] <= 0)
        --segment;
    double targetSpan = axis.target[segment + 1] - axis.target[segment];
    double sourceSpan = axis.source[segment + 1] - axis.source[segment];
    if (targetSpan <= 0) return axis.source[segment];
    // On the shrunk axis from makeAxis's example, 28 lies in the last segment and maps to 70 + (28
    // - 16) * 30 / 24 = 85.
    return axis.source[segment] + (value - axis.target[segment]) * sourceSpan / targetSpan;
}

Point NineSlice::toSource(const Point& target) const {
    return {mapBack(horizontal_, target.x), mapBack(vertical_, target.y)};
}

Matrix NineSlice::regionMatrix(const Region& region) {
    double sx = region.target.width / region.source.width;
    double sy = region.target.height / region.source.height;
    return {sx,
            0,
            0,
            sy,
            region.target.x - region.source.x * sx,
            region.target.y - region.source.y * sy};
}

}  // namespace platform
