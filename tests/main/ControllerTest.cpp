/*
 * Builds the page controller from the design library and a prepared configuration, then checks its
 * page registry, layout, settings and way home through its getters. Tests that need the controller
 * call prepareController() first, or build and configure it by hand for another size or design.
 * Splash timing is exact because the tests move the time themselves with host.advance(). The plain
 * TEST suites need no controller and check settings, the version gate, FakePage and events by
 * themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/ConfigDocument.h"
#include "main/DeploymentSettings.h"
#include "main/FakePage.h"
#include "main/Index.h"
#include "main/RightMenu.h"
#include "main/lx/CoverLX.h"
#include "main/lx/PageId.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::JsonValue;
using shelltest::ShellFixture;

class Controller : public ShellFixture {};

// Page number and position differ, as page 26 stands third, so a page must be looked up by its
// number and not by its place. The set drops repeats, so its size of 34 shows that no two pages
// share a number.
TEST_F(Controller, TheRegistryNumbersThirtyFourPagesInItsOrder) {
    prepareController();
    MainLX& c = controller();
    EXPECT_EQ(c.hscroll(), -1);
    EXPECT_EQ(c.homePage()->hscrollID(), PageId::HOME);
    std::vector<int> order;
    std::set<int> numbers;
    for (const auto& page : c.hscrollMovies()) {
        order.push_back(page->hscrollID());
        numbers.insert(page->hscrollID());
    }
    const std::vector<int> expected = {0,  1,  26, 2,  22, 32, 3,  4,  5,  6,  7,  8,
                                       9,  10, 21, 11, 12, 13, 14, 15, 28, 29, 16, 17,
                                       18, 27, 30, 31, 25, 19, 20, 23, 24, 33};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(numbers.size(), 34u);
    // The placeholders are registered but not in the view.
    for (int id : {PageId::FEATURES, PageId::FEATURE_INFO, PageId::NEAR, PageId::TOUR_INFO}) {
        ASSERT_TRUE(c.placeholder(id));
        EXPECT_EQ(c.page(id).get(), c.placeholder(id).get());
        EXPECT_EQ(c.placeholder(id)->parent(), nullptr) << id;
    }
}

// hscroll() is -1 before the first page is reached. Were UNNUMBERED also -1, comparing page
// numbers would take a page without a number for the current one.
TEST_F(Controller, AnUnnumberedPageIsNeverTakenForThePageOnScreen) {
    FakePage page;
    EXPECT_EQ(page.hscrollID(), IHScrollPage::UNNUMBERED);
    EXPECT_NE(page.hscrollID(), -1);
    EXPECT_EQ(page.fromPage(), IHScrollPage::NO_PAGE);
    EXPECT_FALSE(page.hidden());
    EXPECT_FALSE(page.isEmpty());
    EXPECT_DOUBLE_EQ(page.scrollW(), 0);
}

// The scale comes from the width: 1080 / 640 = 1.6875. Design sizes are multiplied by it, while
// scrollW() is in screen pixels, hence 1080 and not 640.
TEST_F(Controller, TheLayoutPassSizesEveryPageForTheScreen) {
    prepareController(1080, 1920);
    MainLX& c = controller();
    EXPECT_DOUBLE_EQ(c.currentSize().scale, 1.6875);
    for (const auto& page : c.hscrollMovies()) {
        EXPECT_DOUBLE_EQ(page->scrollW(), 1080) << page->hscrollID();
        EXPECT_FALSE(page->pageVisible()) << page->hscrollID();
    }
    EXPECT_TRUE(c.homePage()->isInited());
    EXPECT_DOUBLE_EQ(c.homePage()->points_mc->scaleX(), 1.6875) << "cards in design units";
    EXPECT_DOUBLE_EQ(c.guestbookPage()->win_mc->scaleX(), 1.6875) << "the pop-up laid out";
    // The bar is scaled with the screen and stands on its foot, hidden.
    EXPECT_DOUBLE_EQ(c.bottomBar()->scaleX(), 1.6875);
    EXPECT_DOUBLE_EQ(c.bottomBar()->startY(), 1920 - 190 * 1.6875);
    EXPECT_FALSE(c.bottomBar()->visible());
    // The side panel is laid out at the right edge but never shown: no tab, the panel away.
    EXPECT_DOUBLE_EQ(c.sidePanel()->x(), 1080);
    EXPECT_DOUBLE_EQ(c.sidePanel()->y(), 1920 * RightMenu::KY);
    EXPECT_DOUBLE_EQ(c.sidePanel()->scaleX(), 1.6875);
    EXPECT_FALSE(c.sidePanel()->showed());
    EXPECT_FALSE(c.sidePanel()->reacting());
    auto tab = platform::findChild(*c.sidePanel(), "icon_btn");
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->visible());
    EXPECT_EQ(c.myExhibitsPage()->emptyLabel()->name(), "emptyMyExhibits");
    EXPECT_DOUBLE_EQ(c.topBar()->scaleX(), 1.6875);
    c.scrollContent(PageId::HOME);
    EXPECT_DOUBLE_EQ(c.homePage()->x(), 1082) << "a page enters two pixels beyond the edge";
}

// At 640 x 1136 the scale is 1, so the marker's position reads directly in design units. The
// panel's top is at 1136 - 236 = 900, and the remaining 118 of y 1018 is the button's place within
// the panel.
TEST_F(Controller, TheCameraMarkerIsPlacedOverTheGalleryHomeCameraButton) {
    controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
    host.stage().addChild(controller_);
    prepared = ConfigDocument::prepare(shelltest::kConfig);
    controller().initConfig(prepared->root());
    controller().resizeMe(640, 1136);
    // The design's camera button: x 426 in the panel, which sits 236 above the screen's foot.
    ASSERT_TRUE(controller().bubble()->camera_mc);
    EXPECT_DOUBLE_EQ(controller().bubble()->camera_mc->x(), 426);
    EXPECT_DOUBLE_EQ(controller().bubble()->camera_mc->y(), 1018);
}

// The second loop matters as much as the first: with true expected for four lists and false for
// five others, a flag set for every ObjectsList alike would fail.
TEST_F(Controller, FiveListsAreMarkedReloadable) {
    prepareController();
    MainLX& c = controller();
    for (ObjectsList* list :
         std::initializer_list<ObjectsList*>{c.galleriesPage().get(), c.exhibitsPage().get(),
                                             c.artistsPage().get(), c.worksPage().get()}) {
        EXPECT_TRUE(list->reloadable());
    }
    for (ObjectsList* list :
         {c.myWorksPage().get(), c.myGalleriesPage().get(), c.myExhibitsPage().get(),
          c.myTourPage().get(), c.myInquiriesPage().get()}) {
        EXPECT_FALSE(list->reloadable());
    }
    EXPECT_TRUE(c.arthuntPage()->built());
    EXPECT_EQ(c.arthuntPage()->configuration().name(), "arthunt-data");
    EXPECT_EQ(c.arthuntPage()->listType(), "");
    EXPECT_EQ(c.arthuntPage()->alignment(), ObjectsList::MIDDLE_ALIGN);
}

// The symbol has no children, so the getters for the optional pop-ups give null and goHome() has
// to manage without them.
TEST_F(Controller, ADesignWithoutTheOptionalPopUpsStillReachesHome) {
    // The library is one shared instance, so this symbol gets a name of its own and does not
    // replace the MainLX symbol that other tests build.
    platform::DesignLibrary::instance().loadText(
        R"(<design><symbol name="BareController" class="MainLX"/></design>)", "bare", {});
    controller_ = platform::DesignLibrary::instance().build<MainLX>("BareController");
    ASSERT_TRUE(controller_);
    host.stage().addChild(controller_);
    prepared = ConfigDocument::prepare(shelltest::kConfig);
    controller().initConfig(prepared->root());
    controller().resizeMe(640, 1136);
    EXPECT_FALSE(controller().homeCover());
    EXPECT_FALSE(controller().featuredExhibits());
    EXPECT_FALSE(controller().selectedForYou());
    IndexLX::TOKEN = "token-1";
    controller().goHome();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
}

TEST_F(Controller, TheArtControllerSetsItsSwitchesAndSettings) {
    DeploymentSettings settings = DeploymentSettings::fromText(
        R"({"image-search-token": "0123456789abcdef", "recognition-key": "k", "recognition-secret": "s"})");
    // Made current before the controller is prepared, since the Main values checked below are
    // filled from these settings on the way.
    DeploymentSettings::setCurrent(settings);
    prepareController();
    EXPECT_TRUE(Main::DIRECT_SCROLL);
    EXPECT_EQ(Main::TOKEN, "0123456789abcdef");
    EXPECT_EQ(Main::API_KEY, "k");
    EXPECT_EQ(Main::API_SECRET, "s");
    EXPECT_EQ(Main::MAP_INFO, "");
    EXPECT_EQ(Main::EXTERNAL_INFO, "");
    // The current settings are static and would reach later tests. The checks above are EXPECTs,
    // which go on after a failure, so this reset still runs then.
    DeploymentSettings::setCurrent({});
}

// None of these inputs is fatal. A missing file gives empty keys without a warning, text that
// cannot be parsed gives empty keys and one warning, and a key left out of valid JSON is empty.
TEST(ControllerSettings, KeysComeFromTheSettingsFileAndAreEmptyWithoutIt) {
    EXPECT_EQ(DeploymentSettings::load("/nonexistent/settings.json").imageSearchToken, "");
    EXPECT_TRUE(DeploymentSettings::load("/nonexistent/settings.json").warnings.empty());
    const DeploymentSettings broken = DeploymentSettings::fromText("not json");
    EXPECT_EQ(broken.warnings.size(), 1u);
    EXPECT_EQ(broken.analyticsIosKey, "");
    const DeploymentSettings full = DeploymentSettings::fromText(
        R"({"analytics-ios-key": "IOSKEY", "analytics-android-key": "ANDROIDKEY"})");
    EXPECT_EQ(full.analyticsIosKey, "IOSKEY");
    EXPECT_EQ(full.analyticsAndroidKey, "ANDROIDKEY");
    EXPECT_EQ(full.recognitionKey, "");
}

// Whole strings are matched, not a range: 1.0.8 lies between the two accepted versions and is
// refused, and a trailing space is enough to refuse 1.0.9.
TEST(ControllerVersions, TheVersionGateAcceptsTheSpokenAndTheOlderVersionOnly) {
    struct Case {
        const char* version;
        bool accepted;
    };
    for (const Case c :
         {Case{"1.0.9", true}, Case{"1.0.7", true}, Case{"1.0.8", false}, Case{"1.0", false},
          Case{"0.7", false}, Case{"1.0.9 ", false}, Case{"", false}}) {
        EXPECT_EQ(IndexLX::acceptsVersion(c.version), c.accepted) << c.version;
    }
}

// showMe() hands back the delay it was given and adds no time of its own. A property that was
// never set reads as null, while one that was set is kept.
TEST(ControllerFakePage, OperationsDoNothingAndTheLoaderBuildsPoints) {
    FakePage page;
    EXPECT_DOUBLE_EQ(page.showMe(0.25), 0.25);
    EXPECT_FALSE(page.scrolling());
    EXPECT_TRUE(page.mapData().empty());
    EXPECT_FALSE(page.infoLoaded());
    EXPECT_TRUE(page.property("anything").isNull());
    page.setProperty("anything", 3);
    EXPECT_EQ(page.property("anything").asInt(), 3);
    page.build(1, "two", 3.0);
    page.stopMap();

    page.pinsDataArrived(R"({"no-data": []})");
    EXPECT_FALSE(page.infoLoaded());
    // Record 1 is featured and has credits, record 2 has neither, so featuredData() and
    // creditsData() hold one entry each. The number 1 counts as true for featured, and an empty
    // credits text counts as none.
    page.pinsDataArrived(R"({"data": [
        {"id": 1, "title": "Arch", "map": {"x": 3, "y": 4}, "featured": 1,
         "coordinates": {"latitude": 40.5, "longitude": -73.9}, "credits": "A. B.",
         "tags": [{"name": "Old Town"}, {"name": "Stone"}], "description": "d", "image": "i.jpg"},
        {"id": 2, "title": "Gate", "featured": false, "credits": ""}]})");
    ASSERT_TRUE(page.infoLoaded());
    ASSERT_EQ(page.mapData().size(), 2u);
    const JsonValue arch = page.mapData()[0];
    EXPECT_EQ(arch["name"].asString(), "Arch");
    EXPECT_TRUE(arch["featured"].asBool());
    // Tags are cut at spaces and put in lower case, so Old Town becomes two entries.
    EXPECT_EQ(arch["tags"].dump(), R"(["old","town","stone"])");
    EXPECT_EQ(arch["info"]["info"].asString(), "d");
    EXPECT_EQ(arch["info"]["imagePath"].asString(), "i.jpg");
    EXPECT_DOUBLE_EQ(arch["info"]["latitude"].asNumber(), 40.5);
    EXPECT_EQ(page.featuredData().size(), 1u);
    EXPECT_EQ(page.creditsData().size(), 1u);
    // Without coordinates the key is left out, not set to zero, which would be a real latitude.
    EXPECT_FALSE(page.mapData()[1]["info"].has("latitude"));
}

// Several strings differ from what the constants' names suggest, and a listener under a near miss
// is silently not called, so senders and listeners should both use the constants.
TEST(ControllerEvents, TypeStringsAreMatchedExactly) {
    struct Case {
        const char* constant;
        const char* text;
    };
    for (const Case c :
         {Case{BMEvent::POINTS_SELECT, "point-select"},
          Case{BMEvent::POINTS_SELECTED, "point-selected"},
          Case{BMEvent::POINTS_UPDATE, "point-update"}, Case{BMEvent::SHOW_POPUP, "show-poopup"},
          Case{BMEvent::CLOSE_POPUP, "close-poopup"}, Case{BMEvent::NEED_TO_LOGIN, "need-to-login"},
          Case{BMEvent::CALENDAR_PERMISSIONS_EVENT, "calendar-permissions-event"},
          Case{BMEvent::DB_UPDATE_COMPLETED, "db-update-completed"}}) {
        EXPECT_STREQ(c.constant, c.text);
    }
    platform::EventDispatcher sender;
    int heard = 0;
    sender.addEventListener("close-popup", [&](platform::Event&) { ++heard; });
    sender.addEventListener("points-select", [&](platform::Event&) { ++heard; });
    sender.dispatchEvent(BMEvent(BMEvent::CLOSE_POPUP, BMParams()));
    sender.dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, BMParams()));
    EXPECT_EQ(heard, 0);
}

// Copies of BMParams share one map. The delay set in the child's listener goes into the map of
// `sent`, clone() carries that map to the relay, and the copy kept in `seen` still refers to it
// after both dispatches have returned.
TEST(ControllerEvents, ARelayPassesTheVeryMapOn) {
    platform::EventDispatcher child;
    platform::EventDispatcher relay;
    std::optional<BMParams> seen;
    child.addEventListener(BMEvent::WIN_CLOSE, [&](platform::Event& event) {
        auto& report = dynamic_cast<BMEvent&>(event);
        report.params.set("delay", 0.1);
        relay.dispatchEvent(*report.clone());
    });
    relay.addEventListener(BMEvent::WIN_CLOSE, [&](platform::Event& event) {
        seen = dynamic_cast<BMEvent&>(event).params;
    });
    BMParams sent;
    BMEvent closing(BMEvent::WIN_CLOSE, sent);
    EXPECT_FALSE(closing.bubbles());
    EXPECT_FALSE(closing.cancelable());
    child.dispatchEvent(closing);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->sameMap(sent));
    EXPECT_DOUBLE_EQ(seen->json("delay").asNumber(), 0.1);
    EXPECT_TRUE(seen->json("absent").isNull());
    EXPECT_FALSE(seen->string("absent"));
    EXPECT_NE(closing.toString().find("BMEvent"), std::string::npos);
    EXPECT_NE(closing.toString().find("win-close"), std::string::npos);
}

// BMEvent does not bubble, so a report sent by the home page ends there. Whoever wants it must
// listen on the page itself or have it relayed.
TEST_F(Controller, ADisplayChildsReportIsNotHeardOnItsParent) {
    prepareController();
    int heard = 0;
    controller().addEventListener(BMEvent::POINTS_SELECT, [&](platform::Event&) { ++heard; });
    controller().homePage()->dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, BMParams()));
    EXPECT_EQ(heard, 0);
}

struct CoverCase {
    double delay;
    double reportAfterMs;
};

TEST_F(Controller, TheSplashReportsAfterItsDelayAndEachShowRestartsTheWait) {
    prepareController();
    auto cover = controller().splash();
    int reports = 0;
    cover->addEventListener(BMEvent::LOAD_SCREEN_COMPLETE, [&](platform::Event&) { ++reports; });
    for (const CoverCase c : {CoverCase{0, 500}, CoverCase{0.2, 700}}) {
        reports = 0;
        cover->showMe(c.delay);
        host.advance(c.reportAfterMs - 1);
        EXPECT_EQ(reports, 0) << c.delay;
        EXPECT_TRUE(cover->visible());
        host.advance(1);
        EXPECT_EQ(reports, 1) << c.delay;
    }
    reports = 0;
    // The second show at 300 ms starts the wait anew. The first wait would have ended at 500, yet
    // nothing has come at 600, and the one report comes at 800.
    cover->showMe();
    host.advance(300);
    cover->showMe();
    host.advance(300);
    EXPECT_EQ(reports, 0);
    host.advance(200);
    EXPECT_EQ(reports, 1);
    // hideMe() returns the seconds until the cover is gone, the delay plus a twelfth. The second
    // call gives about 0.583, so 600 ms is just enough.
    EXPECT_DOUBLE_EQ(cover->hideMe(), 1.0 / 12.0);
    EXPECT_DOUBLE_EQ(cover->hideMe(0.5), 0.5 + 1.0 / 12.0);
    host.advance(600);
    EXPECT_FALSE(cover->visible());
}

// The larger of the two fits is taken so that no edge stays bare, and the surplus is split between
// both sides. At 320 x 570 the height fit 570 / 1136 = 0.5018 beats the width fit 0.5, the width
// becomes 321.13, and x is (320 - 321.13) / 2 = -0.56.
TEST_F(Controller, TheSplashFillsTheScreenAndOverflowsOnOneAxis) {
    prepareController();
    auto cover = controller().splash();
    cover->resizeMe(320, 570);
    EXPECT_NEAR(cover->scaleX(), 570.0 / 1136.0, 1e-9);
    EXPECT_NEAR(cover->width(), 321.13, 0.01);
    EXPECT_NEAR(cover->x(), -0.56, 0.01);
    EXPECT_NEAR(cover->y(), 0, 1e-9);
    // 1080 x 1920: the width fit (1.6875) is 3 pixels short, so the height decides again.
    cover->resizeMe(1080, 1920);
    EXPECT_NEAR(cover->scaleX(), 1920.0 / 1136.0, 1e-9);
    EXPECT_NEAR(cover->x(), (1080 - 640 * 1920.0 / 1136.0) / 2, 1e-9);
    EXPECT_NEAR(cover->y(), 0, 1e-9);
    // A screen wider than the design's shape: the width decides and the height overflows.
    cover->resizeMe(1200, 1920);
    // 1200 / 640 = 1.875 makes the height 2130, so 210 pixels hang over and y is -105.
    EXPECT_NEAR(cover->scaleX(), 1200.0 / 640.0, 1e-9);
    EXPECT_NEAR(cover->x(), 0, 1e-9);
    EXPECT_NEAR(cover->y(), (1920 - 1136 * 1200.0 / 640.0) / 2, 1e-9);
}

}  // namespace
