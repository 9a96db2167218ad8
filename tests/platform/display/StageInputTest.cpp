/*
 * Feeds pointer, gesture and key input into a stage and checks who receives it and in what order.
 * Overlays are asked first, from the topmost down, and one that returns true ends the search. What
 * they let through goes to the object under the point, or for keys to listeners on the stage. The
 * fixture supplies a stage with one card at (100, 100), and the recorder notes what the listeners
 * heard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "tests/support/EventRecorder.h"

using namespace platform;

namespace {

class StageInput : public ::testing::Test {
protected:
    void SetUp() override {
        card->setName("card");
        // The fill has alpha 0 but can still be hit, so the card works as a pointer target.
        card->beginFill(0, 0);
        card->drawRect(0, 0, 50, 50);
        card->setX(100);
        card->setY(100);
        stage->addChild(card);
    }

    // The cast is unchecked, so this may be passed to the recorder just for pointer event types.
    // Cutting the values to whole numbers keeps the text short, as in "10,25@42".
    static std::string describePointer(const Event& event) {
        auto& pointer = static_cast<const PointerEvent&>(event);
        return std::to_string(static_cast<int>(pointer.localX())) + "," +
               std::to_string(static_cast<int>(pointer.localY())) + "@" +
               std::to_string(static_cast<int>(pointer.timeMs()));
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 480);
    std::shared_ptr<Shape> card = std::make_shared<Shape>();
    testsupport::EventRecorder recorder;
};

TEST_F(StageInput, PointerCarriesLocalPositionAndTime) {
    recorder.listen(*card, PointerEvent::DOWN, "card", describePointer);
    // The card's offset of 100 is taken off both axes: 110 becomes 10 and 125 becomes 25.
    stage->handlePointer(PointerPhase::Down, 110, 125, 42);
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].detail, "10,25@42");
    // The stage keeps the last position and the pressed state itself, so they can be read after
    // the event is over.
    EXPECT_EQ(stage->pointerX(), 110);
    EXPECT_TRUE(stage->pointerPressed());
}

TEST_F(StageInput, StageHearsEveryMoveAndUpEvenWhenStoppedOrOverNothing) {
    // Stopping a move or release on the card does not hide it from the stage, which lets a drag be
    // followed to its end. A stopped press is hidden.
    card->addEventListener(PointerEvent::MOVE, [](Event& e) { e.stopPropagation(); });
    card->addEventListener(PointerEvent::UP, [](Event& e) { e.stopPropagation(); });
    card->addEventListener(PointerEvent::DOWN, [](Event& e) { e.stopPropagation(); });
    for (const char* type : {PointerEvent::DOWN, PointerEvent::MOVE, PointerEvent::UP})
        recorder.listen(*stage, type, "stage");
    stage->handlePointer(PointerPhase::Down, 110, 110, 0);  // stopped: the stage misses it
    stage->handlePointer(PointerPhase::Move, 120, 120, 1);  // stopped: the stage still hears
    stage->handlePointer(PointerPhase::Move, 5, 5, 2);      // over nothing
    stage->handlePointer(PointerPhase::Up, 120, 120, 3);
    // Three entries, so a move or release reaches the stage once and is not delivered a second
    // time by bubbling.
    EXPECT_EQ(
        recorder.summary(),
        (std::vector<std::string>{"stage:pointer-move", "stage:pointer-move", "stage:pointer-up"}));
    // With nothing under the point, the stage itself is the target.
    EXPECT_EQ(recorder.entries()[1].target, stage.get());
}

TEST_F(StageInput, GesturesOnlyInGestureMode) {
    recorder.listen(*card, GestureEvent::ZOOM_UPDATE, "card", [](const Event& event) {
        return std::to_string(static_cast<const GestureEvent&>(event).scale());
    });
    // The same call is made twice: before the mode is switched the gesture is dropped, not kept
    // for later.
    stage->handleGesture(GesturePhase::Update, 110, 110, 1.5, 0);
    EXPECT_TRUE(recorder.entries().empty());
    stage->setInputMode(InputMode::Gesture);
    stage->handleGesture(GesturePhase::Update, 110, 110, 1.5, 0);
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].detail, "1.500000");
}

TEST_F(StageInput, OverlaysSeeInputFirstTopmostFirst) {
    std::vector<std::string> seen;
    stage->overlays().add({nullptr,
                           [&](const PointerEvent&) {
                               seen.push_back("bottom");
                               return true;
                           },
                           nullptr});
    // Added last and therefore asked first. The press at y 10 ends here; the one at y 110 is
    // declined and goes on to the bottom overlay, which takes it, so the card hears neither.
    OverlayId top = stage->overlays().add({nullptr,
                                           [&](const PointerEvent& e) {
                                               seen.push_back("top");
                                               return e.stageY() < 50;  // takes the top band
                                           },
                                           nullptr});
    recorder.listen(*card, PointerEvent::DOWN, "card");
    stage->handlePointer(PointerPhase::Down, 110, 10, 0);
    stage->handlePointer(PointerPhase::Down, 110, 110, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"top", "top", "bottom"}));
    EXPECT_TRUE(recorder.entries().empty());
    stage->overlays().remove(top);
    // Removing an id that is already gone must do nothing, and in particular must not take the
    // other overlay with it.
    stage->overlays().remove(top);
    EXPECT_EQ(stage->overlays().size(), 1u);
}

TEST_F(StageInput, KeysGoToOverlaysThenStageListeners) {
    bool overlayTakes = true;
    // The flag is captured by reference, so changing it later changes the answer of the overlay
    // already registered.
    stage->overlays().add({nullptr, nullptr, [&](const KeyEvent&) { return overlayTakes; }});
    recorder.listen(*stage, KeyEvent::KEY_DOWN, "stage", [](const Event& event) {
        auto& key = static_cast<const KeyEvent&>(event);
        return std::to_string(key.keyCode()) + (key.has(KeyEvent::Control) ? "+ctrl" : "");
    });
    KeyEvent first(KeyEvent::KEY_DOWN, 'a', KeyEvent::Control);
    stage->handleKey(first);
    overlayTakes = false;
    // A fresh event is used, so nothing left from the first dispatch can affect the second.
    KeyEvent second(KeyEvent::KEY_DOWN, 'a', KeyEvent::Control);
    stage->handleKey(second);
    // The first key was taken by the overlay and did not reach the stage; the single entry comes
    // from the second, with 97 as the code of 'a'.
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].detail, "97+ctrl");
}

TEST_F(StageInput, ListenerRemovingTheTargetDuringDownIsSafe) {
    card->addEventListener(PointerEvent::DOWN, [this](Event&) {
        // This drops the stage's reference and the next line the fixture's, while the card's own
        // listener is still running. The dispatch has to hold the card until it is done, or it
        // would go on with a destroyed object.
        stage->removeChild(*card);
        card.reset();
    });
    recorder.listen(*stage, PointerEvent::DOWN, "stage");
    stage->handlePointer(PointerPhase::Down, 110, 110, 0);
    EXPECT_EQ(card, nullptr);
    // The event was on its way already; it still reaches the stage.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string>{"stage:pointer-down"}));
}

}  // namespace
