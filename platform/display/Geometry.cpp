/*
 * Rectangle set operations and affine matrix algebra on plain values: each function returns a new
 * result and leaves its operands unchanged. Matrix chains read left to right, from the inner space
 * to the outer one. Rectangles go through a matrix corner by corner and come back axis-aligned, so
 * a rotated one grows to its bounding box.
 */
#include "platform/display/Geometry.h"

#include <algorithm>

namespace platform {

Rect Rect::united(const Rect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return fromEdges(std::min(left(), other.left()), std::min(top(), other.top()),
                     std::max(right(), other.right()), std::max(bottom(), other.bottom()));
}

Rect Rect::intersection(const Rect& other) const {
    double l = std::max(left(), other.left());
    double t = std::max(top(), other.top());
    double r = std::min(right(), other.right());
    double b = std::min(bottom(), other.bottom());
    // Rectangles that merely touch share no area, so they give the zero rectangle at the origin.
    if (r <= l || b <= t) return {};
    return fromEdges(l, t, r, b);
}

Matrix Matrix::concat(const Matrix& outer) const {
    return {a * outer.a + b * outer.c,
            a * outer.b + b * outer.d,
            c * outer.a + d * outer.c,
            c * outer.b + d * outer.d,
            tx * outer.a + ty * outer.c + outer.tx,
            tx * outer.b + ty * outer.d + outer.ty};
}

Matrix Matrix::inverted() const {
    if (!invertible()) return {};
    double det = determinant();
    Matrix inverse;
    inverse.a = d / det;
    inverse.b = -b / det;
    inverse.c = -c / det;
    inverse.d = a / det;
    // The offset is taken back through the inverse linear part: scaling by 2 with tx 10 gives (0 -
    // 2 * 10) / 4 = -5.
    inverse.tx = (c * ty - d * tx) / det;
    inverse.ty = (b * tx - a * ty) / det;
    return inverse;
}

Rect Matrix::applyToRect(const Rect& rect) const {
    Point corners[4] = {apply({rect.left(), rect.top()}), apply({rect.right(), rect.top()}),
                        apply({rect.left(), rect.bottom()}), apply({rect.right(), rect.bottom()})};
    // Seeded from a real corner, since starting at 0 would stretch the box to the origin.
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect::fromEdges(minX, minY, maxX, maxY);
}

}  // namespace platform
