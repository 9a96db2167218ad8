// The ui test program does not link the main library, so the four picture operations of the
// gallery are compiled in here.
#include "main/Gallery.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelData;
using platform::Transparency;

// Puts x in the red byte and y in the green one: (3, 1) gives red 130 and green 50, so 0xFF823200.
// Places stay distinct while x and y are at most 6; at 7 the value is 290 and no longer fits a
// byte.
std::uint32_t tagOf(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x * 40 + 10) << 16 |
           static_cast<std::uint32_t>(y * 40 + 10) << 8;
}

// A 4 x 2 picture whose every pixel names its own place.
std::shared_ptr<PixelData> tagged(int width = 4, int height = 2,
                                  Transparency transparency = Transparency::Opaque) {
    auto pixels = PixelData::create(width, height, transparency, 0xFF000000);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->setPixel(x, y, tagOf(x, y));
    return pixels;
}

// The landing rules are plain function pointers, which works because the lambdas below capture
// nothing.
struct TurnCase {
    int degrees;
    int width, height;
    // Where the source pixel (x, y) of a 4 x 2 picture lands.
    int (*landX)(int x, int y);
    int (*landY)(int x, int y);
};

TEST(GalleryRotateBitmapData, EveryPixelLandsWhereTheTurnPutsIt) {
    // Angles outside 0 to 270 must wrap: -90 shares its rules with 270, and 450 with 90. For a
    // quarter turn (x, y) lands at (1 - y, x), so (3, 1) goes to (0, 3).
    for (TurnCase c : {
             TurnCase{0, 4, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
             TurnCase{90, 2, 4, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
             TurnCase{180, 4, 2, [](int x, int) { return 3 - x; },
                      [](int, int y) { return 1 - y; }},
             TurnCase{270, 2, 4, [](int, int y) { return y; }, [](int x, int) { return 3 - x; }},
             // Anticlockwise is three quarters clockwise.
             TurnCase{-90, 2, 4, [](int, int y) { return y; }, [](int x, int) { return 3 - x; }},
             TurnCase{450, 2, 4, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
         }) {
        auto source = tagged();
        auto turned = Gallery::rotateBitmapData(*source, c.degrees);
        // The size is checked fatally first, so the pixel loop reads places that exist in the
        // turned picture.
        ASSERT_EQ(turned->width(), c.width) << c.degrees;
        ASSERT_EQ(turned->height(), c.height) << c.degrees;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(turned->getPixel(c.landX(x, y), c.landY(x, y)), tagOf(x, y))
                    << c.degrees << ": " << x << "," << y;
        // The turn must make a new picture and leave its source as it was.
        EXPECT_EQ(source->getPixel(0, 0), tagOf(0, 0));
    }
}

TEST(GalleryRotateBitmapData, QuarterTurnPutsTopLeftAtTopRight) {
    auto turned = Gallery::rotateBitmapData(*tagged(), 90);
    EXPECT_EQ(turned->getPixel(1, 0), tagOf(0, 0));
    // A camera picture of 333 x 250 stands up as 250 x 333.
    auto photo = Gallery::rotateBitmapData(*PixelData::create(333, 250), 90);
    EXPECT_EQ(photo->width(), 250);
    EXPECT_EQ(photo->height(), 333);
}

TEST(GalleryRotateBitmapData, KeepsTransparencyOverWhite) {
    // Turned, the 3 x 1 strip is 1 x 3, so (0, 2) is its last pixel. It reads as opaque white
    // although the picture still reports itself as transparent.
    auto clear = PixelData::create(3, 1, Transparency::Transparent, 0x00000000);
    auto turned = Gallery::rotateBitmapData(*clear, 90);
    EXPECT_TRUE(turned->transparent());
    // Drawn over the white start, a fully clear source leaves white.
    EXPECT_EQ(turned->getPixel(0, 2), 0xFFFFFFFFu);
    EXPECT_FALSE(Gallery::rotateBitmapData(*tagged(), 90)->transparent());
}

// The second argument is the target width, and the height follows in proportion: the loader's 100
// x 50 gives 20 x 10, the bitmap's 40 x 40 gives 20 x 20. The bitmap is used only when there is no
// loader, and with neither the result is null.
TEST(GalleryStatics, ResizeTakesTheLoaderFirst) {
    platform::Container loader;
    loader.addChild(std::make_shared<platform::Bitmap>(PixelData::create(100, 50)));
    platform::Bitmap bitmap(PixelData::create(40, 40));
    auto fromLoader = Gallery::resizeImage(&loader, 20, &bitmap);
    ASSERT_TRUE(fromLoader);
    EXPECT_EQ(fromLoader->pixelData()->height(), 10);
    EXPECT_DOUBLE_EQ(bitmap.width(), 40);
    auto fromBitmap = Gallery::resizeImage(nullptr, 20, &bitmap);
    ASSERT_TRUE(fromBitmap);
    EXPECT_EQ(fromBitmap->pixelData()->height(), 20);
    EXPECT_EQ(Gallery::resizeImage(nullptr, 20), nullptr);
}

TEST(GalleryStatics, CloneAndCutAreTheToolkitOperations) {
    platform::Bitmap bitmap(tagged());
    auto copy = Gallery::cloneBitmap(bitmap);
    EXPECT_EQ(copy->pixelData()->getPixel(3, 1), tagOf(3, 1));
    // The cut starts at x 2 in the source, so its pixel (1, 1) is the source's (3, 1).
    auto cut = Gallery::cutBitmap(bitmap, 2, 2, {2, 0, 2, 2});
    EXPECT_EQ(cut->pixelData()->getPixel(0, 0), tagOf(2, 0));
    EXPECT_EQ(cut->pixelData()->getPixel(1, 1), tagOf(3, 1));
}

}  // namespace
