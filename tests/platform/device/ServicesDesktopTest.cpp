/*
 * Runs the desktop services on a headless host, so that synthetic keys, clicks and clipboard text
 * stand in for a real window. The fixture owns the host, and each test calls install() itself to
 * choose whether the services get a stage. Input then goes in through the host, and results are
 * read back from Services, the host's clipboard and notices, or the recording URL opener. The
 * parameterised half follows one rating prompt from the drawn alert through its answer to the next
 * launch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopServices.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/DialogLayout.h"
#include "platform/device/DialogServiceDesktop.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/MapViewHeadless.h"
#include "platform/device/RatingPrompt.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// The desktop install on the stage of a headless host, which lends the window's hooks with a
// recorded clipboard.
class ServicesDesktopTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        host = std::make_unique<HeadlessHost>(640, 1136);
    }
    // The order matters: the installed services hold hooks and a stage pointer that come from the
    // host, so they are uninstalled while the host still exists.
    void TearDown() override {
        DesktopServices::uninstall();
        host.reset();
        DeviceTest::TearDown();
    }

    // Called by the tests and not by SetUp, because one of them needs an install without a stage.
    // The clipboard and notice hooks are handed over either way, so the stage is the only
    // difference between the two forms.
    void install(bool withStage = true) {
        DesktopHooks hooks;
        if (withStage) hooks.stage = host->stagePointer();
        hooks.clipboardReader = host->clipboardReader();
        hooks.clipboardWriter = host->clipboardWriter();
        hooks.notice = host->noticeHook();
        // The socket path lies in this directory, so the directory is created before install() is
        // given the path.
        std::filesystem::create_directories(root() / "run");
        ASSERT_EQ(DesktopServices::install({}, std::move(hooks), root() / "run" / "socket"),
                  InstanceChannel::Role::Primary);
        // Nothing in these tests may reach a real browser.
        Services::setUrlOpener(opener);
    }

    // One full stroke, down then up. A listener for KEY_DOWN therefore counts one per call.
    void press(int code) {
        host->key(KeyEvent(KeyEvent::KEY_DOWN, code, KeyEvent::None));
        host->key(KeyEvent(KeyEvent::KEY_UP, code, KeyEvent::None));
    }

    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<HeadlessUrlOpener> opener = std::make_shared<HeadlessUrlOpener>();
};

}  // namespace

TEST_F(ServicesDesktopTest, DialogsInputsAndTheMapDrawOnTheGivenStage) {
    install();
    ASSERT_NE(dynamic_cast<DialogServiceDesktop*>(Services::dialogs().get()), nullptr);
    ASSERT_NE(dynamic_cast<MapViewDesktop*>(Services::mapView().get()), nullptr);
    auto input = Services::makeTextInput(TextInputLines::Single);
    ASSERT_NE(dynamic_cast<TextInputDesktop*>(input.get()), nullptr);

    // The input takes a click on its viewport from the host and pastes the host's clipboard.
    input->setViewport({100, 200, 300, 40});
    // The viewport covers x from 100 to 400 and y from 200 to 240, so this click lands inside it.
    host->click(150, 220);
    ASSERT_TRUE(input->hasFocus());
    host->setClipboardText("pasted");
    host->key(KeyEvent(KeyEvent::KEY_DOWN, 'v', KeyEvent::Control));
    EXPECT_EQ(input->text(), "pasted");

    // The alert is drawn over everything and takes the host's keys.
    std::vector<int> closed;
    // Added before the alert is shown, so that the closing event cannot be missed. The vector also
    // shows how often the event fired: a second one would make the comparison below fail.
    Services::dialogs()->addEventListener(DialogEvent::CLOSED, [&closed](Event& event) {
        closed.push_back(static_cast<DialogEvent&>(event).buttonIndex());
    });
    // Enter answers index 1, not 0. The rating cases below agree: Enter there has the same outcome
    // as a click on button 1.
    Services::dialogs()->showAlert({3, "Leave?", "", "Stay", {"Leave"}});
    press(KeyEvent::ENTER);
    EXPECT_EQ(closed, (std::vector<int>{1}));
    EXPECT_EQ(input->text(), "pasted") << "the dialog had the key, not the input";

    // Sharing copies to the host's clipboard and shows its notice.
    ASSERT_TRUE(Services::shareSheet()->isSupported());
    // Of the three fields only the text and the link reach the clipboard, with an empty line
    // between them; the title is left out.
    Services::shareSheet()->share({"Easelry", "See this", "https://example.org/show"});
    EXPECT_EQ(host->clipboardText(), "See this\n\nhttps://example.org/show");
    EXPECT_EQ(host->notices(), (std::vector<std::string>{DesktopShareSheet::COPIED_NOTICE}));
}

// Services that draw need a stage, so without one the headless kinds remain. The rating prompt
// asks through a drawn alert and therefore reports itself as unsupported, even though the
// clipboard hooks are present.
TEST_F(ServicesDesktopTest, WithoutAStageDialogsInputsAndTheMapStayHeadless) {
    install(false);
    EXPECT_NE(dynamic_cast<DialogServiceHeadless*>(Services::dialogs().get()), nullptr);
    EXPECT_NE(dynamic_cast<MapViewHeadless*>(Services::mapView().get()), nullptr);
    EXPECT_NE(
        dynamic_cast<TextInputHeadless*>(Services::makeTextInput(TextInputLines::Single).get()),
        nullptr);
    EXPECT_FALSE(Services::rating()->isSupported()) << "no dialog to ask with";
}

TEST_F(ServicesDesktopTest, UninstallTakesTheDrawnServicesOffTheStage) {
    install();
    Services::mapView()->create({0, 0, 640, 500});
    Services::dialogs()->showAlert({1, "Up", "", "OK", {}});
    // One overlay belongs to the map view and one to the alert. Both must be there first, or the
    // empty list after uninstall() would prove nothing.
    ASSERT_EQ(host->stage().overlays().size(), 2u);
    DesktopServices::uninstall();
    EXPECT_TRUE(host->stage().overlays().empty());
    // An open alert would take Enter before the app's listeners see it, as the first test shows. A
    // count of 1 means that the alert left the key path as well as the overlay list.
    int treeKeys = 0;
    host->addKeyListener(KeyEvent::KEY_DOWN, [&treeKeys](const KeyEvent&) { ++treeKeys; });
    press(KeyEvent::ENTER);
    EXPECT_EQ(treeKeys, 1) << "no dialog left to take the key";
}

namespace {

// One way to answer the rating alert and what must follow from it.
struct RatingCase {
    const char* name;
    // A key on the alert, or a click on the button of this index.
    std::optional<int> key;
    // Read only when key is empty. The default -1 is for the key cases, which click nothing.
    int clickedButton = -1;
    // Whether the answer leads to exactly one opened URL.
    bool opensStore;
    // Whether a launch two days later brings the alert up again.
    bool asksAgain;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class ServicesRatingTest : public ServicesDesktopTest,
                           public ::testing::WithParamInterface<RatingCase> {};

}  // namespace

TEST_P(ServicesRatingTest, ThePromptAsksThroughTheDrawnAlert) {
    const RatingCase& c = GetParam();
    install();
    auto rating = Services::rating();
    ASSERT_TRUE(rating->isSupported());
    // The leading 0 is the number of days to wait, so the day count cannot hold back the later
    // reportLaunch().
    rating->configure({0, "Rate us", "Rate Easelry!", "com.example.easelry"});
    rating->promptNow();
    rating->promptNow();  // a second ask while one is up shows nothing more
    const auto alerts = Services::dialogs()->alerts();
    // An ASSERT, because back() on an empty list would be undefined.
    ASSERT_EQ(alerts.size(), 1u);
    const DialogService::Alert& alert = alerts.back();
    EXPECT_EQ(alert.id, DesktopServices::RATING_ALERT_ID);
    EXPECT_EQ(alert.title, "Rate us");
    EXPECT_EQ(alert.message, "Rate Easelry!");

    if (c.key) {
        press(*c.key);
    } else {
        // Laid out for the same 640 by 1136 as the host's stage, so the centre of each computed
        // button is also where the drawn one takes a click.
        const auto layout = DialogLayout::alert(alert, 640, 1136);
        for (const auto& button : layout.buttons)
            if (button.index == c.clickedButton)
                host->click(button.rect.x + button.rect.width / 2,
                            button.rect.y + button.rect.height / 2);
    }
    ASSERT_TRUE(Services::dialogs()->alerts().empty());
    EXPECT_EQ(opener->opened().size(), c.opensStore ? 1u : 0u);

    // Two days on is enough for a postponed prompt to return. reportLaunch() is used here because
    // promptNow() asks without regard to the day count.
    WallClock::setNowOverride(1'700'000'000'000 + 2 * DesktopRatingPrompt::DAY_MS);
    rating->reportLaunch();
    EXPECT_EQ(Services::dialogs()->alerts().size(), c.asksAgain ? 1u : 0u);
}

// Escape and button 0 both postpone, Enter and button 1 both rate, and button 2 refuses for good.
// No key is listed for the refusal, so only a click covers it.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServicesRatingTest,
    ::testing::Values(RatingCase{"enter_rates", KeyEvent::ENTER, -1, true, false},
                      RatingCase{"escape_is_later", KeyEvent::ESCAPE, -1, false, true},
                      RatingCase{"click_rate", std::nullopt, 1, true, false},
                      RatingCase{"click_later", std::nullopt, 0, false, true},
                      RatingCase{"click_never", std::nullopt, 2, false, false}),
    testsupport::CaseName{});
