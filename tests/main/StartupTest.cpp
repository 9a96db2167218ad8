/*
 * Follows the application's start on a virtual clock, from the creation of the document to the
 * first page. A later launch goes through the splash to Home, a first launch stops at the
 * carousel, and a configuration that cannot be used ends the start. What decides the branch, such
 * as the install date in the store, the configuration file or the static options, is mostly set
 * before startDocument(), because the first frame already reads it. Smaller tests run the store
 * gate by itself and check the preparation of the map view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/Cover.h"
#include "main/Index.h"
#include "main/PhotoPreparation.h"
#include "main/lx/ArtDBConnector.h"
#include "main/lx/PageId.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/FrameLoop.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

class Startup : public ShellFixture {
protected:
    // Notes each step of the start with its time on the virtual clock.
    void note(const std::string& step) {
        // Counted from startMs and rounded to whole milliseconds, so the first frame, ending at
        // 16.67 ms, is written as @17.
        steps.push_back(step + " @" + std::to_string(std::lround(host.nowMs() - startMs)));
    }
    // Runs frame by frame from the document's creation, noting when the start-up's steps show.
    // The splash's end is heard as it happens; the rest is seen at the end of each frame.
    void runNoting(double ms) {
        // The document must exist already, since the splash's listener is attached here. That
        // listener runs inside step(), before the checks that follow it, so splash done stands
        // ahead of slide to 1 though both carry @500.
        MainLX& c = controller();
        c.cover()->addEventListener(BMEvent::LOAD_SCREEN_COMPLETE,
                                    [this](platform::Event&) { note("splash done"); });
        // What the last frame showed. A note is made only when a value differs from it, so each
        // step appears once; page starts at -1, the value before there is any page.
        bool configured = false;
        bool preloaderGone = false;
        bool splash = false;
        int page = -1;
        bool sliding = false;
        const double end = host.nowMs() + ms;
        while (host.nowMs() < end) {
            host.step();
            // The order of these checks is the order of notes with the same time: three steps fall
            // into the first frame and all read @17.
            if (!configured && !c.conf().isNull()) {
                note("configured, laid out " + std::to_string(int(c.currentSize().width)) + "x" +
                     std::to_string(int(c.currentSize().height)));
                configured = true;
            }
            // Waits for the configuration, because before that a missing preloader would only mean
            // that it has not been made yet.
            if (configured && !preloaderGone && !c.loadingPreloader()) {
                note("store ready, preloader removed");
                preloaderGone = true;
            }
            // The flag still holds the previous frame's state here, so true means that the splash
            // has just gone off.
            if (c.cover()->visible() != splash) note(splash ? "splash off" : "splash on");
            splash = c.cover()->visible();
            if (configured && c.hscroll() != page) note("slide to " + std::to_string(c.hscroll()));
            page = c.hscroll();
            // A slide has ended when the last frame was still sliding and this one is not; page
            // was brought up to date just before.
            if (sliding && !c.hscrolling()) note("on screen " + std::to_string(page));
            sliding = c.hscrolling();
        }
    }

    std::vector<std::string> steps;
    double startMs = 0;
};

TEST_F(Startup, ALaterLaunchLandsOnHomeAsAGuestAfterHalfASecondOfSplash) {
    markLaunchedBefore();
    // Taken before the document is made, so that the times in the list count from its creation.
    startMs = host.nowMs();
    startDocument();
    // The document object's switches are in force as soon as it exists.
    EXPECT_FALSE(Index::HORIZONTAL_SCROLL) << "the controller set it on; the document turns it off";
    // This build sends photos with their shorter side at 250: 4000 x 3000 goes up as 333 x 250.
    EXPECT_EQ(PhotoPreparation::scaledSize(4000, 3000, Main::IMAGE_DIMENSION),
              (PhotoPreparation::Size{333, 250}));
    EXPECT_TRUE(Main::DIRECT_SCROLL);
    EXPECT_FALSE(Index::USE_GEO);
    EXPECT_TRUE(controller().conf().isNull()) << "the configuration comes in a later turn";

    // Runs on past the last expected step at 833 ms, so that a step too many would show up in the
    // list as well.
    runNoting(1200);
    ASSERT_EQ(document->startStage(), IndexLX::Stage::Started);
    EXPECT_EQ(controller().conf().childText("server"), shelltest::kServer);
    // All of the first turn shows at the end of the first frame; the splash then stays 0.5 s,
    // Home slides in for 1/3 s and the splash fades out over 1/12 s meanwhile.
    const std::vector<std::string> expected = {"configured, laid out 640x1136 @17",
                                               "store ready, preloader removed @17",
                                               "splash on @17",
                                               "splash done @500",
                                               "slide to 1 @500",
                                               "splash off @583",
                                               "on screen 1 @833"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(IndexLX::TOKEN, "");
    EXPECT_FALSE(controller().topBar()->loggedIn());
    EXPECT_TRUE(controller().topBar()->visible());
    EXPECT_TRUE(MainLX::SKIP_INTRO);
    EXPECT_EQ(controller().registerPage()->section().name(), "register");
    EXPECT_TRUE(controller().homePage()->wasLaunched());
    EXPECT_FALSE(controller().onboarding()->visible()) << "a later launch never shows the carousel";
    // Home's look of the top bar: no title, avatar in the centre, the plus button.
    EXPECT_EQ(controller().topBar()->titleNumber(), -1);
    EXPECT_TRUE(controller().topBar()->avatarOn());
    EXPECT_EQ(controller().topBar()->avatarPosition(), "center");
    EXPECT_EQ(controller().topBar()->listButtonLook(), "plus");
    EXPECT_FALSE(controller().topBar()->backButtonOn());
}

TEST_F(Startup, ShowingTheControllerPreparesTheMapViewsOrderWhenTheDeviceHasOne) {
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "map view supported" : "no map view");
        // The framework has set the fixture up once already, so each pass takes it down and builds
        // it again; the count of preparations then starts at zero for both devices.
        TearDown();
        SetUp();
        services.mapView->setSupported(supported);
        prepareController();
        // Preparing the controller must not touch the map view; only showMe() may.
        EXPECT_EQ(services.mapView->displayOrderPreparations(), 0);
        controller().showMe();
        EXPECT_EQ(services.mapView->displayOrderPreparations(), supported ? 1 : 0);
        EXPECT_TRUE(controller().loadingPreloader()->visible());
    }
}

TEST_F(Startup, TheFirstLaunchOfAVersionShowsTheCarouselThenHomeAsAGuest) {
    startDocument();
    // Twice the splash's half second, so a start that wrongly went on to Home would have done so
    // by now.
    host.advance(1000);
    MainLX& c = controller();
    EXPECT_FALSE(MainLX::SKIP_INTRO);
    EXPECT_EQ(c.hscroll(), -1) << "no page before the carousel ends";
    ASSERT_TRUE(c.onboarding());
    EXPECT_TRUE(c.onboarding()->visible());
    auto store = platform::LocalStore::open("Lumexa-1.0.17");
    ASSERT_TRUE(store);
    // The date is written while the carousel is still showing, so a user who leaves at this point
    // has a later launch the next time.
    EXPECT_TRUE(store->has("install-date"));

    // A pointer of the test's own: skip() makes the controller let go of the carousel, and the
    // checks after it still need the object.
    auto carousel = c.onboarding();
    carousel->skip();
    EXPECT_FALSE(c.onboarding()) << "the carousel is dropped after use";
    EXPECT_EQ(carousel->parent(), nullptr);
    EXPECT_EQ(carousel->strip()->numChildren(), 0u) << "destroyed: no slide stays on the strip";
    settle();
    EXPECT_EQ(c.hscroll(), PageId::HOME);
    EXPECT_TRUE(c.topBar()->visible());
    EXPECT_FALSE(c.topBar()->loggedIn());
}

TEST_F(Startup, AStoreWithDataButNoInstallDateIsNotALaterLaunch) {
    auto store = platform::LocalStore::open("Lumexa-1.0.17");
    store->set("other", 1);
    // Written out and released before the document starts, so that the start finds a store that
    // holds data but lacks the one key that counts.
    store->flush();
    store.reset();
    startDocument();
    host.advance(1000);
    EXPECT_FALSE(MainLX::SKIP_INTRO);
    EXPECT_TRUE(controller().onboarding()->visible());
}

TEST_F(Startup, TheStoreGateDeletesOnlyTheOlderProductsDatabases) {
    // The databases lying in the folder before the gate runs, and those that must still be there
    // afterwards. The last row shows that whole names are matched: Lumexa.db goes,
    // Lumexa.db-journal stays.
    struct Case {
        std::vector<std::string> present;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{}, {}},
        {{"Lumexa.db"}, {}},
        {{"Obelon.db", "notes.db"}, {"notes.db"}},
        {{"Lumexa.db", "Obelon.db", "Lumexa.db-journal"}, {"Lumexa.db-journal"}},
    };
    for (const Case& c : cases) {
        for (const std::string& name : c.present) {
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before the gate looks for it.
            std::ofstream(*platform::AppStorage::resolve(name)) << "old";
        }
        ArtDBConnector gate;
        int ready = 0;
        gate.addEventListener(BMEvent::DB_CONNECTED, [&](platform::Event&) { ++ready; });
        gate.connect();
        // The event comes in a later turn, so a caller may still add its listener after connect();
        // one frame is enough to deliver it, and it comes once.
        EXPECT_EQ(ready, 0) << "never from inside connect()";
        host.step();
        EXPECT_EQ(ready, 1);
        for (const char* name : {"Lumexa.db", "Obelon.db"}) {
            EXPECT_FALSE(platform::AppStorage::exists(name)) << name;
        }
        for (const std::string& name : c.left) {
            EXPECT_TRUE(platform::AppStorage::exists(name)) << name;
            // The next case must find only its own files.
            platform::AppStorage::deleteFile(name);
        }
    }
}

TEST_F(Startup, WithoutASplashDelayHomeFollowsTheStoreGateAtOnce) {
    markLaunchedBefore();
    startDocument();
    // The splash's own construction set the delay to 0.5 again.
    Cover::LOAD_DELAY = 0;
    // Two frames, where the usual delay of 0.5 s takes thirty.
    host.step();
    host.step();
    EXPECT_FALSE(controller().cover()->visible());
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
}

TEST_F(Startup, AConfigurationThatCannotBeUsedStopsTheStart) {
    struct Case {
        const char* name;
        bool write;
        const char* text;
    };
    for (const Case& c : {Case{"missing", false, ""},
                          Case{"not well-formed", true, "<app-config><server>x</app-config>"}}) {
        SCOPED_TRACE(c.name);
        // The second pass starts a new document, so the first one is taken off the stage; on the
        // first pass there is none yet.
        if (document) host.stage().removeChild(*document);
        // Removed in both passes, as this alone makes the missing case; the other then writes its
        // broken text. Removing a file that is not there is no error.
        std::filesystem::remove(folder / "package" / "config" / "lx-config.xml");
        if (c.write) writeConfig(c.text);
        startDocument();
        // Longer than the 833 ms a good start needs to reach Home, so the checks below see a start
        // that has stopped, not one that is slow.
        host.advance(1000);
        EXPECT_EQ(document->startStage(), IndexLX::Stage::ConfigurationFailed);
        EXPECT_FALSE(document->startError().empty());
        EXPECT_TRUE(controller().conf().isNull());
        EXPECT_FALSE(controller().dbConnector()) << "not shown, so the gate never starts";
        EXPECT_FALSE(controller().homePage()->isInited()) << "not laid out";
    }
}

TEST_F(Startup, TheServerOptionReplacesTheConfiguredServer) {
    markLaunchedBefore();
    // Set before the start, while the configuration is still to be read. The ampersand must come
    // through as plain text, and the exhibits address has to be built on the same server, with its
    // [id] left to be filled later.
    IndexLX::SERVER_OVERRIDE = "http://10.0.0.5:9000/api?x=1&y=2";
    startDocument();
    host.step();
    EXPECT_EQ(controller().conf().childText("server"), "http://10.0.0.5:9000/api?x=1&y=2");
    EXPECT_EQ(controller().conf().child("exhibits").childText("point-src"),
              "http://10.0.0.5:9000/api?x=1&y=2/exhibits/[id]/");
}

TEST_F(Startup, TheDesktopTestModeLaysOutFor480By800) {
    IndexLX::LOCAL_MODE = true;
    startDocument();
    host.step();
    EXPECT_DOUBLE_EQ(controller().currentSize().width, 480);
    EXPECT_DOUBLE_EQ(controller().currentSize().height, 800);
    // The scale follows the width: 480 / 640 = 0.75. The height would give 800 / 1136, about 0.70.
    EXPECT_DOUBLE_EQ(controller().currentSize().scale, 0.75);
    EXPECT_TRUE(Index::LOCAL_MODE);
}

}  // namespace
