#include <gtest/gtest.h>

#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "tests/platform/design/DesignTestFolder.h"

using namespace platform;

namespace {

const char* kIcons = R"(<design>
  <symbol name="row">
    <icon name="star_mc" src="icons/square.svg" width="20" height="20"/>
    <icon name="big_mc" src="icons/square.svg" width="40" height="20" x="3" scaleX="2"/>
    <icon name="broken_mc" src="icons/broken.svg" width="20" height="20"/>
    <icon name="missing_mc" src="icons/missing.svg" width="20" height="20"/>
  </symbol>
</design>)";

class IconCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("icons/square.svg", designtest::kSquareSvg);
        folder.write("icons/broken.svg", "<svg this is not");
        auto report = library.loadText(kIcons, "icons.xml", folder.path());
        ASSERT_TRUE(report.ok());
    }

    designtest::TestFolder folder;
    DesignLibrary library;
};

TEST_F(IconCacheTest, EachIconAndSizeIsRenderedOnce) {
    auto first = library.build<Container>("row");
    // square at 20 x 20 and at 40 x 20, the broken file once; the missing file is never read.
    EXPECT_EQ(library.icons().renderCount(), 3u);
    auto second = library.build<Container>("row");
    auto third = library.build<Container>("row");
    EXPECT_EQ(library.icons().renderCount(), 3u);
    auto a = child<Bitmap>(*first, "star_mc");
    auto b = child<Bitmap>(*second, "star_mc");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pixelData(), b->pixelData()) << "the bitmaps share the rendered pixels";
    ASSERT_NE(a->pixelData(), nullptr);
    EXPECT_EQ(a->pixelData()->width(), 20);
    EXPECT_EQ(a->pixelData()->getPixel(10, 10), 0xFF000000u);
}

TEST_F(IconCacheTest, IconsRenderAtTheScreenScaleAndShowAtTheirDesignSize) {
    library.setIconScale(2.5);
    auto row = library.build<Container>("row");
    auto star = child<Bitmap>(*row, "star_mc");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(star->pixelData(), nullptr);
    EXPECT_EQ(star->pixelData()->width(), 50);
    EXPECT_DOUBLE_EQ(star->width(), 20);
    EXPECT_DOUBLE_EQ(star->height(), 20);
    auto big = child<Bitmap>(*row, "big_mc");
    EXPECT_EQ(big->pixelData()->width(), 100);
    EXPECT_DOUBLE_EQ(big->width(), 80) << "the design's own scale multiplies in";
    EXPECT_EQ(big->x(), 3);
}

TEST_F(IconCacheTest, BrokenAndMissingIconsGiveEmptyBitmapsAndWarnings) {
    auto row = library.build<Container>("row");
    ASSERT_NE(row, nullptr);
    auto broken = child<Bitmap>(*row, "broken_mc");
    auto missing = child<Bitmap>(*row, "missing_mc");
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(broken->pixelData(), nullptr);
    EXPECT_EQ(missing->pixelData(), nullptr);
    EXPECT_EQ(library.buildWarnings().size(), 2u);
}

TEST_F(IconCacheTest, PicturesFromFilesAreDecodedOnceAndShared) {
    folder.write("pictures/one.png", "");  // replaced below with a real PNG
    auto pixels = PixelData::create(3, 2, Transparency::Opaque, 0xFF336699);
    // A real picture written through cairo, so this test does not depend on our encoder.
    cairo_surface_write_to_png(pixels->readSurface(), (folder.path() / "pictures/one.png").c_str());
    ASSERT_TRUE(library
                    .loadText("<design><symbol name='p'><bitmap name='b' src='pictures/one.png' "
                              "width='30' smoothing='false'/></symbol></design>",
                              "p.xml", folder.path())
                    .ok());
    auto first = library.build<Container>("p");
    auto second = library.build<Container>("p");
    auto a = child<Bitmap>(*first, "b");
    auto b = child<Bitmap>(*second, "b");
    ASSERT_NE(a->pixelData(), nullptr);
    EXPECT_EQ(a->pixelData(), b->pixelData());
    EXPECT_EQ(a->pixelData()->getPixel(1, 1), 0xFF336699u);
    EXPECT_DOUBLE_EQ(a->width(), 30);
    EXPECT_DOUBLE_EQ(a->height(), 2);
    EXPECT_EQ(a->smoothing(), Smoothing::Off);
}

}  // namespace
