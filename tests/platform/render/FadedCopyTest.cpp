/*
 * Checks that paintFadedCopy leaves the same bytes as cairo's own faded paint, and that it
 * declines a round clip without touching the target. Two targets start from the same noise; one
 * goes to paintFadedCopy and the other to cairo, under the same clips and translation. The return
 * value says whether anything was handled, so the parameterised test compares pixels after a true
 * result and otherwise counts nothing. The placements put the picture over the target, partly off
 * it, inside a smaller clip and under a clip that lies outside the surface.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "platform/render/FadedCopy.h"

using namespace platform;

namespace {

constexpr int kSide = 64;

// Premultiplied ARGB pixels of every kind: opaque, clear, translucent and saturated.
cairo_surface_t* noise(unsigned seed) {
    // The generator is seeded, so equal seeds give equal pixels; the tests rely on this to get
    // matching targets without copying one.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    std::mt19937 random(seed);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < kSide; ++x) {
            const unsigned kind = random() % 4;
            // Kinds 2 and 3 both take a random alpha, so about half the pixels are translucent.
            const unsigned alpha = kind == 0 ? 255 : kind == 1 ? 0 : random() % 256;
            auto channel = [&] {
                // Premultiplied channels may not exceed their alpha: at alpha 10 the remainder by
                // 11 gives 0 to 10.
                return alpha == 0 ? 0u : static_cast<unsigned>(random() % (alpha + 1));
            };
            row[x] = alpha << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    // One stride serves both surfaces because they share format and width.
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(a)) * kSide) == 0;
}

struct Placement {
    const char* name;
    int x, y;
    // The clip, in device pixels; a width of zero clips nothing.
    double clipX, clipY, clipWidth, clipHeight;
};

class FadedCopy : public ::testing::TestWithParam<Placement> {};

// Against cairo's own faded paint, for alphas across the range.
TEST_P(FadedCopy, PaintsWhatCairoPaints) {
    const Placement& place = GetParam();
    cairo_surface_t* picture = noise(1);
    int drawn = 0;
    for (double alpha : {0.003, 0.004, 0.01, 0.1, 0.25, 0.3333, 0.5, 0.5019, 0.75, 0.9, 0.99, 0.996,
                         0.9961, 0.997}) {
        cairo_surface_t* ours = noise(2);
        cairo_surface_t* theirs = noise(2);
        bool drew = false;
        for (cairo_surface_t* target : {ours, theirs}) {
            cairo_t* cairo = cairo_create(target);
            if (place.clipWidth > 0) {
                // Set before the translation, so these numbers stay in device pixels; the
                // picture's own clip below comes after it and moves with the picture.
                cairo_rectangle(cairo, place.clipX, place.clipY, place.clipWidth, place.clipHeight);
                cairo_clip(cairo);
            }
            cairo_translate(cairo, place.x, place.y);
            cairo_rectangle(cairo, 0, 0, kSide, kSide);
            cairo_clip(cairo);
            if (target == ours) {
                drew = paintFadedCopy(cairo, picture, place.x, place.y, alpha);
            } else {
                cairo_set_source_surface(cairo, picture, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
                cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_NONE);
                cairo_paint_with_alpha(cairo, alpha);
            }
            cairo_destroy(cairo);
        }
        // Where it does not draw (no wide vector unit, an alpha cairo paints as opaque or
        // not at all), cairo paints instead.
        if (drew) {
            ++drawn;
            EXPECT_TRUE(samePixels(ours, theirs)) << "alpha " << alpha;
        }
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
    cairo_surface_destroy(picture);
    // Every alpha between those cairo paints as clear or opaque, on a machine that has the unit.
    if (__builtin_cpu_supports("avx2")) {
        // Fourteen alphas are tried, so exactly two are left to cairo. The clipped_away placement
        // is held to the same count, so a clip that leaves nothing to paint must still return
        // true.
        EXPECT_EQ(drawn, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FadedCopy,
                         ::testing::Values(Placement{"covering", 0, 0, 0, 0, 0, 0},
                                           Placement{"partly_outside", -13, 21, 0, 0, 0, 0},
                                           Placement{"within_a_clip", 5, -3, 10, 7, 33, 50},
                                           Placement{"clipped_away", 0, 0, 70, 70, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FadedCopyFallback, LeavesAClipPathToCairo) {
    cairo_surface_t* picture = noise(3);
    cairo_surface_t* target = noise(4);
    cairo_surface_t* before = noise(4);
    cairo_t* cairo = cairo_create(target);
    // 6.3 is a little over two pi, so the arc closes into a full circle, a clip that is no
    // rectangle.
    cairo_arc(cairo, 32, 32, 20, 0, 6.3);
    cairo_clip(cairo);
    EXPECT_FALSE(paintFadedCopy(cairo, picture, 0, 0, 0.5));
    cairo_destroy(cairo);
    EXPECT_TRUE(samePixels(target, before));
    cairo_surface_destroy(picture);
    cairo_surface_destroy(target);
    cairo_surface_destroy(before);
}

}  // namespace
