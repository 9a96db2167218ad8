/*
 * Drives a button on a 200 by 200 stage, through pointer events or direct state changes, and
 * checks which state picture shows and who owns it. The fixture puts the button at 10,10 with
 * pictures of 20 and a hit area of 40, so on the stage it reacts from 10 up to, but not including,
 * 50. The pictures are told apart by name, which is what shown() returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Button.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "tests/support/EventRecorder.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> square(const std::string& name, double size) {
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    shape->beginFill(0);
    shape->drawRect(0, 0, size, size);
    return shape;
}

class ButtonStates : public ::testing::Test {
protected:
    void SetUp() override {
        button->setName("ok_btn");
        button->setUpState(up);
        button->setDownState(down);
        button->setHitState(hit);
        button->setX(10);
        button->setY(10);
        stage->addChild(button);
    }

    // Gives an empty name when no picture shows, so a check fails with a readable message instead
    // of reading past the end of the list.
    std::string shown() const {
        auto children = button->displayChildren();
        return children.empty() ? "" : children[0]->name();
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Button> button = std::make_shared<Button>();
    std::shared_ptr<Shape> up = square("up", 20);
    std::shared_ptr<Shape> down = square("down", 20);
    std::shared_ptr<Shape> hit = square("hit", 40);  // larger than the pictures
};

// The steps share one button and must run in order: the press of the first step is what lets the
// fourth show "down" again when the pointer comes back, with no new press.
TEST_F(ButtonStates, PressShowsDownUntilReleaseOrLeavingTheHitArea) {
    struct Step {
        PointerPhase phase;
        double x, y;
        const char* shown;
    } steps[] = {
        {PointerPhase::Down, 45, 45, "down"},  // inside the hit area, outside the picture
        {PointerPhase::Move, 49, 49, "down"},
        {PointerPhase::Move, 50, 50, "up"},  // left the hit area (10 + 40)
        {PointerPhase::Move, 20, 20, "down"},
        {PointerPhase::Up, 20, 20, "up"},
        {PointerPhase::Move, 20, 20, "up"},  // not pressed any more
        {PointerPhase::Down, 60, 60, "up"},  // outside: not this button
    };
    for (const Step& step : steps) {
        stage->handlePointer(step.phase, step.x, step.y, 0);
        EXPECT_EQ(shown(), step.shown) << step.x << "," << step.y;
    }
}

// The listener sits on the stage, so the event has to travel up from the button. A state picture
// has the button as its owner but no parent.
TEST_F(ButtonStates, TheButtonIsTheTargetNotItsStates) {
    testsupport::EventRecorder recorder;
    recorder.listen(*stage, PointerEvent::DOWN, "stage");
    stage->handlePointer(PointerPhase::Down, 15, 15, 0);
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].target, button.get());
    EXPECT_EQ(up->owner(), button.get());
    EXPECT_EQ(up->parent(), nullptr);
}

// With no down picture, the over picture stands in. A disabled button is also passed over by the
// hit test, so the point 15,15 finds the stage behind it.
TEST_F(ButtonStates, MissingPicturesFallBackAndDisabledShowsUp) {
    button->setDownState(nullptr);
    button->setOverState(square("over", 20));
    button->setState(ButtonState::Down);
    EXPECT_EQ(shown(), "over");
    button->setEnabled(false);
    EXPECT_EQ(shown(), "up");
    EXPECT_EQ(stage->targetAt(15, 15), stage.get());
}

TEST_F(ButtonStates, ShownStateIsOnTheStageAndSwappedOnesAreNot) {
    EXPECT_EQ(up->stage(), stage.get());
    EXPECT_EQ(down->stage(), nullptr);
    button->setState(ButtonState::Down);
    EXPECT_EQ(up->stage(), nullptr);
    EXPECT_EQ(down->stage(), stage.get());
    // Taken off the stage while down, the button falls back to Up, so it does not look pressed
    // when it is added again.
    stage->removeChild(*button);
    EXPECT_EQ(button->state(), ButtonState::Up);
    EXPECT_EQ(up->stage(), nullptr);
}

// Replacing one state must not clear the owner while the same object still serves another.
TEST_F(ButtonStates, OneObjectMayServeSeveralStates) {
    button->setOverState(up);
    button->setUpState(square("other", 20));
    EXPECT_EQ(up->owner(), button.get());  // still the over state
}

TEST_F(ButtonStates, AListenerMayDestroyTheButtonOnRelease) {
    // The listener captures the fixture and not a copy of the pointer, which would keep the button
    // alive. Once it has run, stage and fixture have both let go, so the dispatch must cope with
    // losing its target midway.
    button->addEventListener(PointerEvent::UP, [this](Event&) {
        stage->removeChild(*button);
        button.reset();
    });
    stage->handlePointer(PointerPhase::Down, 15, 15, 0);
    stage->handlePointer(PointerPhase::Up, 15, 15, 0);
    EXPECT_EQ(button, nullptr);
    // One more move shows that the stage kept no pointer to the button that had been pressed.
    stage->handlePointer(PointerPhase::Move, 15, 15, 0);
}

}  // namespace
