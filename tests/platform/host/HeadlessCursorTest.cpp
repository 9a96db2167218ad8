/*
 * Checks which cursor the headless host shows as the pointer hovers, presses, drags and releases
 * over a small scene. The scripted pointer calls take stage coordinates, the host finds what lies
 * there, and the tests read the current cursor and the list of changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

// Draws at its own origin and is then moved, so x and y are the top left corner in the parent.
std::shared_ptr<Shape> box(double x, double y, double size) {
    auto shape = std::make_shared<Shape>();
    shape->beginFill(0x336699);
    shape->drawRect(0, 0, size, size);
    shape->endFill();
    shape->setX(x);
    shape->setY(y);
    return shape;
}

// A button, a plain box, and a box inside a group that asks for the hand.
class HeadlessCursor : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop is shared by the whole process, so it is cleared before and after each
        // test.
        FrameLoop::instance().reset();
        button->setUpState(box(0, 0, 40));
        button->setX(10);
        button->setY(10);
        host.stage().addChild(button);
        host.stage().addChild(box(100, 10, 40));
        // The cursor is set on the group alone; the box inside must take it from its parent.
        group->setCursor(Cursor::Hand);
        group->addChild(box(200, 10, 40));
        host.stage().addChild(group);
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    HeadlessHost host{320, 240};
    std::shared_ptr<Button> button = std::make_shared<Button>();
    std::shared_ptr<Container> group = std::make_shared<Container>();
};

TEST_F(HeadlessCursor, TheHandShowsOverWhatAsksForItAndTheArrowElsewhere) {
    struct Step {
        const char* where;
        double x;
        double y;
        Cursor cursor;
    };
    for (const Step step :
         {Step{"button", 30, 30, Cursor::Hand}, Step{"plain box", 120, 30, Cursor::Arrow},
          Step{"inside the group", 220, 30, Cursor::Hand},
          Step{"empty stage", 300, 200, Cursor::Arrow}}) {
        host.hover(step.x, step.y);
        EXPECT_EQ(host.cursor(), step.cursor) << step.where;
    }
    EXPECT_EQ(host.cursorChanges(),
              (std::vector<Cursor>{Cursor::Hand, Cursor::Arrow, Cursor::Hand, Cursor::Arrow}));
}

TEST_F(HeadlessCursor, PressesAndDragsMoveTheCursorToo) {
    host.pointerDown(30, 30);
    EXPECT_EQ(host.cursor(), Cursor::Hand);
    // The button is still held here, yet the cursor follows what lies under the pointer, not what
    // was pressed.
    host.pointerMove(120, 30);
    EXPECT_EQ(host.cursor(), Cursor::Arrow);
    host.pointerUp(220, 30);
    EXPECT_EQ(host.cursor(), Cursor::Hand);
    // A cursor set explicitly wins over the hand a button shows by default.
    button->setCursor(Cursor::Arrow);
    host.hover(30, 30);
    EXPECT_EQ(host.cursor(), Cursor::Arrow) << "a button may give the hand up";
}

}  // namespace
