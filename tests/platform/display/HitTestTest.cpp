/*
 * Checks which object a stage point lands on, and whether a single object counts a point as
 * inside. The first half builds one fixed scene per case, lets an optional function alter it, and
 * asks the stage for its target, comparing by name. The second half calls hitTestPoint on a
 * circle, a frame with a line, and a bitmap, to separate the bounding box from the drawn shape.
 * Edges are half-open: the left and top edges belong to a rectangle, the right and bottom ones do
 * not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// A stage with a page at (50, 40) holding a card: a 100 x 60 rectangle, so the card covers
// stage pixels x 50..149, y 40..99. Behind the page, a full-stage backdrop.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Shape> backdrop = std::make_shared<Shape>();
    std::shared_ptr<Container> page = std::make_shared<Container>();
    std::shared_ptr<Shape> card = std::make_shared<Shape>();

    // The backdrop is added before the page and so lies below it; with the order swapped it would
    // cover the card and take its hits.
    Scene() {
        backdrop->setName("backdrop");
        backdrop->beginFill(0xFFFFFF);
        backdrop->drawRect(0, 0, 200, 200);
        page->setName("page");
        page->setX(50);
        page->setY(40);
        card->setName("card");
        card->beginFill(0x336699);
        card->drawRect(0, 0, 100, 60);
        stage->addChild(backdrop);
        stage->addChild(page);
        page->addChild(card);
    }

    // The stage is recognised by its pointer because the scene gives it no name. It is also the
    // answer when nothing else is hit, so the result can be used without a null check in these
    // cases.
    std::string targetName(double x, double y) {
        DisplayObject* target = stage->targetAt(x, y);
        return target == stage.get() ? "stage" : target->name();
    }
};

struct HitCase {
    const char* name;
    // Null leaves the scene as built.
    std::function<void(Scene&)> arrange;
    double x;
    double y;
    const char* expected;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerTarget : public ::testing::TestWithParam<HitCase> {};

TEST_P(PointerTarget, IsTheTopmostTouchableUnderThePoint) {
    Scene scene;
    // A null arrange becomes an empty std::function, and calling that would throw.
    if (GetParam().arrange) GetParam().arrange(scene);
    EXPECT_EQ(scene.targetName(GetParam().x, GetParam().y), GetParam().expected);
}

// The opaque rectangle has to be cleared first, or it would take the hit and the case would say
// nothing about a fill with alpha 0.
void transparentCard(Scene& s) {
    s.card->clear();
    s.card->beginFill(0x000000, 0);
    s.card->drawRect(0, 0, 100, 60);
}
void hiddenCard(Scene& s) {
    s.card->setVisible(false);
}
void hiddenPage(Scene& s) {
    s.page->setVisible(false);
}
void untouchableCard(Scene& s) {
    s.card->setTouchable(false);
}
// A hit on the card is credited to the page. The page has no area of its own: at x 150, beside the
// card, the point falls through to the backdrop.
void pageTakesChildHits(Scene& s) {
    s.page->setChildrenTouchable(false);
}
// With both switches off neither the card nor the page can be the target, so the point passes to
// what lies behind.
void pageTakesNothing(Scene& s) {
    s.page->setChildrenTouchable(false);
    s.page->setTouchable(false);
}
void noBackdrop(Scene& s) {
    s.stage->removeChild(*s.backdrop);
}
// A mask showing only the card's left half (page x 0..49).
void leftHalfMask(Scene& s) {
    auto mask = std::make_shared<Shape>();
    mask->beginFill(0xFFFFFF);
    mask->drawRect(0, 0, 50, 60);
    // The mask is a child of the stage, not of the page, so it has to repeat the page's offset. It
    // then covers stage x 50..99.
    mask->setX(50);
    mask->setY(40);
    // This puts the mask above the page, yet the card is still hit at (99, 50): a shape serving as
    // a mask is not a target itself.
    s.stage->addChild(mask);
    s.page->setMask(mask);
}
// The card doubled and turned a quarter clockwise about the page origin, the page moved to
// x 170: the card covers stage x 50..170 and y 40..240.
void turnedCard(Scene& s) {
    // A quarter turn sends local (x, y) to (-y, x). Stage (50.5, 100) is (-119.5, 60) in the page,
    // which turned back and halved is (30, 59.75) in the card, just inside its height of 60. Stage
    // x 50 gives y = 60, the open edge.
    s.page->setX(170);
    s.card->setScaleX(2);
    s.card->setScaleY(2);
    s.card->setRotation(90);
}

// The arguments follow the order of the fields in HitCase, since they go straight into its braces.
#define EDGE(what, arrange, x, y, expected) \
    HitCase {                               \
        what, arrange, x, y, expected       \
    }

INSTANTIATE_TEST_SUITE_P(
    Edges, PointerTarget,
    ::testing::Values(
        EDGE("top_left_corner", nullptr, 50, 40, "card"),
        EDGE("left_of_left_edge", nullptr, 49, 40, "backdrop"),
        EDGE("above_top_edge", nullptr, 50, 39, "backdrop"),
        EDGE("last_column", nullptr, 149, 70, "card"),
        EDGE("right_of_right_edge", nullptr, 150, 70, "backdrop"),
        EDGE("last_row", nullptr, 100, 99, "card"),
        EDGE("below_bottom_edge", nullptr, 100, 100, "backdrop"),
        EDGE("bottom_right_corner", nullptr, 149.9, 99.9, "card"),
        EDGE("nothing_under_the_point", noBackdrop, 10, 10, "stage"),
        EDGE("transparent_fill_hits", transparentCard, 60, 50, "card"),
        EDGE("transparent_fill_last_pixel", transparentCard, 149, 99, "card"),
        EDGE("transparent_fill_outside", transparentCard, 150, 99, "backdrop"),
        EDGE("invisible_card_passes_through", hiddenCard, 60, 50, "backdrop"),
        EDGE("invisible_ancestor_passes_through", hiddenPage, 60, 50, "backdrop"),
        EDGE("untouchable_card_passes_through", untouchableCard, 60, 50, "backdrop"),
        EDGE("children_untouchable_page_takes_hit", pageTakesChildHits, 60, 50, "page"),
        EDGE("children_untouchable_page_outside", pageTakesChildHits, 150, 50, "backdrop"),
        EDGE("untouchable_page_without_children_passes", pageTakesNothing, 60, 50, "backdrop"),
        EDGE("mask_shows_left_half", leftHalfMask, 99, 50, "card"),
        EDGE("mask_clips_right_half", leftHalfMask, 100, 50, "backdrop"),
        EDGE("mask_clips_above", leftHalfMask, 60, 39, "backdrop"),
        EDGE("turned_card_inside", turnedCard, 51, 40, "card"),
        // Turned, the card's closed top edge (local y = 0) lies on the right at stage x 170.
        EDGE("turned_card_right_edge", turnedCard, 170, 100, "card"),
        EDGE("turned_card_past_right_edge", turnedCard, 170.5, 100, "backdrop"),
        EDGE("turned_card_left_edge", turnedCard, 50.5, 100, "card"),
        EDGE("turned_card_open_left_edge", turnedCard, 50, 100, "backdrop")),
    testsupport::CaseName{});

TEST(HitTestPoint, BoundsAndShapeModesDifferOnACircle) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto circle = std::make_shared<Shape>();
    circle->beginFill(0x000000);
    // The box runs from 0 to 100 on both axes. The point (3, 3) is about 66 from the centre,
    // beyond the radius of 50, so it is in the box but not in the disc.
    circle->drawCircle(50, 50, 50);
    stage->addChild(circle);
    struct Case {
        double x, y;
        bool bounds, shape;
    } cases[] = {
        {50, 50, true, true},     // centre
        {3, 3, true, false},      // inside the box, outside the disc
        {0.5, 50, true, true},    // just inside the leftmost point of the disc
        {99.5, 50, true, true},   // just inside the right side
        {100, 50, false, false},  // the right side itself is out (half-open)
        {-1, 50, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, HitTest::Bounds), c.bounds) << c.x << "," << c.y;
        EXPECT_EQ(circle->hitTestPoint(c.x, c.y, HitTest::Shape), c.shape) << c.x << "," << c.y;
    }
    // Hiding the object makes both modes fail, although its geometry has not changed.
    circle->setVisible(false);
    EXPECT_FALSE(circle->hitTestPoint(50, 50, HitTest::Shape));
    EXPECT_FALSE(circle->hitTestPoint(50, 50, HitTest::Bounds));
}

TEST(HitTestPoint, LinesAndHolesFollowTheDrawing) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto frame = std::make_shared<Shape>();
    // A 100-unit square with a 60-unit hole (even-odd), and a 4-unit line beside it.
    frame->beginFill(0x000000);
    frame->drawRect(0, 0, 100, 100);
    // Drawn within the same fill as the outer square, so a point inside both is counted twice and
    // comes out empty. The hole is half-open as well: x 20 belongs to it, 19.5 does not.
    frame->drawRect(20, 20, 60, 60);
    frame->endFill();
    // The stroke reaches 2 units to either side of x 150. Its outer edge counts as hit, so 152 is
    // in and 152.5 is out. The point at 125 lies inside the overall bounds but touches no drawing.
    frame->lineStyle(4, 0xFF0000);
    frame->moveTo(150, 0);
    frame->lineTo(150, 100);
    stage->addChild(frame);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{10, 10, true},  {50, 50, false}, {19.5, 50, true},   {20, 50, false},
                 {150, 50, true}, {152, 50, true}, {152.5, 50, false}, {125, 50, false}};
    for (const Case& c : cases)
        EXPECT_EQ(frame->hitTestPoint(c.x, c.y, HitTest::Shape), c.hit) << c.x << "," << c.y;
}

TEST(HitTestPoint, BitmapHitsItsWholeRectangle) {
    auto stage = std::make_shared<Stage>(100, 100);
    // The pixels are transparent, yet Shape mode still goes by the rectangle. At x 5 the 10 x 20
    // picture covers x 5..14 and y 0..19.
    auto bitmap = std::make_shared<Bitmap>(PixelData::create(10, 20, Transparency::Transparent, 0));
    bitmap->setX(5);
    stage->addChild(bitmap);
    EXPECT_TRUE(bitmap->hitTestPoint(5, 0, HitTest::Shape));
    EXPECT_TRUE(bitmap->hitTestPoint(14, 19, HitTest::Shape));
    EXPECT_FALSE(bitmap->hitTestPoint(15, 19, HitTest::Shape));
    EXPECT_FALSE(bitmap->hitTestPoint(14, 20, HitTest::Shape));
    EXPECT_EQ(stage->targetAt(6, 1), bitmap.get());
}

}  // namespace
