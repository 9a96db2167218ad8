/*
 * Drives the analytics wrapper, the share codes of the list clicks, the social link and the rating
 * prompt against headless platform services, then reads back what those services recorded. The
 * tests share the fixture's services and begin with no analytics wrapper and an empty call log, so
 * a recorded call comes from the test itself. Most of the cases sit in tables whose rows pair an
 * input with the expected record. Where a test switches a service off, it does so before the call
 * whose effect it checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "main/DeploymentSettings.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/SocialInfo.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessShareSheet.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::HeadlessAnalytics;
using platform::JsonValue;
using shelltest::ShellFixture;

// The wrapper is a single shared instance that keeps the key it was first made with, so it is
// dropped both before and after a test. One left behind would start no new session and would
// ignore the keys the next test passes.
class ShellAnalytics : public ShellFixture {
protected:
    // These tests make the wrapper themselves, so none is left from the fixture.
    void SetUp() override {
        ShellFixture::SetUp();
        FlurryAnalytics::dropInstance();
        // Clearing comes last, so that nothing recorded while the fixture was set up or the
        // wrapper dropped remains. The tests that count calls exactly, or look at the first one,
        // rely on this.
        services.analytics->clear();
    }
    void TearDown() override {
        FlurryAnalytics::dropInstance();
        ShellFixture::TearDown();
    }
    // The client records session starts in the same list as events, and the first getInstance of a
    // test adds one. Filtering by operation lets a test count events without caring whether its
    // call also made the wrapper. The result holds copies, so it outlives a later clear().
    std::vector<HeadlessAnalytics::Call> loggedEvents() const {
        std::vector<HeadlessAnalytics::Call> events;
        for (const auto& call : services.analytics->calls()) {
            if (call.operation == HeadlessAnalytics::Operation::LogEvent) events.push_back(call);
        }
        return events;
    }
};

// The constant is what the program passes and the name is the same text spelled out by hand, so
// changing the value of a code makes its row fail.
struct EventCase {
    const char* constant;
    const char* name;
};

// Every usage event and the name the service receives. What each reporter puts in the
// parameters is checked where it reports (the pages', lists' and controller's own tests); here
// the wrapper hands whatever it is given to the client unchanged.
const EventCase kEvents[] = {
    {FlurryCodes::LOGIN, "login"},
    {FlurryCodes::INQUIRY, "inquiry"},
    {FlurryCodes::BOOK_TOUR, "book-tour"},
    {FlurryCodes::ACCESS_BOT, "access-bot"},
    {FlurryCodes::ACTIVITY_CLICK, "activity-click"},
    {FlurryCodes::SHARE_APP, "share-app"},
    {FlurryCodes::SHARE_EXHIBIT, "share-exhibit"},
    {FlurryCodes::SHARE_MAP, "share-map"},
    {FlurryCodes::GO_PROFILE, "profile-page-visit"},
    {FlurryCodes::GO_EXHIBIT, "exhibit-page-visit"},
    {FlurryCodes::GO_ARTWORK, "artwork-page-visit"},
    {FlurryCodes::GO_GALLERY_HOME, "gallery-home-visit"},
    {FlurryCodes::GO_GALLERY_INFO, "gallery-info-visit"},
    {FlurryCodes::EXHIBITS_AREA_CLICK, "exhibits-area-click"},
    {FlurryCodes::GALLERIES_AREA_CLICK, "galleries-area-click"},
    {FlurryCodes::SEARCH_BY_WORD, "search-by-word"},
    {FlurryCodes::SEARCH_BY_FILTER, "search-by-filter"},
    {FlurryCodes::GUESTBOOK_SIGNUP, "guestbook-signup"},
    {FlurryCodes::MY_MAP_ADDED, "my-map-added"},
    {FlurryCodes::RECOGNITION_LAUNCHED, "recognition-launched"},
    {FlurryCodes::LIKE_ARTWORK, "like-artwork"},
    {FlurryCodes::LIKE_GALLERY, "like-gallery"},
    {FlurryCodes::LIKE_EXHIBIT, "like-exhibit"},
};

TEST_F(ShellAnalytics, EveryEventReachesTheClientWithItsNameAndTheGivenParameters) {
    // The table must have one row per entry of ALL, in the same order, because the loop compares
    // row and entry by index. The assertion stops the test before a longer table could read past
    // the end of ALL.
    ASSERT_EQ(std::size(kEvents), FlurryCodes::ALL.size());
    JsonValue given = JsonValue::object();
    given.set("id", JsonValue(7));
    given.set("name", JsonValue(std::string("Blue Room")));
    given.set("type", JsonValue(std::string("exhibit")));
    for (std::size_t index = 0; index < std::size(kEvents); ++index) {
        const EventCase& row = kEvents[index];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(FlurryCodes::ALL[index], row.constant);
        EXPECT_STREQ(row.constant, row.name);
        // Two passes per event: first an empty optional, then one holding a copy of the given
        // object. Both must come out of the client's record exactly as they went in.
        for (const std::optional<JsonValue>& parameters : {std::optional<JsonValue>(), {given}}) {
            // Cleared inside the inner loop, so that the expected count is 1 on both passes
            // instead of growing with the rows.
            services.analytics->clear();
            FlurryAnalytics::getInstance().logEvent(row.constant, parameters);
            ASSERT_EQ(loggedEvents().size(), 1u);
            EXPECT_EQ(loggedEvents()[0].text, row.name);
            EXPECT_EQ(loggedEvents()[0].parameters, parameters);
        }
    }
}

TEST_F(ShellAnalytics, TheEventNamesAreDistinct) {
    // Compares each pair once by its characters, not by its pointers. Starting at first + 1 keeps
    // a code from being compared with itself; 23 codes give 23 * 22 / 2 = 253 comparisons.
    for (std::size_t first = 0; first < FlurryCodes::ALL.size(); ++first)
        for (std::size_t second = first + 1; second < FlurryCodes::ALL.size(); ++second)
            EXPECT_STRNE(FlurryCodes::ALL[first], FlurryCodes::ALL[second]);
}

TEST_F(ShellAnalytics, NoParametersAndAnEmptyObjectStayApart) {
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::LOGIN);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::LOGIN, JsonValue::object());
    const auto events = loggedEvents();
    ASSERT_EQ(events.size(), 2u);
    // Leaving the argument out must arrive as an empty optional, while an empty object must arrive
    // as an optional that has a value. Folding one into the other would pass the size check above
    // but fail here.
    EXPECT_FALSE(events[0].parameters.has_value());
    ASSERT_TRUE(events[1].parameters.has_value());
    EXPECT_EQ(*events[1].parameters, JsonValue::object());
}

TEST_F(ShellAnalytics, TheFirstInstanceKeepsItsKeyAndStartsOneSession) {
    FlurryAnalytics& first = FlurryAnalytics::getInstance("IOSKEY", "ANDROIDKEY");
    // The keys of a later call are ignored: the same object comes back, no second session starts,
    // and the one recorded start still carries the first call's Android key, which is the one used
    // on this platform.
    FlurryAnalytics& second = FlurryAnalytics::getInstance("OTHER", "OTHER");
    EXPECT_EQ(&first, &second);
    const auto& calls = services.analytics->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, HeadlessAnalytics::Operation::StartSession);
    EXPECT_EQ(calls[0].text, "ANDROIDKEY");
}

TEST_F(ShellAnalytics, TheSessionStartsWithTheKeyOfTheSettingsFile) {
    // The settings are shared by the whole program, so they must be in place before startDocument,
    // which is where the session starts with the key.
    DeploymentSettings::setCurrent(DeploymentSettings::fromText(
        R"({"analytics-ios-key": "IOSKEY0123456789ABC", "analytics-android-key": "ANDROIDKEY0123456789"})"));
    startDocument();
    // Puts default settings back so the two keys do not reach later tests. The session start is
    // already recorded by now, so the checks below are not affected.
    DeploymentSettings::setCurrent({});
    const auto& calls = services.analytics->calls();
    ASSERT_FALSE(calls.empty());
    // Looks at the front of the list, so the session start must come before whatever else the
    // start of the document records.
    EXPECT_EQ(calls.front(), (HeadlessAnalytics::Call{HeadlessAnalytics::Operation::StartSession,
                                                      "ANDROIDKEY0123456789", std::nullopt}));
}

TEST_F(ShellAnalytics, WithoutAClientEveryCallDoesNothing) {
    // Switched off before the wrapper is made, so that even the session start, which would
    // otherwise be the first recorded call, is missing from the list.
    services.analytics->setSupported(false);
    FlurryAnalytics& analytics = FlurryAnalytics::getInstance("IOSKEY", "ANDROIDKEY");
    analytics.setUserID("7");
    analytics.setAppVersion("1.0.17");
    analytics.logEvent(FlurryCodes::LOGIN);
    analytics.endSession();
    EXPECT_TRUE(services.analytics->calls().empty());
}

struct ShareCodeCase {
    const char* code;
    const char* caption;
    const char* message;
    const char* event;  // none when the code logs nothing
};

// The expected texts already hold the values of the record that the test below passes: 42 as the
// id, "Blue Room" as the title and "Ann Lee" as the artist. Changing that record means changing
// these rows.
const ShareCodeCase kShareCodes[] = {
    {"share", "Easelry", "Art in your city.\n\nhttps://apps.example.com/android/easelry",
     FlurryCodes::SHARE_APP},
    {"share-gallery", "A gallery",
     "See Blue Room on Easelry.\n\nhttps://apps.example.com/android/easelry", nullptr},
    {"share-exhibit", "An exhibit",
     "See Blue Room on Easelry.\n\nhttps://apps.example.com/android/easelry",
     FlurryCodes::SHARE_EXHIBIT},
    {"share-artwork", "An artwork",
     "Blue Room by Ann Lee.\n\nhttps://apps.example.com/android/easelry", nullptr},
    {"share-map", "A map",
     "My map Blue Room.\n\neaselry://?type=shareMap&id=42\n\nMade with Easelry."
     "\n\nhttps://apps.example.com/android/easelry",
     FlurryCodes::SHARE_MAP},
};

TEST_F(ShellAnalytics, ShareCodesFillTheirTextsAndLogOnlyTheirOwnEvents) {
    prepareController();
    JsonValue record = JsonValue::object();
    record.set("id", JsonValue(42));
    record.set("title", JsonValue(std::string("Blue Room")));
    record.set("artist", JsonValue(std::string("Ann Lee")));
    for (const ShareCodeCase& row : kShareCodes) {
        SCOPED_TRACE(row.code);
        services.analytics->clear();
        // The share sheet is not cleared between rows, so its list grows by one per row and the
        // check is relative: the third row starts at 2 shares and must end at 3. The analytics log
        // is cleared and can be counted from zero.
        const std::size_t sharesBefore = services.shareSheet->shares().size();
        controller().listClick(nullptr, row.code, record);
        ASSERT_EQ(services.shareSheet->shares().size(), sharesBefore + 1);
        const platform::ShareContent& shared = services.shareSheet->shares().back();
        EXPECT_EQ(shared.title, row.caption);
        EXPECT_EQ(shared.text, row.message);
        const auto events = loggedEvents();
        // A code without an event must still have shared, which was checked above, but must leave
        // the log empty. The checks further down read events[0] and so need a logged event.
        if (!row.event) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].text, row.event);
        // The app share logs no parameters although it is handed the same record as the others.
        // The exhibit and map shares log the record's id and pass its title on under the key
        // "name".
        if (std::string(row.code) == "share") {
            EXPECT_FALSE(events[0].parameters.has_value());
        } else {
            ASSERT_TRUE(events[0].parameters.has_value());
            EXPECT_EQ((*events[0].parameters)["id"], JsonValue(42));
            EXPECT_EQ((*events[0].parameters)["name"], JsonValue(std::string("Blue Room")));
        }
    }
}

TEST_F(ShellAnalytics, WithoutTheShareSheetShareCodesNeitherShareNorLog) {
    prepareController();
    // Support is withdrawn after the controller is ready, so the refusal has to take effect at the
    // click itself. The event must be dropped together with the share, or the log would count
    // shares that did not happen.
    services.shareSheet->setSupported(false);
    services.analytics->clear();
    for (const ShareCodeCase& row : kShareCodes)
        controller().listClick(nullptr, row.code, {});
    EXPECT_TRUE(services.shareSheet->shares().empty());
    EXPECT_TRUE(loggedEvents().empty());
}

struct VariantCase {
    const char* variant;
    bool sheetSupported;
    std::size_t shares;
    bool stillWaiting;
};

// The variants of the social link: only "common" reaches the share sheet here (this platform has
// no Facebook or Twitter service); "mail" always forgets the share.
const VariantCase kVariants[] = {
    {SocialInfo::COMMON_SHARE_TYPE, true, 1, true},
    {SocialInfo::COMMON_SHARE_TYPE, false, 0, true},
    {SocialInfo::MAIL_SHARE_TYPE, true, 0, false},
    {SocialInfo::MAIL_SHARE_TYPE, false, 0, true},
    {SocialInfo::FACEBOOK_SHARE_TYPE, true, 0, true},
    {SocialInfo::TWITTER_SHARE_TYPE, true, 0, true},
    {"unknown", true, 0, true},
};

TEST_F(ShellAnalytics, ShareVariantsReachOnlyTheServicesThatExist) {
    JsonValue record = JsonValue::object();
    record.set("name", JsonValue(std::string("Blue Room")));
    record.set("description", JsonValue(std::string("An exhibit.")));
    record.set("subject", JsonValue(std::string("Look")));
    record.set("message", JsonValue(std::string("Body")));
    for (const VariantCase& row : kVariants) {
        SCOPED_TRACE(std::string(row.variant) + (row.sheetSupported ? " with" : " without"));
        // Fresh services per row let the row state an absolute number of shares. They are
        // installed and configured before the SocialInfo is made and used.
        services = platform::HeadlessServices::install();
        services.shareSheet->setSupported(row.sheetSupported);
        SocialInfo social;
        social.share(row.variant, record);
        ASSERT_EQ(services.shareSheet->shares().size(), row.shares);
        if (row.shares) {
            // The shared content is built from the record's name and description; its subject and
            // message do not appear in it.
            EXPECT_EQ(services.shareSheet->shares()[0],
                      (platform::ShareContent{"Blue Room", "An exhibit.", ""}));
        }
        // A common share stays waiting even after it reached the sheet. A mail share is dropped
        // when the sheet is supported and kept when it is not, though neither case puts anything
        // on the sheet.
        EXPECT_EQ(social.waitingShare().has_value(), row.stillWaiting);
    }
}

struct DaysCase {
    const char* rate;
    int days;
};

// A value counts only if the whole text is a number that is not negative and fits an int. "4 days"
// gives 0 rather than 4, and 99999999999, beyond a 32-bit int, gives 0 rather than a wrapped
// number. A missing attribute or element gives 0 too.
const DaysCase kDays[] = {
    {"<rate><days val=\"5\"/></rate>", 5},
    {"<rate><days val=\"0\"/></rate>", 0},
    {"<rate><days/></rate>", 0},
    {"<rate/>", 0},
    {"", 0},
    {"<rate><days val=\"-3\"/></rate>", 0},
    {"<rate><days val=\"4 days\"/></rate>", 0},
    {"<rate><days val=\"many\"/></rate>", 0},
    {"<rate><days val=\"99999999999\"/></rate>", 0},
};

TEST_F(ShellAnalytics, TheRatingPromptTakesWholeDaysOrNone) {
    for (const DaysCase& row : kDays) {
        SCOPED_TRACE(row.rate);
        // The row's fragment is wrapped in a root element, so the empty row is still a well-formed
        // document, one without a rate element.
        const auto document = platform::XmlDocument::parse(
            std::string("<social><android-id>app.easelry</android-id>") + row.rate + "</social>");
        ASSERT_TRUE(document);
        EXPECT_EQ(SocialInfo::promptDays(document->root()), row.days);
    }
}

TEST_F(ShellAnalytics, InitConfiguresThePromptEvenWithoutTheShareSheet) {
    services.shareSheet->setSupported(false);
    const auto document = platform::XmlDocument::parse(
        "<social><android-id>app.easelry</android-id><ios-app-id>123</ios-app-id>"
        "<rate><title>Rate us</title><message>Rate Easelry!</message><days val=\"3\"/></rate>"
        "</social>");
    ASSERT_TRUE(document);
    SocialInfo social;
    social.init(document->root());
    ASSERT_EQ(services.rating->configurations().size(), 1u);
    const auto& settings = services.rating->configurations()[0];
    EXPECT_EQ(settings.daysUntilPrompt, 3);
    EXPECT_EQ(settings.title, "Rate us");
    EXPECT_EQ(settings.message, "Rate Easelry!");
    // With both ids in the document, this platform takes the Android one and not the 123 of the
    // other.
    EXPECT_EQ(settings.applicationId, "app.easelry");
    // init launches the rating service once but shows no prompt by itself. The prompt count moves
    // from 0 to 1 only with the explicit rate() below.
    EXPECT_EQ(services.rating->launches(), 1);
    EXPECT_EQ(services.rating->prompts(), 0);
    social.rate();
    EXPECT_EQ(services.rating->prompts(), 1);
}

}  // namespace
