#pragma once

#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

// An axis-aligned rectangle. Containment is half-open, [left, right) x [top, bottom), so a
// rectangle of 100 units holds exactly 100 pixel positions along each axis.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(const Point& point) const {
        return point.x >= x && point.y >= y && point.x < right() && point.y < bottom();
    }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& other) const;
    // The common part, or an empty rectangle.
    Rect intersection(const Rect& other) const;

    static Rect fromEdges(double left, double top, double right, double bottom) {
        return {left, top, right - left, bottom - top};
    }
    bool operator==(const Rect&) const = default;
};

// An affine map in cairo's layout: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians) {
        double cosine = std::cos(radians), sine = std::sin(radians);
        return {cosine, sine, -sine, cosine, 0, 0};
    }

    // This map first, then `outer`.
    Matrix concat(const Matrix& outer) const;
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return determinant() != 0 && std::isfinite(determinant()); }
    // The inverse; a singular matrix answers the identity.
    Matrix inverted() const;

    Point apply(const Point& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The bounding box of the mapped corners.
    Rect applyToRect(const Rect& rect) const;
    // True when the map only scales and translates (no rotation or skew).
    bool axisAligned() const { return b == 0 && c == 0; }

    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
