#include "platform/pixels/Resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    pixels->fillRect({width / 5, height / 4, width / 3, height / 3}, 0xFFF15B29);
    pixels->fillRect({width / 2, height / 2, width / 4, height / 5}, 0xFF2266AA);
    return pixels;
}

// What a convolution filter makes of it: the look the resampled picture keeps.
std::shared_ptr<PixelData> reference(const PixelData& source, int width, int height) {
    auto target = PixelData::create(width, height, source.transparency(), 0);
    PixelData::DrawOptions options;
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

INSTANTIATE_TEST_SUITE_P(Sizes, Resampling,
                         ::testing::Values(ResampleCase{"photo_to_tile", 1200, 900, 200, 150},
                                           ResampleCase{"odd_sizes", 1001, 667, 143, 97},
                                           ResampleCase{"one_axis_only", 400, 60, 100, 60},
                                           ResampleCase{"slightly_smaller", 300, 300, 250, 250},
                                           ResampleCase{"larger", 50, 40, 120, 96}),
                         [](const auto& info) { return info.param.name; });

TEST(Resampling, NothingToResampleGivesAnEmptyPicture) {
    EXPECT_TRUE(resample(*PixelData::create(0, 0), 10, 10)->isEmpty());
    EXPECT_TRUE(resample(*photo(10, 10), 0, 5)->isEmpty());
}

}  // namespace
