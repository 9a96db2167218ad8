// The arrival at Home against the demo server over 127.0.0.1, on the virtual clock: the seed
// account's first and later arrivals, a guest's, the art hunt's game info under faults, a
// version rejected during the cover, and the art hunt screen's cards and prize button.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "main/lx/ArthuntData.h"
#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/FeaturedExhibits.h"
#include "main/lx/GalleryInfo.h"
#include "main/lx/Home2.h"
#include "main/lx/HomeCover.h"
#include "main/lx/PageId.h"
#include "main/lx/SelectedForYou2.h"
#include "main/lx/WorkInfoWin2.h"
#include "platform/design/DesignChild.h"
#include "platform/time/WallClock.h"
#include "tests/main/AccountFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Failure messages name a table's row rather than dumping its bytes.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
// The constraint above limits this to types with a name member, so values of other types keep
// GoogleTest's own printing.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

using accounttest::AccountFixture;

constexpr const char* kAnn = "ann@example.org";
constexpr const char* kAnnPassword = "gallery42";

// Runs the real arrival through the app's controller. Waiting advances the virtual clock, and the
// demo server's log tells what was requested.
class ArrivalDemo : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The day of the week decides what is offered at Home, so the time zone is fixed along
        // with the date. The default is Monday the 3rd, on which the selected pick is allowed.
        platform::WallClock::setTimeZone("UTC");
        pinDay(3);
    }
    void TearDown() override {
        // The clock override and the zone outlast a test object, so both are taken back before the
        // base fixture ends.
        platform::WallClock::setNowOverride(std::nullopt);
        platform::WallClock::setTimeZone("");
        AccountFixture::TearDown();
    }
    // June 2024: the 2nd was a Sunday, the 3rd a Monday.
    static void pinDay(int day) {
        platform::WallClock::setNowOverride(platform::WallClock::fromLocal(2024, 6, day, 12));
    }
    // The page number alone is not enough: the slide must have ended too, or a tap that follows
    // could land on a moving screen. Gives false when the wait runs out.
    bool onPage(int page) {
        return waitFor(
            [&] { return controller().hscroll() == page && !controller().hscrolling(); });
    }
    FeaturedExhibits& featured() { return *controller().featuredExhibits(); }
    SelectedForYou2& selected() { return *controller().selectedForYou(); }
    ArthuntData& arthunt() { return *controller().arthuntPage(); }
    ArthuntMultiwindows& windows() { return *controller().arthuntWindows(); }
    // The demo's log entries of one configuration route.
    std::vector<platform::JsonValue> logged(const std::string& route) {
        std::vector<platform::JsonValue> entries;
        const auto log = platform::JsonValue::parse(demoLog());
        if (!log) return entries;
        for (const auto& entry : (*log)["data"].elements())
            if (entry["route"].asString() == route) entries.push_back(entry);
        return entries;
    }
    void tapButtonOf(int window) {
        tap(*platform::findChild(*windows().window(window)->windowLayer(), "btn_btn"));
    }
    // Ann's arrival, the featured exhibit closed, and the announcement's button.
    void openArtHunt() {
        // An ASSERT that fails in a helper ends that helper only, not the test that called it. The
        // failure is still recorded.
        annArrives();
        ASSERT_TRUE(waitFor([&] { return featured().visible(); }));
        tap(*featured().cross_btn);
        ASSERT_TRUE(waitFor([&] { return windows().shownWindow() == ArthuntMultiwindows::INTRO; }));
        host.advance(400);
        tapButtonOf(ArthuntMultiwindows::INTRO);
        ASSERT_TRUE(onPage(PageId::ARTHUNT));
    }
    // Ann's log-in, the cover and the slide to Home; the fault, if any, set after the demo's
    // reset.
    void annArrives(const std::string& fault = "") {
        openAccount();
        if (!fault.empty()) inject(fault);
        logIn(kAnn, kAnnPassword);
        ASSERT_TRUE(waitFor([&] { return controller().homeCover()->visible(); }));
        ASSERT_EQ(controller().hscroll(), PageId::REGISTER) << "the cover comes before Home";
        ASSERT_TRUE(onPage(PageId::HOME));
    }
};

TEST_F(ArrivalDemo, AnnsFirstArrivalTheCoverTheFeaturedExhibitThenTheArtHunt) {
    annArrives();
    EXPECT_FALSE(controller().homeCover()->visible());
    ASSERT_TRUE(waitFor([&] { return featured().visible(); })) << "after its info-loaded";
    EXPECT_EQ(featured().record()["title"].asString(), "Light and Matter");
    EXPECT_TRUE(logged("arthunt-data/info-src").empty()) << "the game waits for the window";

    tap(*featured().cross_btn);
    EXPECT_FALSE(featured().visible());
    ASSERT_TRUE(waitFor([&] { return arthunt().hasGame(); }));
    const auto game = logged("arthunt-data/info-src");
    // Exactly one request, and the next line checks that it carries no query.
    ASSERT_EQ(game.size(), 1u);
    EXPECT_TRUE(game[0]["query"].empty()) << game[0].dump();
    EXPECT_TRUE(controller().homePage()->gameButtonEnabled());
    // The window number is -1 while none is shown. The game is there already, but its announcement
    // follows a moment later, so the window must not be up yet.
    EXPECT_EQ(windows().shownWindow(), -1) << "0.3 s after the game";
    ASSERT_TRUE(waitFor([&] { return windows().shownWindow() == ArthuntMultiwindows::INTRO; }));
    EXPECT_NE(windows().info2(ArthuntMultiwindows::INTRO).find("HARBOUR ART WALK"),
              std::string::npos);
    host.advance(400);
    tapButtonOf(ArthuntMultiwindows::INTRO);
    EXPECT_TRUE(onPage(PageId::ARTHUNT));
}

struct LaterArrivalCase {
    const char* name;
    // The day of June 2024 for the second arrival: 3 is a Monday, 2 a Sunday.
    int day;
    bool selectedShown;
};

class LaterArrival : public ArrivalDemo, public ::testing::WithParamInterface<LaterArrivalCase> {};

TEST_P(LaterArrival, TheSecondArrivalOffersTheSelectedPickButNeverOnASunday) {
    annArrives();
    ASSERT_TRUE(waitFor([&] { return featured().visible(); }));
    tap(*featured().cross_btn);
    ASSERT_TRUE(waitFor([&] { return windows().shownWindow() == ArthuntMultiwindows::INTRO; }));
    // The first arrival is finished off completely, so a window seen later can only come from the
    // second one.
    windows().closeWindows();

    // The first arrival was on Monday in both rows. Only the day of the second one differs, and it
    // is set before Home is reached again.
    pinDay(GetParam().day);
    controller().goGalleries();
    ASSERT_TRUE(onPage(PageId::GALLERIES));
    controller().goHome(Direction::Back);
    ASSERT_TRUE(onPage(PageId::HOME));
    // On the Sunday this wait is meant to run out, so it has a limit of its own. The pool is
    // checked as well, because the window counts only once its picks have arrived.
    const bool shown =
        waitFor([&] { return selected().visible() && !selected().pool().empty(); }, 120);
    EXPECT_EQ(shown, GetParam().selectedShown);
    // On a Sunday the list is not even requested, which is more than the window staying hidden.
    EXPECT_EQ(logged("selected-for-you/src").size(), GetParam().selectedShown ? 1u : 0u);
    EXPECT_FALSE(featured().visible()) << "the featured exhibit showed once";
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterArrival,
                         ::testing::Values(LaterArrivalCase{"Weekday", 3, true},
                                           LaterArrivalCase{"Sunday", 2, false}),
                         testsupport::CaseName());

TEST_F(ArrivalDemo, AGuestGetsTheFeaturedExhibitThenTheInvitationToSignIn) {
    openAccount();
    // Goes on without a log-in, which makes the user a guest.
    tapButton("continue_btn");
    ASSERT_TRUE(onPage(PageId::HOME));
    // Asks whether the cover was shown at all since the reset. visible() would miss one that had
    // come and gone.
    EXPECT_FALSE(controller().homeCover()->shownSinceReset());
    ASSERT_TRUE(waitFor([&] { return featured().visible(); }));
    tap(*featured().cross_btn);
    ASSERT_TRUE(
        waitFor([&] { return windows().shownWindow() == ArthuntMultiwindows::NEED_TO_LOGIN; }));
    EXPECT_NE(windows().info(ArthuntMultiwindows::NEED_TO_LOGIN).find("ELENA FOR YOU"),
              std::string::npos);
    host.advance(400);
    tapButtonOf(ArthuntMultiwindows::NEED_TO_LOGIN);
    EXPECT_TRUE(onPage(PageId::REGISTER)) << "the login gate";
}

TEST_F(ArrivalDemo, ADroppedGameRequestIsRetriedEveryFiveSecondsOneAtATimeUntilCloseAll) {
    annArrives(R"({"route":"arthunt-data/info-src","kind":"drop"})");
    ASSERT_TRUE(waitFor([&] { return featured().visible(); }));
    tap(*featured().cross_btn);
    // The client may try a dropped GET once more on a fresh connection: attempts are counted
    // by the screen's retry timer, not by the server's log alone.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // The retry timer runs only after a request has failed, so this marks the end of one
        // attempt.
        ASSERT_TRUE(waitFor([&] { return arthunt().retryPending(); }, 300));
        EXPECT_FALSE(arthunt().gameLoading()) << "one request at a time";
        // Counted once the attempt is over, so a second try by the client itself is already
        // included and is not mistaken for the timer's retry.
        const std::size_t sent = logged("arthunt-data/info-src").size();
        // 4.5 of the 5 seconds: nothing new may be sent yet. The next wait covers the rest and
        // must see the log grow.
        host.advance(4500);
        EXPECT_EQ(logged("arthunt-data/info-src").size(), sent);
        ASSERT_TRUE(waitFor([&] { return logged("arthunt-data/info-src").size() > sent; }, 100));
    }
    EXPECT_FALSE(arthunt().hasGame());
    EXPECT_EQ(windows().shownWindow(), -1);

    // Waits for a running timer first, or close-all would have nothing to stop and the check would
    // prove nothing.
    ASSERT_TRUE(waitFor([&] { return arthunt().retryPending(); }, 300));
    controller().closePossiblePopups();
    EXPECT_FALSE(arthunt().retryPending());
    const std::size_t stopped = logged("arthunt-data/info-src").size();
    // More than two retry intervals, so a timer that was still alive would have sent something.
    host.advance(12000);
    EXPECT_EQ(logged("arthunt-data/info-src").size(), stopped) << "close-all ends the retries";
}

// A 500 is still an answer, unlike a dropped connection: the page takes it as "no game" and does
// not ask again.
TEST_F(ArrivalDemo, AGameAnswerOf500MeansNoGameAndTheGameButtonStaysOff) {
    annArrives(R"({"route":"arthunt-data/info-src","kind":"status","status":500})");
    ASSERT_TRUE(waitFor([&] { return featured().visible(); }));
    tap(*featured().cross_btn);
    ASSERT_TRUE(waitFor([&] { return logged("arthunt-data/info-src").size() == 1; }));
    // Longer than the five-second retry interval, so a retry would show in the log.
    host.advance(6000);
    EXPECT_FALSE(arthunt().dataLoaded());
    EXPECT_FALSE(controller().homePage()->gameButtonEnabled());
    EXPECT_EQ(windows().shownWindow(), -1);
    EXPECT_EQ(logged("arthunt-data/info-src").size(), 1u) << "no retry after an answer";
}

TEST_F(ArrivalDemo, AVersionRejectedDuringTheCoverKeepsTheUserOnTheAccountPage) {
    openAccount();
    // Only the home tab's answer carries the refused version. The log-in itself passes, and the
    // rejection comes while the cover is already up.
    inject(R"({"route":"home/tabs/tab[0]","kind":"version","value":"1.0.8"})");
    logIn(kAnn, kAnnPassword);
    ASSERT_TRUE(waitFor([&] { return controller().homeCover()->visible(); }));
    ASSERT_TRUE(waitFor([&] { return controller().wrongVersion(); }, 300));
    // Leaves time for a slide to Home that might still be due, so that staying on the account page
    // is a real result and not just an early look.
    host.advance(7000);
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER);
    EXPECT_FALSE(controller().homeCover()->visible());
}

TEST_F(ArrivalDemo, AGalleriesCardOpensTheGalleryInformationAndBackReturnsToTheArtHunt) {
    openArtHunt();

    BMParams galleries;
    galleries.set("id", ArthuntData::GALLERIES_TAB);
    // The tab is chosen by setting its id and dispatching the event that a selection gives, not by
    // a tap. Both carry the same id, so the strip and the screen agree.
    arthunt().tabs_mc->setId(ArthuntData::GALLERIES_TAB);
    arthunt().tabs_mc->dispatchEvent(BMEvent(BMEvent::TAB_SELECTED, galleries));
    // front() on an empty list is undefined, so the test stops here if the tab has no cards.
    ASSERT_FALSE(arthunt().cards().empty());
    host.advance(500);
    tap(*arthunt().cards().front());
    ASSERT_TRUE(onPage(PageId::GALLERY_INFO));
    controller().backClick();
    EXPECT_TRUE(onPage(PageId::ARTHUNT));
    EXPECT_EQ(arthunt().selectedTab(), ArthuntData::GALLERIES_TAB) << "the screen keeps its tab";
}

TEST_F(ArrivalDemo, OnTheArtHuntScreenADragFromTheViewButtonShowsNothingAndATapShowsThePrize) {
    openArtHunt();

    // Taken in the stage's coordinates, which are the ones the pointer calls use.
    const platform::Rect box = arthunt().view_btn->getBounds(host.stage());
    const double x = box.x + box.width / 2;
    const double y = box.y + box.height / 2;
    host.pointerDown(x, y);
    // Six moves of 20 upwards end 120 above the button's centre, and the pointer is released at
    // that same point. The press began on the button, so only the distance tells this from a tap.
    for (int step = 1; step <= 6; ++step) {
        host.advance(16);
        host.pointerMove(x, y - 20 * step);
    }
    host.pointerUp(x, y - 120);
    // Time for a window that opens late, so the check does not pass merely by looking too soon.
    host.advance(600);
    EXPECT_EQ(windows().shownWindow(), -1) << "a drag is no tap";
    tap(*arthunt().view_btn);
    EXPECT_EQ(windows().shownWindow(), ArthuntMultiwindows::PRIZE);
    EXPECT_NE(windows().info2(ArthuntMultiwindows::PRIZE).find("<b>a signed print</b>"),
              std::string::npos)
        << "the prize as the server wrote it";
}

}  // namespace
