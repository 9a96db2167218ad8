/*
 * Checks the PixelData operations that compute new pixels instead of moving stored ones: draw()
 * with its matrix, clip, colour transform and smoothing, then rotated() and the blur filters. Draw
 * tests paint a tiny picture with known corners onto a fresh target and read back chosen pixels.
 * Blur tests mostly start from a single white pixel on a clear picture, so whatever is not zero
 * afterwards shows how far the filter reached. Where rounding may enter, a small tolerance is
 * allowed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/pixels/PixelData.h"
#include "tests/platform/pixels/PixelFixtures.h"

using namespace platform;
using pixeltest::near;

namespace {

// 2 x 2: red, green / blue, white.
std::shared_ptr<PixelData> four() {
    auto pixels = PixelData::create(2, 2, Transparency::Opaque);
    pixels->setPixel(0, 0, pixeltest::kRed);
    pixels->setPixel(1, 0, pixeltest::kGreen);
    pixels->setPixel(0, 1, pixeltest::kBlue);
    pixels->setPixel(1, 1, pixeltest::kWhite);
    return pixels;
}

PixelData::DrawOptions through(cairo_matrix_t matrix) {
    // Everything but the matrix keeps its default, so smoothing stays off unless the caller turns
    // it on.
    PixelData::DrawOptions options;
    options.matrix = matrix;
    return options;
}

TEST(PixelDataDraw, TranslatesAndScalesWithoutSmoothing) {
    struct Case {
        const char* name;
        cairo_matrix_t matrix;
        int x, y;
        std::uint32_t expected;
    };
    // cairo_matrix_t lists xx, yx, xy, yy, x0, y0, so this one moves the picture 1 to the right
    // and 2 down.
    const cairo_matrix_t shift{1, 0, 0, 1, 1, 2};
    const cairo_matrix_t doubled{2, 0, 0, 2, 0, 0};
    // Doubling turns each source pixel into a 2 x 2 block: target (1, 1) still shows source (0,
    // 0), (2, 0) shows (1, 0) and (3, 3) shows (1, 1). An expected 0 is the clear target that was
    // not painted.
    const std::vector<Case> cases = {
        {"shifted top-left", shift, 1, 2, pixeltest::kRed},
        {"shifted bottom-right", shift, 2, 3, pixeltest::kWhite},
        {"left of the shifted picture", shift, 0, 2, 0},
        {"above the shifted picture", shift, 1, 1, 0},
        {"doubled, first block", doubled, 1, 1, pixeltest::kRed},
        {"doubled, second column", doubled, 2, 0, pixeltest::kGreen},
        {"doubled, last pixel", doubled, 3, 3, pixeltest::kWhite},
        {"doubled, past the end", doubled, 4, 0, 0},
    };
    for (const Case& c : cases) {
        auto target = PixelData::create(5, 5);
        target->draw(*four(), through(c.matrix));
        EXPECT_EQ(target->getPixel(c.x, c.y), c.expected) << c.name;
    }
}

TEST(PixelDataDraw, BlendsOverWhatIsThere) {
    auto source = PixelData::create(1, 1);
    source->setPixel(0, 0, 0x80FF0000);
    auto target = PixelData::create(1, 1, Transparency::Opaque, 0xFF0000FF);
    target->draw(*source);
    // Alpha 0x80 is 128 / 255, so red becomes 128 (0x80) and the blue behind keeps 127 / 255 of
    // its 255, which is 127 (0x7F).
    EXPECT_TRUE(near(target->getPixel(0, 0), 0xFF80007F, 2));
}

TEST(PixelDataDraw, ClipRectLimitsThePaintedArea) {
    auto source = PixelData::create(4, 4, Transparency::Opaque, pixeltest::kRed);
    auto target = PixelData::create(4, 4);
    PixelData::DrawOptions options;
    // The source covers the entire target, so a pixel left clear can only be due to the clip,
    // which lets through (1, 1) and (2, 1).
    options.clip = PixelRect{1, 1, 2, 1};
    target->draw(*source, options);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint32_t expected = options.clip->contains(x, y) ? pixeltest::kRed : 0u;
            EXPECT_EQ(target->getPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(PixelDataDraw, ColourTransformTintsTheSourceOnly) {
    auto source = four();
    auto target = PixelData::create(2, 2);
    PixelData::DrawOptions options;
    // A tint replaces the colour completely, so the red and the white pixel both end up as
    // 0x336699.
    options.colorTransform = ColorTransform::tint(0x336699);
    target->draw(*source, options);
    EXPECT_EQ(target->getPixel(0, 0), 0xFF336699u);
    EXPECT_EQ(target->getPixel(1, 1), 0xFF336699u);
    EXPECT_EQ(source->getPixel(0, 0), pixeltest::kRed) << "the source was changed";

    ColorTransform half;
    half.alphaMultiplier = 0.5;
    options.colorTransform = half;
    // A new target, because half-transparent pixels drawn over the tinted ones would mix with
    // them.
    auto faded = PixelData::create(2, 2);
    faded->draw(*source, options);
    // Half of 255 is 127.5, which may round to 0x7F or 0x80, so a difference of 1 is accepted.
    EXPECT_TRUE(near(faded->getPixel(0, 1), 0x800000FF, 1));
}

TEST(PixelDataDraw, SmoothingBlendsNeighboursWhenScaling) {
    auto stripes = PixelData::create(2, 1, Transparency::Opaque);
    stripes->setPixel(0, 0, 0xFF000000);
    stripes->setPixel(1, 0, 0xFFFFFFFF);
    // Four times as wide, so the border between the black and the white pixel falls between target
    // pixels 3 and 4.
    PixelData::DrawOptions options = through({4, 0, 0, 1, 0, 0});
    auto sharp = PixelData::create(8, 1, Transparency::Opaque);
    sharp->draw(*stripes, options);
    options.smoothing = Smoothing::On;
    auto smooth = PixelData::create(8, 1, Transparency::Opaque);
    smooth->draw(*stripes, options);
    EXPECT_EQ(sharp->getPixel(3, 0), 0xFF000000u);
    EXPECT_EQ(sharp->getPixel(4, 0), 0xFFFFFFFFu);
    // The picture is grey, so the lowest byte stands for the brightness. The limits are loose: the
    // pixel must be a mix of both neighbours, whatever the exact weights.
    std::uint32_t middle = smooth->getPixel(4, 0) & 0xFF;
    EXPECT_GT(middle, 0x10u);
    EXPECT_LT(middle, 0xF0u);
}

TEST(PixelDataDraw, DrawingIntoItselfUsesTheOriginalPixels) {
    auto pixels = four();
    // Moves the picture one pixel right onto itself. The red and blue column lands on column 1,
    // green and white fall outside, and column 0 is not painted and keeps its colours.
    pixels->draw(*pixels, through({1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(pixels->getPixel(0, 0), pixeltest::kRed);
    EXPECT_EQ(pixels->getPixel(1, 0), pixeltest::kRed);
    EXPECT_EQ(pixels->getPixel(1, 1), pixeltest::kBlue);
}

TEST(PixelDataRotate, QuarterTurnsMoveTheTopLeftPixel) {
    struct Case {
        int degrees;
        PixelData::Mirror mirror;
        int width, height;     // of the result
        int cornerX, cornerY;  // where the source's top-left pixel lands
    };
    using M = PixelData::Mirror;
    // A turn of 90 is clockwise and takes (x, y) to (height - 1 - y, x), so (0, 0) goes to (1, 0).
    // Mirroring comes before turning: (0, 0) first goes to (3, 0), and the turn then takes it to
    // (1, 3); the other order would end at (0, 0). The angle wraps, so -90 equals 270 and 360
    // equals 0.
    const std::vector<Case> cases = {
        {0, M::None, 4, 2, 0, 0},       {90, M::None, 2, 4, 1, 0},       {180, M::None, 4, 2, 3, 1},
        {270, M::None, 2, 4, 0, 3},     {-90, M::None, 2, 4, 0, 3},      {360, M::None, 4, 2, 0, 0},
        {0, M::Horizontal, 4, 2, 3, 0}, {90, M::Horizontal, 2, 4, 1, 3},
    };
    auto source = PixelData::create(4, 2, Transparency::Opaque, pixeltest::kWhite);
    source->setPixel(0, 0, pixeltest::kRed);
    for (const Case& c : cases) {
        auto turned = source->rotated(c.degrees, c.mirror);
        EXPECT_EQ(turned->width(), c.width) << c.degrees;
        EXPECT_EQ(turned->height(), c.height) << c.degrees;
        EXPECT_EQ(turned->getPixel(c.cornerX, c.cornerY), pixeltest::kRed) << c.degrees;
        EXPECT_FALSE(turned->transparent());
    }
}

TEST(PixelDataBlur, BoxBlurSpreadsOnePixelEvenly) {
    auto pixels = PixelData::create(9, 9);
    pixels->setPixel(4, 4, 0xFFFFFFFF);
    pixels->applyFilter(BlurFilter::box(3, 3));
    // 255 / 9 = 28.3 in every pixel of the 3 x 3 block around the centre, nothing outside.
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            bool inside = x >= 3 && x <= 5 && y >= 3 && y <= 5;
            std::uint32_t alpha = pixels->getPixel(x, y) >> 24;
            if (inside) {
                EXPECT_NEAR(static_cast<int>(alpha), 28, 1) << x << "," << y;
            } else {
                EXPECT_EQ(alpha, 0u) << x << "," << y;
            }
        }
    }
}

TEST(PixelDataBlur, EachAxisBlursOnItsOwn) {
    struct Case {
        const char* name;
        BlurFilter filter;
        bool spreadsAcross, spreadsDown;
    };
    // A size of 0 or 1 leaves that axis alone, for both kinds of filter where listed.
    const std::vector<Case> cases = {
        {"x only", BlurFilter::box(5, 1), true, false},
        {"y only", BlurFilter::box(0, 5), false, true},
        {"none", BlurFilter::box(1, 1), false, false},
        {"gaussian in x", BlurFilter::gaussian(4, 0), true, false},
        {"gaussian both", BlurFilter::gaussian(4, 4), true, true},
        {"three box passes", BlurFilter::box(3, 3, 3), true, true},
    };
    for (const Case& c : cases) {
        auto pixels = PixelData::create(9, 9);
        pixels->setPixel(4, 4, 0xFFFFFFFF);
        pixels->applyFilter(c.filter);
        // Reads two pixels from the centre, on both sides to catch a lopsided blur. A box of 5
        // just reaches that far; a box of 3 reaches one pixel per pass and gets there only because
        // it runs three times.
        EXPECT_EQ(pixels->getPixel(6, 4) != 0, c.spreadsAcross) << c.name;
        EXPECT_EQ(pixels->getPixel(2, 4) != 0, c.spreadsAcross) << c.name << ", left side";
        EXPECT_EQ(pixels->getPixel(4, 6) != 0, c.spreadsDown) << c.name;
        EXPECT_EQ(pixels->getPixel(4, 2) != 0, c.spreadsDown) << c.name << ", top side";
    }
}

TEST(PixelDataBlur, FlatAreasAndEdgesKeepTheirColour) {
    // Edges are clamped, so blurring a flat photo does not darken its border.
    auto pixels = PixelData::create(6, 4, Transparency::Opaque, 0xFF808040);
    pixels->applyFilter(BlurFilter::gaussian(6, 6));
    // The comparison is exact: averaging equal values must give that value back, with no loss from
    // rounding.
    EXPECT_EQ(pixels->getPixel(0, 0), 0xFF808040u);
    EXPECT_EQ(pixels->getPixel(5, 3), 0xFF808040u);
}

TEST(PixelDataBlur, FilterIntoAnotherPictureAtAPoint) {
    auto source = PixelData::create(3, 3, Transparency::Opaque, 0xFFFFFFFF);
    auto target = PixelData::create(5, 5);
    // Only the top-left 2 x 2 of the 3 x 3 result fits into the 5 x 5 target at (3, 3); the rest
    // is clipped.
    target->applyFilter(*source, source->rect(), 3, 3, BlurFilter::box(3, 3));
    EXPECT_EQ(target->getPixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(target->getPixel(4, 4), 0xFFFFFFFFu);
    // The blur does not spill beyond the destination area, so the pixel diagonally before it stays
    // clear.
    EXPECT_EQ(target->getPixel(2, 2), 0u);
    EXPECT_EQ(source->getPixel(0, 0), 0xFFFFFFFFu);
}

}  // namespace
