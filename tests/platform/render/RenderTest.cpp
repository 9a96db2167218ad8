/*
 * Draws small display trees into 100 by 100 frames and checks chosen pixels, mostly on either side
 * of an edge, so that a shift of one pixel shows. The fixture holds a stage, a frame and a
 * renderer, and draw() repaints that frame whether or not anything changed. Tests about skipped
 * frames call renderStage instead, because its result says whether it drew. Others compare cached
 * with uncached drawing, draw an object straight into pixel data, or match a whole scene with a
 * stored picture. Expected colours assume the stage's white background.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Tint.h"
#include "platform/render/DrawToPixels.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/RenderCache.h"
#include "platform/render/Renderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestScene.h"

using namespace platform;

namespace {

// The position goes into the drawn path, not into the shape's own x and y, so a later setX or
// setRotation works from an untouched origin.
std::shared_ptr<Shape> rect(std::uint32_t rgb, double x, double y, double w, double h,
                            double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->beginFill(rgb, alpha);
    shape->drawRect(x, y, w, h);
    shape->endFill();
    return shape;
}

// Opaque frames: premultiplied and plain ARGB agree.
std::uint32_t rgbAt(const FrameSurface& frame, int x, int y) {
    return frame.pixel(x, y) & 0xFFFFFF;
}

// Compares channel by channel: 0xFF8080 and 0xFF7F7F are within 1, though as whole numbers they
// are 257 apart.
bool nearWithin(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

// Two steps leave room for rounding in blends, such as 127.5 stored as 127 or 128.
bool near(std::uint32_t actual, std::uint32_t expected) {
    return nearWithin(actual, expected, 2);
}

class Render : public ::testing::Test {
protected:
    // Returns the fixture's own frame, so the next draw() overwrites what an earlier result refers
    // to.
    const FrameSurface& draw() {
        renderer.renderStageAlways(*stage, frame);
        return frame;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    FrameSurface frame{100, 100};
    Renderer renderer;
};

struct PixelCase {
    int x, y;
    std::uint32_t rgb;
};

// These checks do not stop at the first failure, so one run reports each wrong pixel. The
// coordinates are written before std::hex and stay decimal.
void expectPixels(const FrameSurface& frame, std::initializer_list<PixelCase> cases) {
    for (const PixelCase& c : cases)
        EXPECT_PRED2(near, rgbAt(frame, c.x, c.y), c.rgb)
            << "at " << c.x << "," << c.y << ": " << std::hex << rgbAt(frame, c.x, c.y);
}

TEST_F(Render, PainterOrderAndWholePixelEdges) {
    stage->addChild(rect(0xFF0000, 10, 10, 40, 40));
    stage->addChild(rect(0x0000FF, 30, 30, 40, 40));
    // A 40 wide square at 10 covers pixels 10 to 49, so 49 is still red and 50 is already
    // background.
    expectPixels(draw(), {{10, 10, 0xFF0000},
                          {9, 10, 0xFFFFFF},
                          {49, 20, 0xFF0000},
                          {50, 20, 0xFFFFFF},
                          {35, 35, 0x0000FF},  // the later child on top
                          {69, 69, 0x0000FF},
                          {70, 69, 0xFFFFFF}});
}

TEST_F(Render, AlphaMultipliesDownTheTreeAndTintsApply) {
    auto group = std::make_shared<Container>();
    group->setAlpha(0.5);
    group->addChild(rect(0xFF0000, 0, 0, 20, 20));
    auto faded = rect(0x0000FF, 20, 0, 20, 20);
    faded->setAlpha(0.5);  // a quarter in all
    group->addChild(faded);
    stage->addChild(group);
    auto tinted = rect(0xFF0000, 0, 40, 20, 20);
    tinted->setColorTransform(tint(0x00FF00, 1));
    stage->addChild(tinted);
    auto halfTinted = rect(0xFF0000, 40, 40, 20, 20);
    halfTinted->setColorTransform(tint(0x0000FF, 0.5));
    stage->addChild(halfTinted);
    auto hidden = rect(0x000000, 60, 0, 20, 20);
    hidden->setVisible(false);
    stage->addChild(hidden);
    // Half red over white leaves green and blue at 127.5, hence 0x80. The blue square has 0.5 x
    // 0.5 = 0.25 of its colour, so red and green keep 0.75 x 255 = 191, or 0xBF. A half tint mixes
    // red and blue evenly to 0x800080.
    expectPixels(draw(), {{5, 5, 0xFF8080},
                          {25, 5, 0xBFBFFF},
                          {5, 45, 0x00FF00},
                          {45, 45, 0x800080},
                          {65, 5, 0xFFFFFF}});
}

TEST_F(Render, RectangleAndUnionMasksClip) {
    auto content = rect(0xFF0000, 0, 0, 100, 100);
    auto window = rect(0x000000, 20, 20, 10, 10);
    stage->addChild(content);
    stage->addChild(window);
    // The window is a later child of the stage and black, yet pixel 20, 20 must be red: used as a
    // mask, it is not painted itself.
    content->setMask(window);
    auto second = rect(0x0000FF, 0, 0, 100, 100);
    auto twoHoles = std::make_shared<Shape>();
    twoHoles->beginFill(0, 0);  // a mask's alpha does not matter
    twoHoles->drawRect(60, 60, 10, 10);
    twoHoles->endFill();
    twoHoles->beginFill(0);
    twoHoles->drawRect(80, 80, 10, 10);
    twoHoles->endFill();
    stage->addChild(second);
    second->setMask(twoHoles);  // outside the tree: placed in the stage's space
    // The blue content lies over the red one, so red at 20, 20 also shows that blue is held to its
    // two holes. 75, 75 lies between those holes, inside their common bounds, and must stay white:
    // the mask is the shapes, not the box around them.
    expectPixels(draw(), {{20, 20, 0xFF0000},
                          {29, 29, 0xFF0000},
                          {30, 25, 0xFFFFFF},
                          {19, 25, 0xFFFFFF},
                          {65, 65, 0x0000FF},
                          {85, 85, 0x0000FF},
                          {75, 75, 0xFFFFFF}});
}

TEST_F(Render, NineSliceKeepsCornersWhenStretched) {
    auto part = std::make_shared<Container>();
    part->addChild(rect(0x000000, 0, 0, 30, 30));
    part->addChild(rect(0xFFCC00, 8, 8, 14, 14));
    part->setScale9Grid(Rect{8, 8, 14, 14});
    part->setScaleX(3);  // 90 wide
    part->setScaleY(2);  // 60 high
    stage->addChild(part);
    // The 8 pixel borders keep their size, so the yellow middle runs from 8 to 90 - 8 = 82 across
    // and from 8 to 60 - 8 = 52 down. Plain scaling would put its left edge at 8 x 3 = 24.
    expectPixels(draw(), {{7, 30, 0x000000},
                          {8, 30, 0xFFCC00},
                          {81, 30, 0xFFCC00},
                          {82, 30, 0x000000},
                          {89, 30, 0x000000},
                          {90, 30, 0xFFFFFF},
                          {45, 7, 0x000000},
                          {45, 8, 0xFFCC00},
                          {45, 51, 0xFFCC00},
                          {45, 52, 0x000000}});
}

TEST_F(Render, BitmapsScaleWithOrWithoutSmoothingAndTakeTints) {
    auto sharp = std::make_shared<Bitmap>(testsupport::quarteredPixels(), Smoothing::Off);
    sharp->setScaleX(2);
    sharp->setScaleY(2);
    auto smooth = std::make_shared<Bitmap>(testsupport::quarteredPixels(), Smoothing::On);
    smooth->setX(40);
    smooth->setScaleX(2);
    smooth->setScaleY(2);
    auto tinted = std::make_shared<Bitmap>(testsupport::quarteredPixels());
    tinted->setY(40);
    tinted->setColorTransform(tint(0x000000, 1));
    stage->addChild(sharp);
    stage->addChild(smooth);
    stage->addChild(tinted);
    const FrameSurface& out = draw();
    // The sharp picture's colours change between 15 and 16, so each source half is 8 pixels wide
    // before doubling. The tinted one is not scaled, and both points tested in it must turn black
    // whatever colour they had.
    expectPixels(out, {{15, 15, 0xFF0000},
                       {16, 15, 0x00FF00},
                       {31, 31, 0xFFFFFF},
                       {32, 31, 0xFFFFFF},
                       {5, 45, 0x000000},
                       {12, 52, 0x000000}});
    // Smoothed, the pixels at the red/green seam blend; sharp ones do not.
    std::uint32_t seam = rgbAt(out, 55, 5);
    // The smooth copy starts at 40, which puts its seam at 40 + 16 = 56, and 55 is the last pixel
    // on the red side. It must be more than 8 away from both pure colours in some channel.
    EXPECT_FALSE(nearWithin(seam, 0xFF0000, 8) || nearWithin(seam, 0x00FF00, 8))
        << std::hex << seam;
}

TEST_F(Render, PixelsWrittenDirectlyShowAtTheNextFrame) {
    auto pixels = PixelData::create(10, 10, Transparency::Opaque, 0xFFFF0000);
    stage->addChild(std::make_shared<Bitmap>(pixels));
    // Uses renderStage with its own target, because draw() would paint even when nothing is dirty.
    FrameSurface target(100, 100);
    ASSERT_TRUE(renderer.renderStage(*stage, target));
    EXPECT_FALSE(renderer.renderStage(*stage, target));  // nothing dirty: nothing drawn
    pixels->fillRect({0, 0, 10, 10}, 0xFF0000FF);
    // Follows the direct write, so that the next renderStage finds something to draw.
    pixels->markDirty();
    ASSERT_TRUE(renderer.renderStage(*stage, target));
    EXPECT_EQ(rgbAt(target, 5, 5), 0x0000FFu);
    // Three calls but two frames: the one that found nothing dirty is not counted.
    EXPECT_EQ(renderer.framesDrawn(), 2u);
}

TEST_F(Render, OverlaysPaintAboveTheTree) {
    stage->addChild(rect(0xFF0000, 0, 0, 100, 100));
    // The callback runs after the tree, so its blue corner covers a child that fills the whole
    // stage.
    stage->overlays().add({[](cairo_t* cairo) {
                               cairo_set_source_rgb(cairo, 0, 0, 1);
                               cairo_rectangle(cairo, 0, 0, 10, 10);
                               cairo_fill(cairo);
                           },
                           nullptr, nullptr});
    expectPixels(draw(), {{5, 5, 0x0000FF}, {15, 15, 0xFF0000}});
}

TEST_F(Render, BitmapCacheDrawsTheSameAndSurvivesMoves) {
    auto list = std::make_shared<Container>();
    for (int i = 0; i < 5; ++i) {
        // Fractional positions and rotation give the rows antialiased edges, where drawing through
        // a cache is most likely to differ.
        auto row = rect(i % 2 ? 0x333333 : 0xF15B29, 0, i * 12.5, 80, 10);
        row->setRotation(i * 3);
        list->addChild(row);
    }
    list->setX(10.25);
    list->setY(5);
    stage->addChild(list);
    // A frame of its own, drawn before the cache is switched on, because draw() would overwrite
    // the fixture's.
    FrameSurface live(100, 100);
    renderer.renderStageAlways(*stage, live);

    list->setBitmapCache(Rect{-20, -20, 140, 140});  // all of it
    const FrameSurface& cached = draw();
    // Antialiased edges may round differently through the cache; a misplaced cache is far off.
    auto difference = testsupport::compareSurfaces(cached.surface(), live.surface(), 16);
    EXPECT_EQ(difference.pixelsOverTolerance, 0)
        << "largest " << difference.largestChannelDifference << " first at " << difference.firstX
        << "," << difference.firstY;
    // Kept to compare addresses: the same surface after a move means that the cache was reused and
    // not built again.
    cairo_surface_t* first = list->renderCache()->subtree;
    ASSERT_NE(first, nullptr);

    list->setY(15);  // a whole-pixel move keeps the cache
    draw();
    EXPECT_EQ(list->renderCache()->subtree, first);
    // The list now starts at y 15 and its first row is not rotated, so row 16 is wholly inside the
    // accent colour.
    EXPECT_EQ(rgbAt(frame, 15, 16), 0xF15B29u);

    list->childAt(0)->setAlpha(0.5);  // a change inside redraws it
    draw();
    EXPECT_NE(list->renderCache()->subtreeKey.version, 0u);
    // Half accent over white: (241 + 255) / 2 = 248, (91 + 255) / 2 = 173 and (41 + 255) / 2 =
    // 148, which is 0xF8AD94.
    EXPECT_PRED2(near, rgbAt(frame, 15, 16), 0xF8AD94u);
}

TEST_F(Render, HiddenCachedSubtreeChangedWhileHiddenIsRedrawn) {
    auto holder = std::make_shared<Container>();
    auto inner = rect(0xFF0000, 0, 0, 20, 20);
    holder->addChild(inner);
    holder->setBitmapCache(Rect{0, 0, 20, 20});
    stage->addChild(holder);
    draw();
    holder->setVisible(false);
    draw();
    inner->clear();
    inner->beginFill(0x00FF00);
    inner->drawRect(0, 0, 20, 20);
    // This frame passes while the holder is hidden and its content has changed. If it used up the
    // change without marking the cache as stale, the old red would come back when the holder is
    // shown.
    draw();
    holder->setVisible(true);
    expectPixels(draw(), {{5, 5, 0x00FF00}});
}

TEST(DrawToPixels, DrawsThroughMatrixTintAndClipIgnoringOwnPlacement) {
    auto shape = rect(0xFF0000, 0, 0, 10, 10);
    shape->setX(500);  // ignored: the matrix places it
    shape->setAlpha(0);
    auto pixels = PixelData::create(40, 40, Transparency::Transparent, 0);
    // Scales first and then moves, so the 10 pixel square covers 5 to 24. The other order would
    // start it at (0 + 5) x 2 = 10 and leave pixel 5, 5 empty.
    Matrix matrix = Matrix::scaling(2, 2).concat(Matrix::translation(5, 5));
    ColorTransform blue = tint(0x0000FF, 1);
    Rect clip{0, 0, 15, 40};
    std::uint64_t before = pixels->changeCount();
    drawToPixels(*pixels, *shape, matrix, &blue, &clip);
    EXPECT_GT(pixels->changeCount(), before);
    EXPECT_EQ(pixels->getPixel(5, 5), 0xFF0000FFu);
    // The last pixel inside both limits: the clip ends at x 15 and the scaled shape at y 25. The
    // shape is red, so blue shows that the tint was applied.
    EXPECT_EQ(pixels->getPixel(14, 24), 0xFF0000FFu);
    EXPECT_EQ(pixels->getPixel(15, 10), 0u);  // clipped
    EXPECT_EQ(pixels->getPixel(4, 10), 0u);
    EXPECT_EQ(pixels->getPixel(10, 25), 0u);  // past the scaled shape
}

TEST(Snapshot, TestSceneMatchesTheReference) {
    auto stage = std::make_shared<Stage>(testsupport::kSceneWidth, testsupport::kSceneHeight);
    stage->addChild(testsupport::buildTestScene());
    // Has the stage's own size, so the whole scene is compared with the stored picture.
    FrameSurface frame(testsupport::kSceneWidth, testsupport::kSceneHeight);
    Renderer().renderStageAlways(*stage, frame);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        frame.surface(), EASELRY_SOURCE_DIR "/tests/platform/render/fixtures/test-scene.png"));
}

}  // namespace
