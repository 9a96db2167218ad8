/*
 * Checks what lets the controller move to a page, holds it back or sends the user to REGISTER: the
 * reported version, a log-out, a guest's login and links from outside. The tests put the shell in
 * a known place, call the controller's entry points directly and read hscroll, the token and the
 * pending state. Slides take virtual time, so a page expected after a move is read once settle or
 * advance has run. A held link is checked at once, because it must not start a move.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "main/FlurryAnalytics.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PageId.h"
#include "main/lx/PremiumInfo.h"
#include "platform/device/Application.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/time/WallClock.h"
#include "tests/main/RecordingPremiumViews.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace {

using shelltest::ShellFixture;

class ShellGates : public ShellFixture {
protected:
    void SetUp() override {
        FlurryAnalytics::dropInstance();
        ShellFixture::SetUp();
    }
    void TearDown() override {
        // Cleared for each test, so the Sunday test needs no clean-up of its own even if it stops
        // early.
        platform::WallClock::setNowOverride(std::nullopt);
        FlurryAnalytics::dropInstance();
        ShellFixture::TearDown();
    }
    // Hands the report to the controller without a request. An empty version still sets the key,
    // which is not the same as passing no key: the first logs the user out, the second changes
    // nothing.
    void versionReport(const char* version) {
        BMParams params;
        params.set("version", version);
        controller().homeVersionControl(params);
    }
    // Turns the link text into the same argument form that the start-up test gives to the
    // application service.
    void link(const std::string& text) {
        controller().appInvoke(platform::Application::linkArguments(text));
    }
};

struct VersionCase {
    const char* name;
    const char* version;
    bool loggedOut;
};

class VersionGate : public ShellGates, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionGate, OnlyARejectedVersionLogsOutAndReturnsToTheAccountPage) {
    startToHome();
    // Gives the log-out something to clear; without it the token would be empty in each case and
    // its check would prove nothing.
    IndexLX::TOKEN = "abc";
    versionReport(GetParam().version);
    settle();
    EXPECT_EQ(controller().wrongVersion(), GetParam().loggedOut);
    EXPECT_EQ(controller().hscroll(), GetParam().loggedOut ? PageId::REGISTER : PageId::HOME);
    EXPECT_EQ(IndexLX::TOKEN.empty(), GetParam().loggedOut);
}

// 1.0.8 is rejected although it lies between the accepted 1.0.7 and 1.0.9, so acceptance is not a
// matter of a minimum version.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGate,
                         ::testing::Values(VersionCase{"Current", "1.0.9", false},
                                           VersionCase{"Previous", "1.0.7", false},
                                           VersionCase{"Unknown", "1.0.8", true},
                                           VersionCase{"Empty", "", true}),
                         testsupport::CaseName());

TEST_F(ShellGates, AnAnswerWithoutTheHeaderLeavesTheVersionStateAsItWas) {
    startToHome();
    controller().homeVersionControl(BMParams());
    EXPECT_FALSE(controller().wrongVersion());
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
}

TEST_F(ShellGates, ALogOutWhileTheHomeCoverRunsStillLogsOut) {
    startToHome();
    // Opens the account page without logging out. The token is then set by hand, as a finished
    // login would leave it.
    controller().goRegistration(LogOut::No, Direction::Back);
    settle();
    IndexLX::TOKEN = "abc";
    BMParams done;
    done.set("finished", true);
    controller().registrationCompleted(done);
    // Guards the premise that the cover has really come up; otherwise the log-out below would not
    // meet it.
    ASSERT_TRUE(controller().homeCover()->visible() || controller().homeCover()->shownSinceReset());
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    controller().listClick(nullptr, "log-out");
    EXPECT_TRUE(IndexLX::TOKEN.empty());
    // The cover's own close must not bring Home back for the logged-out user.
    host.advance(6000);
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER);
}

TEST_F(ShellGates, AGuestMeetsTheGateAndContinuesBackToThePage) {
    startToHome();
    controller().goExhibitInfo("http://127.0.0.1:8765/exhibits/1/");
    settle();
    // The call does two things: it answers true for a guest, who has no token, and it starts the
    // move to REGISTER.
    EXPECT_TRUE(controller().needToLogin());
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    BMParams continued;
    // Not finished but continued: the user goes on as a guest, so the shell returns to the exhibit
    // instead of Home, and the remembered target falls back to -1.
    continued.set("finished", false);
    continued.set("continue_case", true);
    controller().registrationCompleted(continued);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(controller().continueAfterLogin(), -1);
}

TEST_F(ShellGates, HomeStartWithoutAPositionBuildsHomeAfterTheFallback) {
    markLaunchedBefore();
    startDocument();
    host.advance(1000);
    // Being on screen and being built are separate steps. At 1000 ms Home is shown but empty; by
    // 2200 ms, with no position pushed, the fallback has built it.
    ASSERT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_FALSE(controller().homePage()->isBuilt());
    host.advance(1200);
    EXPECT_TRUE(controller().homePage()->isBuilt());
    EXPECT_FALSE(controller().homePage()->hasGPS());
}

TEST_F(ShellGates, ALinkAtStartUpIsCarriedOutOnceHomeHasBeenShown) {
    markLaunchedBefore();
    // Arrives before there is a document or controller to receive it. The test cannot use
    // startToHome, which would assert Home.
    services.application->invoke(
        platform::Application::linkArguments("easelry://type=shareMap&id=12"));
    startDocument();
    host.advance(3000);
    EXPECT_EQ(controller().hscroll(), PageId::MAP);
    EXPECT_FALSE(controller().pending().isPending());
}

TEST_F(ShellGates, AHeldLinkWaitsForTheGateAndForAnAcceptedVersion) {
    startToHome();
    settle();
    auto views = std::make_shared<premiumtest::RecordingPremiumViews>();
    PremiumInfo::getInstance()->setViews(views);
    // The first of two separate holds. It is lifted before the bad version is reported, so the
    // last check can blame only the version.
    views->flowOn = true;
    link("easelry://type=shareMap&id=5");
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_TRUE(controller().pending().isPending());
    views->flowOn = false;
    versionReport("0.1");
    settle();
    // Announces the event after which a held link may go ahead, so the link is seen to stay on a
    // real chance to run.
    PremiumInfo::getInstance()->dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, BMParams()));
    EXPECT_TRUE(controller().pending().isPending()) << "a wrong version holds it";
}

TEST_F(ShellGates, AHeldLinkWaitsWhileANoteIsBeingWritten) {
    startToHome();
    show(PageId::NOTES);
    link("easelry://type=shareMap&id=5");
    // No settle is needed, because the pending flag shows that the link was put aside and not
    // merely slow to move.
    EXPECT_EQ(controller().hscroll(), PageId::NOTES);
    EXPECT_TRUE(controller().pending().isPending());
}

TEST_F(ShellGates, RatingPromptTakesItsDaysFromTheConfiguration) {
    // Configuring the controller is enough to set up the prompt and count one launch; no document
    // start is involved.
    prepareController();
    ASSERT_FALSE(services.rating->configurations().empty());
    EXPECT_EQ(services.rating->configurations().back().daysUntilPrompt, 0) << "no days given";
    EXPECT_EQ(services.rating->launches(), 1);
    controller().listClick(nullptr, "rate");
    EXPECT_EQ(services.rating->prompts(), 1);
}

TEST_F(ShellGates, SelectedForYouNeverShowsOnASunday) {
    // 2024-06-02 was a Sunday, 2024-06-03 a Monday.
    for (const auto& [day, expected] : {std::pair{2, false}, std::pair{3, true}}) {
        // Built from local time at noon, so the weekday is the intended one in whatever time zone
        // the test runs.
        platform::WallClock::setNowOverride(platform::WallClock::fromLocal(2024, 6, day, 12));
        SelectedForYou2 popup;
        // checkPass answers true when the popup is to be left out, hence the negation: Sunday the
        // 2nd gives false, Monday the 3rd true.
        EXPECT_EQ(!popup.checkPass(), expected) << day;
    }
}

}  // namespace
