/*
 * Tests sharing and rating without a window, through callbacks that write into vectors. For
 * sharing, it checks how text and link are joined and that the clipboard and notice callbacks
 * receive the result. For rating, a fake dialog supplies a fixed answer and a movable clock
 * supplies the days. The first run and the answers must then decide when the next prompt comes and
 * whether the store link is opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopRatingPrompt.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/HeadlessRatingPrompt.h"
#include "platform/device/HeadlessShareSheet.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/storage/LocalStore.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

struct ClipboardCase {
    const char* name;
    ShareContent content;
    std::string clipboard;
};

class ClipboardTextTest : public ::testing::TestWithParam<ClipboardCase> {};

// Only the number of days varies between tests. The platform is Android, so a "Rate" answer opens
// the Play store form of the link.
RatingPrompt::Settings ratingSettings(int days) {
    return {days, "Rate us", "Rate Easelry!", "com.example.easelry", StorePlatform::Android};
}

// Keeps the three things a rating test observes or controls: the clock, the dialogs shown and the
// URLs opened.
class RatingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Set after the base set-up, so that this recording opener is the one in place when a
        // prompt opens its link.
        Services::setUrlOpener(opener);
    }

    // A prompt whose dialog is answered by `answer` (none: the dialog stays open).
    std::shared_ptr<DesktopRatingPrompt> prompt(int days,
                                                std::optional<DesktopRatingPrompt::Answer> answer) {
        // The lambda keeps `this`, so the prompt must not outlive the fixture. The answer is
        // captured by value because the parameter is gone by the time the dialog is asked for.
        auto result = std::make_shared<DesktopRatingPrompt>(
            [this, answer](const std::string& title, const std::string& message,
                           DesktopRatingPrompt::AnswerCallback callback) {
                dialogs.push_back(title + " / " + message);
                // The answer arrives inside the call that shows the dialog, so its effects are
                // complete when reportLaunch() or promptNow() returns.
                if (answer) callback(*answer);
            });
        result->configure(ratingSettings(days));
        return result;
    }

    // Steps add up, since `now` moves forward with each call: 2.9 days and then 0.1 bring the
    // clock to the third day.
    void passDays(double days) {
        now += static_cast<std::int64_t>(days * DesktopRatingPrompt::DAY_MS);
        WallClock::setNowOverride(now);
    }

    // In milliseconds. It has to equal the time the clock shows before the first passDays(),
    // because a launch at that point is expected to store exactly this value as the first run.
    std::int64_t now = 1'700'000'000'000;
    std::vector<std::string> dialogs;
    std::shared_ptr<HeadlessUrlOpener> opener = std::make_shared<HeadlessUrlOpener>();
};

}  // namespace

// The four contents cover each combination: both parts are joined by an empty line, a link already
// within the text is not added again, and a missing text or link leaves no separator behind.
TEST_P(ClipboardTextTest, TheLinkFollowsTheTextUnlessItIsInItAlready) {
    EXPECT_EQ(DesktopShareSheet::clipboardText(GetParam().content), GetParam().clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ClipboardTextTest,
    ::testing::Values(ClipboardCase{"TextThenLink",
                                    {"Easelry", "See this show", "https://store.example/app"},
                                    "See this show\n\nhttps://store.example/app"},
                      ClipboardCase{"LinkAlreadyInTheText",
                                    {"Easelry", "See this\n\nhttps://store.example/app",
                                     "https://store.example/app"},
                                    "See this\n\nhttps://store.example/app"},
                      ClipboardCase{"TextWithoutLink", {"Easelry", "Only text", ""}, "Only text"},
                      ClipboardCase{"LinkWithoutText",
                                    {"Easelry", "", "https://store.example/app"},
                                    "https://store.example/app"}),
    testsupport::CaseName());

TEST(DesktopShareSheetTest, CopiesToTheClipboardAndShowsANotice) {
    std::vector<std::string> clipboard, notices;
    DesktopShareSheet sheet;
    EXPECT_FALSE(sheet.isSupported());
    // The final comparison holds only the second share, so this one must be dropped, not kept
    // until a clipboard is set.
    sheet.share({"t", "lost", ""});  // no clipboard: nothing happens

    sheet.setClipboard([&](const std::string& text) { clipboard.push_back(text); });
    sheet.setNotice([&](const std::string& text) { notices.push_back(text); });
    EXPECT_TRUE(sheet.isSupported());
    sheet.share({"Easelry", "Look", "https://store.example/app"});

    EXPECT_EQ(clipboard, (std::vector<std::string>{"Look\n\nhttps://store.example/app"}));
    EXPECT_EQ(notices, (std::vector<std::string>{DesktopShareSheet::COPIED_NOTICE}));
}

// The headless sheet keeps the content as given, with the title and an empty link, and does not
// join it into clipboard text.
TEST(HeadlessShareSheetTest, RecordsEachShare) {
    HeadlessShareSheet sheet;
    sheet.share({"Easelry", "one", "https://a.example"});
    sheet.share({"Easelry", "two", ""});
    EXPECT_EQ(sheet.shares(), (std::vector<ShareContent>{{"Easelry", "one", "https://a.example"},
                                                         {"Easelry", "two", ""}}));
}

struct StoreLinkCase {
    const char* name;
    StorePlatform platform;
    std::string id;
    std::string link;
};

class StoreLinkTest : public ::testing::TestWithParam<StoreLinkCase> {};

// Only the platform and the id are set; the link does not depend on the days or the texts.
TEST_P(StoreLinkTest, IsBuiltFromThePlatformAndTheEncodedId) {
    RatingPrompt::Settings settings;
    settings.platform = GetParam().platform;
    settings.applicationId = GetParam().id;
    EXPECT_EQ(RatingPrompt::storeLink(settings), GetParam().link);
}

// In "a&b=c" the & becomes %26 and the = becomes %3D, so the whole id stays a single query value.
// An empty id gives an empty link instead of a store address without an application.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreLinkTest,
    ::testing::Values(
        StoreLinkCase{"Android", StorePlatform::Android, "com.example.easelry",
                      "https://play.google.com/store/apps/details?id=com.example.easelry"},
        StoreLinkCase{"Ios", StorePlatform::Ios, "1234567890",
                      "https://apps.apple.com/app/id1234567890"},
        StoreLinkCase{"AndroidIdIsEncoded", StorePlatform::Android, "a&b=c",
                      "https://play.google.com/store/apps/details?id=a%26b%3Dc"},
        StoreLinkCase{"NoIdNoLink", StorePlatform::Ios, "", ""}),
    testsupport::CaseName());

TEST_F(RatingTest, ThePromptWaitsTheConfiguredDaysFromTheFirstRun) {
    // With no answer the dialog stays open, so only the day count is at work here.
    auto rating = prompt(3, std::nullopt);
    rating->reportLaunch();
    passDays(2.9);
    rating->reportLaunch();
    EXPECT_TRUE(dialogs.empty());
    passDays(0.1);
    rating->reportLaunch();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Rate us / Rate Easelry!"}));
    // The stored time is that of the first of the three launches: later launches must not move it,
    // or the waiting period would never end for someone who starts the app daily.
    EXPECT_EQ(LocalStore::open(DesktopRatingPrompt::STORE_NAME)->get("first-run")->asInt(),
              1'700'000'000'000);
}

TEST_F(RatingTest, TheFirstRunIsKeptAcrossRestarts) {
    // This prompt object is destroyed at the end of the statement, so the first run can reach the
    // second one only through the local store.
    prompt(3, std::nullopt)->reportLaunch();
    passDays(3);
    prompt(3, std::nullopt)->reportLaunch();  // a new process: a new prompt object
    EXPECT_EQ(dialogs.size(), 1u);
}

// An answer, the URLs it opens at once and how many prompts follow it.
struct AnswerCase {
    const char* name;
    DesktopRatingPrompt::Answer answer;
    std::vector<std::string> opened;
    // Counted without the first prompt, which each case gets.
    int promptsAfterTwoMoreWeeks;
};

class RatingAnswerTest : public RatingTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RatingAnswerTest, TheAnswerDecidesOnTheStoreAndOnLaterPrompts) {
    // With 0 days to wait, the very first launch already prompts.
    auto rating = prompt(0, GetParam().answer);
    rating->reportLaunch();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(opener->opened(), GetParam().opened);
    rating->reportLaunch();  // the same day: never twice
    // One launch a day for 14 days. "Later" puts the prompt off by no more than a day, so it comes
    // back each time and the total is 1 + 14 = 15; after "Rate" or "Never" it stays at 1.
    for (int day = 0; day < 14; ++day) {
        passDays(1);
        rating->reportLaunch();
    }
    EXPECT_EQ(static_cast<int>(dialogs.size()), 1 + GetParam().promptsAfterTwoMoreWeeks);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RatingAnswerTest,
    ::testing::Values(
        AnswerCase{"Rate",
                   DesktopRatingPrompt::Answer::Rate,
                   {"https://play.google.com/store/apps/details?id=com.example.easelry"},
                   0},
        AnswerCase{"Never", DesktopRatingPrompt::Answer::Never, {}, 0},
        AnswerCase{"Later", DesktopRatingPrompt::Answer::Later, {}, 14}),
    testsupport::CaseName());

// Days before a dialog is available still count, because reportLaunch() stores the first run even
// when it cannot ask. With 0 days configured, the missing dialog is the only thing that holds the
// prompt back.
TEST_F(RatingTest, WithoutADialogThereIsNoPromptButTheFirstRunIsCounted) {
    DesktopRatingPrompt rating;
    rating.configure(ratingSettings(0));
    EXPECT_FALSE(rating.isSupported());
    rating.reportLaunch();
    rating.promptNow();
    EXPECT_TRUE(LocalStore::open(DesktopRatingPrompt::STORE_NAME)->has("first-run"));
    EXPECT_TRUE(opener->opened().empty());
}

// Neither a launch nor any of the 30 days has passed, yet the dialog appears. The answer is
// handled as after a launch, so "Rate" opens the store once.
TEST_F(RatingTest, PromptNowAsksWhateverTheCount) {
    auto rating = prompt(30, DesktopRatingPrompt::Answer::Rate);
    rating->promptNow();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(opener->opened().size(), 1u);
}

// Launches and prompts have separate counters: a reported launch does not count as a prompt.
TEST(HeadlessRatingPromptTest, RecordsConfigurationLaunchesAndPrompts) {
    HeadlessRatingPrompt rating;
    rating.configure(ratingSettings(5));
    rating.reportLaunch();
    rating.promptNow();
    EXPECT_EQ(rating.configurations(), (std::vector<RatingPrompt::Settings>{ratingSettings(5)}));
    EXPECT_EQ(rating.launches(), 1);
    EXPECT_EQ(rating.prompts(), 1);
}
