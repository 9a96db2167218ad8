/*
 * Compares the resampler with slower or simpler ways to get the same picture. Whole pictures are
 * set against a smoothed draw with loose limits, while the bilinear and halving steps are checked
 * on the stored premultiplied words, against sampling in doubles and against averages worked out
 * by hand. The remaining tests cover empty input, a zero target size and a source rectangle that
 * reaches past the picture.
 */
#include "platform/pixels/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

using namespace platform;

namespace {

// A photo-like picture: smooth gradients under a few coloured blocks.
std::shared_ptr<PixelData> photo(int width, int height) {
    auto pixels = PixelData::create(width, height, Transparency::Opaque, 0xFF000000);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->setPixel(x, y,
                             0xFF000000u | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                                 static_cast<std::uint32_t>(y * 255 / height) << 8 |
                                 static_cast<std::uint32_t>((x + y) * 127 / (width + height)));
    // The blocks sit at fractions of the size, so hard edges lie inside the picture at the sizes
    // used here, next to the smooth slopes.
    pixels->fillRect({width / 5, height / 4, width / 3, height / 3}, 0xFFF15B29);
    pixels->fillRect({width / 2, height / 2, width / 4, height / 5}, 0xFF2266AA);
    return pixels;
}

// What a convolution filter makes of it: the look the resampled picture keeps.
std::shared_ptr<PixelData> reference(const PixelData& source, int width, int height) {
    auto target = PixelData::create(width, height, source.transparency(), 0);
    PixelData::DrawOptions options;
    // The first and fourth entries scale, the last two shift: 1200 to 200 gives a factor of 1/6
    // across, with no offset.
    options.matrix = {static_cast<double>(width) / source.width(),   0, 0,
                      static_cast<double>(height) / source.height(), 0, 0};
    options.smoothing = Smoothing::On;
    target->draw(source, options);
    return target;
}

struct ResampleCase {
    std::string name;
    int fromWidth, fromHeight, toWidth, toHeight;
};

class Resampling : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(Resampling, KeepsTheLookOfAConvolutionFilter) {
    const ResampleCase& c = GetParam();
    auto source = photo(c.fromWidth, c.fromHeight);
    auto resampled = resample(*source, c.toWidth, c.toHeight);
    auto expected = reference(*source, c.toWidth, c.toHeight);
    ASSERT_EQ(resampled->width(), c.toWidth);
    ASSERT_EQ(resampled->height(), c.toHeight);
    // Two measures are taken: the mean over the colour channels notices a change of the whole
    // picture, the worst difference a single pixel gone far astray.
    double total = 0;
    int worst = 0;
    for (int y = 0; y < c.toHeight; ++y) {
        for (int x = 0; x < c.toWidth; ++x) {
            std::uint32_t got = resampled->getPixel(x, y), want = expected->getPixel(x, y);
            EXPECT_EQ(got >> 24, 0xFFu) << "opaque stays opaque at " << x << "," << y;
            for (int shift = 0; shift < 24; shift += 8) {
                int difference = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                          static_cast<int>((want >> shift) & 0xFF));
                total += difference;
                worst = std::max(worst, difference);
            }
        }
    }
    // Block edges may fall a pixel apart; the picture as a whole must not.
    EXPECT_LT(total / (3.0 * c.toWidth * c.toHeight), 3.0);
    EXPECT_LT(worst, 160);
}

// The sizes cover a reduction by six, ratios that are no whole number, a single axis that shrinks,
// a reduction by less than two and an enlargement.
INSTANTIATE_TEST_SUITE_P(Sizes, Resampling,
                         ::testing::Values(ResampleCase{"photo_to_tile", 1200, 900, 200, 150},
                                           ResampleCase{"odd_sizes", 1001, 667, 143, 97},
                                           ResampleCase{"one_axis_only", 400, 60, 100, 60},
                                           ResampleCase{"slightly_smaller", 300, 300, 250, 250},
                                           ResampleCase{"larger", 50, 40, 120, 96}),
                         [](const auto& info) { return info.param.name; });

// An empty source and a zero target width both have to give an empty picture, not a null pointer,
// since the results are dereferenced.
TEST(Resampling, NothingToResampleGivesAnEmptyPicture) {
    EXPECT_TRUE(resample(*PixelData::create(0, 0), 10, 10)->isEmpty());
    EXPECT_TRUE(resample(*photo(10, 10), 0, 5)->isEmpty());
}

// Straight bilinear sampling in doubles, per premultiplied channel: what the step must equal.
std::uint32_t exactBilinear(const PixelData& source, int width, int height, int x, int y) {
    auto word = [&source](int px, int py) {
        return reinterpret_cast<const std::uint32_t*>(source.data() + py * source.stride())[px];
    };
    // Pixel centres are mapped onto each other: for 37 columns shrunk to 30, x = 0 lands at 0.5 *
    // 37 / 30 - 0.5, about 0.12. Enlarged to 80 it would be about -0.27, which the clamp turns
    // into 0, so the border pixel is repeated rather than read past.
    const double sx = std::clamp((x + 0.5) * source.width() / width - 0.5, 0.0,
                                 source.width() - 1.0);
    const double sy = std::clamp((y + 0.5) * source.height() / height - 0.5, 0.0,
                                 source.height() - 1.0);
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    // When sx is clamped to the last column, x0 is already the end and fx is 0, so holding x1 back
    // changes no value but keeps the read inside the row.
    const int x1 = std::min(x0 + 1, source.width() - 1), y1 = std::min(y0 + 1, source.height() - 1);
    const double fx = sx - x0, fy = sy - y0;
    std::uint32_t result = 0;
    for (int c = 0; c < 32; c += 8) {
        auto at = [c](std::uint32_t w) { return static_cast<double>((w >> c) & 0xFF); };
        const double value = (at(word(x0, y0)) * (1 - fx) + at(word(x1, y0)) * fx) * (1 - fy) +
                             (at(word(x0, y1)) * (1 - fx) + at(word(x1, y1)) * fx) * fy;
        result |= static_cast<std::uint32_t>(std::lround(value)) << c;
    }
    return result;
}

// Reads the pixel as it is stored, premultiplied, so that no conversion adds its own rounding. The
// stride is added before the cast to words.
std::uint32_t rawWord(const PixelData& pixels, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(pixels.data() + y * pixels.stride())[x];
}

int worstChannel(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int c = 0; c < 32; c += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> c) & 0xFF) -
                                         static_cast<int>((b >> c) & 0xFF)));
    return worst;
}

TEST(Resampling, TheBilinearStepMatchesExactSamplingOfEveryChannelAlphaIncluded) {
    // Translucent, with every channel varying on its own: a mixed-up channel would show.
    auto source = PixelData::create(37, 23, Transparency::Transparent, 0);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            source->setPixel(x, y,
                             static_cast<std::uint32_t>(40 + x * 5) << 24 |
                                 static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                                 static_cast<std::uint32_t>((y * 29) & 0xFF) << 8 |
                                 static_cast<std::uint32_t>(255 - x * 6));
    // Both reductions stay below a factor of two, 37 / 19 being about 1.95, so that a bilinear
    // pass alone can be held to the exact result; the third size enlarges.
    for (auto [width, height] : {std::pair{30, 20}, std::pair{19, 12}, std::pair{80, 41}}) {
        auto resampled = resample(*source, width, height);
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                worst = std::max(worst, worstChannel(rawWord(*resampled, x, y),
                                                     exactBilinear(*source, width, height, x, y)));
        EXPECT_LE(worst, 1) << width << " x " << height;
    }
}

TEST(Resampling, HalvingAveragesEachChannelOfA2x2BoxRoundedToNearest) {
    auto source = PixelData::create(4, 2, Transparency::Transparent, 0);
    // Premultiplied words straight in: channel sums 0+1+1+1 (0.75), 255 x 4, 2+2+3+3 (2.5) and
    // 10+11+12+13 (11.5), then the second box all one value.
    const std::uint32_t box[4] = {0x00FF020Au, 0x01FF020Bu, 0x01FF030Cu, 0x01FF030Du};
    auto* rows = source->data();
    auto* top = reinterpret_cast<std::uint32_t*>(rows);
    auto* bottom = reinterpret_cast<std::uint32_t*>(rows + source->stride());
    top[0] = box[0];
    top[1] = box[1];
    bottom[0] = box[2];
    bottom[1] = box[3];
    top[2] = top[3] = bottom[2] = bottom[3] = 0x80402010u;
    // The buffer was written directly, so the picture has to be told before it is read.
    source->markDirty();
    auto halved = resample(*source, 2, 1);
    // Halves round up, 2.5 to 3 and 11.5 to 12; cutting off the fractions would give 0x00FF020B.
    EXPECT_EQ(rawWord(*halved, 0, 0), 0x01FF030Cu);
    EXPECT_EQ(rawWord(*halved, 1, 0), 0x80402010u);
}

TEST(Resampling, APartOfThePictureIsStretchedOverTheTarget) {
    auto source = PixelData::create(40, 20, Transparency::Opaque, 0xFFFF0000);
    source->fillRect({30, 0, 10, 20}, 0xFF0000FF);
    // The part ends where the blue begins. A filter reaching over the part's edge would tint the
    // last column, x = 14.
    auto left = resample(*source, PixelRect{0, 0, 30, 20}, 15, 10);
    ASSERT_EQ(left->width(), 15);
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(left->getPixel(x, 9), 0xFFFF0000u) << "nothing of the right part at " << x;
    auto right = resample(*source, PixelRect{30, 0, 50, 20}, 5, 10);  // clipped to the picture
    EXPECT_EQ(right->getPixel(4, 0), 0xFF0000FFu);
    // This part starts at 50, beyond the 40 columns, so clipping leaves nothing.
    EXPECT_TRUE(resample(*source, PixelRect{50, 0, 10, 10}, 5, 5)->isEmpty());
}

}  // namespace
