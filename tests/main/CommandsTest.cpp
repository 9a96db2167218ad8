/*
 * Drives the controller with menu codes, list clicks and gallery home picks, and checks which page
 * slides in, what reaches the share sheet and what analytics records. Each test starts on Home,
 * sends a code through the top bar or calls the controller directly, and reads the outcome from
 * the controller or the headless services. Slides run on simulated time, so a check before
 * settle() sees a slide at its start and a check after it sees the page at rest. The login token
 * and the iOS flag are static, so table tests set them anew for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/lx/PageId.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessShareSheet.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::JsonValue;
using shelltest::ShellFixture;

// The top bar's list and question events carry their code under the key "code", so menu() and the
// question button test share this.
BMParams codeParams(const std::string& code) {
    BMParams params;
    params.set("code", code);
    return params;
}

// Because every test begins on Home, a code that leads nowhere shows up as hscroll() still naming
// Home.
class Commands : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        prepareController();
        show(PageId::HOME);
        // The home cover of this login has been shown already.
        controller().homeCover()->setShownSinceReset(true);
    }
    // The menu code as the top bar passes it on.
    void menu(const std::string& code) {
        // The event goes through the top bar's own dispatcher, so the controller's listening to
        // the bar is tested along with its handling of the code.
        BMEvent pick(Top::LIST, codeParams(code));
        controller().topBar()->dispatchEvent(pick);
    }
    // Keeps the recorded order and drops the parameters, so comparing with an expected list also
    // catches an extra or a repeated event.
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> names;
        for (const auto& call : services.analytics->calls())
            names.push_back(call.text);
        return names;
    }
};

// One code sent from Home. A page of HOME means that no other page may open, and the direction is
// then not checked.
struct CodeCase {
    const char* code;
    bool signedIn;
    int page;
    // Where the page came from: forward from the right, back from the left.
    Direction way;
};

// The rows cover codes that lead a guest to the account page instead (book-tour, my-profile,
// inquiries), pairs of codes with one destination such as how and search, and codes that stay on
// Home. Only log-out brings its page in from the left.
TEST_F(Commands, EveryMenuAndCommandCode) {
    const CodeCase cases[] = {
        {"book-tour", true, PageId::TOURS, Direction::Forward},
        {"book-tour", false, PageId::REGISTER, Direction::Forward},
        {"my-profile", true, PageId::PROFILE, Direction::Forward},
        {"my-profile", false, PageId::REGISTER, Direction::Forward},
        {"inquiries", true, PageId::MY_INQUIRIES, Direction::Forward},
        {"inquiries", false, PageId::REGISTER, Direction::Forward},
        {"more", false, PageId::MORE, Direction::Forward},
        {"how", false, PageId::SEARCH, Direction::Forward},
        {"search", false, PageId::SEARCH, Direction::Forward},
        {"log-out", true, PageId::REGISTER, Direction::Back},
        {"log-in", false, PageId::REGISTER, Direction::Forward},
        {"galleries", false, PageId::GALLERIES, Direction::Forward},
        {"our-artists", false, PageId::ARTISTS, Direction::Forward},
        {"artists", false, PageId::ARTISTS, Direction::Forward},
        {"gallery-info", false, PageId::GALLERY_INFO, Direction::Forward},
        {"event-calendar", false, PageId::CALENDAR, Direction::Forward},
        {"calendar", false, PageId::CALENDAR, Direction::Forward},
        {"features", false, PageId::HOME, Direction::Forward},
        {"exhibits", false, PageId::EXHIBITS, Direction::Forward},
        {"my-account", false, PageId::HOME, Direction::Forward},
        {"nonsense", false, PageId::HOME, Direction::Forward},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.signedIn ? " signed in" : " as a guest"));
        // The token outlives a row, and the log-out row changes it, so each row sets its own
        // before anything else happens.
        IndexLX::TOKEN = c.signedIn ? "token-1" : "";
        controller().goHome(Direction::Back);
        settle();
        menu(c.code);
        // hscroll() already names the destination when the slide begins, so this needs no
        // settle().
        EXPECT_EQ(controller().hscroll(), c.page);
        if (c.page != PageId::HOME) {
            // No time has passed since the code was sent, so the incoming page still stands at its
            // starting place: 642 when it comes from the right, -128 when it comes from the left.
            // After settle() both directions would look the same.
            EXPECT_DOUBLE_EQ(controller().page(c.page)->pageX(),
                             c.way == Direction::Forward ? 642 : -128);
        }
        // The slide has to end before the next row, since a code sent during a slide is dropped.
        settle();
    }
}

// Both codes open the account page, so the test tells them apart by their effects: log-in keeps
// the token and shows the registration phase, while log-out clears the token, resets Home and the
// profile and shows the login phase.
TEST_F(Commands, LogOutClearsTheLoginStateAndLogInDoesNot) {
    IndexLX::TOKEN = "token-1";
    menu("log-in");
    settle();
    EXPECT_EQ(IndexLX::TOKEN, "token-1");
    EXPECT_EQ(controller().registerPage()->section().name(), "register");
    EXPECT_EQ(controller().registerPage()->phase(), RegisterSteps::REGISTER_PHASE)
        << "the first show with nothing remembered offers the registration";
    controller().goHome();
    settle();
    // Home and the profile are built by hand and asserted as built, because otherwise the checks
    // that log-out reset them would pass without any reset.
    controller().homePage()->buildHome(config().child("home"));
    ASSERT_TRUE(controller().homePage()->isBuilt());
    controller().profilePage()->build(config().child("profile"), "profile");
    ASSERT_TRUE(controller().profilePage()->isBuilt());
    menu("log-out");
    settle();
    EXPECT_EQ(IndexLX::TOKEN, "");
    // Reset, then the slide, then the build for the log-out.
    EXPECT_EQ(controller().registerPage()->phase(), RegisterSteps::LOGIN_PHASE);
    EXPECT_EQ(controller().registerPage()->token(), "");
    EXPECT_FALSE(controller().homePage()->isBuilt()) << "Home was reset";
    EXPECT_FALSE(controller().homePage()->wasLaunched());
    EXPECT_FALSE(controller().profilePage()->isBuilt()) << "the profile was reset";
}

TEST_F(Commands, ACodeDuringASlideIsDroppedAndWorksAfterIt) {
    controller().goMore();
    // Advancing by 100 leaves the slide to More unfinished, which is the state in which a code
    // must be ignored.
    host.advance(100);
    menu("how");
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::MORE);
    // The first "how" left More on screen even after settling, so it was dropped and not queued.
    // Sending the same code at rest shows that only the slide stood in its way.
    menu("how");
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH);
}

TEST_F(Commands, TheQuestionButtonOpensSearch) {
    BMEvent question(Top::QUESTION, codeParams("how"));
    controller().topBar()->dispatchEvent(question);
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH);
}

// needToLogin() does two things: it tells the caller that a login is required and remembers where
// to continue. The remembered page is More, the destination of the running slide, and not Home,
// where that slide began.
TEST_F(Commands, TheGateRecordsThePageEvenWhenTheAccountPageCannotOpenDuringASlide) {
    controller().goMore();
    host.advance(100);
    EXPECT_TRUE(controller().needToLogin());
    EXPECT_EQ(controller().continueAfterLogin(), PageId::MORE);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::MORE);
}

// One share request with everything it should produce. The record is JSON text, and "null" stands
// for a share that concerns the app and no particular item.
struct ShareCase {
    const char* name;
    bool ios;
    const char* code;
    const char* record;
    const char* title;
    const char* message;
    // The analytics event, "" for none.
    const char* event;
};

TEST_F(Commands, ShareTextsAndLinks) {
    const ShareCase cases[] = {
        {"app, other builds", false, "share", "null", "Easelry",
         "Art in your city.\n\nhttps://apps.example.com/android/easelry", "share-app"},
        {"app, iOS", true, "share", "null", "Easelry",
         "Art in your city.\n\nhttps://apps.example.com/ios/app", "share-app"},
        {"gallery", false, "share-gallery", R"({"id": 5, "title": "North"})", "A gallery",
         "See North on Easelry.\n\nhttps://apps.example.com/android/easelry", ""},
        {"exhibit, other builds: the app's link", false, "share-exhibit",
         R"({"id": 7, "title": "Blue", "gallery": "North", "artist": "Ada"})", "An exhibit",
         "See Blue on Easelry.\n\nhttps://apps.example.com/android/easelry", "share-exhibit"},
        {"exhibit, iOS", true, "share-exhibit", R"({"id": 7, "title": "Blue"})", "An exhibit",
         "See Blue on Easelry.\n\nhttps://apps.example.com/ios/exhibit", "share-exhibit"},
        {"artwork", false, "share-artwork", R"({"title": "Dawn", "artist": "Ada"})", "An artwork",
         "Dawn by Ada.\n\nhttps://apps.example.com/android/easelry", ""},
        {"map, iOS: the exhibit's link", true, "share-map",
         R"({"code": "share-map", "id": 12, "title": "Mine"})", "A map",
         "My map Mine.\n\neaselry://?type=shareMap&id=12\n\nMade with Easelry.\n\n"
         "https://apps.example.com/ios/exhibit",
         "share-map"},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        Index::IOS_VERSION = c.ios;
        // Analytics is emptied for each row, while the share sheet keeps collecting, so shares are
        // judged by growth from the count taken next.
        services.analytics->clear();
        const std::size_t before = services.shareSheet->shares().size();
        controller().listClick(nullptr, c.code, *JsonValue::parse(c.record));
        // This must be an assertion that stops the test, because back() below needs the row's own
        // share and would otherwise return an earlier one.
        ASSERT_EQ(services.shareSheet->shares().size(), before + 1);
        const auto& shared = services.shareSheet->shares().back();
        EXPECT_EQ(shared.title, c.title);
        EXPECT_EQ(shared.text, c.message);
        // The whole list is compared, so a gallery or artwork share that logged an event would
        // fail as surely as an exhibit share that logged none.
        EXPECT_EQ(loggedEvents(), std::string(c.event).empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.event});
    }
    // The flag is static and the last row turned it on, so it is put back for the tests that
    // follow.
    Index::IOS_VERSION = false;
}

TEST_F(Commands, ShareAnalyticsCarryTheIdAndTheName) {
    controller().listClick(nullptr, "share-exhibit",
                           *JsonValue::parse(R"({"id": 7, "title": "Blue"})"));
    ASSERT_EQ(services.analytics->calls().size(), 1u);
    // The record's title travels under the key "name", and the id stays the number 7 instead of
    // becoming text.
    EXPECT_EQ(services.analytics->calls()[0].parameters,
              JsonValue::parse(R"({"id": 7, "name": "Blue"})"));
}

// With sharing unsupported the event is left out as well, so analytics does not count shares that
// could not be offered.
TEST_F(Commands, WithoutTheSharingKitNothingHappens) {
    services.shareSheet->setSupported(false);
    menu("share");
    EXPECT_TRUE(services.shareSheet->shares().empty());
    EXPECT_TRUE(services.analytics->calls().empty());
}

// The gallery's title has nowhere to go in this template, so "North" must not appear in the
// message, but the link is still appended.
TEST_F(Commands, AShareTemplateWithoutItsPlaceholderIsUsedUnchanged) {
    writeConfig(shelltest::kConfig);
    const std::string withoutPlaceholder = ConfigDocument::replaceAll(
        shelltest::kConfig, "See [gallery-name] on Easelry.", "Galleries on Easelry.");
    // The controller already has its configuration, so a new one takes its place on the stage and
    // is initialised from the altered document. The old one leaves the stage before controller_ is
    // overwritten.
    host.stage().removeChild(*controller_);
    prepared = ConfigDocument::prepare(withoutPlaceholder);
    controller_ = platform::DesignLibrary::instance().build<MainLX>("MainLX");
    host.stage().addChild(controller_);
    controller().initConfig(prepared->root());
    controller().listClick(nullptr, "share-gallery", *JsonValue::parse(R"({"title": "North"})"));
    EXPECT_EQ(services.shareSheet->shares().back().text,
              "Galleries on Easelry.\n\nhttps://apps.example.com/android/easelry");
}

// Both picks carry only an id. The first comes before any gallery is held and shares nothing. The
// second asks for id 6 while gallery 5 is held, and the message names North, so the text comes
// from the held record and not from the event.
TEST_F(Commands, TheGalleryHomeSharesItsLoadedRecordOnly) {
    controller().ghomePointSelect([] {
        BMParams p;
        p.set("id", "6");
        return p;
    }());
    EXPECT_TRUE(services.shareSheet->shares().empty());
    holdGallery(R"({"id": 5, "title": "North"})");
    BMParams share;
    share.set("id", "6");
    controller().ghomePointSelect(share);
    ASSERT_EQ(services.shareSheet->shares().size(), 1u);
    EXPECT_EQ(services.shareSheet->shares()[0].text,
              "See North on Easelry.\n\nhttps://apps.example.com/android/easelry");
}

}  // namespace
