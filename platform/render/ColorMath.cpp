/*
 * Puts colours through a transform, a multiplier and then an offset per channel on the 0 to 255
 * scale, clamped to that range. transformed() handles one plain colour and returns fractions for
 * cairo. applyToSurface() handles stored pixels, which are premultiplied, so it divides the old
 * alpha out first and multiplies the new one in afterwards.
 */
#include "platform/render/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace platform::color {

namespace {

int channel(double value, double multiplier, double offset) {
    return static_cast<int>(std::clamp(std::lround(value * multiplier + offset), 0L, 255L));
}

}  // namespace

Rgba transformed(const ColorTransform& t, std::uint32_t rgb, double alpha) {
    double red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return {std::clamp(red * t.redMultiplier + t.redOffset, 0.0, 255.0) / 255.0,
            std::clamp(green * t.greenMultiplier + t.greenOffset, 0.0, 255.0) / 255.0,
            std::clamp(blue * t.blueMultiplier + t.blueOffset, 0.0, 255.0) / 255.0,
            std::clamp(alpha * 255.0 * t.alphaMultiplier + t.alphaOffset, 0.0, 255.0) / 255.0};
}

void applyToSurface(cairo_surface_t* surface, const ColorTransform& t) {
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = row[x];
            int a = static_cast<int>(pixel >> 24);
            // A clear pixel stays clear under any alpha multiplier, but a positive alpha offset
            // can make it visible, its colour then starting from black.
            if (a == 0 && t.alphaOffset <= 0) continue;
            // Unpremultiply, transform, premultiply again.
            double r = 0, g = 0, b = 0;
            if (a > 0) {
                r = ((pixel >> 16) & 0xFF) * 255.0 / a;
                g = ((pixel >> 8) & 0xFF) * 255.0 / a;
                b = (pixel & 0xFF) * 255.0 / a;
            }
            int na = channel(a, t.alphaMultiplier, t.alphaOffset);
            // Scaling by the new alpha keeps each colour channel at or below it, as premultiplied
            // ARGB32 requires. Stored alpha 128 and red 64 give r = 127.5; with red doubled and
            // alpha unchanged, nr = 255 * 128 / 255 = 128.
            int nr = channel(r, t.redMultiplier, t.redOffset) * na / 255;
            int ng = channel(g, t.greenMultiplier, t.greenOffset) * na / 255;
            int nb = channel(b, t.blueMultiplier, t.blueOffset) * na / 255;
            row[x] = (static_cast<std::uint32_t>(na) << 24) |
                     (static_cast<std::uint32_t>(nr) << 16) |
                     (static_cast<std::uint32_t>(ng) << 8) | static_cast<std::uint32_t>(nb);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace platform::color
