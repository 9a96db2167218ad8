/*
 * These tests check how icons and pictures named in a design turn into pixels: when a file is
 * rendered, how many times, at which size, and what a bitmap shows before or without its pixels. A
 * fixture writes the icon files and loads the design, each test builds rows from it, and reading a
 * bitmap's pixels or painting a stage triggers the rendering. The library's render counter, shared
 * by its rows, shows whether a result came from the cache.
 */
#include <gtest/gtest.h>

#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"
#include "tests/platform/design/DesignTestFolder.h"

using namespace platform;

namespace {

// One file appears at two sizes, so a cache keyed by path alone would fail the render counts. The
// big icon also has a position and a scale of its own, which must stay separate from the rendered
// size.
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
    // The missing icon's file is not written here, yet the load report must still be ok. Bad icon
    // files surface later, as build warnings, and don't stop a design from loading.
    void SetUp() override {
        folder.write("icons/square.svg", designtest::kSquareSvg);
        folder.write("icons/broken.svg", "<svg this is not");
        auto report = library.loadText(kIcons, "icons.xml", folder.path());
        ASSERT_TRUE(report.ok());
    }

    // Declared before the library, so the folder is deleted only after the library is destroyed.
    designtest::TestFolder folder;
    DesignLibrary library;
};

// Asks every icon of the row for its pixels, as a paint does.
void drawIcons(const Container& row) {
    // The returned pixels are dropped, because asking is what makes a pending icon render.
    // Children that aren't bitmaps are skipped.
    for (const auto& part : row.displayChildren())
        if (auto* bitmap = dynamic_cast<const Bitmap*>(part.get())) bitmap->pixelData();
}

TEST_F(IconCacheTest, EachIconAndSizeIsRenderedOnce) {
    auto first = library.build<Container>("row");
    auto second = library.build<Container>("row");
    auto third = library.build<Container>("row");
    drawIcons(*first);
    // square at 20 x 20 and at 40 x 20, the broken file once; the missing file is never read.
    EXPECT_EQ(library.icons().renderCount(), 3u);
    // The second and third rows ask for the same files and sizes, so the count stays at 3. That
    // includes the broken file, whose failure is remembered rather than tried again.
    drawIcons(*second);
    drawIcons(*third);
    EXPECT_EQ(library.icons().renderCount(), 3u);
    auto a = child<Bitmap>(*first, "star_mc");
    auto b = child<Bitmap>(*second, "star_mc");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each row owns its own bitmap object, and only the pixels behind them are common.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pixelData(), b->pixelData()) << "the bitmaps share the rendered pixels";
    ASSERT_NE(a->pixelData(), nullptr);
    EXPECT_EQ(a->pixelData()->width(), 20);
    EXPECT_EQ(a->pixelData()->getPixel(10, 10), 0xFF000000u);
}

TEST_F(IconCacheTest, IconsRenderAtTheScreenScaleAndShowAtTheirDesignSize) {
    // Set before the row is built. The star then renders at 20 * 2.5 = 50 pixels but still
    // measures 20. The big icon renders at 40 * 2.5 = 100, while its width is 40 * 2 = 80 from
    // scaleX, which adds no pixels.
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

TEST_F(IconCacheTest, IconsAreRenderedAtTheirFirstPaintOnlyAndKeepTheirSizeBefore) {
    library.setIconScale(2);
    auto stage = std::make_shared<Stage>(100, 100);
    auto shown = library.build<Container>("row");
    auto hidden = library.build<Container>("row");
    stage->addChild(shown);
    stage->addChild(hidden);
    hidden->setVisible(false);
    // The shown row keeps only its star; the rest is hidden inside it.
    for (const char* name : {"big_mc", "broken_mc", "missing_mc"})
        shown->childByName(name)->setVisible(false);
    EXPECT_EQ(library.icons().renderCount(), 0u) << "building draws no icon";
    auto star = child<Bitmap>(*shown, "star_mc");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->pixelsPending());
    EXPECT_DOUBLE_EQ(star->width(), 20) << "the bounds are known before the pixels";
    // The hit test must work from the known bounds and must not force a render, as the count of 1
    // after the first paint confirms.
    EXPECT_TRUE(star->hitTestPoint(19, 19, HitTest::Shape));

    FrameSurface frame(100, 100);
    Renderer renderer;
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    EXPECT_EQ(library.icons().renderCount(), 1u) << "only the icon on screen is drawn";
    EXPECT_FALSE(star->pixelsPending());
    // An icon inside an invisible parent isn't painted, so it stays pending even though its row is
    // on the stage.
    EXPECT_TRUE(child<Bitmap>(*hidden, "star_mc")->pixelsPending());
    // The same pixels as drawn at once, shared with the hidden row's star when it shows.
    EXPECT_EQ(star->pixelData(),
              library.icons().render((folder.path() / "icons/square.svg").string(), 40, 40));
    EXPECT_EQ(star->pixelData()->getPixel(20, 20), 0xFF000000u);
    hidden->setVisible(true);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    EXPECT_EQ(child<Bitmap>(*hidden, "star_mc")->pixelData(), star->pixelData());
    // The star is already cached, and the direct render call above at 40 x 40 was a cache hit too.
    // Only the big and the broken icon are new: 1 + 2 = 3.
    EXPECT_EQ(library.icons().renderCount(), 3u) << "the hidden row's two other icons";
    EXPECT_EQ(library.buildWarnings().size(), 2u) << "the broken icon warns when it is drawn";
}

TEST_F(IconCacheTest, AnIconDrawnAfterItsLibraryWentAwayStillDraws) {
    std::shared_ptr<Bitmap> star;
    {
        DesignLibrary shortLived;
        ASSERT_TRUE(shortLived.loadText(kIcons, "icons.xml", folder.path()).ok());
        // The row is a temporary that dies at the end of this statement, and the library dies at
        // the closing brace. The bitmap must therefore hold whatever it needs to render on its
        // own.
        star = child<Bitmap>(*shortLived.build<Container>("row"), "star_mc");
    }
    ASSERT_NE(star->pixelData(), nullptr);
    EXPECT_EQ(star->pixelData()->getPixel(10, 10), 0xFF000000u);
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
    // Writing the empty file also creates the pictures folder, which cairo's PNG writer would not
    // do.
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
    // The design gives only a width, so the 3 pixel wide picture is stretched to 30 while the
    // height stays at its natural 2.
    EXPECT_DOUBLE_EQ(a->width(), 30);
    EXPECT_DOUBLE_EQ(a->height(), 2);
    EXPECT_EQ(a->smoothing(), Smoothing::Off);
}

}  // namespace
