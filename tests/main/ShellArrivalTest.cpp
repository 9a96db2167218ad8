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

using shelltest::ShellFixture;

enum class User { Guest, SignedIn };
enum class Day { Weekday, Sunday };
enum class Answer { Valid, Failing };

constexpr int kNoWindow = -1;

// The arrival at Home from the account page, on a pinned Monday noon in UTC unless a test pins
// a Sunday.
class ShellArrival : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        platform::WallClock::setTimeZone("UTC");
        pinDay(Day::Weekday);
    }
    void TearDown() override {
        platform::WallClock::setNowOverride(std::nullopt);
        platform::WallClock::setTimeZone("");
        ShellFixture::TearDown();
    }
    // 2024-06-02 was a Sunday, 2024-06-03 a Monday.
    static void pinDay(Day day) {
        platform::WallClock::setNowOverride(
            platform::WallClock::fromLocal(2024, 6, day == Day::Sunday ? 2 : 3, 12));
    }
    void startOnAccountPage(User user) {
        prepareController();
        show(PageId::REGISTER);
        if (user == User::SignedIn) IndexLX::TOKEN = "abc";
    }
    // goHome, through the home cover when it shows, until the slide to Home has ended.
    void arrive() {
        controller().goHome();
        if (controller().hscroll() != PageId::HOME) host.advance(HomeCover::SHOW_TIME * 1000);
        settle();
        ASSERT_EQ(controller().hscroll(), PageId::HOME);
    }
    // Leaves Home for the account page without logging out.
    void visitAccountPage() {
        controller().goRegistration(LogOut::No, Direction::Back);
        settle();
    }
    // The art-hunt page's game request answers, when it was asked.
    void answerGameInfo(bool hasGame = true) {
        if (arthunt().loading()) arthunt().gameInfoArrived(hasGame);
    }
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
    EXPECT_TRUE(featured().callsOf("build").empty()) << "no pop-up before Home";

    host.advance(HomeCover::SHOW_TIME * 1000 - 100);
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    for (int frame = 0; frame < 60 && controller().hscroll() != PageId::HOME; ++frame)
        host.step();
    ASSERT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_FALSE(controller().homeCover()->visible());
    EXPECT_LT(controller().homePage()->x(), 0) << "Home comes from the left";
    EXPECT_EQ(featured().callsOf("build").size(), 1u);
    settle();
    EXPECT_EQ(controller().homePage()->x(), 0);

    // A second arrival in the same login goes straight to Home.
    visitAccountPage();
    controller().goHome();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    host.step();
    EXPECT_FALSE(controller().homeCover()->visible());
}

TEST_F(ShellArrival, AGuestNeverSeesTheCover) {
    startOnAccountPage(User::Guest);
    controller().goHome();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    host.advance(HomeCover::SHOW_TIME * 1000 + 500);
    EXPECT_TRUE(controller().homeCover()->callsOf("showMe").empty());
    EXPECT_FALSE(controller().homeCover()->visible());
}

struct PopupCase {
    const char* name;
    User user;
    Day day;
    // A failing featured exhibit fails at every arrival; the second arrival (after a visit to
    // the account page) is the one looked at.
    Answer featuredAnswer;
    bool featuredShown;
    bool selectedShown;
    // The art-hunt window once the pop-up on screen, if any, was closed.
    int window;
};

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
    // Nothing applies: no selected-for-you for a guest and no announcement without a pop-up.
    {"guest, featured failing", User::Guest, Day::Weekday, Answer::Failing, false, false,
     kNoWindow},
};

TEST_F(ShellArrival, AtMostOnePopupGreetsTheArrivalThenTheArtHuntAnnouncement) {
    for (const PopupCase& row : kPopups) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        pinDay(row.day);
        startOnAccountPage(row.user);
        arrive();
        featured().answerArrived(row.featuredAnswer == Answer::Valid);
        if (row.featuredAnswer == Answer::Failing) {
            host.advance(1000);
            EXPECT_FALSE(selected().visible()) << "the first arrival waits for the answer";
            EXPECT_EQ(window(), kNoWindow);
            visitAccountPage();
            arrive();
            featured().answerArrived(false);
        }
        host.advance(500);
        EXPECT_EQ(featured().visible(), row.featuredShown);
        EXPECT_EQ(selected().visible(), row.selectedShown);
        EXPECT_EQ(selected().callsOf("build").empty(), !row.selectedShown);

        if (featured().visible()) featured().hideMe();
        if (selected().visible()) selected().hideMe();
        answerGameInfo();
        host.advance(500);
        EXPECT_EQ(window(), row.window);
    }
}

TEST_F(ShellArrival, SuccessiveArrivalsOfOneLoginShowEachPopupOnce) {
    startOnAccountPage(User::SignedIn);
    arrive();
    featured().answerArrived(true);
    ASSERT_TRUE(featured().visible());
    featured().hideMe();
    answerGameInfo();
    host.advance(500);
    ASSERT_EQ(window(), ArthuntMultiwindows::INTRO);
    controller().arthuntWindows()->closeWindows();

    struct Arrival {
        const char* name;
        bool featuredShown;
        bool selectedShown;
    };
    const Arrival arrivals[] = {{"second: the featured exhibit took the first", false, true},
                                {"third: everything shown", false, false}};
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        show(PageId::GALLERIES);
        arrive();
        host.advance(500);
        EXPECT_EQ(featured().visible(), arrival.featuredShown);
        EXPECT_EQ(selected().visible(), arrival.selectedShown);
        if (selected().visible()) selected().hideMe();
        answerGameInfo();
        host.advance(500);
        EXPECT_EQ(window(), kNoWindow) << "the announcement shows once";
    }
    EXPECT_EQ(arthunt().callsOf("showWindow").size(), 1u);
}

TEST_F(ShellArrival, AFeaturedAnswerDuringTheSlideWaitsForTheNextArrival) {
    startOnAccountPage(User::Guest);
    controller().goHome();
    ASSERT_TRUE(controller().hscrolling());
    featured().answerArrived(true);
    settle();
    EXPECT_FALSE(featured().visible());

    show(PageId::GALLERIES);
    controller().goHome();
    host.advance(300);
    EXPECT_FALSE(featured().visible()) << "shown 0.4 s after the arrival";
    host.advance(200);
    EXPECT_TRUE(featured().visible());
}

TEST_F(ShellArrival, ClosingPopupsForAnotherPageDoesNotRestartTheChain) {
    startOnAccountPage(User::SignedIn);
    arrive();
    featured().answerArrived(true);
    ASSERT_TRUE(featured().visible());
    controller().closePossiblePopups();
    EXPECT_FALSE(featured().visible());
    EXPECT_TRUE(arthunt().callsOf("loadGameInfo").empty());
    answerGameInfo();
    host.advance(1000);
    EXPECT_EQ(window(), kNoWindow);
    EXPECT_TRUE(arthunt().callsOf("showWindow").empty());
}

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
        startOnAccountPage(User::SignedIn);
        arrive();
        featured().answerArrived(true);
        ASSERT_TRUE(featured().visible());
        featured().hideMe();
        if (row.when == Leave::WhileTheWindowWaits) answerGameInfo();
        if (row.page == PageId::REGISTER) {
            controller().goRegistration(LogOut::No, Direction::Back);
        } else {
            controller().goGalleryMap(0, -1, -1);
        }
        ASSERT_EQ(controller().hscroll(), row.page);
        answerGameInfo();
        host.advance(1000);
        EXPECT_EQ(window(), kNoWindow);
        EXPECT_FALSE(controller().arthuntWindows()->visible());
    }
}

}  // namespace
