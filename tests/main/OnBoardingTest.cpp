/*
 * Builds carousels from small in-memory designs and drives them with pointer input on a headless
 * 640 by 1136 screen, checking swipes, the skip button and the layout. Each test calls make()
 * first, which builds, initialises and shows a carousel and counts its skip events. Drags then
 * move the strip, and host time must be advanced for the glide to finish before the resting slide
 * is read. The frame loop and the tweens are shared by the whole process, so they are cleared
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/OnBoarding.h"
#include "platform/design/DesignLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace {

// Carousels of four and of two slides; each slide holds a 300-high block above a 200-high one,
// the dots sit at 940 and the skip button at 990 (80 high) of the 1136 design height.
std::string slideText(int n) {
    return "<instance name=\"cont" + std::to_string(n) + "_mc\" symbol=\"boardTestSlide\"/>";
}

// Writes one carousel symbol: background, slides numbered from 0, a four-frame dots clip and a
// two-frame skip button. The carousel finds these parts by instance name, and only the slide count
// and the button's y differ between the designs.
std::string carouselText(const std::string& name, int slides, double skipY) {
    std::string text = "<symbol name=\"" + name + "\" class=\"OnBoarding\">";
    text +=
        "<shape name=\"back_mc\"><rect width=\"640\" height=\"1000\" fill=\"#FFFFFF\"/></shape>";
    for (int n = 0; n < slides; ++n)
        text += slideText(n);
    text +=
        "<clip name=\"dots_mc\" x=\"250\" y=\"940\">"
        "<shape name=\"a_mc\"><rect width=\"140\" height=\"16\" fill=\"#F15B29\"/></shape>"
        "<frame><show name=\"a_mc\"/></frame><frame><show name=\"a_mc\"/></frame>"
        "<frame><show name=\"a_mc\"/></frame><frame><show name=\"a_mc\"/></frame></clip>"
        "<clip name=\"skip_mc\" x=\"170\" y=\"" +
        std::to_string(skipY) +
        "\">"
        "<shape name=\"up_mc\"><rect width=\"300\" height=\"80\" fill=\"#F15B29\"/></shape>"
        "<shape name=\"down_mc\"><rect width=\"300\" height=\"80\" fill=\"#C9461C\"/></shape>"
        "<frame><show name=\"up_mc\"/></frame><frame><show name=\"down_mc\"/></frame></clip>"
        "</symbol>";
    return text;
}

void loadCarouselDesigns() {
    // The static initialiser runs once per process, so the shared library gets each symbol a
    // single time. The class is registered before the text that refers to it is loaded. It returns
    // true even after a load error, so only the first test to run reports that error.
    static bool loaded = [] {
        auto& library = platform::DesignLibrary::instance();
        library.registerClass<OnBoarding>("OnBoarding");
        std::string text =
            "<design><symbol name=\"boardTestSlide\">"
            "<shape name=\"mc0_mc\" x=\"120\" y=\"100\"><rect width=\"400\" height=\"300\" "
            "fill=\"#F15B29\"/></shape>"
            "<shape name=\"mc1_mc\" x=\"40\" y=\"600\"><rect width=\"560\" height=\"200\" "
            "fill=\"#1E1E20\"/></shape></symbol>";
        text += carouselText("boardTestFour", 4, 990);
        text += carouselText("boardTestTwo", 2, 990);
        text += carouselText("boardTestOverDots", 4, 930);
        text += "</design>";
        auto report = library.loadText(text, "carousel test", {});
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        return true;
    }();
    (void)loaded;
}

class OnBoardingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        loadCarouselDesigns();
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
    }
    void TearDown() override {
        // A test that failed before make() finished has no carousel, hence the guard. The carousel
        // goes before the host whose stage holds it.
        if (carousel) carousel->destroy();
        carousel.reset();
        platform::Tween::killAll();
        host.reset();
        platform::FrameLoop::instance().reset();
    }

    // Can be called again within a test to replace the carousel with another design or height;
    // pointers taken from the earlier one must then be fetched again.
    void make(const std::string& symbol = "boardTestFour", double height = 1136) {
        carousel = platform::DesignLibrary::instance().build<OnBoarding>(symbol);
        ASSERT_TRUE(carousel);
        host->stage().addChild(carousel);
        carousel->init(640, height, height, 1);
        carousel->showMe();
        host->advance(100);
        // Attached after the carousel has been shown and 100 ms have passed, so skips counts only
        // what the test itself causes.
        carousel->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event&) { ++skips; });
    }
    // A sideways drag across the middle of the screen, then the glide.
    void swipe(double from, double to) {
        // The drag takes 200 ms and the following 400 ms let the glide end; a shorter wait would
        // leave the strip between two slides.
        host->drag({from, 500}, {to, 500}, 200);
        host->advance(400);
    }
    const platform::DisplayObject* shownSlide() const {
        // The slide whose left edge sits at the screen's left edge.
        for (const auto& slide : carousel->strip()->children())
            if (std::abs(slide->x() + carousel->strip()->x()) < 0.5) return slide.get();
        return nullptr;
    }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<OnBoarding> carousel;
    int skips = 0;
};

struct SwipeCase {
    const char* name;
    std::vector<std::pair<double, double>> swipes;
    int index;
};

class OnBoardingSwipes : public OnBoardingTest, public ::testing::WithParamInterface<SwipeCase> {};

// Compares three separate views of one state. Dots frames count from 1 and slides from 0, so index
// 3 goes with frame 4, and the slide is compared by identity, not by content.
TEST_P(OnBoardingSwipes, TheIndexTheDotsAndTheShownSlideAgree) {
    make();
    for (const auto& [from, to] : GetParam().swipes)
        swipe(from, to);
    EXPECT_EQ(carousel->current(), GetParam().index);
    EXPECT_EQ(carousel->dots()->currentFrame(), GetParam().index + 1);
    EXPECT_EQ(shownSlide(), carousel->slides()[GetParam().index].get());
    EXPECT_FALSE(carousel->gliding());
}

// The threshold is 15% of the 640 width, or 96 px: 400 to 310 moves 90 px and glides back, while
// 400 to 304 moves exactly 96 and changes the slide. The order wraps both ways, so a right swipe
// from 0 gives 3, and four left swipes run 1, 2, 3, 0.
INSTANTIATE_TEST_SUITE_P(
    Drags, OnBoardingSwipes,
    ::testing::Values(SwipeCase{"LeftShowsTheNext", {{500, 200}}, 1},
                      SwipeCase{"RightFromTheFirstShowsTheLast", {{100, 500}}, 3},
                      SwipeCase{"LeftFromTheLastShowsTheFirst",
                                {{500, 200}, {500, 200}, {500, 200}, {500, 200}},
                                0},
                      SwipeCase{"UnderFifteenPercentGlidesBack", {{400, 310}}, 0},
                      SwipeCase{"ExactlyFifteenPercentChanges", {{400, 304}}, 1},
                      SwipeCase{"ThereAndBack", {{500, 200}, {200, 500}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer travels far beyond one screen in both directions within a single press, and the
// strip must stop at its neighbours. From 600 to -800 is 1400 px left, yet the strip halts with
// its last child, the next slide, at the screen's left edge. At 1500 it halts at x 0, where the
// previous slide lies. The release there is 900 px right of the press, so index 0 wraps to 3.
TEST_F(OnBoardingTest, TheStripNeverShowsMoreThanOneSlideEitherWay) {
    make();
    host->pointerDown(600, 500);
    host->pointerMove(300, 500);
    host->pointerMove(-800, 500);
    const platform::DisplayObject& next = *carousel->strip()->children().back();
    EXPECT_DOUBLE_EQ(carousel->strip()->x(), -next.x()) << "the next slide fully in view";
    host->pointerMove(1500, 500);
    EXPECT_DOUBLE_EQ(carousel->strip()->x(), 0) << "the previous slide fully in view";
    host->pointerUp(1500, 500);
    host->advance(400);
    EXPECT_EQ(carousel->current(), 3);
}

TEST_F(OnBoardingTest, APressWhileTheStripGlidesStartsNoDrag) {
    make();
    // No time passes after the drag, so the glide is still running when the second press comes.
    // Had that press begun a drag, its 400 px to the left would have led on to index 2.
    host->drag({500, 500}, {200, 500}, 100);
    ASSERT_TRUE(carousel->gliding());
    host->pointerDown(500, 500);
    EXPECT_FALSE(carousel->dragging());
    host->pointerMove(100, 500);
    host->pointerUp(100, 500);
    host->advance(400);
    EXPECT_EQ(carousel->current(), 1) << "only the first drag counted";
}

TEST_F(OnBoardingTest, WithTwoSlidesNothingMovesButSkipWorks) {
    make("boardTestTwo");
    // The 400 px drag is well past the 96 px threshold, so only the slide count can be what holds
    // the strip still.
    swipe(500, 100);
    EXPECT_EQ(carousel->current(), 0);
    EXPECT_DOUBLE_EQ(carousel->strip()->x(), 0);
    EXPECT_EQ(carousel->strip()->numChildren(), 1u);
    // The middle of the skip button, which spans x 170 to 470 and y 990 to 1070.
    host->click(320, 1030);
    EXPECT_EQ(skips, 1);
}

TEST_F(OnBoardingTest, SkipReportsOnlyWhenReleasedOverIt) {
    make();
    host->pointerDown(320, 1030);
    EXPECT_EQ(carousel->skipButton()->currentFrame(), 2) << "pressed look";
    EXPECT_FALSE(carousel->dragging()) << "a press on skip never drags";
    // At y 600 the pointer is far above the button, so this release must restore the up frame
    // without reporting a skip.
    host->pointerMove(320, 600);
    host->pointerUp(320, 600);
    EXPECT_EQ(carousel->skipButton()->currentFrame(), 1);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(carousel->current(), 0);

    // An abandoned press must leave the button usable: a full click still reports exactly once.
    host->click(320, 1030);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(carousel->skipButton()->currentFrame(), 1);
}

struct ShrinkCase {
    const char* name;
    double height;
    double scale;
};

class OnBoardingShrink : public OnBoardingTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(OnBoardingShrink, BlocksThatDoNotFitAboveSkipShrinkTogether) {
    make("boardTestFour", GetParam().height);
    // The button's proportional position is asserted only for screens above 400; for the 300 case
    // the gap is worked out from wherever the button really is.
    if (GetParam().height > 400) {
        EXPECT_DOUBLE_EQ(carousel->skipButton()->y(), 990.0 / 1136 * GetParam().height);
    }
    const double s = GetParam().scale;
    // The room ends at the skip button, wherever the layout put it.
    const double skipY = carousel->skipButton()->y();
    const double gap = (skipY - 300 * s - 200 * s) / 3;
    for (const auto& slide : carousel->slides()) {
        auto* holder = dynamic_cast<platform::Container*>(slide.get());
        ASSERT_TRUE(holder);
        auto upper = holder->childByName("mc0_mc");
        auto lower = holder->childByName("mc1_mc");
        EXPECT_DOUBLE_EQ(upper->scaleX(), s);
        EXPECT_DOUBLE_EQ(lower->scaleX(), s);
        EXPECT_NEAR(upper->y(), gap, 1e-9);
        EXPECT_NEAR(lower->y(), gap + 300 * s + gap, 1e-9);
        // Centres stay where the design put them.
        EXPECT_NEAR(upper->x() + 400 * s / 2, 320, 1e-9);
        // At scale 0.7 the lower block is 392 wide, so its x becomes 124 and its centre remains
        // 320.
        EXPECT_NEAR(lower->x() + 560 * s / 2, 320, 1e-9);
        // The blocks span at most 560, so this width cannot come from them alone. The strip relies
        // on it to place slides a full screen apart.
        EXPECT_NEAR(slide->width(), 640, 1e-9) << "one screen wide";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OnBoardingShrink,
                         ::testing::Values(ShrinkCase{"TallKeepsDesignSize", 1136, 1},
                                           ShrinkCase{"ShortTakesSevenTenths", 520, 0.7},
                                           ShrinkCase{"ShorterTakesSixTenths", 450, 0.6},
                                           ShrinkCase{"TinyStopsAtSixTenths", 300, 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnBoardingTest, ASkipButtonOverTheDotsMovesAboveThem) {
    make("boardTestOverDots");
    EXPECT_DOUBLE_EQ(carousel->skipButton()->y(), 940 - 1.3 * 80);
    make("boardTestFour");
    EXPECT_DOUBLE_EQ(carousel->skipButton()->y(), 990) << "no overlap, no move";
}

// The 1000-high background must grow by 1.136 to cover 1136, and the same factor widens it from
// 640 to 727.04. A 900-high screen is already covered.
TEST_F(OnBoardingTest, AShortBackgroundIsStretchedToTheScreen) {
    make("boardTestFour", 1136);
    auto back = carousel->points_mc->childByName("back_mc");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->height(), 1136, 1e-9);
    EXPECT_NEAR(back->width(), 640 * 1.136, 1e-9) << "in proportion";
    make("boardTestFour", 900);
    back = carousel->points_mc->childByName("back_mc");
    EXPECT_NEAR(back->height(), 1000, 1e-9) << "tall enough: unchanged";
}

}  // namespace
