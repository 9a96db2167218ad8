/*
 * Moves a clip through a timeline of four frames, by number, by label or by playing, and checks
 * which children show, in what order and with what state. at() and absent() build the child
 * states, the fixture hands them to setTimeline() with the shapes and labels, and shown() reads
 * the result back as one string. Playing clips are advanced by the shared FrameLoop, which is
 * reset before and after each test so that nothing registered in one test runs in the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/EventRecorder.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> part(const std::string& name) {
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    return shape;
}

ChildState at(const std::string& name, double x, double alpha = 1) {
    ChildState state;
    state.name = name;
    state.x = x;
    state.alpha = alpha;
    return state;
}

// Listing a child as absent works like leaving it out: frame 4 does the first with the icon and
// the second with the background, and neither shows.
ChildState absent(const std::string& name) {
    ChildState state;
    state.name = name;
    state.present = false;
    return state;
}

// Frame 1 "off": background only. Frame 2 "on": background, icon at 10, label at 20.
// Frame 3: the icon above the label and faded. Frame 4: label alone, marked absent icon.
class ClipFrames : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        std::vector<ClipFrame> frames{
            {{at("background", 0)}},
            {{at("background", 0), at("icon", 10), at("label", 20)}},
            {{at("background", 0), at("label", 20), at("icon", 15, 0.5)}},
            {{absent("icon"), at("label", 30)}},
        };
        // Frames count from 1, and a label holds until the next one, so frame 3 still reports
        // "on". The first frame applies at once, without a goto.
        clip->setTimeline({background, icon, label}, frames, {{"off", 1}, {"on", 2}, {"late", 4}});
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    // Each name is followed by a space, the last one too, so the expected strings end in a space.
    std::string shown() const {
        std::string names;
        for (const auto& child : clip->children())
            names += child->name() + " ";
        return names;
    }

    std::shared_ptr<Clip> clip = std::make_shared<Clip>();
    std::shared_ptr<Shape> background = part("background");
    std::shared_ptr<Shape> icon = part("icon");
    std::shared_ptr<Shape> label = part("label");
};

TEST_F(ClipFrames, EachFrameShowsItsChildrenInOrderWithTheirStates) {
    // The order of the cases matters, because a child that is not shown keeps its last state. The
    // icon still reads 15 and 0.5 in frame 4, as frame 3 left it, and reads 10 and 1 there after a
    // visit to frame 2.
    struct Case {
        int frame;
        const char* children;
        double iconX;
        double iconAlpha;
        const char* label;
    } cases[] = {
        {1, "background ", 0, 1, "off"},
        {2, "background icon label ", 10, 1, "on"},
        {3, "background label icon ", 15, 0.5, "on"},
        {4, "label ", 15, 0.5, "late"},
        {2, "background icon label ", 10, 1, "on"},
        {0, "background ", 10, 1, "off"},  // clamped to 1
        {99, "label ", 10, 1, "late"},     // clamped to the last
    };
    for (const Case& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(shown(), c.children) << "frame " << c.frame;
        EXPECT_EQ(icon->x(), c.iconX) << "frame " << c.frame;
        EXPECT_EQ(icon->alpha(), c.iconAlpha) << "frame " << c.frame;
        EXPECT_EQ(clip->currentLabel(), c.label) << "frame " << c.frame;
    }
}

// Since frames count from 1, frameOfLabel() can return 0 for an unknown label. gotoAndStop()
// ignores such a label and stays on frame 2.
TEST_F(ClipFrames, LabelsNameFramesAndUnknownLabelsChangeNothing) {
    clip->gotoAndStop("on");
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->gotoAndStop("missing");
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->frameOfLabel("late"), 4);
    EXPECT_EQ(clip->frameOfLabel("missing"), 0);
    EXPECT_EQ(clip->totalFrames(), 4);
}

// The extra child is added while only the background shows, yet the icon and label that arrive
// later must go in below it.
TEST_F(ClipFrames, ChildrenAddedByCodeStayAboveAndUntouched) {
    auto extra = part("extra");
    clip->addChild(extra);
    clip->gotoAndStop(2);
    EXPECT_EQ(shown(), "background icon label extra ");
    clip->gotoAndStop(4);
    EXPECT_EQ(shown(), "label extra ");
}

// From frame 3 of 4, four loop frames give 4, then 1, 2 and 3. stop() holds the frame, play() goes
// on from it, and gotoAndStop() jumps and also ends the playing.
TEST_F(ClipFrames, PlayingAdvancesOneFramePerLoopFrameAndWraps) {
    FrameLoop& loop = FrameLoop::instance();
    clip->gotoAndPlay(3);
    EXPECT_TRUE(clip->isPlaying());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        loop.frame();
        seen.push_back(clip->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 1, 2, 3}));
    clip->stop();
    loop.frame();
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->play();
    loop.frame();
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->gotoAndStop("off");
    loop.frame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
}

// Going from frame 2 to 3 only changes the order and state of the icon and label, so no event may
// come from it. The background is already on the stage when the listeners are attached, so only
// its removal in frame 4 is recorded.
TEST_F(ClipFrames, ChildrenStayingInAFrameAreNotReAdded) {
    auto stage = std::make_shared<Stage>(100, 100);
    stage->addChild(clip);
    testsupport::EventRecorder recorder;
    recorder.listen(*background, DisplayObject::ADDED_TO_STAGE, "background");
    recorder.listen(*background, DisplayObject::REMOVED_FROM_STAGE, "background");
    recorder.listen(*icon, DisplayObject::ADDED_TO_STAGE, "icon");
    recorder.listen(*icon, DisplayObject::REMOVED_FROM_STAGE, "icon");
    clip->gotoAndStop(2);
    clip->gotoAndStop(3);
    clip->gotoAndStop(4);
    EXPECT_EQ(recorder.summary(),
              (std::vector<std::string>{"icon:added-to-stage", "background:removed-from-stage",
                                        "icon:removed-from-stage"}));
}

TEST_F(ClipFrames, ADestroyedPlayingClipLeavesTheLoop) {
    clip->play();
    // The fixture holds the only reference, so this destroys the clip while it is still playing.
    clip.reset();
    FrameLoop::instance().frame();  // must not touch the freed clip
    SUCCEED();
}

}  // namespace
