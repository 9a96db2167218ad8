/*
 * Checks that repainting only the damaged parts of a frame gives the same result as drawing it
 * whole. The table-driven cases change a small scene after its first frame and compare the
 * repainted rectangles exactly; longer tests keep one Renderer between steps, draw the same tree
 * afresh into a second frame and count the pixels that differ. Similar comparisons cover moving
 * pictures, drawn at whole pixels until they rest, and objects near the frame's edges. The
 * renderer carries state from one frame to the next, so the order of renders matters.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Tint.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"
#include "tests/support/TestScene.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> box(std::uint32_t rgb, double x, double y, double w, double h) {
    auto shape = std::make_shared<Shape>();
    shape->beginFill(rgb);
    shape->drawRect(x, y, w, h);
    shape->endFill();
    return shape;
}

// stage 200 x 200 > page > a (10,10 20x20) and b (100,100 30x30); a first frame drawn.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Container> page = std::make_shared<Container>();
    std::shared_ptr<Shape> a = box(0xFF0000, 0, 0, 20, 20);
    std::shared_ptr<Shape> b = box(0x0000FF, 0, 0, 30, 30);
    FrameSurface frame{200, 200};
    Renderer renderer;

    Scene() {
        a->setX(10), a->setY(10);
        b->setX(100), b->setY(100);
        stage->addChild(page);
        page->addChild(a);
        page->addChild(b);
        // This frame uses up the damage of building the tree, so the next one reports only what a
        // test changes.
        renderer.renderStage(*stage, frame);
    }
};

struct DamageCase {
    std::string name;
    std::function<void(Scene&)> change;
    // Frame pixels repainted: the changed areas grown by the pixel an edge may touch.
    std::vector<PixelRect> region;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, OneChangeRepaintsItsOwnRegion) {
    Scene scene;
    GetParam().change(scene);
    ASSERT_TRUE(scene.renderer.renderStage(*scene.stage, scene.frame));
    // The lists are compared whole, so the number and order of the rectangles count too.
    EXPECT_EQ(scene.renderer.repaintedAreas(), GetParam().region);
}

// The box covers 10 to 30 on both axes; a pixel added on each side gives 9 to 31, 22 wide.
const PixelRect kAreaOfA{9, 9, 22, 22};
const PixelRect kAreaOfB{99, 99, 32, 32};

// Overlapping old and new places become one rectangle: a moved from 10 to 15 covers 10 to 35,
// grown to 9 to 36, hence 27 wide. A moved page takes in its children at both places: from 10 down
// to b's new bottom at 140, grown to 9 to 141, hence 132 high.
INSTANTIATE_TEST_SUITE_P(
    Changes, Damage,
    ::testing::Values(
        DamageCase{"moved", [](Scene& s) { s.a->setX(50); }, {kAreaOfA, {49, 9, 22, 22}}},
        DamageCase{"moved_onto_itself", [](Scene& s) { s.a->setX(15); }, {{9, 9, 27, 22}}},
        // The old and new places overlap: one pass over their extent, not three bands.
        DamageCase{"moved_onto_itself_aslant",
                   [](Scene& s) { s.a->setX(20), s.a->setY(20); },
                   {{9, 9, 32, 32}}},
        DamageCase{"faded", [](Scene& s) { s.a->setAlpha(0.5); }, {kAreaOfA}},
        DamageCase{
            "tinted", [](Scene& s) { s.b->setColorTransform(tint(0x00FF00, 1)); }, {kAreaOfB}},
        DamageCase{"hidden", [](Scene& s) { s.b->setVisible(false); }, {kAreaOfB}},
        DamageCase{"redrawn_smaller", [](Scene& s) { s.b->clear(); }, {kAreaOfB}},
        DamageCase{"added",
                   [](Scene& s) { s.page->addChild(box(0x00FF00, 150, 10, 10, 10)); },
                   {{149, 9, 12, 12}}},
        DamageCase{"removed", [](Scene& s) { s.page->removeChild(*s.b); }, {kAreaOfB}},
        DamageCase{"restacked", [](Scene& s) { s.page->addChild(s.a); }, {kAreaOfA}},
        DamageCase{"mask_set", [](Scene& s) { s.a->setMask(box(0, 0, 0, 5, 5)); }, {kAreaOfA}},
        DamageCase{"mask_moved",
                   [](Scene& s) {
                       auto mask = box(0, 100, 100, 10, 10);
                       s.page->addChild(mask);
                       s.b->setMask(mask);
                       // The frame in between takes in the new mask; what remains is the mask's
                       // move, which repaints the masked object's area rather than the mask's own.
                       s.renderer.renderStage(*s.stage, s.frame);
                       mask->setX(5);
                   },
                   {kAreaOfB}},
        // The right side of a's area would cut the circle's antialiased outline: the area
        // takes in the circle, and the frame still equals a whole repaint.
        DamageCase{"beside_an_outline",
                   [](Scene& s) {
                       // The circle spans 25 to 55 across, so the right side of a's area at 31
                       // would cut it and moves to 56, giving a width of 47. Top and bottom stay
                       // at 9 and 31 although the circle reaches from 5 to 35.
                       auto circle = std::make_shared<Shape>();
                       circle->beginFill(0x00FF00);
                       circle->drawCircle(40, 20, 15);
                       s.page->addChild(circle);
                       s.renderer.renderStage(*s.stage, s.frame);
                       s.a->setAlpha(0.5);
                   },
                   {{9, 9, 47, 22}}},
        DamageCase{"moved_off_screen", [](Scene& s) { s.a->setX(-500); }, {kAreaOfA}},
        DamageCase{"page_moved", [](Scene& s) { s.page->setY(10); }, {{9, 9, 122, 132}}},
        DamageCase{"child_of_a_moved_page_moved_again",
                   [](Scene& s) {
                       // Once the page has moved, a lies at 60 across the stage; the second change
                       // has to be reported from there, 59 after growing, not from the 10 it had
                       // at first.
                       s.page->setX(50);
                       s.renderer.renderStage(*s.stage, s.frame);
                       s.a->setY(60);
                   },
                   {{59, 9, 22, 22}, {59, 59, 22, 22}}},
        DamageCase{
            "stage_resized", [](Scene& s) { s.stage->setSize(200, 200.5); }, {{0, 0, 200, 200}}},
        DamageCase{"background_changed",
                   [](Scene& s) { s.renderer.setBackground(0xFF000000); },
                   {{0, 0, 200, 200}}},
        DamageCase{"overlay_without_an_area",
                   [](Scene& s) {
                       // No area is given, so the renderer cannot tell what the overlay covers and
                       // repaints the frame.
                       s.stage->overlays().add({[](cairo_t*) {}, {}, {}});
                   },
                   {{0, 0, 200, 200}}},
        DamageCase{"overlay_with_an_area",
                   [](Scene& s) {
                       s.stage->overlays().add({[](cairo_t*) {},
                                                {},
                                                {},
                                                [] {
                                                    return Rect{40, 150, 20, 10};
                                                }});
                   },
                   {{39, 149, 22, 12}}}),
    [](const auto& info) { return info.param.name; });

TEST(Damage, AnOverlayReportsWhereItWasAndWhereItIs) {
    Scene scene;
    Rect area{40, 150, 20, 10};
    // The area is read through a reference, so after the change below it tells only the new place;
    // the old one has to come from what was kept when the last frame was drawn.
    OverlayId id = scene.stage->overlays().add({[](cairo_t*) {}, {}, {}, [&] { return area; }});
    scene.renderer.renderStage(*scene.stage, scene.frame);
    area.x = 140;
    scene.stage->overlays().invalidate(id);
    ASSERT_TRUE(scene.renderer.renderStage(*scene.stage, scene.frame));
    EXPECT_EQ(scene.renderer.repaintedAreas(),
              (std::vector<PixelRect>{{39, 149, 22, 12}, {139, 149, 22, 12}}));
    // Removal repaints the place last shown; the former one at 39 was dealt with in the frame
    // before.
    scene.stage->overlays().remove(id);
    ASSERT_TRUE(scene.renderer.renderStage(*scene.stage, scene.frame));
    EXPECT_EQ(scene.renderer.repaintedAreas(), (std::vector<PixelRect>{{139, 149, 22, 12}}));
}

// The whole tree drawn afresh into its own frame, over the renderer's white.
void drawWhole(const Stage& stage, FrameSurface& into, double pixelScale) {
    cairo_t* cairo = cairo_create(into.surface());
    cairo_set_source_rgb(cairo, 1, 1, 1);
    // SOURCE replaces whatever an earlier step left in the frame. OVER must be set back before the
    // tree is drawn, or translucent parts would overwrite the white instead of blending with it.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    Renderer::renderObject(cairo, stage, Matrix::scaling(pixelScale, pixelScale));
    cairo_destroy(cairo);
}

int differingPixels(const FrameSurface& first, const FrameSurface& second) {
    int count = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y)) ++count;
    return count;
}

std::shared_ptr<TextField> label(const std::string& text) {
    auto field = std::make_shared<TextField>();
    text::TextFormat format;
    format.family = "Lato";
    format.size = 14;
    field->setDefaultTextFormat(format);
    field->setAutoSize(AutoSize::Left);
    field->setText(text);
    return field;
}

TEST(Damage, FramesDrawnWithDamageEqualTheWholeFramePixelForPixel) {
    // At a scale of 1.5 odd coordinates fall between pixels, where a wrongly clipped repaint would
    // show as changed antialiasing.
    constexpr double kScale = 1.5;
    auto stage = std::make_shared<Stage>(testsupport::kSceneWidth, testsupport::kSceneHeight);
    auto scene = testsupport::buildTestScene();
    stage->addChild(scene);
    auto caption = label("Opening tonight");
    caption->setX(20.3), caption->setY(200.6);
    stage->addChild(caption);
    const int width = static_cast<int>(testsupport::kSceneWidth * kScale);
    const int height = static_cast<int>(testsupport::kSceneHeight * kScale);
    FrameSurface frame{width, height}, whole{width, height};
    Renderer renderer;
    renderer.renderStage(*stage, frame, kScale);
    drawWhole(*stage, whole, kScale);
    EXPECT_EQ(differingPixels(frame, whole), 0) << "first";

    // A missing name is reported as a failure without stopping the test; the spare shape returned
    // keeps the caller's dereference valid.
    auto named = [&](const char* name) {
        for (const auto& child : scene->children())
            if (child->name() == name) return child;
        ADD_FAILURE() << name;
        return std::shared_ptr<DisplayObject>(std::make_shared<Shape>());
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // Holds the object between the step that removes it and the one that adds it back, so these
    // two must stay in this order.
    std::shared_ptr<DisplayObject> removed;
    // The steps build on one another and are not undone: each change stays in the tree and in the
    // frame for the comparisons that follow.
    for (const Step& step : std::vector<Step>{
             {"moved by a fraction", [&] { named("badge")->setX(named("badge")->x() + 7.25); }},
             {"faded text", [&] { caption->setAlpha(0.4); }},
             {"rotated", [&] { named("picture")->setRotation(12); }},
             {"tinted", [&] { named("panel")->setColorTransform(tint(0x3366CC, 0.5)); }},
             {"mask moved", [&] { named("masked")->setX(named("masked")->x() - 13.5); }},
             {"text changed", [&] { caption->setText("Opening tomorrow at six"); }},
             {"removed", [&] { removed = scene->removeChild(*named("shapes")); }},
             {"added back elsewhere",
              [&] {
                  removed->setY(removed->y() + 31.7);
                  scene->addChild(removed);
              }},
             {"letters flung out",
              [&] {
                  // The offsets carry letters outside the field's own box, so its damage must
                  // follow the letters.
                  caption->setLetterLooks({{-12.5, -30, 1}, {40, 9, 0.5}});
              }},
         }) {
        step.change();
        renderer.renderStage(*stage, frame, kScale);
        drawWhole(*stage, whole, kScale);
        EXPECT_EQ(differingPixels(frame, whole), 0) << step.name;

        // Without this limit a renderer that repaints the whole frame each time would pass as
        // well.
        EXPECT_LT(renderer.repaintedPixels(), static_cast<std::uint64_t>(width * height))
            << step.name;
    }
}

TEST(Damage, ASideThatWouldCutAnOutlineIsMovedPastItAndTheFrameEqualsAWholeRepaint) {
    auto stage = std::make_shared<Stage>(200, 120);
    auto backdrop = box(0xEEEEEE, 0, 0, 200, 120);
    auto ring = std::make_shared<Shape>();
    ring->lineStyle(3, 0x336699);
    ring->drawCircle(100, 60, 40);
    auto slope = std::make_shared<Shape>();
    slope->beginFill(0xCC3300);
    slope->moveTo(150, 20), slope->lineTo(190, 30), slope->lineTo(160, 100);
    auto mark = box(0x000000, 0, 0, 10, 10);
    mark->setX(95.5), mark->setY(55.25);
    for (const auto& child :
         std::vector<std::shared_ptr<DisplayObject>>{backdrop, ring, slope, mark})
        stage->addChild(child);
    FrameSurface frame{200, 120}, whole{200, 120};
    Renderer renderer;
    renderer.renderStage(*stage, frame);

    // The mark inside the ring: its area's sides cut the ring, and moved out to the ring's
    // bounds they cut nothing else.
    mark->setAlpha(0.5);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    // The mark covers 95.5 to 105.5, inside the ring, whose outline spans 58.5 to 141.5 with half
    // the stroke of 3 added to its radius. Grown and rounded outwards that gives 57 to 143, 86
    // wide; the height follows the mark alone, 54 to 67.
    EXPECT_EQ(renderer.repaintedAreas(), (std::vector<PixelRect>{{57, 54, 86, 13}}));
    drawWhole(*stage, whole, 1);
    EXPECT_EQ(differingPixels(frame, whole), 0);

    // Moved onto the slope's edge: where it was takes in the ring again, where it is takes in
    // the slope, which is clear of the ring.
    mark->setX(155);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    // The slope spans 150 to 190, giving 149 to 191. The ring's area ends at 143, so the two
    // rectangles stay apart.
    EXPECT_EQ(renderer.repaintedAreas(),
              (std::vector<PixelRect>{{57, 54, 86, 13}, {149, 54, 42, 13}}));
    drawWhole(*stage, whole, 1);
    EXPECT_EQ(differingPixels(frame, whole), 0);
}

// Stripes a pixel wide: filtering at a fractional offset changes every pixel.
std::shared_ptr<Bitmap> stripes() {
    auto pixels = PixelData::create(20, 20, Transparency::Opaque, 0xFF000000);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            pixels->setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF2040C0);
    pixels->markDirty();
    return std::make_shared<Bitmap>(pixels, Smoothing::On);
}

// The frame the stage would show with the picture at x, y.
void drawnAt(Stage& stage, DisplayObject& picture, double x, double y, FrameSurface& into) {
    const double restX = picture.x(), restY = picture.y();
    picture.setX(x), picture.setY(y);
    drawWhole(stage, into, 1);
    picture.setX(restX), picture.setY(restY);
}

TEST(MotionSnap, AMovingPictureIsDrawnAtWholePixelsAndInPlaceOnceItRests) {
    auto stage = std::make_shared<Stage>(120, 60);
    auto picture = stripes();
    picture->setX(10.25), picture->setY(5.5);
    stage->addChild(picture);
    FrameSurface frame{120, 60}, expected{120, 60};
    Renderer renderer;

    // Drawn for the first time: it has not moved, so it is drawn in place.
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    drawWhole(*stage, expected, 1);
    EXPECT_EQ(differingPixels(frame, expected), 0) << "first frame";

    // Moving: at the nearest whole pixels.
    picture->setX(30.4), picture->setY(7.75);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    // 30.4 rounds down to 30 and 7.75 up to 8.
    drawnAt(*stage, *picture, 30, 8, expected);
    EXPECT_EQ(differingPixels(frame, expected), 0) << "moving";
    // Drawn in place this frame must look different, or the check above would prove nothing about
    // snapping. The result stays in expected for the rest frame that follows.
    drawWhole(*stage, expected, 1);
    EXPECT_GT(differingPixels(frame, expected), 0) << "moving, in place";

    // At rest: one more frame with nothing changed draws it in place, then frames stop.
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    EXPECT_EQ(differingPixels(frame, expected), 0) << "at rest";
    EXPECT_FALSE(renderer.renderStage(*stage, frame));

    // A scaled picture is filtered wherever it is: drawn in place while it moves too.
    picture->setScaleX(1.5);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    picture->setX(50.3);
    ASSERT_TRUE(renderer.renderStage(*stage, frame));
    drawWhole(*stage, expected, 1);
    EXPECT_EQ(differingPixels(frame, expected), 0) << "scaled, moving";
    // The picture was in place already, so no extra frame is owed for coming to rest.
    EXPECT_FALSE(renderer.renderStage(*stage, frame));
}

// Where an outline crosses the frame's edge cairo cuts it there, which moves antialiased edges
// by a few levels; a dropped node differs by far more.
bool close(std::uint32_t first, std::uint32_t second) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((first >> shift) & 0xFF),
            b = static_cast<int>((second >> shift) & 0xFF);
        if (std::abs(a - b) > 16) return false;
    }
    return true;
}

// Drawn into a frame with a wide margin, nothing near the small frame's edges is culled: the
// middle of the wide frame is what the small frame must show.
TEST(Culling, NothingThatShowsIsDropped) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto list = std::make_shared<Container>();
    stage->addChild(list);
    // The tiles run diagonally across the frame: the first shows only a corner about 5 pixels
    // wide, the last starts at 115, 115 and lies wholly outside.
    for (int i = 0; i < 6; ++i) {
        auto tile = box(0x336699 + 0x101010 * static_cast<std::uint32_t>(i), 0, 0, 40, 30);
        tile->setX(-35 + i * 30);
        tile->setY(-25 + i * 28);
        tile->setRotation(i * 15);
        list->addChild(tile);
    }
    auto edge = box(0xCC0000, 0, 0, 10, 10);
    edge->setX(99.6);  // a sliver inside the right edge
    list->addChild(edge);
    auto flung = label("Far");
    flung->setX(-200);
    flung->setY(40);
    // The field sits at -200, but its three letters are shifted 205 to the right and so show from
    // about x = 5. Culling by the unshifted box would drop them.
    flung->setLetterLooks({{205, 0, 1}, {205, 0, 1}, {205, 0, 1}});
    list->addChild(flung);
    auto masked = std::make_shared<Container>();
    masked->addChild(box(0x00AA00, -50, 60, 300, 20));
    // The mask leaves only 0 to 60 of a bar that runs from -50 to 250, so the bounds of the
    // content and what shows of it differ.
    auto mask = box(0, 0, 0, 60, 100);
    masked->setMask(mask);
    list->addChild(masked);
    list->setX(0.5);

    FrameSurface frame{100, 100}, wide{300, 300};
    Renderer renderer;
    renderer.renderStageAlways(*stage, frame);
    // The tree is drawn 100 pixels in on both axes, so whatever the small frame could cut off at
    // its edges has room here.
    cairo_t* cairo = cairo_create(wide.surface());
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    Renderer::renderObject(cairo, *stage, Matrix::translation(100, 100));
    cairo_destroy(cairo);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (!close(frame.pixel(x, y), wide.pixel(x + 100, y + 100))) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
