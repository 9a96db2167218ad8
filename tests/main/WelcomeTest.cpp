/*
 * Checks the message bubble's pictures, entrance, taps, close timer and layout on a simulated
 * stage whose time moves only when the test advances it. The state picks the picture, showMe
 * starts the entrance, and a tap on the back hides the bubble and reports the close once. The
 * timer hides it without a report. The fixture counts the reports, so the tests can tell these two
 * endings apart. Delays passed to the bubble are in seconds, while the host advances in
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/BMEvent.h"
#include "main/lx/WelcomeLX.h"
#include "platform/design/DesignLibrary.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace {

// The bubble from the real design on a 640 x 1136 stage, laid out, counting its reports.
class Bubble : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        bubble = platform::DesignLibrary::instance().build<WelcomeLX>("WelcomeLX");
        ASSERT_TRUE(bubble);
        host.stage().addChild(bubble);
        // The first layout comes before any showMe, because the entrance ends at the resting
        // position worked out here.
        bubble->resizeMe(640, 1136, 1);
        bubble->addEventListener(BMEvent::BUBBLE_CLOSE, [this](platform::Event&) { ++closes; });
    }

    // A tap in the screen's top corner: on the back, away from the window.
    void tapBack() { host.click(20, 40, 20); }

    std::shared_ptr<WelcomeLX> bubble;
    int closes = 0;
};

// Pairs a state's text with the frame of the window that draws it, counted from 1.
struct StateCase {
    const char* name;
    const char* state;
    int designState;
};

class BubbleStates : public Bubble, public ::testing::WithParamInterface<StateCase> {};

TEST_P(BubbleStates, EachStateShowsItsDesignPicture) {
    const StateCase& row = GetParam();
    EXPECT_EQ(Welcome::designState(row.state), row.designState);
    bubble->setState(row.state);
    // The state is kept as it was given, even when it is not a known one. Only the picture falls
    // back.
    EXPECT_EQ(bubble->state(), row.state);
    EXPECT_EQ(bubble->win_mc->currentFrame(), row.designState);
}

// The known states fill frames 1 to 11 without a gap, matching the frame count checked in the
// start test. Unknown text shows frame 1, the welcome picture.
INSTANTIATE_TEST_SUITE_P(Table, BubbleStates,
                         ::testing::Values(StateCase{"welcome", Welcome::WELCOME, 1},
                                           StateCase{"error", Welcome::ERROR, 2},
                                           StateCase{"not found", Welcome::NOT_FOUND, 3},
                                           StateCase{"found", Welcome::FOUND, 4},
                                           StateCase{"server error", Welcome::SERVER_ERROR, 5},
                                           StateCase{"device error", Welcome::DEVICE_ERROR, 6},
                                           StateCase{"no photos", Welcome::NO_PHOTOS, 7},
                                           StateCase{"credits error", Welcome::CREDITS_ERROR, 8},
                                           StateCase{"overload error", Welcome::OVERLOAD_ERROR, 9},
                                           StateCase{"blurry error", Welcome::BLURRY_ERROR, 10},
                                           StateCase{"welcome camera", Welcome::WELCOME_CAMERA, 11},
                                           StateCase{"unknown text", "somethingElse", 1}),
                         testsupport::CaseName());

TEST_F(Bubble, StartsHiddenInTheWelcomeState) {
    EXPECT_FALSE(bubble->visible());
    EXPECT_EQ(bubble->state(), Welcome::WELCOME);
    EXPECT_EQ(bubble->win_mc->totalFrames(), 11);
}

TEST_F(Bubble, TapsBeforeThreeEighthsOfASecondAreSwallowedThenOneTapOneReport) {
    bubble->setState(Welcome::FOUND);
    bubble->showMe();
    EXPECT_TRUE(bubble->visible());
    // Taps count from 375 ms on. At 300 ms this one is lost and does not even close the bubble
    // later; after 100 ms more the entrance has passed the mark.
    host.advance(300);
    tapBack();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(bubble->visible());
    host.advance(100);
    EXPECT_TRUE(bubble->showed());
    std::string stateHeard;
    // Added after the fixture's own listener and reading the state during the event, so a reset of
    // the state before the report would show up here.
    bubble->addEventListener(BMEvent::BUBBLE_CLOSE,
                             [&](platform::Event&) { stateHeard = bubble->state(); });
    tapBack();
    EXPECT_EQ(closes, 1);
    // The listener still reads the state that was shown.
    EXPECT_EQ(stateHeard, Welcome::FOUND);
    // The bubble is still fading out at this point. A second tap during that time must not report
    // again.
    tapBack();
    EXPECT_EQ(closes, 1);
    host.advance(150);
    EXPECT_FALSE(bubble->visible());
}

TEST_F(Bubble, ADelayedEntranceCountsTapsFromDelayPlusThreeEighths) {
    bubble->showMe(0.5);
    // The wait adds up to 500 + 375 = 875 ms. The tap at 850 ms is therefore lost, and the one at
    // 900 ms closes.
    host.advance(850);
    tapBack();
    EXPECT_EQ(closes, 0);
    host.advance(50);
    tapBack();
    EXPECT_EQ(closes, 1);
}

TEST_F(Bubble, EntranceFadesTheBackThenDropsTheWindowToItsPlace) {
    bubble->showMe();
    EXPECT_DOUBLE_EQ(bubble->bg_mc->alpha(), 0);
    // The window waits above its resting place by the drop distance while the back is still clear,
    // so both start values are checked before any time passes.
    EXPECT_DOUBLE_EQ(bubble->win_mc->y(), bubble->startY - Welcome::WINDOW_DROP);
    host.advance(150);
    EXPECT_DOUBLE_EQ(bubble->bg_mc->alpha(), 1);
    // At 150 ms the back is already full. At 550 ms the window has also faded in and come to rest
    // exactly at startY.
    host.advance(400);
    EXPECT_DOUBLE_EQ(bubble->win_mc->alpha(), 1);
    EXPECT_DOUBLE_EQ(bubble->win_mc->y(), bubble->startY);
}

TEST_F(Bubble, TheCloseTimerHidesWithoutAReport) {
    bubble->setState(Welcome::NOT_FOUND);
    bubble->showMe();
    bubble->launchTimer();
    // Brackets the timer: the bubble is still there at 4.9 s and gone at 5.2 s, with room for the
    // fade-out after the timer fires.
    host.advance(4900);
    EXPECT_TRUE(bubble->visible());
    host.advance(300);
    EXPECT_FALSE(bubble->visible());
    EXPECT_EQ(closes, 0);
}

TEST_F(Bubble, AStateChangeStopsTheCloseTimer) {
    bubble->setState(Welcome::NOT_FOUND);
    bubble->showMe();
    bubble->launchTimer();
    // The new state cancels the running timer, and showing the bubble again does not start one.
    // Otherwise the first message's timer would close the second message early.
    bubble->setState(Welcome::BLURRY_ERROR);
    bubble->showMe();
    // Well past the 5.2 s by which a running timer would have hidden the bubble.
    host.advance(8000);
    EXPECT_TRUE(bubble->visible());
    tapBack();
    EXPECT_EQ(closes, 1);
}

TEST_F(Bubble, TheCameraStateStartsTheTimerItself) {
    bubble->setState(Welcome::WELCOME_CAMERA);
    // Checked before showMe, since choosing this state is enough to start the timer. The other
    // states here need launchTimer.
    EXPECT_TRUE(bubble->timerRunning());
    bubble->showMe();
    host.advance(5200);
    EXPECT_FALSE(bubble->visible());
}

TEST_F(Bubble, HideAnswersItsEndAndStopsTheTimer) {
    bubble->showMe();
    host.advance(500);
    bubble->launchTimer();
    // The return value is the time until the bubble is gone, delay included, so a caller can line
    // up what comes next. The timer and the showed flag end at once, although the bubble stays
    // visible.
    EXPECT_DOUBLE_EQ(bubble->hideMe(0.2), 0.2 + Welcome::HIDE_TIME);
    EXPECT_FALSE(bubble->timerRunning());
    EXPECT_FALSE(bubble->showed());
    host.advance(250);
    // At 250 ms the 200 ms delay is over but the fade is not, so the bubble is still drawn. At 350
    // ms it is hidden.
    EXPECT_TRUE(bubble->visible());
    host.advance(100);
    EXPECT_FALSE(bubble->visible());
}

// A window designed at mid-height lands 30 px above the middle of any screen, and stays there
// when the layout runs again.
struct LayoutCase {
    const char* name;
    double width;
    double height;
};

class BubbleLayout : public Bubble, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BubbleLayout, WindowLandsThirtyAboveTheMiddleCentredAndScaled) {
    const LayoutCase& row = GetParam();
    const double scale = row.width / 640;
    // The second pass feeds an already moved and scaled window back into the layout. Working from
    // the current position instead of the designed one would shift it further on every resize.
    for (int layout = 0; layout < 2; ++layout) {
        bubble->resizeMe(row.width, row.height, scale);
        // The 30 is not scaled with the screen: a height of 800 gives 370 although the scale there
        // is 0.75.
        EXPECT_DOUBLE_EQ(bubble->startY, row.height / 2 - 30) << "layout " << layout;
        EXPECT_DOUBLE_EQ(bubble->win_mc->y(), row.height / 2 - 30);
        // Only x is rounded. A width of 481 puts the centre at 240.5 and the window at 241, while
        // a height of 853 leaves y at 396.5.
        EXPECT_DOUBLE_EQ(bubble->win_mc->x(), std::round(row.width / 2));
        EXPECT_DOUBLE_EQ(bubble->win_mc->scaleX(), scale);
    }
    // The back covers the whole screen.
    EXPECT_DOUBLE_EQ(bubble->bg_mc->width(), row.width);
    EXPECT_DOUBLE_EQ(bubble->bg_mc->height(), row.height);
}

INSTANTIATE_TEST_SUITE_P(Table, BubbleLayout,
                         ::testing::Values(LayoutCase{"design screen", 640, 1136},
                                           LayoutCase{"short screen", 480, 800},
                                           LayoutCase{"tall screen", 1080, 2340},
                                           LayoutCase{"odd width", 481, 853}),
                         testsupport::CaseName());

TEST_F(Bubble, TheCameraMarkerGoesOverTheButtonAtTheMarkersScale) {
    // The camera position is given in design units and scaled by the latest layout. At 0.5 the
    // point 500, 900 lands at 250, 450, so the layout has to come first.
    bubble->resizeMe(320, 568, 0.5);
    bubble->setCameraPosition(500, 900);
    ASSERT_TRUE(bubble->camera_mc);
    EXPECT_DOUBLE_EQ(bubble->camera_mc->x(), 250);
    EXPECT_DOUBLE_EQ(bubble->camera_mc->y(), 450);
    EXPECT_DOUBLE_EQ(bubble->camera_mc->scaleX(), 0.5);
}

}  // namespace

namespace {

TEST_F(Bubble, WithoutACameraButtonTheMarkerHides) {
    // The position 0, 0 means that there is no button to point at. The marker is hidden rather
    // than removed, so a real position brings it back.
    bubble->setCameraPosition(0, 0);
    EXPECT_FALSE(bubble->camera_mc->visible());
    bubble->setCameraPosition(500, 900);
    EXPECT_TRUE(bubble->camera_mc->visible());
}

}  // namespace
