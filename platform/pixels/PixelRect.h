/*
 * A plain value type for clipping and hit tests, whose right and bottom edges lie just outside the
 * rectangle.
 */
#pragma once

#include <algorithm>

namespace platform {

// A rectangle of whole pixels. Empty when either side is zero or negative.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    // Rectangles that only touch give the all-zero one, never negative sides. {0, 0, 10, 10} and
    // {6, 4, 10, 10} give {6, 4, 4, 6}.
    PixelRect intersection(const PixelRect& other) const {
        int left = std::max(x, other.x);
        int top = std::max(y, other.y);
        int r = std::min(right(), other.right());
        int b = std::min(bottom(), other.bottom());
        if (r <= left || b <= top) return {};
        return {left, top, r - left, b - top};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace platform
