/*
 * Drives a scrollable page with pointer presses, moves and lifts on a clock that the tests step by
 * hand, then checks where the content comes to rest. The tests share the fixture's page and host:
 * content size and options go in first, then the starting position, then the gesture, and the
 * checks wait until enough time has passed for a throw to end. A table of flicks covers the
 * resting places, and single tests cover coasting, catching a throw, scrollToMax, reset and stop.
 * The last group checks how the cached bitmap behind the blit mask limits throws and follows the
 * content.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Tween.h"
#include "tests/main/ScrollableMovieTestPage.h"

using scrollabletest::kHeight;
using scrollabletest::kWidth;
using scrollabletest::ScrollableMovieFixture;
using scrollabletest::TestPage;
using Align = ScrollableMovie::Align;

namespace {

// A flick: the content starts at startY, the finger travels dy in `steps` moves `stepMs` apart
// and lifts at once; the throw ends at endY.
struct ThrowCase {
    const char* name;
    double contentHeight;
    double startY;
    bool scrollingAlways;
    Align align;
    // A negative gap lets the content travel further: with -30 the 3000 px content rests at
    // kFarEnd - 30.
    int scrollGap;
    double dy;
    int steps;
    // Zero puts the press, all moves and the lift at one instant, so there is no elapsed time to
    // take a speed from.
    double stepMs;
    double endY;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ThrowCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const ThrowCase& flick, std::ostream* out) {
    *out << flick.name;
}

class ScrollableMovieThrowTest : public ScrollableMovieFixture,
                                 public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ScrollableMovieThrowTest, EndsWithinItsBounds) {
    const ThrowCase& c = GetParam();
    page->setContent(kWidth, c.contentHeight);
    page->setScrollingAlways(c.scrollingAlways);
    page->_alignY = c.align;
    page->scrollGap = c.scrollGap;
    page->points_mc->setY(c.startY);

    host->pointerDown(300, 500);
    for (int i = 1; i <= c.steps; ++i) {
        host->advance(c.stepMs);
        // The product is taken first and is a double, so the division is not an integer one: -300
        // in 5 steps gives 440, 380, 320, 260 and 200, and the last move lands where the finger
        // lifts.
        host->pointerMove(300, 500 + c.dy * i / c.steps);
    }
    host->pointerUp(300, 500 + c.dy);
    // The wait must outlast the throw and any return to the bounds, because the checks below
    // expect no tween left on the content.
    host->advance(2000);

    TestPage::AxisBounds bounds = page->verticalBounds();
    EXPECT_GE(contentY(), bounds.lower - 1e-9);
    EXPECT_LE(contentY(), bounds.upper + 1e-9);
    EXPECT_NEAR(contentY(), c.endY, 0.5);
    EXPECT_FALSE(platform::Tween::isTweening(page->points_mc.get()));
}

// The y at which the bottom of 3000 px content meets the bottom of the view, so it holds only for
// tests that set that height.
constexpr double kFarEnd = kHeight - 3000;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollableMovieThrowTest,
    ::testing::Values(
        ThrowCase{"FastFlickUpStopsAtTheFarEnd", 3000, -1500, false, Align::Start, 0, -300, 5, 16,
                  kFarEnd},
        ThrowCase{"FastFlickDownStopsAtTheTop", 3000, -300, false, Align::Start, 0, 300, 5, 16, 0},
        ThrowCase{"PulledPastTheTopComesBack", 3000, 0, false, Align::Start, 0, 200, 5, 200, 0},
        ThrowCase{"PulledPastTheFarEndComesBack", 3000, kFarEnd, false, Align::Start, 0, -200, 5,
                  200, kFarEnd},
        ThrowCase{"NegativeGapEndsFurther", 3000, -1500, false, Align::Start, -30, -300, 5, 16,
                  kFarEnd - 30},
        ThrowCase{"ShortContentGoesBackToTheTop", 500, 0, true, Align::Start, 0, -300, 5, 16, 0},
        ThrowCase{"ShortCentredContentGoesBackToTheCentre", 500, 230, true, Align::Center, 0, 300,
                  5, 16, 230},
        ThrowCase{"ReleaseInTheSameMillisecondSettlesWhereItIs", 3000, -1000, false, Align::Start,
                  0, -120, 4, 0, -1120}),
    [](const auto& info) { return std::string(info.param.name); });

class ScrollableMovieThrowEdgeTest : public ScrollableMovieFixture {};

TEST_F(ScrollableMovieThrowEdgeTest, AGentleFlickCoastsAndSlowsDown) {
    page->setContent(kWidth, 6000);
    page->points_mc->setY(-2000);
    // The content is 6000 px high and starts at -2000, which leaves room on both sides, so the
    // slowing down seen here is not caused by an end.
    press({300, 600}, 0, -100, 5);
    double released = contentY();
    release({300, 500});
    host->advance(100);
    double early = contentY();
    host->advance(2000);
    EXPECT_LT(early, released) << "it keeps going the finger's way";
    EXPECT_LT(contentY(), early);
    EXPECT_GT(contentY(), released - 2000) << "resistance brings it to a stop";
}

TEST_F(ScrollableMovieThrowEdgeTest, HoldingStillBeforeLiftingOnlySettles) {
    page->setContent(kWidth, 3000);
    page->points_mc->setY(-1000);
    press({300, 600}, 0, -100, 5);
    // The pause makes the finger's speed at the lift close to nothing; the 12 px tolerance below
    // leaves room for a small settling move but not for a throw.
    host->advance(800);
    double held = contentY();
    release({300, 500});
    host->advance(2000);
    EXPECT_NEAR(contentY(), held, 12);
}

TEST_F(ScrollableMovieThrowEdgeTest, APressDuringAThrowStopsItThereAndMayStillBeATap) {
    page->setContent(kWidth, 6000);
    page->points_mc->setY(-2000);
    press({300, 600}, 0, -300, 5);
    release({300, 300});
    host->advance(100);

    host->pointerDown(300, 400);
    double caught = contentY();
    // Half a second without movement shows that the press ended the throw rather than delaying it.
    host->advance(500);
    EXPECT_DOUBLE_EQ(contentY(), caught);
    host->advance(16);
    // A 20 px move is still small enough not to count as scrolling, so wasScrolled stays false,
    // even though the content was in full throw before the press.
    host->pointerMove(300, 420);
    host->pointerUp(300, 420);
    EXPECT_FALSE(page->wasScrolled);
}

TEST_F(ScrollableMovieThrowEdgeTest, ScrollToMaxThrowsTowardTheFarEnd) {
    page->setContent(kWidth, 3000);
    page->scrollToMax();
    host->advance(2000);
    EXPECT_LT(contentY(), -200) << "1100 px/s braked over at most 1.1 s";
    EXPECT_GT(contentY(), kFarEnd);

    // The far end is now kHeight - (kHeight + 100) = -100, well within reach of the throw, so the
    // content must land exactly there.
    page->setContent(kWidth, kHeight + 100);
    page->points_mc->setY(0);
    page->scrollToMax();
    host->advance(2000);
    EXPECT_DOUBLE_EQ(contentY(), -100) << "a near end is reached and held";
}

TEST_F(ScrollableMovieThrowEdgeTest, ScrollToMaxDoesNothingWhenItCannotScroll) {
    struct Case {
        double height;
        bool visible;
        bool turnedOff;
    };
    // Each case has a single obstacle: content too short to scroll, a hidden page, or scrolling
    // turned off.
    for (Case c : {Case{500, true, false}, Case{3000, false, false}, Case{3000, true, true}}) {
        page->setContent(kWidth, c.height);
        page->points_mc->setY(0);
        page->setVisible(c.visible);
        if (c.turnedOff) page->turnOffScroll();
        page->scrollToMax();
        host->advance(2000);
        EXPECT_DOUBLE_EQ(contentY(), 0) << c.height << " " << c.visible << " " << c.turnedOff;
        // Scrolling is turned on again so that the turned-off state cannot reach a later case;
        // visibility and position are set anew in each round.
        page->turnOnScroll();
    }
}

TEST_F(ScrollableMovieThrowEdgeTest, ResetPutsTheContentBackAtOnceOrInATenthOfASecond) {
    page->setContent(kWidth, 3000);
    press({300, 600}, 0, -300, 5);
    release({300, 300});
    page->resetScroll();
    EXPECT_DOUBLE_EQ(contentY(), 0);
    EXPECT_FALSE(page->wasScrolled);
    host->advance(1000);
    EXPECT_DOUBLE_EQ(contentY(), 0) << "no throw survives the reset";

    // The finger stays down this time, so the animated reset has to end a live drag as well as
    // move the content.
    press({300, 600}, 0, -300, 5);
    page->resetScroll(ScrollableMovie::ScrollReset::Animated);
    EXPECT_FALSE(page->scrolling());
    // The drag ends at once but the content is still on its way; it arrives only after the clock
    // has moved on.
    EXPECT_LT(contentY(), 0);
    host->advance(150);
    EXPECT_DOUBLE_EQ(contentY(), 0);
    host->pointerMove(300, 100);
    EXPECT_DOUBLE_EQ(contentY(), 0) << "the press's handlers are gone";
    host->pointerUp(300, 100);
}

TEST_F(ScrollableMovieThrowEdgeTest, StopPutsEndsInsideTheirBounds) {
    page->setContent(kWidth, 3000);
    // Past the far end the content is put back without any time passing, whereas the pull to 80
    // below is checked after the clock has run.
    page->points_mc->setY(-2500);
    page->stopScroll();
    EXPECT_DOUBLE_EQ(contentY(), kFarEnd);

    page->points_mc->setY(80);
    page->stopScroll();
    host->advance(2000);
    EXPECT_DOUBLE_EQ(contentY(), 0) << "a pull past the start is thrown back";

    page->setContent(kWidth, 500);
    page->_alignY = Align::Center;
    page->points_mc->setY(-40);
    page->stopScroll();
    EXPECT_DOUBLE_EQ(contentY(), 230);
}

class ScrollableMovieBlitMaskTest : public ScrollableMovieFixture {};

TEST_F(ScrollableMovieBlitMaskTest, ThrowsOnlyVerticallyUntilTheFirstHide) {
    page->_useBlitMask = true;
    page->_horizontalScroll = true;
    page->setContent(2000, 3000);
    page->points_mc->setY(-1000);

    press({300, 500}, 100, -100, 5);
    EXPECT_TRUE(page->hasBlitMask());
    ASSERT_TRUE(page->points_mc->bitmapCache());
    release({400, 400});
    host->advance(2000);
    // The 100 px drag leaves x at 50, and it is still there two seconds later, although y was free
    // to be thrown.
    EXPECT_DOUBLE_EQ(contentX(), 50) << "x is not thrown through the mask";
    EXPECT_TRUE(page->hasBlitMask()) << "the mask lives until the next press";

    // Hiding the page gives up the mask for good: the press after showMe creates neither mask nor
    // bitmap cache, which is what frees x to return to 0.
    page->hideMe();
    page->showMe();
    EXPECT_FALSE(page->useBlitMask());
    EXPECT_FALSE(page->hasBlitMask());
    EXPECT_FALSE(page->points_mc->bitmapCache());

    press({300, 500}, 100, 0, 5);
    EXPECT_FALSE(page->hasBlitMask());
    release({400, 500});
    host->advance(2000);
    EXPECT_DOUBLE_EQ(contentX(), 0) << "both axes are thrown now";
}

TEST_F(ScrollableMovieBlitMaskTest, TheCachedBandFollowsTheContent) {
    page->_useBlitMask = true;
    page->setContent(kWidth, 9000);
    host->pointerDown(300, 900);
    // A copy, so the band of the press can be checked apart from the one read after the drag.
    platform::Rect first = *page->points_mc->bitmapCache();
    EXPECT_LE(first.y, 0);
    EXPECT_GE(first.bottom(), kHeight);
    for (int i = 1; i <= 20; ++i) {
        host->advance(16);
        host->pointerMove(300, 900 - 40 * i);
    }
    platform::Rect later = *page->points_mc->bitmapCache();
    // The cached band is in content coordinates, so content at y = -800 shows the rows from 800 to
    // 800 + kHeight. A band that lagged behind would leave part of the view without a picture.
    double visibleTop = -contentY();
    EXPECT_LE(later.y, visibleTop);
    EXPECT_GE(later.bottom(), visibleTop + kHeight);
    host->pointerUp(300, 100);
}

}  // namespace
