/*
 * Checks what PixelData stores and returns pixel by pixel: creation, single reads and writes,
 * fills, copies, cloning and disposal. Colours are 32-bit values with alpha in the top byte, then
 * red, green and blue. The clipping, overlap, clone and disposal tests start from numbered(),
 * which gives each pixel its own colour, and numberAt() recomputes that colour, so a wrong value
 * also tells which source pixel was read. Fills and clipped copies are checked over the whole
 * target, which catches stray writes as well as missing ones.
 */
#include "platform/pixels/PixelData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform/pixels/PixelFixtures.h"

using namespace platform;
using pixeltest::near;

namespace {

std::string hex(std::uint32_t v) {
    // Eight hex digits and the terminator need 9 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Fills every pixel with its own distinct opaque colour so moves are visible.
std::shared_ptr<PixelData> numbered(int width, int height,
                                    Transparency transparency = Transparency::Transparent) {
    auto pixels = PixelData::create(width, height, transparency);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel (2, 1) gets 16 + 2 + 1 = 19, so 0xFF000013. Colours stay distinct only up to a
            // width of 16. The + 1 keeps pixel (0, 0) apart from the plain black of a new opaque
            // picture, and full alpha keeps premultiplied storage from rounding the values.
            pixels->setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x + 1));
        }
    }
    return pixels;
}

// Must use the same formula as numbered(), since the tests take its result as the original pixel.
std::uint32_t numberAt(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x + 1);
}

TEST(PixelDataCreate, SizesBelowOneGiveEmptyPixelData) {
    struct Case {
        int width, height;
    };
    for (Case c : std::vector<Case>{{0, 5}, {5, 0}, {-1, 4}, {4, -3}, {0, 0}}) {
        auto pixels = PixelData::create(c.width, c.height);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(pixels->isEmpty()) << c.width << "x" << c.height;
        // Both sides become 0 even when only one was invalid: a 0 x 5 request does not keep its
        // height of 5.
        EXPECT_EQ(pixels->width(), 0);
        EXPECT_EQ(pixels->height(), 0);
        EXPECT_EQ(pixels->surface(), nullptr);
        // Every operation on empty pixel data is harmless.
        pixels->setPixel(0, 0, 0xFFFFFFFF);
        pixels->fillRect({0, 0, 5, 5}, 0xFFFFFFFF);
        EXPECT_EQ(pixels->getPixel(0, 0), 0u);
        EXPECT_TRUE(pixels->clone()->isEmpty());
    }
}

TEST(PixelDataCreate, FillsWithTheGivenColourAndKeepsOpaqueAlphaAt255) {
    auto clear = PixelData::create(3, 2);
    EXPECT_TRUE(clear->transparent());
    EXPECT_EQ(clear->getPixel(2, 1), 0u);

    auto white = PixelData::create(3, 2, Transparency::Opaque, 0xFFFFFFFF);
    EXPECT_FALSE(white->transparent());
    EXPECT_EQ(white->getPixel(0, 0), 0xFFFFFFFFu);

    // An opaque picture asked to start transparent still starts opaque.
    auto opaqueFromClear = PixelData::create(2, 2, Transparency::Opaque, 0x00336699);
    // Only the alpha is raised to 255; the colour channels stay as given, so 0x00336699 becomes
    // 0xFF336699 rather than black.
    EXPECT_EQ(opaqueFromClear->getPixel(1, 1), 0xFF336699u);
}

TEST(PixelDataPixels, GetAfterSetGivesTheColourBack) {
    struct Case {
        Transparency transparency;
        std::uint32_t written;
        std::uint32_t expected;
        int tolerance;  // premultiplied storage rounds channels under partial alpha
    };
    // The tolerance grows as alpha falls. At alpha 0x10 a stored channel has 17 levels, about 16
    // apart once scaled back, so a read can be off by up to 8. At alpha 0x80 the levels are about
    // 2 apart and the error is at most 1. A channel of 0xFF under alpha 0x80 is stored as 0x80 and
    // comes back exactly.
    const std::vector<Case> cases = {
        {Transparency::Transparent, 0xFF123456, 0xFF123456, 0},
        {Transparency::Transparent, 0xFF000000, 0xFF000000, 0},
        {Transparency::Transparent, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        // Fully transparent pixels keep no colour.
        {Transparency::Transparent, 0x00123456, 0x00000000, 0},
        {Transparency::Transparent, 0x80FF0000, 0x80FF0000, 0},
        {Transparency::Transparent, 0x80336699, 0x80336699, 1},
        {Transparency::Transparent, 0x10F0A050, 0x10F0A050, 8},
        {Transparency::Opaque, 0xFF123456, 0xFF123456, 0},
        {Transparency::Opaque, 0x00123456, 0xFF123456, 0},
        {Transparency::Opaque, 0x80FF0000, 0xFFFF0000, 0},
    };
    for (const Case& c : cases) {
        auto pixels = PixelData::create(4, 4, c.transparency);
        pixels->setPixel(2, 3, c.written);
        std::uint32_t read = pixels->getPixel(2, 3);
        EXPECT_TRUE(near(read, c.expected, c.tolerance))
            << "wrote " << hex(c.written) << ", read " << hex(read);
        // The next pixel in the row must still hold its creation value: opaque black or fully
        // clear, depending on the picture.
        EXPECT_EQ(pixels->getPixel(3, 3), c.transparency == Transparency::Opaque ? 0xFF000000u : 0u)
            << "a neighbour changed";
    }
}

TEST(PixelDataPixels, OutsideThePictureReadsZeroAndWritesNothing) {
    auto pixels = PixelData::create(3, 2, Transparency::Transparent, 0xFF010203);
    struct Point {
        int x, y;
    };
    // Valid positions are x 0 to 2 and y 0 to 1, so the list has the first position beyond each
    // edge as well as one far away.
    for (Point p : std::vector<Point>{{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-100, 1000}}) {
        EXPECT_EQ(pixels->getPixel(p.x, p.y), 0u) << p.x << "," << p.y;
        pixels->setPixel(p.x, p.y, 0xFFFFFFFF);
    }
    // The whole picture is checked because an unclipped write could land on another pixel: x = 3
    // in row 0 may be the start of row 1 in memory.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels->getPixel(x, y), 0xFF010203u);
    }
    // The edge pixels themselves are inside.
    pixels->setPixel(2, 1, 0xFFAABBCC);
    EXPECT_EQ(pixels->getPixel(2, 1), 0xFFAABBCCu);
}

TEST(PixelDataPixels, WritesBumpTheChangeCount) {
    auto pixels = PixelData::create(2, 2);
    auto before = pixels->changeCount();
    pixels->setPixel(0, 0, 0xFF000000);
    EXPECT_GT(pixels->changeCount(), before);
    // Read again so that the fill has to raise the count by itself, not rely on the earlier
    // setPixel().
    before = pixels->changeCount();
    pixels->fillRect({0, 0, 1, 1}, 0);
    EXPECT_GT(pixels->changeCount(), before);
    before = pixels->changeCount();
    // Reading is not a change; if it raised the count, a comparison of counts could no longer tell
    // whether the picture was modified.
    pixels->getPixel(0, 0);
    EXPECT_EQ(pixels->changeCount(), before);
}

TEST(PixelDataFillRect, FillsOnlyTheRectangleClippedToThePicture) {
    struct Case {
        const char* name;
        PixelRect rect;
        PixelRect filled;  // what should change, in the 4 x 3 picture
    };
    // Clipping cuts a rectangle and does not move it: {-2, -1, 3, 2} covers x -2 to 0 and y -1 to
    // 0, so only pixel (0, 0) is left. An empty filled rectangle means the picture must stay
    // black.
    const std::vector<Case> cases = {
        {"inside", {1, 1, 2, 1}, {1, 1, 2, 1}},
        {"over the top-left corner", {-2, -1, 3, 2}, {0, 0, 1, 1}},
        {"over the bottom-right corner", {3, 2, 5, 5}, {3, 2, 1, 1}},
        {"larger than the picture", {-10, -10, 100, 100}, {0, 0, 4, 3}},
        {"just right of the picture", {4, 0, 1, 3}, {}},
        {"just below the picture", {0, 3, 4, 1}, {}},
        {"zero width", {1, 1, 0, 2}, {}},
        {"negative height", {1, 1, 2, -2}, {}},
    };
    for (const Case& c : cases) {
        auto pixels = PixelData::create(4, 3, Transparency::Transparent, 0xFF000000);
        // White at half alpha would turn grey if blended over black. It also survives
        // premultiplied storage without rounding, so the comparison can be exact.
        pixels->fillRect(c.rect, 0x80FFFFFF);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Replaced, not blended over the black.
                std::uint32_t expected = c.filled.contains(x, y) ? 0x80FFFFFF : 0xFF000000;
                EXPECT_EQ(pixels->getPixel(x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PixelDataCopyPixels, CopiesAlphaWithoutBlending) {
    auto source = PixelData::create(2, 1);
    source->setPixel(0, 0, 0x00000000);
    source->setPixel(1, 0, 0x80FF0000);
    auto target = PixelData::create(3, 1, Transparency::Transparent, 0xFF00FF00);
    // The destination x of 1 leaves pixel 0 out of the copy, so it shows that the target is
    // otherwise untouched.
    target->copyPixels(*source, source->rect(), 1, 0);
    EXPECT_EQ(target->getPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel(1, 0), 0x00000000u) << "the green behind must not show through";
    EXPECT_EQ(target->getPixel(2, 0), 0x80FF0000u);
}

TEST(PixelDataCopyPixels, CopyIntoOpaquePixelsDropsAlpha) {
    auto source = PixelData::create(1, 1);
    source->setPixel(0, 0, 0x80FF0000);
    auto target = PixelData::create(1, 1, Transparency::Opaque, 0xFF00FF00);
    target->copyPixels(*source, source->rect(), 0, 0);
    // The red must come back as 0xFF. Raising only the alpha of the premultiplied value would
    // leave it at 0x80, a darker red.
    EXPECT_EQ(target->getPixel(0, 0), 0xFFFF0000u);
}

TEST(PixelDataCopyPixels, ClipsAtEveryEdge) {
    struct Case {
        const char* name;
        PixelRect sourceRect;
        int destX, destY;
    };
    // Each pixel that lands in the 4 x 4 target at p came from source p - dest + rect origin,
    // when that lies inside both the source rect and the 3 x 3 source.
    const std::vector<Case> cases = {
        {"whole source at the origin", {0, 0, 3, 3}, 0, 0},
        {"whole source to the bottom-right, overhanging", {0, 0, 3, 3}, 2, 2},
        {"negative destination", {0, 0, 3, 3}, -1, -2},
        {"rect with a negative origin centres the picture", {-1, -1, 5, 5}, 0, 0},
        {"rect past the source's far edge", {2, 1, 4, 4}, 0, 0},
        {"a middle band", {0, 1, 3, 1}, 1, 3},
        {"entirely off the target", {0, 0, 3, 3}, 4, 0},
        {"rect outside the source", {3, 0, 2, 2}, 0, 0},
    };
    auto source = numbered(3, 3);
    for (const Case& c : cases) {
        auto target = PixelData::create(4, 4, Transparency::Transparent, 0xFFFFFFFF);
        target->copyPixels(*source, c.sourceRect, c.destX, c.destY);
        // The part of the source rectangle that really has pixels. Cutting off its left or top
        // must not shift the rest: with origin (-1, -1) and destination (0, 0), source pixel (0,
        // 0) lands at (1, 1).
        PixelRect usable = c.sourceRect.intersection(source->rect());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Maps a target pixel back to its source. For the copy to (2, 2), target (3, 3)
                // gives 3 - 2 + 0 = 1 on both axes, so it must hold numberAt(1, 1); target (1, 1)
                // gives -1 and stays white.
                int sx = x - c.destX + c.sourceRect.x;
                int sy = y - c.destY + c.sourceRect.y;
                std::uint32_t expected = usable.contains(sx, sy) ? numberAt(sx, sy) : 0xFFFFFFFF;
                EXPECT_EQ(target->getPixel(x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PixelDataCopyPixels, OverlappingCopyWithinOnePictureReadsTheOriginalPixels) {
    struct Case {
        int dx, dy;
    };
    // All eight directions are needed because a plain copy loop gets only some right: going from
    // top to bottom, a shift downwards overwrites rows that are still to be read.
    for (Case c :
         std::vector<Case>{{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
        auto pixels = numbered(5, 5);
        // The 3 x 3 block starts at (1, 1) in a 5 x 5 picture, so a shift by one stays inside and
        // no clipping hides an error.
        pixels->copyPixels(*pixels, {1, 1, 3, 3}, 1 + c.dx, 1 + c.dy);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(pixels->getPixel(1 + c.dx + x, 1 + c.dy + y), numberAt(1 + x, 1 + y))
                    << "shift " << c.dx << "," << c.dy << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(PixelDataClone, CopyIsIndependentOfTheOriginal) {
    auto original = numbered(3, 2, Transparency::Opaque);
    auto copy = original->clone();
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_FALSE(copy->transparent());
    EXPECT_NE(copy->surface(), original->surface());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(copy->getPixel(x, y), numberAt(x, y));
    }
    // Each picture is written at a different pixel and the other one is read there, so sharing
    // would show in either direction.
    copy->setPixel(0, 0, 0xFFFFFFFF);
    original->setPixel(1, 0, 0xFF000000);
    EXPECT_EQ(original->getPixel(0, 0), numberAt(0, 0));
    EXPECT_EQ(copy->getPixel(1, 0), numberAt(1, 0));
    original->dispose();
    // The copy must own its pixels, since those of the original are gone by now. Pixel (2, 1) was
    // not touched by the writes above.
    EXPECT_EQ(copy->getPixel(2, 1), numberAt(2, 1));
}

TEST(PixelDataDispose, LeavesAnEmptyPicture) {
    auto pixels = numbered(3, 3);
    pixels->dispose();
    EXPECT_TRUE(pixels->isEmpty());
    EXPECT_EQ(pixels->width(), 0);
    EXPECT_EQ(pixels->surface(), nullptr);
    EXPECT_EQ(pixels->getPixel(0, 0), 0u);
    auto other = numbered(2, 2);
    // A disposed picture is still a valid source, but it has no pixels, so neither call may change
    // the target.
    other->copyPixels(*pixels, {0, 0, 3, 3}, 0, 0);
    other->draw(*pixels);
    EXPECT_EQ(other->getPixel(0, 0), numberAt(0, 0));
    // Disposing twice is allowed; the test only needs this call to return normally.
    pixels->dispose();
}

}  // namespace
