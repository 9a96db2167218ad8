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
    std::shared_ptr<PixelData> pixels = PixelData::create(4, 4);
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(pixels);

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

void PrintTo(const DirtyCase& c, std::ostream* os) {
    *os << c.name;
}

class Dirtying : public ::testing::TestWithParam<DirtyCase> {};

TEST_P(Dirtying, MarksTheTreeOnlyWhenSomethingChanged) {
    Tree tree;
    ASSERT_FALSE(tree.stage->needsRender());
    auto cardVersion = tree.card->contentVersion();
    GetParam().act(tree);
    EXPECT_EQ(tree.stage->needsRender(), GetParam().stageDirty);
    EXPECT_EQ(tree.card->contentVersion() != cardVersion, GetParam().cardDirty);
    tree.stage->frameRendered();
    EXPECT_FALSE(tree.stage->needsRender());
    EXPECT_FALSE(tree.card->isDirty());
}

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
                      auto loose = std::make_shared<Shape>();
                      loose->drawRect(0, 0, 1, 1);
                  },
                  false, false}),
    testsupport::CaseName{});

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
        mask->setX(i);
        EXPECT_TRUE(tree.stage->needsRender()) << i;
        tree.stage->frameRendered();
    }
}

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
