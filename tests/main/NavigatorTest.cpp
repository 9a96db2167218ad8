#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/Later.h"
#include "main/Main.h"
#include "platform/display/Container.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/ShellFixture.h"

namespace {

// A page with settable hidden and empty flags that notes its show and hide calls.
class TestPage : public platform::Container, public IHScrollPage {
public:
    explicit TestPage(int number) {
        setHscrollID(number);
        setName("page" + std::to_string(number));
        setScrollW(640);
        setVisible(false);
    }
    platform::DisplayObject& pageView() override { return *this; }
    bool isEmpty() const override { return empty; }
    void init(double, double, double, double) override {}
    double showMe(double delay) override {
        calls.push_back("show");
        Later::run(static_cast<platform::DisplayObject*>(this), delay,
                   [this] { setVisible(true); });
        return delay + 1;  // an entrance longer than the slide
    }
    double hideMe(double delay) override {
        calls.push_back("hide(" + std::to_string(delay).substr(0, 5) + ")");
        Later::run(static_cast<platform::DisplayObject*>(this), delay,
                   [this] { setVisible(false); });
        return delay;
    }

    bool empty = false;
    std::vector<std::string> calls;
};

// The base controller with pages 0 to 5 placed in its view in that stacking order, and a page 9
// that is registered but not placed (as the registry's placeholders are).
class TestNavigator : public Main {
public:
    TestNavigator() = default;
    void build() {
        onDesignBuilt();
        for (int number = 0; number <= 5; ++number) {
            auto page = std::make_shared<TestPage>(number);
            addChild(page);
            pages.push_back(page);
            hscrollMovies_.push_back(page);
        }
        // The bar and the cover lie above the pages, as the design places them.
        addChild(top_mc);
        addChild(cover_mc);
        outside = std::make_shared<TestPage>(9);
        hscrollMovies_.push_back(outside);
        hscroll_ = -1;
    }
    void setCurrent(int number) { hscroll_ = number; }
    int completions = 0;
    std::vector<std::shared_ptr<TestPage>> pages;
    std::shared_ptr<TestPage> outside;

protected:
    void scrollContentComplete() override { ++completions; }
};

class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        Main::DIRECT_SCROLL = false;
        navigator = std::make_shared<TestNavigator>();
        navigator->build();
        host.stage().addChild(navigator);
    }
    void TearDown() override {
        host.stage().removeChild(*navigator);
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
        Main::resetStatics();
    }
    TestPage& page(int number) { return *navigator->pages[number]; }
    int stackIndex(int number) { return navigator->getChildIndex(page(number)); }
    // Puts `number` on screen without a slide.
    void onScreen(int number) {
        navigator->setCurrent(number);
        page(number).setVisible(true);
        page(number).setX(0);
    }

    platform::HeadlessHost host{640, 1136};
    std::shared_ptr<TestNavigator> navigator;
};

TEST_F(Navigator, TheFirstSlideMovesOnlyTheArrivingPageInFromTheRight) {
    EXPECT_EQ(navigator->scrollContent(1), Main::Slide::Started);
    EXPECT_DOUBLE_EQ(page(1).x(), 642);
    EXPECT_TRUE(page(1).visible());
    EXPECT_EQ(navigator->hscroll(), 1);
    host.advance(400);
    EXPECT_DOUBLE_EQ(page(1).x(), 0);
    for (int other : {0, 2, 3})
        EXPECT_FALSE(page(other).visible()) << other;
    EXPECT_EQ(page(1).calls, std::vector<std::string>{"show"});
}

struct SlideCase {
    const char* name;
    bool directScroll;
    int from;
    int to;
    Direction way;
    // Where the arriving page starts and where the leaving page ends.
    double arrivingStartX;
    double leavingEndX;
};

TEST_F(Navigator, TheDirectionDecidesWhereBothPagesStartAndEnd) {
    const SlideCase cases[] = {
        {"numbers, higher target", false, 1, 3, Direction::Back, 642, -128},
        {"numbers, lower target", false, 3, 1, Direction::Forward, -128, 642},
        {"direct, forward to a lower number", true, 3, 1, Direction::Forward, 642, -128},
        {"direct, back to a higher number", true, 3, 4, Direction::Back, -128, 642},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Main::DIRECT_SCROLL = c.directScroll;
        onScreen(c.from);
        ASSERT_EQ(navigator->scrollContent(c.to, false, {}, false, c.way), Main::Slide::Started);
        EXPECT_DOUBLE_EQ(page(c.to).x(), c.arrivingStartX);
        EXPECT_DOUBLE_EQ(page(c.from).x(), 0);
        host.advance(400);
        EXPECT_DOUBLE_EQ(page(c.to).x(), 0);
        EXPECT_DOUBLE_EQ(page(c.from).x(), c.leavingEndX);
        EXPECT_TRUE(page(c.to).visible());
        EXPECT_FALSE(page(c.from).visible()) << "the leaving page hides when the slide ends";
        EXPECT_EQ(page(c.from).calls.back(), "hide(0.333)");
        page(c.from).setVisible(false);
    }
}

TEST_F(Navigator, OnlyTheTwoPagesChangePlacesInTheStackingOrder) {
    // Going forward, a lower page is lifted directly above the leaving one.
    onScreen(4);
    Main::DIRECT_SCROLL = true;
    navigator->scrollContent(1, false, {}, false, Direction::Forward);
    EXPECT_EQ(stackIndex(1), stackIndex(4) + 1);
    host.advance(400);
    // Going back, a higher page is put directly below the leaving one.
    navigator->scrollContent(5, false, {}, false, Direction::Back);
    EXPECT_EQ(stackIndex(5) + 1, stackIndex(1));
    // The top bar and the cover stay above every page.
    const int highestPage = std::max({stackIndex(0), stackIndex(1), stackIndex(5)});
    EXPECT_GT(navigator->getChildIndex(*navigator->top()), highestPage);
    EXPECT_GT(navigator->getChildIndex(*navigator->cover()), highestPage);
}

TEST_F(Navigator, ASlideIsRunningForAThirdOfASecondAndEndsWithItsCompletionStep) {
    onScreen(1);
    navigator->scrollContent(2);
    EXPECT_TRUE(navigator->hscrolling());
    host.advance(330);
    EXPECT_TRUE(navigator->hscrolling());
    EXPECT_EQ(navigator->completions, 0);
    host.advance(10);
    EXPECT_FALSE(navigator->hscrolling());
    EXPECT_EQ(navigator->completions, 1);
}

// The slide eases out: the pages cover most of the way early and creep the last of it. With
// the cubic ease-out a quarter of the time has gone 37/64 of the way and half of it 7/8; the
// arriving page runs 642 units to 0, the leaving one 0 to -128 (a fifth of 640).
TEST_F(Navigator, TheSlideEasesOutOverItsThirdOfASecond) {
    struct Sample {
        double ms;
        double arrivingX;
        double leavingX;
    };
    onScreen(1);
    ASSERT_EQ(navigator->scrollContent(2), Main::Slide::Started);
    double elapsed = 0;
    for (const Sample s : {Sample{1000.0 / 12, 642.0 * 27 / 64, -128.0 * 37 / 64},
                           Sample{1000.0 / 6, 642.0 / 8, -128.0 * 7 / 8},
                           Sample{1000.0 / 3, 0, -128}}) {
        host.advance(s.ms - elapsed);
        elapsed = s.ms;
        EXPECT_NEAR(page(2).x(), s.arrivingX, 1e-6) << s.ms << " ms";
        EXPECT_NEAR(page(1).x(), s.leavingX, 1e-6) << s.ms << " ms";
    }
}

TEST_F(Navigator, ABackSlideDuringAForwardSlideOfTheSamePairCancelsThePendingHide) {
    onScreen(1);
    navigator->scrollContent(2);
    host.advance(100);
    navigator->scrollContent(1);
    // Page 1 is shown again at once from its start place, its hide of the first slide dropped.
    EXPECT_TRUE(page(1).visible());
    EXPECT_DOUBLE_EQ(page(1).x(), -128);
    EXPECT_DOUBLE_EQ(page(2).x(), 0);
    host.advance(250);
    // The first slide's end has run; the second is still moving.
    EXPECT_EQ(navigator->completions, 1);
    EXPECT_TRUE(navigator->hscrolling()) << "the second slide is still running";
    EXPECT_TRUE(page(1).visible());
    host.advance(100);
    EXPECT_EQ(navigator->completions, 2);
    EXPECT_FALSE(navigator->hscrolling());
    EXPECT_TRUE(page(1).visible());
    EXPECT_FALSE(page(2).visible());
    EXPECT_DOUBLE_EQ(page(1).x(), 0);
    EXPECT_DOUBLE_EQ(page(2).x(), 642);
}

TEST_F(Navigator, RequestsThatMoveNothing) {
    onScreen(1);
    EXPECT_EQ(navigator->scrollContent(1), Main::Slide::SamePage);
    EXPECT_EQ(navigator->scrollContent(7), Main::Slide::NoPage);
    // A page that is registered but not in the view is refused before anything moves.
    EXPECT_EQ(navigator->scrollContent(9), Main::Slide::Refused);
    page(3).setHidden(true);
    EXPECT_EQ(navigator->scrollContent(3), Main::Slide::NoPage);
    page(4).empty = true;
    EXPECT_EQ(navigator->scrollContent(4), Main::Slide::NoPage);
    EXPECT_EQ(navigator->hscroll(), 1);
    EXPECT_FALSE(navigator->hscrolling());
    EXPECT_DOUBLE_EQ(page(1).x(), 0);
    host.advance(400);
    EXPECT_EQ(navigator->completions, 0);
    EXPECT_TRUE(page(1).calls.empty());
}

TEST_F(Navigator, HiddenPagesAreTakenOnlyWhenHiddenOnesAreAskedFor) {
    onScreen(1);
    page(3).setHidden(true);
    EXPECT_EQ(navigator->scrollContent(2, true), Main::Slide::NoPage);
    EXPECT_EQ(navigator->scrollContent(3, true), Main::Slide::Started);
    EXPECT_EQ(navigator->hscroll(), 3);
}

TEST_F(Navigator, SkippingEmptyPagesTakesTheNextPageInRegistryOrder) {
    onScreen(5);
    page(2).empty = true;
    EXPECT_EQ(navigator->scrollContent(2, false, {}, true), Main::Slide::Started);
    // The walk stops at the leaving page (5); the last page taken before it is 4.
    EXPECT_EQ(navigator->hscroll(), 4);
}

TEST_F(Navigator, TheTopBarDefaultsFollowThePageNumber) {
    struct Case {
        int page;
        bool back;
        bool question;
        int title;
    };
    onScreen(5);
    for (const Case c :
         {Case{0, false, true, 1}, Case{1, true, false, 2}, Case{3, true, false, 4}}) {
        navigator->scrollContent(c.page);
        host.advance(400);
        EXPECT_EQ(navigator->top()->backButtonOn(), c.back) << c.page;
        EXPECT_EQ(navigator->top()->questionButtonOn(), c.question) << c.page;
        EXPECT_EQ(navigator->top()->titleNumber(), c.title) << c.page;
    }
    navigator->scrollContent(4, false, "Gallery");
    EXPECT_TRUE(navigator->top()->titleTextShown());
}

// The same rules inside the art app's controller: its placeholders and its 34 pages.
class NavigatorInTheController : public shelltest::ShellFixture {};

TEST_F(NavigatorInTheController, ASlideToAPlaceholderLeavesPageTitleAndButtonsAsTheyWere) {
    prepareController();
    show(PageId::HOME);
    controller().goExhibitInfo("http://example.com/exhibits/1/");
    settle();
    for (int placeholder :
         {PageId::FEATURES, PageId::FEATURE_INFO, PageId::NEAR, PageId::TOUR_INFO}) {
        EXPECT_EQ(controller().scrollContent(placeholder), Main::Slide::Refused) << placeholder;
    }
    controller().goFeatures();
    controller().goTourInfo("http://example.com/tours/3/");
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_FALSE(controller().hscrolling());
    EXPECT_EQ(controller().topBar()->titleNumber(), 8);
    EXPECT_TRUE(controller().topBar()->backgroundHidden());
    EXPECT_TRUE(controller().topBar()->backButtonOn());
}

}  // namespace
