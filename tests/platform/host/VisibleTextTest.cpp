/*
 * Checks which texts of a stage treeTexts() reports as visible, each with its box in stage
 * coordinates, and what a tap on such a text would reach according to reachAt(). A text is left
 * out when its parent is hidden or fully transparent, or when the screen or a mask cuts away its
 * whole box; otherwise the box is the part that remains. The tests share one field and change it,
 * its holder or what lies around it.
 */
#include "platform/host/VisibleText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Button.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace platform {
namespace {

// A stage of 200 x 100 with one field "label" of 50 x 20 at (x, y) inside a holder.
class VisibleTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage->addChild(holder);
        field->setText("label");
        field->setWidth(50);
        field->setHeight(20);
        holder->addChild(field);
    }
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const auto& text : treeTexts(*stage))
            texts.push_back(text.text);
        return texts;
    }
    std::shared_ptr<Shape> rectangle(double x, double y, double width, double height) {
        auto shape = std::make_shared<Shape>();
        shape->beginFill(0);
        shape->drawRect(x, y, width, height);
        shape->endFill();
        return shape;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100);
    std::shared_ptr<Container> holder = std::make_shared<Container>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
};

TEST_F(VisibleTextTest, AFieldOnTheScreenShowsWithItsBox) {
    field->setX(10);
    field->setY(30);
    const auto texts = treeTexts(*stage);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "label");
    EXPECT_EQ(texts[0].box, (Rect{10, 30, 50, 20}));
    EXPECT_EQ(texts[0].node, field.get());
}

TEST_F(VisibleTextTest, HiddenOrTransparentParentsHideIt) {
    holder->setVisible(false);
    EXPECT_TRUE(shown().empty());
    holder->setVisible(true);
    holder->setAlpha(0);
    EXPECT_TRUE(shown().empty());
    // Only an alpha of 0 hides; 1 percent still counts as shown.
    holder->setAlpha(0.01);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(VisibleTextTest, OnlyThePartInsideTheScreenCounts) {
    field->setX(180);
    ASSERT_EQ(treeTexts(*stage).size(), 1u);
    // The field spans 180 to 230 and the stage ends at 200, so 20 of its 50 remain.
    EXPECT_EQ(treeTexts(*stage)[0].box, (Rect{180, 0, 20, 20}));
    // A page slid off to the right shows nothing.
    holder->setX(200);
    EXPECT_TRUE(shown().empty());
}

TEST_F(VisibleTextTest, AMaskCutsTheBoxAndAMaskElsewhereHidesIt) {
    auto mask = rectangle(0, 0, 30, 100);
    stage->addChild(mask);
    holder->setMask(mask);
    ASSERT_EQ(treeTexts(*stage).size(), 1u);
    // The mask covers x from 0 to 30, which leaves 30 of the label's 50. Moved to 100, it no
    // longer meets the label at all.
    EXPECT_EQ(treeTexts(*stage)[0].box, (Rect{0, 0, 30, 20}));
    mask->setX(100);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(VisibleTextTest, ATapReachesTheTextsOwnButtonOrWhatLiesOverIt) {
    field->setTouchable(false);
    EXPECT_EQ(reachAt(*stage, treeTexts(*stage)[0]), Reach::Nothing);
    auto backing = rectangle(0, 0, 50, 20);
    // Index 0 puts the backing behind the field. While the field cannot be touched, the tap falls
    // through to the backing; once it can, the field in front takes it.
    holder->addChildAt(backing, 0);
    EXPECT_EQ(reachAt(*stage, treeTexts(*stage)[0]), Reach::Other);
    field->setTouchable(true);
    EXPECT_EQ(reachAt(*stage, treeTexts(*stage)[0]), Reach::Own);
}

}  // namespace
}  // namespace platform
