/*
 * Takes the controller from the account page to Home over a fake transport and checks what greets
 * the user there. A signed-in user first sees a cover, once per login; then Home slides in and the
 * featured exhibit is asked for. If that cannot be shown or was already seen, a selected-for-you
 * window may take its place, and the art-hunt announcement follows once the pop-up is closed, or
 * directly without one. Answers and windows have delays, so the tests step the host's clock and
 * depend on the order of arriving, waiting and closing. What was already shown is remembered until
 * the login changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/lx/ArthuntData.h"
#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/FeaturedExhibits.h"
#include "main/lx/Home2.h"
#include "main/lx/HomeCover.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PageId.h"
#include "main/lx/SelectedForYou2.h"
#include "platform/time/WallClock.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::FakeHttpResponse;
using shelltest::kServer;
using shelltest::ShellFixture;

// The two differ in IndexLX::TOKEN, which startOnAccountPage fills for a signed-in user. The
// cover, the selected-for-you window and the kind of announcement depend on it.
enum class User { Guest, SignedIn };
enum class Day { Weekday, Sunday };
enum class Answer { Valid, Failing };

// What shownWindow() gives while no art-hunt window is up.
constexpr int kNoWindow = -1;

const char* const kFeatured =
    R"({"data":{"id":101,"title":"Light and Matter","image":{"src":"http://127.0.0.1:8765/img/ex101.jpg"}}})";
const char* const kPool =
    R"({"exhibits":[{"id":104,"title":"Night Garden","image":{"src":"http://127.0.0.1:8765/img/ex104.jpg"}}],"artworks":[]})";
// A complete game with empty lists: enough for the game to be applied and announced. The opening
// date lies after the pinned days, and the announcement comes all the same.
const char* const kGame =
    R"({"data":{"title":"Harbour Art Walk","subtitle":"Seven galleries","opening_date":"2026-12-19",
       "closing_date":"2027-02-14 18:00:00","prize_description":"A print","galleries":[],
       "exhibitions":[]}})";

// The arrival at Home from the account page, on a pinned Monday noon in UTC unless a test pins
// a Sunday. The arrival windows and the art hunt answer from the test's transport.
class ShellArrival : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The zone must be set before the day is pinned, because pinDay converts a local time. In
        // another zone the same call would pin a different moment.
        platform::WallClock::setTimeZone("UTC");
        pinDay(Day::Weekday);
        // A table's rows share the fixture object.
        transport.clearRoutes();
        // Requests are counted per row, so those of an earlier row, or of the base set-up, must
        // not remain in the list.
        transport.clearRequests();
        answerFeatured(Answer::Valid);
        transport.on(std::string(kServer) + "/v2/home/popup", FakeHttpResponse::answer(200, kPool));
        answerGame();
    }
    void TearDown() override {
        // The pinned time and the zone are static settings that outlive the fixture object, so
        // they are undone here, before the base class cleans up.
        platform::WallClock::setNowOverride(std::nullopt);
        platform::WallClock::setTimeZone("");
        ShellFixture::TearDown();
    }
    // 2024-06-02 was a Sunday, 2024-06-03 a Monday.
    static void pinDay(Day day) {
        platform::WallClock::setNowOverride(
            platform::WallClock::fromLocal(2024, 6, day == Day::Sunday ? 2 : 3, 12));
    }
    // Held back past the slide unless told otherwise: an answer during the slide waits for
    // the next arrival.
    void answerFeatured(Answer answer, double delayMs = 450) {
        // A test may call this again after SetUp to replace the valid answer registered there, as
        // long as it does so before the arrival sends the request.
        FakeHttpResponse featured =
            answer == Answer::Valid
                ? FakeHttpResponse::answer(200, kFeatured)
                : FakeHttpResponse::answer(500, R"({"code":500,"message":"down"})");
        featured.delayMs = delayMs;
        transport.on(std::string(kServer) + "/v2/featured-exhibit", featured);
    }
    // The game answer, held back by delayMs.
    void answerGame(double delayMs = 0) {
        FakeHttpResponse game = FakeHttpResponse::answer(200, kGame);
        game.delayMs = delayMs;
        transport.on(std::string(kServer) + "/arthunt/", game);
    }
    // The token is set once the account page is showing, so the sign-in takes place on that page
    // and the next goHome is the first arrival of the login.
    void startOnAccountPage(User user) {
        prepareController();
        show(PageId::REGISTER);
        if (user == User::SignedIn) IndexLX::TOKEN = "abc";
    }
    // goHome, through the home cover when it shows, until the slide to Home has ended.
    void arrive() {
        controller().goHome();
        // Without a cover, goHome switches hscroll to HOME at once and this wait is skipped. With
        // one, the page stays REGISTER until the cover closes. SHOW_TIME is in seconds and the
        // host counts milliseconds.
        if (controller().hscroll() != PageId::HOME) host.advance(HomeCover::SHOW_TIME * 1000);
        settle();
        ASSERT_EQ(controller().hscroll(), PageId::HOME);
    }
    // An arrival that the featured exhibit greets; closing it brings that announcement.
    void arriveAndCloseTheFeaturedExhibit(int announcement) {
        // The 1000 ms cover the delay of the featured answer. After closing, 500 ms are enough for
        // the game's answer at the next frame and the 0.3 s its window waits. A failed ASSERT
        // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        arrive();
        host.advance(1000);
        ASSERT_TRUE(featuredShown());
        featured().hideMe();
        host.advance(500);
        ASSERT_EQ(window(), announcement);
    }
    // Leaves Home for the account page without logging out.
    void visitAccountPage() {
        controller().goRegistration(LogOut::No, Direction::Back);
        settle();
    }
    // Counts requests whose address contains the path, so the path given must not also occur in
    // the address of another route.
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            if (exchange.url.find(path) != std::string::npos) ++count;
        return count;
    }
    // On screen: shown and faded in.
    static bool onScreen(const ArrivalWindow& window) {
        // A window can be visible while its layer is still fully transparent, so visible() alone
        // would report it too early.
        return window.visible() && window.windowLayer()->alpha() > 0;
    }
    bool featuredShown() { return onScreen(featured()); }
    bool selectedShown() { return onScreen(selected()); }
    // These accessors follow the controller's pointers without a check, so they are for use after
    // startOnAccountPage has prepared the controller.
    FeaturedExhibits& featured() { return *controller().featuredExhibits(); }
    SelectedForYou2& selected() { return *controller().selectedForYou(); }
    ArthuntData& arthunt() { return *controller().arthuntPage(); }
    int window() { return controller().arthuntWindows()->shownWindow(); }
};

TEST_F(ShellArrival, TheCoverComesFirstOncePerLoginAndHomeSlidesInFromTheLeftWhenItCloses) {
    startOnAccountPage(User::SignedIn);
    controller().goHome();
    host.step();
    EXPECT_TRUE(controller().homeCover()->visible());
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER) << "no slide under the cover";
    EXPECT_EQ(requestsTo("/v2/featured-exhibit"), 0u) << "no pop-up before Home";

    host.advance(HomeCover::SHOW_TIME * 1000 - 100);
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    // Goes frame by frame to stop at the first frame of the slide, where Home is still left of its
    // place. One large step could end the slide and miss x below 0. The limit of 60 frames ends
    // the loop if the cover does not close.
    for (int frame = 0; frame < 60 && controller().hscroll() != PageId::HOME; ++frame)
        host.step();
    ASSERT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_FALSE(controller().homeCover()->visible());
    EXPECT_LT(controller().homePage()->x(), 0) << "Home comes from the left";
    EXPECT_EQ(requestsTo("/v2/featured-exhibit"), 1u);
    settle();
    EXPECT_EQ(controller().homePage()->x(), 0);

    // A second arrival in the same login goes straight to Home.
    visitAccountPage();
    controller().goHome();
    // Checked before a frame has run: without the cover the page changes within goHome itself.
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    host.step();
    EXPECT_FALSE(controller().homeCover()->visible());
}

TEST_F(ShellArrival, AGuestNeverSeesTheCover) {
    startOnAccountPage(User::Guest);
    controller().goHome();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    host.advance(HomeCover::SHOW_TIME * 1000 + 500);
    // Waiting past the cover's time and asking shownSinceReset also catches a cover that came and
    // went in between, which visible() alone would miss.
    EXPECT_FALSE(controller().homeCover()->shownSinceReset());
    EXPECT_FALSE(controller().homeCover()->visible());
}

struct PopupCase {
    const char* name;
    User user;
    Day day;
    // A failing featured exhibit hands the arrival on to the rules after it once it answered.
    Answer featuredAnswer;
    bool featuredShown;
    bool selectedShown;
    // The art-hunt window once the pop-up on screen, if any, was closed.
    int window;
};

// The failing rows show the order of the rules. Signed in on a weekday, the selected-for-you
// window steps in; on a Sunday or for a guest it does not, and the announcement follows directly.
// Whether that is INTRO or NEED_TO_LOGIN depends only on the user.
const PopupCase kPopups[] = {
    {"guest, featured there", User::Guest, Day::Weekday, Answer::Valid, true, false,
     ArthuntMultiwindows::NEED_TO_LOGIN},
    {"signed in, featured there", User::SignedIn, Day::Weekday, Answer::Valid, true, false,
     ArthuntMultiwindows::INTRO},
    {"signed in on a Sunday, featured there", User::SignedIn, Day::Sunday, Answer::Valid, true,
     false, ArthuntMultiwindows::INTRO},
    {"signed in, featured failing", User::SignedIn, Day::Weekday, Answer::Failing, false, true,
     ArthuntMultiwindows::INTRO},
    {"signed in on a Sunday, featured failing", User::SignedIn, Day::Sunday, Answer::Failing, false,
     false, ArthuntMultiwindows::INTRO},
    {"guest on a Sunday, featured failing", User::Guest, Day::Sunday, Answer::Failing, false, false,
     ArthuntMultiwindows::NEED_TO_LOGIN},
    // No selected-for-you for a guest: the announcement step runs all the same.
    {"guest, featured failing", User::Guest, Day::Weekday, Answer::Failing, false, false,
     ArthuntMultiwindows::NEED_TO_LOGIN},
};

TEST_F(ShellArrival, AtMostOnePopupGreetsTheArrivalThenTheArtHuntAnnouncement) {
    for (const PopupCase& row : kPopups) {
        SCOPED_TRACE(row.name);
        // The framework has already run SetUp for the test and will run TearDown at its end, so
        // tearing down first keeps the calls paired. Every row then starts with a new login, fresh
        // windows and no requests.
        TearDown();
        SetUp();
        pinDay(row.day);
        answerFeatured(row.featuredAnswer);
        startOnAccountPage(row.user);
        arrive();
        EXPECT_FALSE(selectedShown()) << "the arrival waits for the featured answer";
        EXPECT_EQ(window(), kNoWindow);
        host.advance(1000);
        EXPECT_EQ(featuredShown(), row.featuredShown);
        EXPECT_EQ(selectedShown(), row.selectedShown);
        // The pool is asked for only when its window will show, so rows for a Sunday, a guest or a
        // valid featured exhibit must count 0 requests.
        EXPECT_EQ(requestsTo("/v2/home/popup"), row.selectedShown ? 1u : 0u);
        EXPECT_EQ(requestsTo("/arthunt/"), row.featuredShown || row.selectedShown ? 0u : 1u)
            << "the game is asked for once the pop-up closed, or at once without one";

        // Closing through hideMe is what lets the chain go on to the art hunt, unlike
        // closePossiblePopups in a later test.
        if (featuredShown()) featured().hideMe();
        if (selectedShown()) selected().hideMe();
        host.advance(500);
        EXPECT_EQ(window(), row.window);
        EXPECT_TRUE(controller().homePage()->gameButtonEnabled());
    }
}

TEST_F(ShellArrival, AFeaturedAnswerThatFailsOverAnotherPageLeavesTheRulesToTheNextArrival) {
    answerFeatured(Answer::Failing);
    startOnAccountPage(User::Guest);
    arrive();
    // Home is left before the 450 ms of the failing answer are over, so the failure arrives while
    // the galleries show. It must start neither the game request nor a window there.
    show(PageId::GALLERIES);
    host.advance(1000);
    EXPECT_EQ(requestsTo("/arthunt/"), 0u);
    EXPECT_EQ(window(), kNoWindow);

    arrive();
    host.advance(800);
    EXPECT_EQ(requestsTo("/v2/featured-exhibit"), 2u) << "the next arrival asks again";
    EXPECT_EQ(window(), ArthuntMultiwindows::NEED_TO_LOGIN) << "and goes on without waiting";
}

// What the user does on the account page between two arrivals. Signing in and logging out both
// change the login; Nothing leaves it as it was.
enum class Between { Nothing, SignIn, LogOut };

struct ReturnCase {
    const char* name;
    User user;
    Between between;
    bool featuredAgain;
    // The window once the featured exhibit, if shown, was closed.
    int window;
};

// The first arrival's featured exhibit and announcement were seen; the user then visits the
// account page and comes back.
const ReturnCase kReturns[] = {
    {"a guest who declines", User::Guest, Between::Nothing, false, kNoWindow},
    {"a guest who signs in", User::Guest, Between::SignIn, true, ArthuntMultiwindows::INTRO},
    {"a user who logs out", User::SignedIn, Between::LogOut, true,
     ArthuntMultiwindows::NEED_TO_LOGIN},
};

// Trace of the guest who signs in: the featured exhibit and NEED_TO_LOGIN are seen and closed, the
// token is set, and the next arrival shows the featured exhibit again and then INTRO. The guest
// who declines gets neither a pop-up nor a window the second time.
TEST_F(ShellArrival, OnlyAChangeOfLoginShowsTheArrivalAgain) {
    for (const ReturnCase& row : kReturns) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        pinDay(Day::Sunday);  // no selected-for-you to tell apart
        startOnAccountPage(row.user);
        ASSERT_NO_FATAL_FAILURE(arriveAndCloseTheFeaturedExhibit(
            row.user == User::Guest ? ArthuntMultiwindows::NEED_TO_LOGIN
                                    : ArthuntMultiwindows::INTRO));
        // Closes the first announcement, so that the window read at the end of the row can only
        // come from the second arrival.
        controller().arthuntWindows()->closeWindows();

        controller().goRegistration(row.between == Between::LogOut ? LogOut::Yes : LogOut::No,
                                    Direction::Back);
        settle();
        if (row.between == Between::SignIn) IndexLX::TOKEN = "abc";
        arrive();
        host.advance(1000);
        EXPECT_EQ(featuredShown(), row.featuredAgain);
        if (featuredShown()) featured().hideMe();
        host.advance(500);
        EXPECT_EQ(window(), row.window);
        EXPECT_TRUE(controller().homePage()->gameButtonEnabled()) << "Home's ART HUNT works";
    }
}

TEST_F(ShellArrival, SuccessiveArrivalsOfOneLoginShowEachPopupOnce) {
    startOnAccountPage(User::SignedIn);
    ASSERT_NO_FATAL_FAILURE(arriveAndCloseTheFeaturedExhibit(ArthuntMultiwindows::INTRO));
    controller().arthuntWindows()->closeWindows();

    struct Arrival {
        const char* name;
        bool featuredShown;
        bool selectedShown;
    };
    // The day is a Monday, so the selected-for-you window is allowed. The first arrival spent the
    // featured exhibit, the second shows the selected window, and nothing is left for the third.
    const Arrival arrivals[] = {{"second: the featured exhibit took the first", false, true},
                                {"third: everything shown", false, false}};
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        // Going by way of the galleries leaves Home without touching the login, so what was seen
        // stays seen.
        show(PageId::GALLERIES);
        arrive();
        host.advance(500);
        EXPECT_EQ(featuredShown(), arrival.featuredShown);
        EXPECT_EQ(selectedShown(), arrival.selectedShown);
        if (selectedShown()) selected().hideMe();
        host.advance(500);
        EXPECT_EQ(window(), kNoWindow) << "the announcement shows once";
    }
    EXPECT_EQ(requestsTo("/v2/featured-exhibit"), 1u) << "valid content is kept";
    EXPECT_EQ(requestsTo("/arthunt/"), 1u);
}

TEST_F(ShellArrival, AFeaturedAnswerDuringTheSlideShowsWhenTheSlideIsOver) {
    // With no delay the answer is there at the first frame, while the slide still runs. A guest is
    // used because no cover holds the slide back.
    answerFeatured(Answer::Valid, 0);
    startOnAccountPage(User::Guest);
    controller().goHome();
    ASSERT_TRUE(controller().hscrolling());
    host.step();
    ASSERT_TRUE(featured().dataLoaded()) << "answered during the slide";
    EXPECT_FALSE(featuredShown());
    host.advance(300);
    EXPECT_FALSE(featuredShown()) << "0.4 s after the answer";
    // The two waits lie on either side of the 0.4 s delay: 300 ms is too early and 600 ms is past
    // it.
    host.advance(300);
    EXPECT_TRUE(featuredShown());
    EXPECT_TRUE(featured().wasLaunched());
}

TEST_F(ShellArrival, AFeaturedAnswerDuringASlideAwayFromHomeWaitsForTheNextArrival) {
    answerFeatured(Answer::Valid, 200);
    startOnAccountPage(User::Guest);
    controller().goHome();
    settle();
    show(PageId::GALLERIES);
    EXPECT_FALSE(featuredShown());
    EXPECT_TRUE(featured().dataLoaded());

    controller().goHome();
    // The content is already loaded, so no answer is waited for, only the delay: not shown after
    // 300 ms, shown after 500 ms.
    host.advance(300);
    EXPECT_FALSE(featuredShown()) << "shown 0.4 s after the arrival";
    host.advance(200);
    EXPECT_TRUE(featuredShown());
}

TEST_F(ShellArrival, ClosingPopupsForAnotherPageDoesNotRestartTheChain) {
    startOnAccountPage(User::SignedIn);
    arrive();
    host.advance(200);
    ASSERT_TRUE(featuredShown());
    // Hides the featured exhibit without the follow-up that hideMe brings. A delay of -1 means
    // that no showing is pending, and the second of waiting below proves that no game request
    // comes later.
    controller().closePossiblePopups();
    EXPECT_FALSE(featuredShown());
    EXPECT_EQ(featured().showDelay(), -1);
    host.advance(1000);
    EXPECT_EQ(requestsTo("/arthunt/"), 0u);
    EXPECT_EQ(window(), kNoWindow);
}

TEST_F(ShellArrival, ClosingPopupsKeepsAnAppliedGameSoTheArtHuntScreenStillAnswers) {
    // On a Sunday no selected-for-you window can come up at the second arrival, so an announcement
    // shown twice would not be held back behind it.
    pinDay(Day::Sunday);
    startOnAccountPage(User::SignedIn);
    ASSERT_NO_FATAL_FAILURE(arriveAndCloseTheFeaturedExhibit(ArthuntMultiwindows::INTRO));
    controller().closePossiblePopups();
    EXPECT_EQ(window(), kNoWindow);
    EXPECT_TRUE(arthunt().hasGame());
    // Asserted, because the next line follows the pointer.
    ASSERT_TRUE(arthunt().tabs_mc);
    EXPECT_TRUE(arthunt().tabs_mc->touchable()) << "its tabs take taps";

    show(PageId::MAP);
    arrive();
    host.advance(1000);
    EXPECT_EQ(window(), kNoWindow) << "announced once";
    EXPECT_TRUE(controller().homePage()->gameButtonEnabled());
    EXPECT_EQ(requestsTo("/arthunt/"), 1u);
}

// The two moments at which leaving can cut the chain short: while the game request is still open,
// and after the answer while the window waits to open.
enum class Leave { BeforeTheGameAnswer, WhileTheWindowWaits };

struct LeaveCase {
    const char* name;
    int page;
    Leave when;
};

const LeaveCase kLeaves[] = {
    {"account page, before the answer", PageId::REGISTER, Leave::BeforeTheGameAnswer},
    {"map, before the answer", PageId::MAP, Leave::BeforeTheGameAnswer},
    {"account page, during the delay", PageId::REGISTER, Leave::WhileTheWindowWaits},
    {"map, during the delay", PageId::MAP, Leave::WhileTheWindowWaits},
};

TEST_F(ShellArrival, TheArtHuntWindowNeverOpensOverTheAccountPageOrTheMap) {
    for (const LeaveCase& row : kLeaves) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Two seconds keep the answer away until the user has left, yet let it arrive within the
        // 3000 ms waited below. The other rows use the immediate answer from SetUp.
        if (row.when == Leave::BeforeTheGameAnswer) answerGame(2000);
        startOnAccountPage(User::SignedIn);
        arrive();
        host.advance(200);
        ASSERT_TRUE(featuredShown());
        featured().hideMe();
        // The game answers at the next frame; the window waits 0.3 s.
        if (row.when == Leave::WhileTheWindowWaits) host.step();
        if (row.page == PageId::REGISTER) {
            controller().goRegistration(LogOut::No, Direction::Back);
        } else {
            controller().goGalleryMap(0, -1, -1);
        }
        ASSERT_EQ(controller().hscroll(), row.page);
        // Long enough for the late answer at 2000 ms and the window's 0.3 s after it, so a window
        // that was merely delayed would be caught.
        host.advance(3000);
        EXPECT_EQ(window(), kNoWindow);
    }
}

TEST_F(ShellArrival, AGameThatArrivesOverAnotherPageIsAnnouncedAtTheNextArrivalWithoutANewRequest) {
    answerGame(1000);
    startOnAccountPage(User::SignedIn);
    arrive();
    host.advance(200);
    ASSERT_TRUE(featuredShown());
    featured().hideMe();
    // Left right after the pop-up closed, so the answer due 1000 ms after the request falls into
    // the 1500 ms spent on the map. The game is applied there but not announced.
    controller().goGalleryMap(0, -1, -1);
    host.advance(1500);
    ASSERT_TRUE(arthunt().hasGame()) << "the texts are set while the map shows";
    EXPECT_EQ(window(), kNoWindow);

    arrive();
    host.advance(500);
    // The featured exhibit was seen at the first arrival, so on this Monday the selected-for-you
    // window takes its turn, and the waiting announcement opens only after it is closed.
    ASSERT_TRUE(selectedShown()) << "this arrival's pop-up comes first";
    selected().hideMe();
    host.advance(500);
    EXPECT_EQ(window(), ArthuntMultiwindows::INTRO);
    // The announcement came from the game applied over the map; a second request here would mean
    // that the answer had been thrown away.
    EXPECT_EQ(requestsTo("/arthunt/"), 1u);
}

}  // namespace
