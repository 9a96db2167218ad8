/*
 * Gives a painted image a material surface, either by shifting each pixel a little or by laying
 * short strokes over it. Grain comes from a hash of the pixel's position and the seed, so no state
 * is carried from one pixel to the next. Brush marks sample the surface's own colours and draw
 * through the given cairo context.
 */
#include "demo/src/Texture.h"

#include <algorithm>
#include <cmath>

#include "demo/src/PaintKit.h"

namespace demo {

namespace {

// A cheap integer hash of a pixel position: the same grain on every run.
inline std::uint32_t hashOf(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

inline std::uint32_t shade(std::uint32_t pixel, int delta) {
    auto channel = [&](int shift) {
        // Clamping keeps a channel from spilling into its neighbour: 250 plus 10 gives 255. Alpha
        // is passed through unchanged.
        int value = int((pixel >> shift) & 0xFF) + delta;
        return std::uint32_t(std::clamp(value, 0, 255)) << shift;
    };
    return (pixel & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// How much a pixel is lightened or darkened, in 1/256 steps of full scale.
int deltaAt(Grain grain, int x, int y, std::uint32_t seed) {
    std::uint32_t h = hashOf(std::uint32_t(x), std::uint32_t(y), seed);
    // Noise runs from -128 to 127, and each grain divides it down: by 24 it adds -5 to 5, by 14 it
    // adds -9 to 9.
    int noise = int(h & 0xFF) - 128;
    switch (grain) {
        case Grain::Canvas: {
            // Threads over and under: a checker of 3-pixel steps with a ridge along each.
            int over = ((x / 3) + (y / 3)) & 1;
            int ridge = over ? (x % 3 == 1 ? 5 : 0) : (y % 3 == 1 ? 5 : 0);
            return (over ? 4 : -4) + ridge + noise / 24;
        }
        case Grain::Paper: {
            // One hash serves a block of 3 by 3 pixels, giving soft patches of -8 to 7 under the
            // finer noise.
            std::uint32_t coarse = hashOf(std::uint32_t(x / 3), std::uint32_t(y / 3), seed + 1);
            return int(coarse & 0x0F) - 8 + noise / 40;
        }
        case Grain::Photo:
            return noise / 14;
        case Grain::Weave: {
            int over = ((x / 6) + (y / 6)) & 1;
            int along = over ? x % 6 : y % 6;
            // The first pixel across each 6-pixel thread is darkened by 22, which draws the gap
            // between threads.
            return (along == 0 ? -22 : 0) + (over ? 6 : -6) + noise / 20;
        }
        case Grain::Wood: {
            // Two neighbouring rows share one hash and so nearly the same phase. Along x the wave
            // repeats about every 483 pixels, which makes long streaks.
            std::uint32_t row = hashOf(0, std::uint32_t(y / 2), seed + 7);
            double wave = std::sin(x * 0.013 + double(row & 0xFF) * 0.02 + y * 0.21);
            return int(wave * 7) + noise / 30;
        }
        case Grain::None:
            break;
    }
    return 0;
}

}  // namespace

void Texture::apply(cairo_surface_t* surface, Grain grain, std::uint32_t seed) {
    if (grain == Grain::None) return;
    // Cairo must finish pending drawing before the pixels are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        // Stride counts bytes and may exceed four times the width, so rows are found through it.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = shade(row[x], deltaAt(grain, x, y, seed));
    }
    cairo_surface_mark_dirty(surface);
}

void Texture::brushMarks(cairo_t* cr, cairo_surface_t* surface, double size, std::uint32_t seed) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (width < 8 || height < 8 || size < 1) return;
    // A mark for every twenty stroke widths squared, each a short dab of the brush.
    int count = std::min(3000, int(double(width) * height / (size * size * 20)));
    Dice dice(seed);
    // The brush runs mostly one way over a work, as a painter's hand does.
    double grain = dice.between(-0.4, 0.4);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 1.4);
    for (int i = 0; i < count; ++i) {
        double x = dice.unit() * width, y = dice.unit() * height;
        // The read stays inside the picture only while unit() stays below 1.
        auto pixel = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[int(x)];
        Colour colour{((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                      (pixel & 0xFF) / 255.0};
        double shift = dice.between(-0.05, 0.05);
        colour = shift > 0 ? colour.lighter(shift) : colour.darker(-shift);
        // Every fourth mark is turned a quarter turn, so some strokes cross the main direction.
        double angle = grain + dice.between(-0.35, 0.35) + (i % 4 == 0 ? M_PI / 2 : 0);
        double length = size * dice.between(1.8, 3.2);
        double dx = std::cos(angle) * length / 2, dy = std::sin(angle) * length / 2;
        setColour(cr, colour, 0.45);
        cairo_move_to(cr, x - dx, y - dy);
        cairo_line_to(cr, x + dx, y + dy);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace demo
