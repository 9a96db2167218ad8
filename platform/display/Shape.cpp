/*
 * Records drawing calls as a command list and turns that list, on demand, into groups of one style
 * each, holding both the original steps and flattened polygons. Each drawing call ends in
 * append(), which drops the cached result; the next call to groups(), contentBounds() or
 * hitContent() rebuilds it in build(). Groups and bounds are computed together, so one flag covers
 * both. Hit tests and bounds work on the polygons.
 */
#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Enough segments that a flattened curve stays within a small fraction of a unit.
int segmentsFor(double size) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(size, 0.0)) * 4)), 8, 128);
}

// Adds both end points of the arc, so consecutive arcs join by straight edges. A quarter of the
// full count is used: radius 25 gives 5 segments and 6 points. A zero radius yields repeated
// points at the centre, which is harmless to the polygon.
void appendArc(std::vector<Point>& contour, double cx, double cy, double rx, double ry, double from,
               double to) {
    int segments = std::max(2, segmentsFor(std::max(rx, ry)) / 4);
    for (int i = 0; i <= segments; ++i) {
        double angle = from + (to - from) * i / segments;
        contour.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
}

// All contours of a group share one parity, so a rectangle drawn inside another under the same
// fill cuts a hole.
bool insideEvenOdd(const std::vector<std::vector<Point>>& contours, const Point& p) {
    // Half-open crossing rule: a point on a left or top edge is in, on a right or bottom edge
    // out, so adjacent shapes never both take the same pixel.
    bool inside = false;
    for (const auto& contour : contours) {
        std::size_t count = contour.size();
        // Fewer than three points enclose no area, and an empty contour would make count - 1 wrap
        // around.
        if (count < 3) continue;
        // j starts at the last point, so an open contour is closed by an implied edge for filling.
        for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
            const Point& a = contour[i];
            const Point& b = contour[j];
            // Skips edges with both ends on the same side of the point's row. That includes
            // horizontal ones, so the division below never sees a zero height.
            if ((a.y > p.y) == (b.y > p.y)) continue;
            double crossX = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < crossX) inside = !inside;
        }
    }
    return inside;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double lengthSquared = dx * dx + dy * dy;
    // Position of the nearest point along the segment, 0 at a and 1 at b. A zero-length segment
    // uses a itself; clamping makes points beyond an end measure to that end.
    double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    double nx = a.x + t * dx - p.x, ny = a.y + t * dy - p.y;
    return std::sqrt(nx * nx + ny * ny);
}

}  // namespace

void Shape::append(DrawCommand command) {
    commands_.push_back(command);
    groupsValid_ = false;
    invalidate(Invalidation::Content);
}

void Shape::clear() {
    // Clearing an empty drawing changes nothing, so no repaint is asked for.
    if (commands_.empty()) return;
    commands_.clear();
    groupsValid_ = false;
    invalidate(Invalidation::Content);
}

void Shape::beginFill(std::uint32_t rgb, double alpha) {
    // The mask drops bits above the low 24, so 0xFF112233 is kept as 0x112233.
    append({DrawCommand::Kind::BeginFill, {}, rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)});
}
void Shape::endFill() {
    append({DrawCommand::Kind::EndFill});
}
// Thickness is stored unclamped because its sign carries meaning: ShapeGroup::stroked() takes 0
// and up as a line and a negative value as none.
void Shape::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    append(
        {DrawCommand::Kind::LineStyle, {thickness}, rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)});
}
void Shape::moveTo(double x, double y) {
    append({DrawCommand::Kind::MoveTo, {x, y}});
}
void Shape::lineTo(double x, double y) {
    append({DrawCommand::Kind::LineTo, {x, y}});
}
void Shape::curveTo(double controlX, double controlY, double x, double y) {
    append({DrawCommand::Kind::CurveTo, {controlX, controlY, x, y}});
}
void Shape::drawRect(double x, double y, double width, double height) {
    append({DrawCommand::Kind::Rect, {x, y, width, height}});
}
void Shape::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                          double ellipseHeight) {
    if (ellipseHeight <= 0) ellipseHeight = ellipseWidth;
    append({DrawCommand::Kind::RoundRect, {x, y, width, height, ellipseWidth, ellipseHeight}});
}
void Shape::drawCircle(double x, double y, double radius) {
    append({DrawCommand::Kind::Circle, {x, y, radius}});
}

// The reference points into the cache: after a further drawing call, the next rebuild replaces
// what it refers to.
const std::vector<ShapeGroup>& Shape::groups() const {
    if (!groupsValid_) build();
    return groups_;
}

// Replays the commands with a pen position, a style for coming groups and the group being filled.
// The style itself never receives path steps, so copying it starts an empty group.
void Shape::build() const {
    groups_.clear();
    ShapeGroup style;
    ShapeGroup current = style;
    Point pen;
    bool contourOpen = false;
    auto flush = [&] {
        // Groups without path steps are dropped, so beginFill followed directly by lineStyle
        // yields one group with both. The pen is left alone and carries over into the next group.
        if (!current.path.empty()) groups_.push_back(current);
        current = style;
        current.path.clear();
        current.contours.clear();
        current.closed.clear();
        contourOpen = false;
    };
    // A closed outline leaves no contour open, so a following lineTo starts a new one instead of
    // extending the rectangle.
    auto startContour = [&](Point from, bool closed) {
        current.contours.push_back({from});
        current.closed.push_back(closed);
        contourOpen = !closed;
    };
    for (const DrawCommand& command : commands_) {
        const double* v = command.values;
        switch (command.kind) {
            case DrawCommand::Kind::BeginFill:
                flush();
                style.filled = true;
                style.fillRgb = command.rgb;
                style.fillAlpha = command.alpha;
                // flush() has already copied the old style into current, so it must be copied
                // again after the change.
                current = style;
                break;
            case DrawCommand::Kind::EndFill:
                flush();
                style.filled = false;
                current = style;
                break;
            case DrawCommand::Kind::LineStyle:
                flush();
                style.lineThickness = v[0];
                style.lineRgb = command.rgb;
                style.lineAlpha = command.alpha;
                current = style;
                break;
            case DrawCommand::Kind::MoveTo:
                pen = {v[0], v[1]};
                current.path.push_back(command);
                startContour(pen, false);
                break;
            case DrawCommand::Kind::LineTo:
                // After a style change or a closed shape, the line continues from the pen. The
                // added MoveTo makes the group's path complete by itself: lineTo(10, 0),
                // lineStyle, lineTo(10, 10) gives a second group of MoveTo(10, 0), LineTo(10, 10).
                if (!contourOpen) {
                    current.path.push_back({DrawCommand::Kind::MoveTo, {pen.x, pen.y}});
                    startContour(pen, false);
                }
                pen = {v[0], v[1]};
                current.path.push_back(command);
                current.contours.back().push_back(pen);
                break;
            case DrawCommand::Kind::CurveTo: {
                if (!contourOpen) {
                    current.path.push_back({DrawCommand::Kind::MoveTo, {pen.x, pen.y}});
                    startContour(pen, false);
                }
                Point start = pen, control{v[0], v[1]}, end{v[2], v[3]};
                // Chord plus distance to the control point stands in for the curve's length, so a
                // strongly bent curve with close ends still gets enough segments.
                int segments = segmentsFor(std::hypot(end.x - start.x, end.y - start.y) +
                                           std::hypot(control.x - start.x, control.y - start.y));
                // Starts at 1 because the start point is already the contour's last. With start
                // (0, 0), control (5, 10) and end (10, 0), t = 0.5 gives (5, 5); t = 1 lands on
                // the end.
                for (int i = 1; i <= segments; ++i) {
                    double t = static_cast<double>(i) / segments, u = 1 - t;
                    current.contours.back().push_back(
                        {u * u * start.x + 2 * u * t * control.x + t * t * end.x,
                         u * u * start.y + 2 * u * t * control.y + t * t * end.y});
                }
                pen = end;
                current.path.push_back(command);
                break;
            }
            case DrawCommand::Kind::Rect: {
                // Negative sizes can stay: neither the even-odd test nor the minimum and maximum
                // of the bounds depends on the corner order.
                double x = v[0], y = v[1], w = v[2], h = v[3];
                current.path.push_back(command);
                startContour({x, y}, true);
                auto& contour = current.contours.back();
                contour.push_back({x + w, y});
                contour.push_back({x + w, y + h});
                contour.push_back({x, y + h});
                pen = {x, y};
                break;
            }
            case DrawCommand::Kind::RoundRect: {
                double x = v[0], y = v[1], w = v[2], h = v[3];
                // Made positive first, as std::clamp below needs an upper limit that is not under
                // 0.
                if (w < 0) x += w, w = -w;
                if (h < 0) y += h, h = -h;
                // The ellipse values are full sizes, hence the halving. A width of 100 with an
                // ellipse width of 150 gives 50 rather than 75, so opposite corners meet but never
                // overlap.
                double rx = std::clamp(v[4] / 2, 0.0, w / 2);
                double ry = std::clamp(v[5] / 2, 0.0, h / 2);
                current.path.push_back(command);
                current.contours.push_back({});
                current.closed.push_back(true);
                contourOpen = false;
                auto& contour = current.contours.back();
                // The four arcs run from the top right corner through bottom right and bottom left
                // to top left; the straight sides come from joining one arc's end to the next
                // one's start.
                appendArc(contour, x + w - rx, y + ry, rx, ry, -kPi / 2, 0);
                appendArc(contour, x + w - rx, y + h - ry, rx, ry, 0, kPi / 2);
                appendArc(contour, x + rx, y + h - ry, rx, ry, kPi / 2, kPi);
                appendArc(contour, x + rx, y + ry, rx, ry, kPi, 3 * kPi / 2);
                pen = {x, y};
                break;
            }
            case DrawCommand::Kind::Circle: {
                double cx = v[0], cy = v[1], r = std::fabs(v[2]);
                current.path.push_back(command);
                current.contours.push_back({});
                current.closed.push_back(true);
                contourOpen = false;
                int segments = segmentsFor(r) * 2;
                auto& contour = current.contours.back();
                // Stops before the full turn, since the contour is marked closed and a repeated
                // first point would add nothing. Radius 25 gives 40 points.
                for (int i = 0; i < segments; ++i) {
                    double angle = 2 * kPi * i / segments;
                    contour.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
                }
                pen = {cx + r, cy};
                break;
            }
        }
    }
    flush();

    // Inverted infinite limits let the first point set all four sides. If no visible group has a
    // point, minX stays above maxX and the bounds become an empty Rect.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const ShapeGroup& group : groups_) {
        // Half the line lies outside the outline: thickness 4 grows the bounds by 2, a hairline by
        // 0.5.
        double grow = group.stroked() ? group.lineWidth() / 2 : 0;
        if (!group.filled && !group.stroked()) continue;
        for (const auto& contour : group.contours) {
            for (const Point& p : contour) {
                minX = std::min(minX, p.x - grow);
                minY = std::min(minY, p.y - grow);
                maxX = std::max(maxX, p.x + grow);
                maxY = std::max(maxY, p.y + grow);
            }
        }
    }
    bounds_ = minX <= maxX ? Rect::fromEdges(minX, minY, maxX, maxY) : Rect{};
    groupsValid_ = true;
}

Rect Shape::contentBounds() const {
    if (!groupsValid_) build();
    return bounds_;
}

// A fill hits whatever its alpha. A line hits within half its width of a segment, so a hairline
// reaches 0.5 to each side.
bool Shape::hitContent(const Point& local) const {
    for (const ShapeGroup& group : groups()) {
        if (group.filled && insideEvenOdd(group.contours, local)) return true;
        if (!group.stroked()) continue;
        double reach = group.lineWidth() / 2;
        for (std::size_t c = 0; c < group.contours.size(); ++c) {
            const auto& contour = group.contours[c];
            for (std::size_t i = 1; i < contour.size(); ++i)
                if (distanceToSegment(local, contour[i - 1], contour[i]) <= reach) return true;
            // Only closed contours have a side from last point to first. With two points, that
            // side would repeat the segment already tested.
            if (group.closed[c] && contour.size() > 2 &&
                distanceToSegment(local, contour.back(), contour.front()) <= reach)
                return true;
        }
    }
    return false;
}

}  // namespace platform
