/*
 * Checks where scrollable content may rest and how one press turns finger travel into content
 * travel, hook calls and the tap-or-drag flags. Two parameterised suites run tables of cases, the
 * first reading the computed bounds directly, the second driving a whole press and release through
 * the headless host. The plain tests at the end cover what carries over between presses: flags, a
 * page with dragging turned off and an invisible page. Each test starts from the fresh page that
 * the shared fixture builds.
 */
#include <gtest/gtest.h>

#include "tests/main/ScrollableMovieTestPage.h"

using scrollabletest::kHeight;
using scrollabletest::kWidth;
using scrollabletest::ScrollableMovieFixture;
using scrollabletest::TestPage;
using Align = ScrollableMovie::Align;

namespace {

// Expected limits for the content's origin: upper is where it sits at its start, lower where its
// far end is reached. The vertical pair comes before the horizontal one, which matters because the
// cases are filled in by position.
struct BoundsCase {
    const char* name;
    double contentWidth, contentHeight;
    Align align;
    // Moves the lower limit of content that overflows; content that fits ignores it.
    int scrollGap;
    double upperY, lowerY;
    double upperX, lowerX;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BoundsCase& bounds, std::ostream* out) {
    *out << bounds.name;
}

class ScrollableMovieBoundsTest : public ScrollableMovieFixture,
                                  public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ScrollableMovieBoundsTest, PlaceTheContentStartWithinTheTouchArea) {
    const BoundsCase& c = GetParam();
    page->setContent(c.contentWidth, c.contentHeight);
    // Both axes get the same alignment, so one case covers the centred position in each direction.
    page->_alignX = c.align;
    page->_alignY = c.align;
    page->scrollGap = c.scrollGap;

    TestPage::AxisBounds vertical = page->verticalBounds();
    TestPage::AxisBounds horizontal = page->horizontalBounds();

    EXPECT_DOUBLE_EQ(vertical.upper, c.upperY);
    EXPECT_DOUBLE_EQ(vertical.lower, c.lowerY);
    EXPECT_DOUBLE_EQ(horizontal.upper, c.upperX);
    EXPECT_DOUBLE_EQ(horizontal.lower, c.lowerX);
}

// With a 640 by 960 page, centred content of 300 by 500 rests at (640 - 300) / 2 = 170 and (960 -
// 500) / 2 = 230, and both limits coincide. Content 3000 tall may travel down to 960 - 3000 =
// -2040, and a gap of -30 extends that to -2070. Case names must be unique and made of letters,
// digits or underscores, since the lambda turns them into test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollableMovieBoundsTest,
    ::testing::Values(BoundsCase{"FitsAtTheStart", 300, 500, Align::Start, 0, 0, 0, 0, 0},
                      BoundsCase{"FitsCentred", 300, 500, Align::Center, 0, 230, 230, 170, 170},
                      BoundsCase{"ExactlyAsTallFits", kWidth, kHeight, Align::Start, 0, 0, 0, 0, 0},
                      BoundsCase{"Taller", kWidth, 3000, Align::Start, 0, 0, kHeight - 3000, 0, 0},
                      BoundsCase{"TallerCentredIsNotCentred", kWidth, 3000, Align::Center, 0, 0,
                                 kHeight - 3000, 0, 0},
                      BoundsCase{"NegativeGapTravelsFurther", kWidth, 3000, Align::Start, -30, 0,
                                 kHeight - 3000 - 30, 0, 0},
                      BoundsCase{"GapLeavesFittingContentAlone", 300, 500, Align::Start, -30, 0, 0,
                                 0, 0},
                      BoundsCase{"Wider", 2000, 500, Align::Start, 0, 0, 0, 0, kWidth - 2000}),
    [](const auto& info) { return std::string(info.param.name); });

// One press: the content starts at startY, the finger travels (dx, dy) in five moves.
struct DragCase {
    const char* name;
    double contentHeight;
    double startY;
    bool scrollingAlways;
    double dx, dy;
    double endY;
    // Vertically the flag follows how far the content moved, not the finger: 98 pixels past the
    // top move it 49 and still count as a tap. Sideways, finger travel alone is enough, though the
    // content stays put.
    bool wasScrolled;
    // Expected hook calls. A press makes five moves, so 5 means that every move hit the limit.
    int top, bottom;
};

void PrintTo(const DragCase& drag, std::ostream* out) {
    *out << drag.name;
}

class ScrollableMovieDragTest : public ScrollableMovieFixture,
                                public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollableMovieDragTest, MovesTheContentAndDecidesTapOrDrag) {
    const DragCase& c = GetParam();
    page->setContent(kWidth, c.contentHeight);
    page->setScrollingAlways(c.scrollingAlways);
    page->points_mc->setY(c.startY);

    // The finger stays down while the position is checked, so nothing that follows a release can
    // affect the numbers.
    press({300, 500}, c.dx, c.dy);

    EXPECT_DOUBLE_EQ(contentY(), c.endY);
    EXPECT_DOUBLE_EQ(contentX(), 0) << "a vertical page never moves sideways";
    EXPECT_EQ(page->wasScrolled, c.wasScrolled);
    EXPECT_EQ(page->top, c.top);
    EXPECT_EQ(page->bottom, c.bottom);
    EXPECT_TRUE(page->scrolling());
    release({300 + c.dx, 500 + c.dy});
    EXPECT_FALSE(page->scrolling());
    EXPECT_EQ(page->wasScrolled, c.wasScrolled) << "the flag outlives the release";
}

// The threshold is 50 pixels, inclusive. Past a limit the content follows at half speed: 100 gives
// 50, while 99 gives 49.5, which is cut to 49. Content 500 tall fits the 960 page, so it stays at
// 0 and calls the hook on each move, unless scrollingAlways lets it follow at half speed, where
// -200 gives -100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollableMovieDragTest,
    ::testing::Values(
        DragCase{"FortyNineIsATap", 3000, -1000, false, 0, -49, -1049, false, 0, 0},
        DragCase{"FiftyIsADrag", 3000, -1000, false, 0, -50, -1050, true, 0, 0},
        DragCase{"DownFiftyIsADrag", 3000, -1000, false, 0, 50, -950, true, 0, 0},
        DragCase{"PastTheTopAtHalfTravel", 3000, 0, false, 0, 100, 50, true, 5, 0},
        DragCase{"PastTheTopBelowTheThreshold", 3000, 0, false, 0, 98, 49, false, 5, 0},
        DragCase{"HalfPixelsAreCutToWholeOnes", 3000, 0, false, 0, 99, 49, false, 5, 0},
        DragCase{"PastTheFarEndAtHalfTravel", 3000, kHeight - 3000, false, 0, -100,
                 kHeight - 3000 - 50, true, 0, 5},
        DragCase{"SidewaysFiftyIsADrag", 3000, -1000, false, 50, 0, -1000, true, 0, 0},
        DragCase{"ShortContentStaysAndEveryReleaseIsATap", 500, 0, false, 0, 300, 0, false, 5, 0},
        DragCase{"ShortContentPulledUpCallsBottom", 500, 0, false, 0, -300, 0, false, 0, 5},
        DragCase{"ShortContentScrollingAlwaysFollowsAtHalf", 500, 0, true, 0, -200, -100, true, 0,
                 5}),
    [](const auto& info) { return std::string(info.param.name); });

class ScrollableMovieTapTest : public ScrollableMovieFixture {};

TEST_F(ScrollableMovieTapTest, SidewaysTravelSetsBothFlagsWithoutMovingSideways) {
    page->setContent(kWidth, 3000);
    press({300, 500}, -60, 0);
    EXPECT_TRUE(page->wasSwiped);
    EXPECT_TRUE(page->wasScrolled);
    // The count is a distance without sign: travel of -60 is stored as 60.
    EXPECT_DOUBLE_EQ(page->wasScrolledCountX, 60);
    EXPECT_DOUBLE_EQ(contentX(), 0);
    release({240, 500});
}

TEST_F(ScrollableMovieTapTest, TheNextPressClearsTheFlags) {
    page->setContent(kWidth, 3000);
    press({300, 500}, 0, -200);
    release({300, 300});
    // Makes sure there is a flag to clear; otherwise the checks after the next press would pass
    // without proving anything.
    ASSERT_TRUE(page->wasScrolled);
    host->pointerDown(300, 300);
    EXPECT_FALSE(page->wasScrolled);
    EXPECT_FALSE(page->wasSwiped);
    release({300, 300});
}

TEST_F(ScrollableMovieTapTest, ATurnedOffPageMovesNothingAndKeepsItsLastFlags) {
    page->setContent(kWidth, 3000);
    press({300, 500}, 0, -200);
    release({300, 300});
    double before = contentY();
    // Two seconds of virtual time let movement left over from the release finish, so the position
    // read next is a steady reference for the second press.
    host->advance(2000);
    before = contentY();
    page->turnOffScroll();

    // Thirty pixels is below the drag threshold, so a flag that is still true must come from the
    // first press.
    press({300, 500}, 0, 30);
    EXPECT_DOUBLE_EQ(contentY(), before);
    EXPECT_FALSE(page->scrolling());
    EXPECT_TRUE(page->wasScrolled) << "a press with dragging off keeps the last flags";
    release({300, 530});
    host->advance(500);
    EXPECT_DOUBLE_EQ(contentY(), before);
}

TEST_F(ScrollableMovieTapTest, AnInvisiblePageMovesNothingButItsHooksStillRun) {
    page->setContent(kWidth, 3000);
    page->setVisible(false);
    // The touch area is made visible explicitly, and the press is dispatched straight to it
    // instead of going through the host's pointerDown.
    page->hit_mc->setVisible(true);
    // Touches reach an invisible page only through code; the handler still guards.
    platform::PointerEvent down(platform::PointerEvent::DOWN, 300, 500, host->nowMs());
    page->hit_mc->dispatchEvent(down);
    host->pointerMove(300, 600);
    EXPECT_DOUBLE_EQ(contentY(), 0);
    // The single move pulls content resting at 0 downwards, so the top hook runs once even though
    // the position does not change.
    EXPECT_EQ(page->top, 1);
    host->pointerUp(300, 600);
    host->advance(500);
    EXPECT_DOUBLE_EQ(contentY(), 0);
}

TEST_F(ScrollableMovieTapTest, EachAppliedMoveCallsTheCheckHook) {
    page->setContent(kWidth, 3000);
    // Four steps instead of the default five tie the expected count to the number of moves. It is
    // read before the release, so only the press is counted.
    press({300, 500}, 0, -100, 4);
    EXPECT_EQ(page->checks, 4);
    release({300, 400});
}

}  // namespace
