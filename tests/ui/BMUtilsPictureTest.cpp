/*
 * Checks the picture helpers of BMUtils by drawing small pictures in memory and reading single
 * pixels back. The tests build a source from a gradient or a plain colour, run one helper and pass
 * the result to a shared check of size, scale and smoothing. They then compare chosen pixels,
 * mostly next to an edge, where an offset or rounding error of one pixel shows. Some also look at
 * the source afterwards, since cloning has to leave it alone while resizing changes its scale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/pixels/PixelData.h"
#include "ui/BMUtils.h"

using platform::Bitmap;
using platform::PixelData;
using platform::Smoothing;
using platform::Transparency;

namespace {

// Colours are 0xAARRGGBB, so a shift right by 24 in the tests below leaves the alpha.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// A picture whose every pixel tells where it came from: red grows with x, green with y.
std::shared_ptr<PixelData> gradient(int width, int height) {
    auto pixels = PixelData::create(width, height, Transparency::Transparent, 0);
    // Pixel (3, 2) becomes 0xFF151640: 3 * 7 is 0x15 and 2 * 11 is 0x16. As 7 and 11 are odd, the
    // values repeat only after 256 columns or rows, so within that size no two pixels share a
    // colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->setPixel(x, y, 0xFF000000u | (x * 7 % 256) << 16 | (y * 11 % 256) << 8 | 0x40);
    return pixels;
}

std::shared_ptr<Bitmap> bitmapOf(std::shared_ptr<PixelData> pixels) {
    return std::make_shared<Bitmap>(std::move(pixels));
}

// Expects a result whose size is held in its pixels alone, with scale 1 and smoothing off. The two
// ASSERT lines guard the dereferences after them; they return from this helper, which must
// therefore stay void.
void expectNewPicture(const std::shared_ptr<Bitmap>& picture, int width, int height) {
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->pixelData());
    EXPECT_EQ(picture->pixelData()->width(), width);
    EXPECT_EQ(picture->pixelData()->height(), height);
    EXPECT_EQ(picture->scaleX(), 1);
    EXPECT_EQ(picture->scaleY(), 1);
    EXPECT_EQ(picture->smoothing(), Smoothing::Off);
}

TEST(BMUtilsCloneBitmap, UnscaledIsAnExactCopyOnItsOwnPixels) {
    auto source = bitmapOf(gradient(6, 4));
    auto copy = BMUtils::cloneBitmap(*source);
    expectNewPicture(copy, 6, 4);
    // Compares the pointers, not the contents: sharing the source's pixels would pass the colour
    // checks below but let a change to one picture show in the other.
    EXPECT_NE(copy->pixelData(), source->pixelData());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(copy->pixelData()->getPixel(x, y), source->pixelData()->getPixel(x, y));
}

TEST(BMUtilsCloneBitmap, HoldsThePictureAsDisplayed) {
    auto source = bitmapOf(gradient(4, 4));
    source->setScaleX(2);
    source->setScaleY(1.5);
    // The position must not matter: the copy starts at its own (0, 0) whatever the source's x is.
    source->setX(100);
    auto copy = BMUtils::cloneBitmap(*source);
    expectNewPicture(copy, 8, 6);
    const PixelData& pixels = *copy->pixelData();
    const PixelData& original = *source->pixelData();
    struct Spot {
        int x, y, fromX, fromY;
    };
    // Divide by the scale and drop the fraction to find the source pixel: (7, 5) gives 7 / 2 = 3
    // and 5 / 1.5 = 3, and (6, 3) gives 3 and 2. The exact match also shows that neighbouring
    // colours are not mixed.
    for (Spot s : {Spot{0, 0, 0, 0}, Spot{1, 0, 0, 0}, Spot{2, 0, 1, 0}, Spot{7, 5, 3, 3},
                   Spot{6, 3, 3, 2}}) {
        EXPECT_EQ(pixels.getPixel(s.x, s.y), original.getPixel(s.fromX, s.fromY))
            << s.x << "," << s.y;
    }
}

TEST(BMUtilsCloneBitmap, FilterSoftensTheCopyOnly) {
    auto pixels = PixelData::create(8, 8, Transparency::Opaque, kBlue);
    pixels->fillRect({0, 0, 4, 8}, kRed);
    auto source = bitmapOf(pixels);
    auto copy = BMUtils::cloneBitmap(*source, platform::BlurFilter::box(4, 4));
    // Columns 3 and 4 lie on the two sides of the red and blue border, so a blur has to change
    // both.
    EXPECT_NE(copy->pixelData()->getPixel(3, 4), kRed);
    EXPECT_NE(copy->pixelData()->getPixel(4, 4), kBlue);
    EXPECT_EQ(source->pixelData()->getPixel(3, 4), kRed);
}

TEST(BMUtilsCutBitmap, SmallPictureCentredInAWhiteSquare) {
    auto source = bitmapOf(PixelData::create(50, 50, Transparency::Opaque, kRed));
    // The rectangle starts 25 pixels before the picture and ends 25 after it, so the 50 pixels
    // land on 25 to 74 and the rest stays white.
    auto framed = BMUtils::cutBitmap(*source, 100, 100, {-25, -25, 100, 100});
    expectNewPicture(framed, 100, 100);
    struct Spot {
        int x, y;
        std::uint32_t colour;
    };
    // The spots sit in pairs across the borders at 24/25 and 74/75. Those such as (25, 24) are
    // inside on one axis only, which catches a check that tests just x or just y.
    for (Spot s :
         {Spot{0, 0, kWhite}, Spot{24, 24, kWhite}, Spot{25, 25, kRed}, Spot{50, 50, kRed},
          Spot{74, 74, kRed}, Spot{75, 75, kWhite}, Spot{74, 75, kWhite}, Spot{75, 50, kWhite},
          Spot{99, 99, kWhite}, Spot{25, 24, kWhite}, Spot{24, 25, kWhite}}) {
        EXPECT_EQ(framed->pixelData()->getPixel(s.x, s.y), s.colour) << s.x << "," << s.y;
    }
}

TEST(BMUtilsCutBitmap, BandsLandAtTheirDestination) {
    auto original = gradient(20, 30);
    auto source = bitmapOf(original);
    struct Case {
        platform::Rect rect;
        platform::Point dest;
        double width, height;
    };
    // The third case moves a piece: source (5, 5) lands on (3, 4) and source (14, 14) on (12, 13),
    // with white around it. The last one shows that a width of 20.9 is cut to 20, not rounded up.
    for (Case c :
         {Case{{0, 10, 20, 10}, {0, 0}, 20, 10}, Case{{0, 20, 20, 10}, {0, 0}, 20, 10},
          Case{{5, 5, 10, 10}, {3, 4}, 16, 16}, Case{{0, 0, 20, 30}, {0, 0}, 20.9, 30.9}}) {
        auto band = BMUtils::cutBitmap(*source, c.width, c.height, c.rect, c.dest);
        const PixelData& pixels = *band->pixelData();
        EXPECT_EQ(pixels.width(), static_cast<int>(c.width));
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                // Goes back from the target to the source: take off the destination, then add the
                // start of the rectangle. For the third case, x = 3 gives 3 - 3 + 5 = 5.
                int fromX = x - static_cast<int>(c.dest.x) + static_cast<int>(c.rect.x);
                int fromY = y - static_cast<int>(c.dest.y) + static_cast<int>(c.rect.y);
                bool inside = x >= c.dest.x && y >= c.dest.y && x < c.dest.x + c.rect.width &&
                              y < c.dest.y + c.rect.height;
                std::uint32_t expected = inside ? original->getPixel(fromX, fromY) : kWhite;
                // ASSERT rather than EXPECT, so that a shifted band reports its first wrong pixel
                // instead of hundreds.
                ASSERT_EQ(pixels.getPixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

// Blending half-transparent red over the white start would give alpha 0xFF; a plain copy keeps
// 0x80. Pixel (2, 2) lies outside the 2 by 2 source, so it keeps the white.
TEST(BMUtilsCutBitmap, CopiesAlphaWithoutBlending) {
    auto pixels = PixelData::create(2, 2, Transparency::Transparent, 0x80FF0000);
    auto cut = BMUtils::cutBitmap(*bitmapOf(pixels), 3, 3, {0, 0, 2, 2});
    EXPECT_EQ(cut->pixelData()->getPixel(0, 0) >> 24, 0x80u);
    EXPECT_EQ(cut->pixelData()->getPixel(2, 2), kWhite);
}

TEST(BMUtilsResizeImage, ScalesTheSourceAndResamplesIt) {
    auto source = bitmapOf(PixelData::create(1000, 500, Transparency::Opaque, kRed));
    auto resized = BMUtils::resizeImage(*source, 320);
    expectNewPicture(resized, 320, 160);
    // The call also leaves the source itself scaled, by 320 / 1000 = 0.32 on both axes, which
    // makes its height 160.
    EXPECT_DOUBLE_EQ(source->width(), 320);
    EXPECT_DOUBLE_EQ(source->height(), 160);
    EXPECT_DOUBLE_EQ(source->scaleY(), source->scaleX());
    EXPECT_EQ(resized->pixelData()->getPixel(160, 80), kRed);
    // Smoothing may let the white start show through the last row and column by a shade.
    std::uint32_t corner = resized->pixelData()->getPixel(319, 159);
    // White and red both have full alpha and full red, so mixing them can raise only green and
    // blue, which get the small allowance.
    EXPECT_EQ(corner & 0xFFFF0000u, 0xFFFF0000u);
    EXPECT_LE((corner >> 8) & 0xFF, 2u);
    EXPECT_LE(corner & 0xFF, 2u);
}

TEST(BMUtilsResizeImage, SizesAreCutToWholePixels) {
    struct Case {
        int width, height;
        double to;
        int resultWidth, resultHeight;
    };
    // The height follows the uncut width and is cut afterwards: 250 * 100 / 333 = 75.07 gives 75,
    // 7 * 10 / 3 = 23.3 gives 23, and 480 * 99.9 / 640 = 74.9 gives 74.
    for (Case c :
         {Case{333, 250, 100, 100, 75}, Case{3, 7, 10, 10, 23}, Case{640, 480, 99.9, 99, 74}}) {
        auto source = bitmapOf(PixelData::create(c.width, c.height, Transparency::Opaque, kBlue));
        auto resized = BMUtils::resizeImage(*source, c.to);
        expectNewPicture(resized, c.resultWidth, c.resultHeight);
    }
}

TEST(BMUtilsResizeImage, LoaderGivesItsPicture) {
    platform::Container loader;
    auto picture = bitmapOf(PixelData::create(200, 100, Transparency::Opaque, kBlue));
    loader.addChild(picture);
    // Given a container, the helper resizes the picture inside it, and the child takes the new
    // width. With no child there is nothing to resize and the result is null.
    auto resized = BMUtils::resizeImage(loader, 50);
    expectNewPicture(resized, 50, 25);
    EXPECT_DOUBLE_EQ(picture->width(), 50);
    platform::Container empty;
    EXPECT_EQ(BMUtils::resizeImage(empty, 50), nullptr);
}

TEST(BMUtilsGetScreengrab, DrawsAtTheOriginWithoutPlacement) {
    auto object = bitmapOf(PixelData::create(4, 2, Transparency::Opaque, kRed));
    object->setScaleX(2);
    object->setScaleY(2);
    object->setX(10);
    object->setY(7);
    auto grab = BMUtils::getScreengrab(*object);
    expectNewPicture(grab, 8, 4);
    EXPECT_TRUE(grab->pixelData()->transparent());
    struct Spot {
        int x, y;
        std::uint32_t alpha;
    };
    // The grab has the displayed size, 8 by 4, but the object is drawn without its scale and
    // position. Red therefore covers only x 0 to 3 and y 0 to 1, and the rest stays transparent.
    for (Spot s :
         {Spot{0, 0, 0xFF}, Spot{3, 1, 0xFF}, Spot{4, 0, 0}, Spot{0, 2, 0}, Spot{7, 3, 0}}) {
        EXPECT_EQ(grab->pixelData()->getPixel(s.x, s.y) >> 24, s.alpha) << s.x << "," << s.y;
    }
    EXPECT_EQ(grab->pixelData()->getPixel(3, 1), kRed);
}

TEST(BMUtilsGetScreengrab, GivenSizesReplaceTheDisplayedOnes) {
    auto object = bitmapOf(PixelData::create(4, 2, Transparency::Opaque, kRed));
    struct Case {
        double width, height;
        int resultWidth, resultHeight;
    };
    // A size of 0 means the displayed one, here 4 by 2, and each axis is chosen separately: {2.7,
    // 0} gives 2 by 2, the first 2 being 2.7 cut down.
    for (Case c : {Case{5, 6, 5, 6}, Case{0, 3, 4, 3}, Case{2.7, 0, 2, 2}}) {
        expectNewPicture(BMUtils::getScreengrab(*object, c.width, c.height), c.resultWidth,
                         c.resultHeight);
    }
}

}  // namespace
