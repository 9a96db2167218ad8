/*
 * Drives the base controller's page navigation on a headless 640 by 1136 stage, with stub pages
 * that only show and hide. Pointer releases or direct calls to the go methods change the current
 * page number, which the tests read back through hscroll(). Back clicks and credits errors are
 * merely counted. The position check at the end reuses the fixture without touching a page: it
 * reports a device position and compares the answers of checkGeo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/Index.h"
#include "main/Main.h"
#include "platform/display/Container.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/support/CaseName.h"

namespace {

class OlderPage : public platform::Container, public IHScrollPage {
public:
    explicit OlderPage(int number) {
        setHscrollID(number);
        setScrollW(640);
        setVisible(false);
    }
    platform::DisplayObject& pageView() override { return *this; }
    bool isEmpty() const override { return empty; }
    void init(double, double, double, double) override {}
    double showMe(double delay) override {
        setVisible(true);
        return delay;
    }
    double hideMe(double delay) override {
        setVisible(false);
        return delay;
    }
    bool empty = false;
};

// The base controller with the older guide's six pages; the city list is a hidden page.
class OlderGuide : public Main {
public:
    // The pages vector is indexed by page number, which needs OLDER_HOME to be 0, since the loop
    // pushes one page per number from there. The same objects go into hscrollMovies_, the base
    // class's own list, so a flag set through pages is seen by the controller.
    void build() {
        onDesignBuilt();
        for (int number = OLDER_HOME; number <= OLDER_CITY; ++number) {
            auto page = std::make_shared<OlderPage>(number);
            addChild(page);
            pages.push_back(page);
            hscrollMovies_.push_back(page);
        }
        pages[OLDER_CITY]->setHidden(true);
        addChild(top_mc);
        addChild(cover_mc);
        currentSize_ = {640, 1136, 1};
    }
    // Puts the guide on a page at once, with no slide. The page shown before is not hidden, so
    // only the number tells which one is current.
    void onScreen(int number) {
        hscroll_ = number;
        pages[number]->setVisible(true);
    }
    void swipesOn() { turnOnHorScroll(); }
    using Main::galleryPointSelected;
    using Main::goCity;
    using Main::goCredits;
    using Main::goMy;

    std::vector<std::shared_ptr<OlderPage>> pages;
    int backs = 0;
    int creditsErrors = 0;

protected:
    void backClick() override { ++backs; }
    void showCreditsError() override { ++creditsErrors; }
};

class OlderNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        Index::HORIZONTAL_SCROLL = true;
        guide = std::make_shared<OlderGuide>();
        guide->build();
        guide->cover()->setVisible(false);
        host.stage().addChild(guide);
        guide->swipesOn();
    }
    // The guide leaves the stage and is released before the tweens are killed and the statics
    // reset, so the next test starts without leftovers.
    void TearDown() override {
        host.stage().removeChild(*guide);
        guide.reset();
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
        Main::resetStatics();
    }
    void swipe(double fromX, double toX) {
        host.pointerDown(fromX, 600);
        host.pointerUp(toX, 600);
    }

    platform::HeadlessHost host{640, 1136};
    std::shared_ptr<OlderGuide> guide;
};

// The distance dx is in stage pixels: -192 of 640 is 30 percent to the left, -160 is 25 percent.
// The fields page and backs are what is expected after the release.
struct SwipeCase {
    std::string name;
    int from;
    double dx;
    bool photosEmpty;
    int page;
    int backs;
};
class OlderSwipes : public OlderNavigation, public ::testing::WithParamInterface<SwipeCase> {};

}  // namespace

TEST_P(OlderSwipes, AReleaseFarEnoughSlidesOrGoesBack) {
    const SwipeCase& c = GetParam();
    guide->pages[Main::OLDER_PHOTOS]->empty = c.photosEmpty;
    guide->onScreen(c.from);
    swipe(400, 400 + c.dx);
    EXPECT_EQ(guide->hscroll(), c.page);
    EXPECT_EQ(guide->backs, c.backs);
}

// The left swipes start on page 1, whose neighbour 2 is the photo list, so marking that empty
// moves the target to 3. A swipe to the right leaves the number at 2 because the overridden
// backClick only counts.
INSTANTIATE_TEST_SUITE_P(
    OlderGuide, OlderSwipes,
    ::testing::Values(SwipeCase{"25 percent to the left changes nothing", 1, -160, false, 1, 0},
                      SwipeCase{"30 percent to the left slides on", 1, -192, false, 2, 0},
                      SwipeCase{"30 percent to the left skips an empty page", 1, -192, true, 3, 0},
                      SwipeCase{"25 percent to the right changes nothing", 2, 160, false, 2, 0},
                      SwipeCase{"30 percent to the right goes back", 2, 192, false, 2, 1}),
    testsupport::CaseName());

TEST_F(OlderNavigation, ARowReleasedJustBeforeOpensTheInfoPageOnce) {
    guide->onScreen(Main::OLDER_PHOTOS);
    guide->galleryPointSelected();
    swipe(300, 303);
    EXPECT_EQ(guide->hscroll(), Main::OLDER_INFO);
    // The slide to the info page has to be over before the page number is set back for the second
    // tap.
    platform::Tween::killAll();
    host.advance(500);
    guide->onScreen(Main::OLDER_PHOTOS);
    swipe(300, 303);  // the flag went with the first release
    EXPECT_EQ(guide->hscroll(), Main::OLDER_PHOTOS);
}

// A drag of 300 pixels is 47 percent of the width, well past the distance that slides on, so it is
// the visible cover that holds it back.
TEST_F(OlderNavigation, NoSwipeStartsWhileTheCoverShows) {
    guide->onScreen(1);
    guide->cover()->setVisible(true);
    swipe(400, 100);
    EXPECT_EQ(guide->hscroll(), 1);
}

TEST_F(OlderNavigation, AnEmptyCreditsListShowsTheErrorAndStays) {
    guide->onScreen(1);
    guide->pages[Main::OLDER_CREDITS]->empty = true;
    guide->goCredits();
    EXPECT_EQ(guide->creditsErrors, 1);
    EXPECT_EQ(guide->hscroll(), 1);
}

TEST_F(OlderNavigation, AnEmptyPhotoListOpensTheMapInstead) {
    guide->onScreen(0);
    guide->pages[Main::OLDER_PHOTOS]->empty = true;
    guide->goMy();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_MAP);
}

TEST_F(OlderNavigation, TheCityListIsFoundAmongHiddenPages) {
    guide->onScreen(1);
    guide->goCity("ROME");
    EXPECT_EQ(guide->hscroll(), Main::OLDER_CITY);
}

namespace {

// The position test with the device at 41.9, 12.5.
struct GeoCase {
    std::string name;
    platform::JsonValue latitude;
    platform::JsonValue longitude;
    bool inexact;
    // 1 is inside, 0 is outside or a text that is no number, -1 is an empty or missing value.
    int answer;
};
class OlderGeoCheck : public OlderNavigation, public ::testing::WithParamInterface<GeoCase> {};

}  // namespace

TEST_P(OlderGeoCheck, AnswersInsideOutsideOrNothingToTest) {
    guide->onGeoUpdate(41.9, 12.5);
    EXPECT_EQ(guide->checkGeo(GetParam().latitude, GetParam().longitude, GetParam().inexact),
              GetParam().answer);
}

// With the device at longitude 12.5, 13.4 is 0.9 away and counts as near, while 13.6 is 1.1 away
// and does not. A range needs the device between its ends: 41.9 lies in 41..42 but not in 40..41.
INSTANTIATE_TEST_SUITE_P(
    Values, OlderGeoCheck,
    ::testing::Values(GeoCase{"numbers within a degree", 41.2, 13.4, true, 1},
                      GeoCase{"numbers beyond a degree", 41.2, 13.6, true, 0},
                      GeoCase{"numeric texts within a degree", "41.2", "13.4", true, 1},
                      GeoCase{"numeric texts beyond a degree", "43", "12.5", true, 0},
                      GeoCase{"numeric texts equal when exact", "41.9", "12.5", false, 1},
                      GeoCase{"a text that is no number", "41.9x", "12.5", true, 0},
                      GeoCase{"an empty text", "", "12.5", true, -1},
                      GeoCase{"a missing value", platform::JsonValue(), 12.5, true, -1},
                      GeoCase{"ranges around the device", "41..42", "12..13", true, 1},
                      GeoCase{"ranges elsewhere", "40..41", "12..13", true, 0}),
    testsupport::CaseName());
