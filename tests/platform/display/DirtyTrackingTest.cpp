/*
 * Checks when a change in a display tree makes the stage ask for a new frame, and when it changes
 * the content version that bitmap caches compare. Each table case builds a small tree, ends its
 * set-up with frameRendered() so that it starts clean, applies one change and reads needsRender()
 * and contentVersion(). The first tree is fully visible, the second has a hidden page whose
 * changes must wait until it is shown. The last tests cover masks, which pass their changes on
 * through their owner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Tint.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// stage > page > card (a shape); a freshly drawn tree is clean.
struct Tree {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Container> page = std::make_shared<Container>();
    std::shared_ptr<Shape> card = std::make_shared<Shape>();
    // Must stay above picture, whose initialiser uses it, since members are built in the order
    // they are declared.
    std::shared_ptr<PixelData> pixels = PixelData::create(4, 4);
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(pixels);

    // Building the tree counts as a change, so the closing frameRendered() is what gives each case
    // its clean start. The picture is added last and so lies on top, which the two restacking
    // cases rely on.
    Tree() {
        card->beginFill(0xFF0000);
        card->drawRect(0, 0, 10, 10);
        stage->addChild(page);
        page->addChild(card);
        page->addChild(picture);
        stage->frameRendered();
    }
};

struct DirtyCase {
    const char* name;
    std::function<void(Tree&)> act;
    bool stageDirty;
    bool cardDirty;  // the card's own content (what a bitmap cache of it compares)
};

// GoogleTest finds this function through the type of its argument, so it must stay in the
// namespace of DirtyCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const DirtyCase& c, std::ostream* os) {
    *os << c.name;
}

class Dirtying : public ::testing::TestWithParam<DirtyCase> {};

// The two results are separate: a moved card needs a new frame, but a cached picture of the card
// itself is still good. The version is read before the change and compared only for being
// different.
TEST_P(Dirtying, MarksTheTreeOnlyWhenSomethingChanged) {
    Tree tree;
    ASSERT_FALSE(tree.stage->needsRender());
    auto cardVersion = tree.card->contentVersion();
    GetParam().act(tree);
    EXPECT_EQ(tree.stage->needsRender(), GetParam().stageDirty);
    EXPECT_EQ(tree.card->contentVersion() != cardVersion, GetParam().cardDirty);
    // Whatever the change was, one frame has to clear the marks, or the next change could not be
    // told from the old one.
    tree.stage->frameRendered();
    EXPECT_FALSE(tree.stage->needsRender());
    EXPECT_FALSE(tree.card->isDirty());
}

// Setting a value that is already in place marks nothing. Moving, scaling, fading or tinting the
// card alters how it is shown and not what it contains, so only the stage is marked; drawing and
// clearing alter the content as well. Adding the picture again leaves the order as it is, while
// adding the card again lifts it from the bottom to the top.
INSTANTIATE_TEST_SUITE_P(
    Setters, Dirtying,
    ::testing::Values(
        DirtyCase{"same_x", [](Tree& t) { t.card->setX(0); }, false, false},
        DirtyCase{"same_alpha", [](Tree& t) { t.card->setAlpha(1); }, false, false},
        DirtyCase{"same_visibility", [](Tree& t) { t.page->setVisible(true); }, false, false},
        DirtyCase{"same_tint", [](Tree& t) { t.card->setColorTransform({}); }, false, false},
        DirtyCase{"touch_flags_do_not_draw", [](Tree& t) { t.card->setTouchable(false); }, false,
                  false},
        DirtyCase{"moved", [](Tree& t) { t.card->setX(5); }, true, false},
        DirtyCase{"scaled", [](Tree& t) { t.card->setScaleY(2); }, true, false},
        DirtyCase{"faded", [](Tree& t) { t.card->setAlpha(0.5); }, true, false},
        DirtyCase{"tinted", [](Tree& t) { t.card->setColorTransform(tint(0xFF, 1)); }, true, false},
        DirtyCase{"redrawn", [](Tree& t) { t.card->drawCircle(3, 3, 3); }, true, true},
        DirtyCase{"cleared", [](Tree& t) { t.card->clear(); }, true, true},
        DirtyCase{"page_moved", [](Tree& t) { t.page->setY(3); }, true, false},
        DirtyCase{"child_added", [](Tree& t) { t.page->addChild(std::make_shared<Shape>()); }, true,
                  false},
        DirtyCase{"raised_already_on_top", [](Tree& t) { t.page->addChild(t.picture); }, false,
                  false},
        DirtyCase{"restacked", [](Tree& t) { t.page->addChild(t.card); }, true, false},
        DirtyCase{"pixels_written_directly",
                  [](Tree& t) {
                      t.pixels->setPixel(0, 0, 0xFF00FF00);
                      t.pixels->markDirty();
                  },
                  true, false},
        DirtyCase{"stage_resized", [](Tree& t) { t.stage->setSize(50, 50); }, true, false},
        DirtyCase{"detached_object_changed",
                  [](Tree& t) {
                      // This shape never joins the tree, so drawing in it has no stage to mark.
                      auto loose = std::make_shared<Shape>();
                      loose->drawRect(0, 0, 1, 1);
                  },
                  false, false}),
    testsupport::CaseName{});

// stage > shown page > card; stage > hidden page > panel > leaf and a picture: pages built ahead
// and kept hidden until opened.
struct Pages {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Container> shown = std::make_shared<Container>();
    std::shared_ptr<Shape> card = std::make_shared<Shape>();
    std::shared_ptr<Container> hidden = std::make_shared<Container>();
    std::shared_ptr<Container> panel = std::make_shared<Container>();
    std::shared_ptr<Shape> leaf = std::make_shared<Shape>();
    std::shared_ptr<PixelData> pixels = PixelData::create(4, 4);
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(pixels);

    Pages() {
        stage->addChild(shown);
        shown->addChild(card);
        stage->addChild(hidden);
        hidden->addChild(panel);
        panel->addChild(leaf);
        panel->addChild(picture);
        // Hidden before the first frame is closed, so the page starts clean although its contents
        // have not been shown.
        hidden->setVisible(false);
        stage->frameRendered();
    }
};

struct HiddenCase {
    const char* name;
    std::function<void(Pages&)> act;
    // False where neither the old nor the new look can be seen on the stage.
    bool frameDirty;
};

void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenDirtying : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenDirtying, OnlyWhatCanShowMarksTheFrame) {
    Pages pages;
    ASSERT_FALSE(pages.stage->needsRender());
    auto version = pages.stage->contentVersion();
    GetParam().act(pages);
    EXPECT_EQ(pages.stage->needsRender(), GetParam().frameDirty);
    // Bitmap caches above still see every change, drawn or not.
    EXPECT_NE(pages.stage->contentVersion(), version);
}

// Visibility marks the frame both ways, since hiding a page has to wipe what was there. Moving the
// hidden page itself marks nothing, but moving its panel under the shown page does, because the
// panel becomes visible. The pixel case calls setPixel() without markDirty(), so the write alone
// must reach the stage's version.
INSTANTIATE_TEST_SUITE_P(
    Pages, HiddenDirtying,
    ::testing::Values(
        HiddenCase{"leaf_redrawn_in_hidden_page", [](Pages& p) { p.leaf->drawRect(0, 0, 5, 5); },
                   false},
        HiddenCase{"leaf_moved_in_hidden_page", [](Pages& p) { p.leaf->setX(3); }, false},
        HiddenCase{"child_added_in_hidden_page",
                   [](Pages& p) { p.panel->addChild(std::make_shared<Shape>()); }, false},
        HiddenCase{"pixels_written_in_hidden_page",
                   [](Pages& p) { p.pixels->setPixel(1, 1, 0xFF00FF00); }, false},
        HiddenCase{"hidden_page_moved", [](Pages& p) { p.hidden->setY(5); }, false},
        HiddenCase{"hidden_page_shown", [](Pages& p) { p.hidden->setVisible(true); }, true},
        HiddenCase{"shown_page_hidden", [](Pages& p) { p.shown->setVisible(false); }, true},
        HiddenCase{"visible_leaf_redrawn", [](Pages& p) { p.card->drawRect(0, 0, 5, 5); }, true},
        HiddenCase{"visible_leaf_hidden", [](Pages& p) { p.card->setVisible(false); }, true},
        HiddenCase{"panel_moved_to_the_shown_page", [](Pages& p) { p.shown->addChild(p.panel); },
                   true}),
    testsupport::CaseName{});

// The risk here is a lost change: drawing in a hidden page asks for no frame, and a frame drawn
// for something else could wipe its marks. They have to last until the page is shown, and then
// turn up in the damage.
TEST(HiddenPages, ChangesMadeWhileHiddenAreRepaintedWhenThePageShows) {
    Pages pages;
    pages.leaf->beginFill(0xFF0000);
    pages.leaf->drawRect(10, 10, 20, 20);
    pages.pixels->setPixel(0, 0, 0xFF0000FF);
    ASSERT_FALSE(pages.stage->needsRender());
    // A frame of something else leaves the hidden page's marks alone.
    pages.card->setX(1);
    ASSERT_TRUE(pages.stage->needsRender());
    // Takes the damage and closes the frame as a real draw would. This settles the moved card,
    // while the page is still hidden.
    pages.stage->takeDamage();
    pages.stage->frameRendered();

    pages.hidden->setVisible(true);
    ASSERT_TRUE(pages.stage->needsRender());
    Stage::Damage damage = pages.stage->takeDamage();
    // The areas are joined into one rectangle, so two corners are enough to test. The leaf starts
    // at 10 with a size of 20 and ends before 30, which makes 29 its last whole pixel. A repaint
    // of the whole stage covers it too.
    Rect repainted;
    for (const Rect& area : damage.areas)
        repainted = repainted.united(area);
    EXPECT_TRUE(damage.whole || (repainted.contains({10, 10}) && repainted.contains({29, 29})))
        << "the leaf drawn while hidden is in the damage";
    pages.stage->frameRendered();
    EXPECT_FALSE(pages.stage->needsRender());
    // Shown now: the same changes mark the frame.
    pages.leaf->setX(2);
    EXPECT_TRUE(pages.stage->needsRender());
    pages.stage->frameRendered();
    // No display object is touched here, so the mark can only come from the pixels telling the
    // bitmap that shows them.
    pages.pixels->setPixel(1, 1, 0xFF00FF00);
    EXPECT_TRUE(pages.stage->needsRender()) << "pixel data tells its bitmap without a walk";
}

TEST(HiddenPages, ABitmapLetGoOfStopsListeningToItsPixels) {
    Pages pages;
    // Without this the checks below would pass for the wrong reason, since changes in a hidden
    // page ask for no frame anyway.
    pages.hidden->setVisible(true);
    pages.picture->setPixelData(PixelData::create(2, 2));
    // Showing the page and swapping the pixels both mark the stage, and a frame has to clear that
    // before the old pixels are written.
    pages.stage->frameRendered();
    pages.pixels->setPixel(0, 0, 0xFF00FF00);
    EXPECT_FALSE(pages.stage->needsRender()) << "the old pixels no longer show";
    // A destroyed bitmap is no longer told.
    auto loose = std::make_shared<Bitmap>(pages.pixels);
    // The pixels outlive this bitmap, so it must sign off when it is destroyed, or the next write
    // would call into freed memory.
    loose.reset();
    pages.pixels->setPixel(1, 0, 0xFF00FF00);
    EXPECT_FALSE(pages.stage->needsRender());
}

// The mask is not a child of the page, so its changes can reach the stage only through the page as
// its owner.
TEST(DirtyMasks, AMaskOutsideTheTreeStillMarksItsOwner) {
    Tree tree;
    auto mask = std::make_shared<Shape>();
    mask->beginFill(0);
    mask->drawRect(0, 0, 5, 5);
    tree.page->setMask(mask);
    tree.stage->frameRendered();
    ASSERT_FALSE(tree.stage->needsRender());
    // Twice: a mask that stayed dirty after a frame would stop reporting.
    for (int i = 1; i <= 2; ++i) {
        // x becomes 1 and then 2, so each pass is a real change and not a repeated value. The
        // frame after each pass has to clean the mask as well, although it is outside the child
        // lists.
        mask->setX(i);
        EXPECT_TRUE(tree.stage->needsRender()) << i;
        tree.stage->frameRendered();
    }
}

// Changes pass from a mask to its owner and from a child to its parent, so a ring of such links
// would never end. The page is the card's parent, and b already masks a, so both closing calls are
// refused and leave the mask null.
TEST(DirtyMasks, MasksThatWouldLoopAreRefused) {
    Tree tree;
    tree.card->setMask(tree.page);  // its own ancestor
    EXPECT_EQ(tree.card->mask(), nullptr);
    auto a = std::make_shared<Shape>();
    auto b = std::make_shared<Shape>();
    a->setMask(b);
    b->setMask(a);
    EXPECT_EQ(b->mask(), nullptr);
    a->setX(1);  // must return
}

// Giving the mask to the second shape takes it from the first, so the link back to the owner is
// never ambiguous. That link does not keep the owner alive, which is why destroying the owner has
// to clear it.
TEST(DirtyMasks, AnObjectMasksOneOwnerAtATime) {
    auto mask = std::make_shared<Shape>();
    auto first = std::make_shared<Shape>();
    auto second = std::make_shared<Shape>();
    first->setMask(mask);
    second->setMask(mask);
    EXPECT_EQ(first->mask(), nullptr);
    EXPECT_EQ(second->mask(), mask);
    EXPECT_EQ(mask->maskOwner(), second.get());
    second.reset();
    EXPECT_FALSE(mask->isMask());
}

}  // namespace
