/*
 * Checks a page's life outside of dragging: delayed showing and hiding, defaults before init, the
 * layers init sizes, stored values, the per-frame hook and building from a design. Timing tests
 * use the fixture's page and advance the virtual clock by hand, so delays elapse without real
 * waiting. Tests about construction make their own pages instead, because the fixture's page has
 * already been through init.
 */
#include <gtest/gtest.h>

#include "platform/design/DesignLibrary.h"
#include "platform/tween/Tween.h"
#include "tests/main/ScrollableMovieTestPage.h"

using scrollabletest::kHeight;
using scrollabletest::kWidth;
using scrollabletest::ScrollableMovieFixture;
using scrollabletest::TestPage;

namespace {

// Two visibility calls in a row, then what shows at two later times.
struct VisibilityCase {
    const char* name;
    bool hideFirst;
    // Delays are in seconds, while the check times below are in milliseconds: a hide delayed by
    // 0.333 has not happened at 300 and is done by 400.
    double firstDelay, secondDelay;
    double checkAtMs;
    bool visibleThen;
    // Measured from the two calls, not from the first check, so it must not be smaller than
    // checkAtMs.
    double laterMs;
    bool visibleLater;
};

void PrintTo(const VisibilityCase& visibility, std::ostream* out) {
    *out << visibility.name;
}

class ScrollableMovieVisibilityTest : public ScrollableMovieFixture,
                                      public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ScrollableMovieVisibilityTest, TheLaterCallWins) {
    const VisibilityCase& c = GetParam();
    // Starts the page in the opposite of the state expected at the end, so the final check can
    // pass only if the calls took effect.
    page->setVisible(!c.hideFirst);
    double first = c.hideFirst ? page->hideMe(c.firstDelay) : page->showMe(c.firstDelay);
    double second = c.hideFirst ? page->showMe(c.secondDelay) : page->hideMe(c.secondDelay);
    EXPECT_DOUBLE_EQ(first, c.firstDelay);
    EXPECT_DOUBLE_EQ(second, c.secondDelay);
    // The second call decides the flag: a show after a hide leaves it true at once, even while the
    // visible state still waits for a delay.
    EXPECT_EQ(page->showed(), c.hideFirst) << "the flag changes at the call";

    host->advance(c.checkAtMs);
    EXPECT_EQ(page->visible(), c.visibleThen);
    // Advances just the remainder; with checks at 300 and 400 the clock moves by another 100.
    host->advance(c.laterMs - c.checkAtMs);
    EXPECT_EQ(page->visible(), c.visibleLater);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollableMovieVisibilityTest,
                         ::testing::Values(VisibilityCase{"DelayedHideThenShowStaysVisible", true,
                                                          0.333, 0, 10, true, 1000, true},
                                           VisibilityCase{"ShowThenDelayedHideGoesAfterTheDelay",
                                                          false, 0, 0.333, 300, true, 400, false},
                                           VisibilityCase{"DelayedShowThenHideStaysHidden", false,
                                                          0.5, 0, 10, false, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScrollableMovieLifecycleTest : public ScrollableMovieFixture {};

TEST_F(ScrollableMovieLifecycleTest, KillingThePagesTweensCancelsAPendingHide) {
    page->showMe();
    page->hideMe(0.333);
    // The pending hide is held as a tween on the page's view, so killing the tweens of that target
    // drops it. The page is still visible long after the 333 milliseconds have passed.
    platform::Tween::killTweensOf(&page->pageView());
    host->advance(1000);
    EXPECT_TRUE(page->visible());
}

TEST_F(ScrollableMovieLifecycleTest, StartsWithThePageContractsDefaults) {
    // Built without init and without being added to the stage, so these are the values that the
    // constructor leaves.
    TestPage fresh;
    EXPECT_EQ(fresh.hscrollID(), IHScrollPage::UNNUMBERED);
    EXPECT_EQ(fresh.fromPage(), IHScrollPage::NO_PAGE);
    EXPECT_DOUBLE_EQ(fresh.scrollW(), 0);
    EXPECT_FALSE(fresh.hidden());
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_FALSE(fresh.scrolling());
    EXPECT_FALSE(fresh.isInited());
    EXPECT_FALSE(fresh.scroll_mc->visible()) << "the indicator never shows";
}

TEST_F(ScrollableMovieLifecycleTest, InitPaintsTheBackgroundAndTheTouchArea) {
    TestPage fresh;
    // The second argument sizes the background and the third the touch area, so 500 and 400 differ
    // here to show which is which.
    fresh.init(320, 500, 400, 0.5);
    EXPECT_TRUE(fresh.isInited());
    EXPECT_DOUBLE_EQ(fresh.bg_mc->width(), 320);
    EXPECT_DOUBLE_EQ(fresh.bg_mc->height(), 500);
    EXPECT_DOUBLE_EQ(fresh.hit_mc->width(), 320);
    EXPECT_DOUBLE_EQ(fresh.hit_mc->height(), 400);
    auto children = fresh.children();
    // Stops the test on a wrong count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], fresh.bg_mc);
    EXPECT_EQ(children[1], fresh.points_mc);
    EXPECT_EQ(children[2], fresh.hit_mc);
    EXPECT_EQ(children[3], fresh.scroll_mc);
}

TEST_F(ScrollableMovieLifecycleTest, KeepsAFreeMapOfValues) {
    // any_cast needs the exact stored type, so the text is wrapped in std::string; reading a bare
    // literal back as a string would throw. An unknown key gives an empty value instead of an
    // error.
    page->setParam("galleries", std::string("mine"));
    page->setParam("count", 3);
    EXPECT_EQ(std::any_cast<std::string>(page->getParam("galleries")), "mine");
    EXPECT_EQ(std::any_cast<int>(page->getParam("count")), 3);
    EXPECT_FALSE(page->getParam("missing").has_value());
}

TEST_F(ScrollableMovieLifecycleTest, TheHookRunsEveryFrameUntilDraggingIsTurnedOff) {
    struct CountingPage : TestPage {
        int frames = 0;
        void scrollEFr() override { ++frames; }
    };
    // This page is not on the stage, yet its hook runs, so the frame callback does not depend on
    // being displayed.
    auto counting = std::make_shared<CountingPage>();
    host->advance(100);
    int running = counting->frames;
    // A lower bound keeps the test independent of the exact frame length.
    EXPECT_GE(running, 5);
    counting->turnOffScroll();
    host->advance(100);
    EXPECT_EQ(counting->frames, running);
    counting->turnOnScroll();
    counting->turnOnScroll();
    int before = counting->frames;
    host->step();
    EXPECT_EQ(counting->frames, before + 1) << "turned on twice, attached once";
}

TEST_F(ScrollableMovieLifecycleTest, ADesignedPageKeepsItsBackgroundAndItsPartsBelowTheLayers) {
    auto& library = platform::DesignLibrary::instance();
    // The class is registered before the design text is loaded, because the symbol refers to it by
    // this name.
    library.registerClass<TestPage>("ScrollableTestPage");
    auto report = library.loadText(R"(<design>
        <symbol name="ScrollableTestPageSymbol" class="ScrollableTestPage">
          <shape name="header_mc"><rect width="640" height="80" fill="#F15B29"/></shape>
          <shape name="bg_mc"><rect width="10" height="10" fill="#000000"/></shape>
        </symbol></design>)",
                                   "scrollable-test", ".");
    ASSERT_TRUE(report.ok());
    auto built = library.build<TestPage>("ScrollableTestPageSymbol");
    ASSERT_TRUE(built);
    auto children = built->children();
    // The two designed shapes come first, followed by the three layers the page adds itself. No
    // second background appears, because the shape named bg_mc takes that role.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->name(), "header_mc");
    EXPECT_EQ(children[1], built->bg_mc) << "the designed background is used";
    EXPECT_EQ(children[2], built->points_mc);
    EXPECT_EQ(children[3], built->hit_mc);
    EXPECT_EQ(children[4], built->scroll_mc);
    built->init(640, 1136, 1136, 1);
    // The designed background is only 10 wide, so 640 shows that init resizes it like one the page
    // made itself.
    EXPECT_DOUBLE_EQ(built->bg_mc->width(), 640);
}

}  // namespace
