/*
 * Plays both sides of the device services on a HeadlessHost: the test acts as the app through the
 * static Services accessors, and as the user through the HeadlessServices handles or through
 * host.key, host.wheel and host.windowChange. Results are read back from event listeners, the fake
 * services and the host's clipboard, notices and frame. Services and the frame loop are
 * process-wide, so the fixture resets both around each test, and a test that needs services
 * installs them in its body, after that reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/MapViewEvent.h"
#include "platform/device/Services.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventRecorder.h"

using namespace platform;

namespace {

// The host member is built before SetUp runs and destroyed after TearDown, so both resets happen
// while it is alive. Installing services from a member initialiser here would come too early,
// ahead of the Services::reset() in SetUp.
class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        Services::reset();
    }
    void TearDown() override {
        Services::reset();
        FrameLoop::instance().reset();
    }

    HeadlessHost host{640, 1136};
};

KeyEvent keyDown(int code, std::uint32_t modifiers = KeyEvent::None) {
    return KeyEvent(KeyEvent::KEY_DOWN, code, modifiers);
}
KeyEvent keyUp(int code, std::uint32_t modifiers = KeyEvent::None) {
    return KeyEvent(KeyEvent::KEY_UP, code, modifiers);
}

}  // namespace

TEST_F(HostServicesTest, TheAppsDialogAndInputAreAnsweredThroughTheHeadlessInstall) {
    HeadlessServices services = host.installServices("2.0.1");
    EXPECT_EQ(Services::application()->installedVersion(), "2.0.1");

    // The app asks, as a page would; the test answers as the user.
    std::vector<std::pair<int, int>> closings;
    Services::dialogs()->addEventListener(DialogEvent::CLOSED, [&closings](Event& event) {
        auto& closed = static_cast<DialogEvent&>(event);
        closings.emplace_back(closed.id(), closed.buttonIndex());
    });
    Services::dialogs()->showAlert({7, "Delete the note?", "", "Keep", {"Delete"}});
    ASSERT_EQ(services.dialogs->shownAlerts().size(), 1u);
    EXPECT_EQ(services.dialogs->shownAlerts()[0].title, "Delete the note?");
    EXPECT_TRUE(services.dialogs->press(1));
    EXPECT_EQ(closings, (std::vector<std::pair<int, int>>{{7, 1}}));

    auto input = Services::makeTextInput(TextInputLines::Single);
    std::vector<std::string> changes;
    // input is captured by reference: a copy of the shared pointer, kept in the input's own
    // listener, would make the input hold itself alive.
    input->addEventListener(TextInput::CHANGE,
                            [&changes, &input](Event&) { changes.push_back(input->text()); });
    // The limit counts characters, not bytes: "Héllo" takes 6 bytes in UTF-8. type() brings 2
    // characters, so the "llo!" that follows has room for 3 and loses its "!".
    input->setMaxChars(5);
    input->assignFocus();
    ASSERT_EQ(services.textInputs->focused(), input);
    services.textInputs->focused()->type("Hé");
    host.key(KeyEvent::textInput("llo!"));  // the host's typing reaches it too, cut at 5
    EXPECT_EQ(input->text(), "Héllo");
    // One CHANGE per accepted character, not per call: two from "Hé", three from "llo!", and none
    // for the character that did not fit.
    EXPECT_EQ(changes, (std::vector<std::string>{"H", "Hé", "Hél", "Héll", "Héllo"}));

    // A marker tapped on the one map view, then its info window.
    Services::mapView()->create({0, 100, 640, 800});
    const int marker = Services::mapView()->addMarker({"g1", 52.37, 4.89, "Gallery", "", ""});
    std::vector<int> taps;
    Services::mapView()->addEventListener(MapViewEvent::INFO_WINDOW_TAP, [&taps](Event& event) {
        taps.push_back(static_cast<MapViewEvent&>(event).markerId());
    });
    EXPECT_TRUE(services.mapView->tapMarker(marker));
    EXPECT_TRUE(services.mapView->tapInfoWindow());
    EXPECT_EQ(taps, (std::vector<int>{marker}));
}

TEST_F(HostServicesTest, TheHostPutsFreshServicesBackWhenItGoes) {
    HeadlessServices services;
    {
        HeadlessHost inner(320, 480);
        services = inner.installServices();
        // Shows that the install took effect; without this the three inequalities below would also
        // hold if inner had never replaced anything. The outer host installs nothing in this test,
        // so the change after the brace comes from inner's destructor.
        ASSERT_EQ(Services::dialogs(), services.dialogs);
    }
    EXPECT_NE(Services::dialogs(), services.dialogs);
    EXPECT_NE(Services::mapView(), services.mapView);
    EXPECT_NE(Services::application(), services.application);
}

namespace {

struct KeyCase {
    const char* name;
    bool focused;
    std::vector<KeyEvent> keys;
    std::string text;   // the input's text after the keys (it starts as "ab")
    int inputKeyDowns;  // KEY_DOWN reports of the input
    int treeKeys;       // key events the stage's listeners heard
};

// googletest finds this by argument-dependent lookup and prints a row by its name; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class HostKeyTest : public HostServicesTest, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(HostKeyTest, KeysReachTheFocusedInputBeforeTheTree) {
    const KeyCase& c = GetParam();
    HeadlessServices services = host.installServices();
    auto input = Services::makeTextInput(TextInputLines::Single);
    input->setText("ab");
    if (c.focused) input->assignFocus();
    host.setClipboardText("xy");
    int inputKeyDowns = 0, treeKeys = 0;
    input->addEventListener(TextInput::KEY_DOWN, [&inputKeyDowns](Event&) { ++inputKeyDowns; });
    // All three event types feed one counter, so a row's treeKeys is a sum: in no_focus the
    // BACKSPACE down, its up and the text input give 3.
    for (const char* type : {KeyEvent::KEY_DOWN, KeyEvent::KEY_UP, KeyEvent::TEXT_INPUT})
        host.addKeyListener(type, [&treeKeys](const KeyEvent&) { ++treeKeys; });

    for (const KeyEvent& key : c.keys)
        host.key(key);
    EXPECT_EQ(input->text(), c.text);
    EXPECT_EQ(inputKeyDowns, c.inputKeyDowns);
    EXPECT_EQ(treeKeys, c.treeKeys);
}

// A focused input keeps a key's release from the tree as well as its press: in the backspace row
// the input reports one KEY_DOWN and the tree hears neither event. BACK is the exception: even
// with focus it is not reported to the input, and both its events reach the tree. Typed text adds
// no KEY_DOWN report.
INSTANTIATE_TEST_SUITE_P(
    Keys, HostKeyTest,
    ::testing::Values(KeyCase{"typed_text", true, {KeyEvent::textInput("c")}, "abc", 0, 0},
                      KeyCase{"backspace",
                              true,
                              {keyDown(KeyEvent::BACKSPACE), keyUp(KeyEvent::BACKSPACE)},
                              "a",
                              1,
                              0},
                      KeyCase{"paste_of_the_clipboard",
                              true,
                              {keyDown('v', KeyEvent::Control), keyUp('v', KeyEvent::Control)},
                              "abxy",
                              1,
                              0},
                      KeyCase{"back_key_stays_the_apps",
                              true,
                              {keyDown(KeyEvent::BACK), keyUp(KeyEvent::BACK)},
                              "ab",
                              0,
                              2},
                      KeyCase{"no_focus",
                              false,
                              {keyDown(KeyEvent::BACKSPACE), keyUp(KeyEvent::BACKSPACE),
                               KeyEvent::textInput("c")},
                              "ab",
                              0,
                              3}),
    testsupport::CaseName{});

namespace {

// One turn of the wheel at a point. A step is one zoom level, positive inwards: from 10, one step
// gives 11 and -2 steps give 8.
struct WheelCase {
    const char* name;
    Point at;
    double steps;
    std::uint32_t modifiers;
    bool dialogUp;
    double zoom;         // the map's zoom afterwards (it starts at 10)
    int gestureUpdates;  // zoom gesture updates the tree heard
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class HostWheelTest : public HostServicesTest, public ::testing::WithParamInterface<WheelCase> {};

}  // namespace

TEST_P(HostWheelTest, APlainWheelZoomsTheMapAndCtrlWheelIsTheTreesGesture) {
    const WheelCase& c = GetParam();
    HeadlessServices services = host.installServices();
    // The desktop map view takes the place of the one just installed and is built on this host's
    // stage pointer. Setting it before installServices() would let the install put its own view
    // over it.
    auto map = std::make_shared<MapViewDesktop>(host.stagePointer());
    Services::setMapView(map);
    // Covers y from 100 up to but not including 700 (100 + 600): the table's row at 100 zooms,
    // those at 99 and 700 do not.
    map->create({0, 100, 640, 600});
    map->setCenter(52.37, 4.89, 10);
    if (c.dialogUp) Services::dialogs()->showProgress(1, "Loading", "");
    host.stage().setInputMode(InputMode::Gesture);
    int gestureUpdates = 0;
    host.stage().addEventListener(GestureEvent::ZOOM_UPDATE,
                                  [&gestureUpdates](Event&) { ++gestureUpdates; });

    host.wheel(c.at.x, c.at.y, c.steps, c.modifiers);
    EXPECT_EQ(map->camera().zoom, c.zoom);
    EXPECT_EQ(gestureUpdates, c.gestureUpdates);
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, HostWheelTest,
    ::testing::Values(WheelCase{"in_over_the_map", {320, 400}, 1, KeyEvent::None, false, 11, 0},
                      WheelCase{"out_over_the_map", {320, 400}, -2, KeyEvent::None, false, 8, 0},
                      WheelCase{"top_edge_row", {320, 100}, 1, KeyEvent::None, false, 11, 0},
                      WheelCase{"just_above_the_map", {320, 99}, 1, KeyEvent::None, false, 10, 0},
                      WheelCase{"just_below_the_map", {320, 700}, 1, KeyEvent::None, false, 10, 0},
                      WheelCase{"under_a_dialog", {320, 400}, 1, KeyEvent::None, true, 10, 0},
                      WheelCase{
                          "ctrl_zooms_the_tree", {320, 400}, 1, KeyEvent::Control, false, 10, 1}),
    testsupport::CaseName{});

namespace {

struct ForegroundCase {
    const char* name;
    std::vector<WindowChange> changes;
    std::vector<std::string> reports;
    bool foreground;
};

void PrintTo(const ForegroundCase& c, std::ostream* os) {
    *os << c.name;
}

class HostForegroundTest : public HostServicesTest,
                           public ::testing::WithParamInterface<ForegroundCase> {};

}  // namespace

TEST_P(HostForegroundTest, WindowChangesBecomeTheAppsForegroundReports) {
    const ForegroundCase& c = GetParam();
    HeadlessServices services = host.installServices();
    testsupport::EventRecorder recorder;
    recorder.listen(*services.application, Application::ACTIVATE);
    recorder.listen(*services.application, Application::DEACTIVATE);
    for (WindowChange change : c.changes)
        host.windowChange(change);
    std::vector<std::string> reports;
    for (const auto& entry : recorder.entries())
        reports.push_back(entry.type);
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(host.inForeground(), c.foreground);
    EXPECT_EQ(services.application->isActive(), c.foreground);
}

// The app is in the foreground when the window has the focus and is not minimised, and a report is
// made only when that answer changes. It starts true, so gaining the focus first reports nothing.
// In minimised_and_restored the lost focus gives DEACTIVATE, minimising and restoring change
// nothing while the focus is away, and the regained focus gives ACTIVATE. In focus_while_minimised
// the window is still minimised when the focus comes, so the app stays inactive.
INSTANTIATE_TEST_SUITE_P(
    Changes, HostForegroundTest,
    ::testing::Values(
        ForegroundCase{"focus_gained_at_start", {WindowChange::FocusGained}, {}, true},
        ForegroundCase{"focus_lost", {WindowChange::FocusLost}, {Application::DEACTIVATE}, false},
        ForegroundCase{"focus_back",
                       {WindowChange::FocusLost, WindowChange::FocusGained},
                       {Application::DEACTIVATE, Application::ACTIVATE},
                       true},
        ForegroundCase{"minimised_and_restored",
                       {WindowChange::FocusLost, WindowChange::Minimised, WindowChange::Restored,
                        WindowChange::FocusGained},
                       {Application::DEACTIVATE, Application::ACTIVATE},
                       true},
        ForegroundCase{"restored_before_the_focus_comes_back",
                       {WindowChange::FocusLost, WindowChange::Minimised, WindowChange::Restored},
                       {Application::DEACTIVATE},
                       false},
        ForegroundCase{"focus_while_minimised",
                       {WindowChange::Minimised, WindowChange::FocusGained},
                       {Application::DEACTIVATE},
                       false},
        ForegroundCase{"restored_without_losing_the_focus",
                       {WindowChange::Minimised, WindowChange::Restored},
                       {Application::DEACTIVATE, Application::ACTIVATE},
                       true}),
    testsupport::CaseName{});

TEST_F(HostServicesTest, TheShareSheetWritesTheRecordedClipboardAndShowsANotice) {
    DesktopShareSheet sheet(host.clipboardWriter(), host.noticeHook());
    // The first field does not reach the clipboard: what is copied is the second, an empty line
    // and the link.
    sheet.share({"Easelry", "A show", "https://example.org/s/1"});
    EXPECT_EQ(host.clipboardText(), "A show\n\nhttps://example.org/s/1");
    EXPECT_EQ(host.clipboardReader()(), host.clipboardText());
    EXPECT_EQ(host.notices(), (std::vector<std::string>{DesktopShareSheet::COPIED_NOTICE}));

    // Drawn on the stage, inside it, for a moment; a second notice starts the moment again.
    ASSERT_TRUE(host.notice().isShown());
    const Rect box = host.notice().box();
    EXPECT_GT(box.width, 0);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.right(), 640);
    EXPECT_LE(box.bottom(), 1136);
    // Samples 10 pixels in from the left edge at half the height. The top byte is alpha, so above
    // 0x80 means more than half opaque; the low byte is one colour channel.
    const std::uint32_t inside =
        host.frame().pixel(static_cast<int>(box.x + 10), static_cast<int>(box.y + box.height / 2));
    EXPECT_GT(inside >> 24, 0x80u) << "the notice is drawn";
    EXPECT_LT(inside & 0xFF, 0x80u) << "dark";
    // With the first notice shown at 0, the second comes at SHOWN_MS - 500 and the next check at
    // SHOWN_MS + 500. The first would have gone by then, so still being shown proves that the time
    // began again. One more SHOWN_MS carries the clock past the second's end.
    host.advance(HostNotice::SHOWN_MS - 500);
    host.showNotice("Again");
    host.advance(1000);
    EXPECT_TRUE(host.notice().isShown());
    EXPECT_EQ(host.notice().text(), "Again");
    host.advance(HostNotice::SHOWN_MS);
    EXPECT_FALSE(host.notice().isShown());
}

TEST_F(HostServicesTest, HooksThatOutliveTheHostDoNothing) {
    TextInputDesktop::ClipboardReader reader;
    DesktopShareSheet::TextHook writer, notice;
    {
        HeadlessHost inner(320, 480);
        inner.setClipboardText("kept");
        reader = inner.clipboardReader();
        writer = inner.clipboardWriter();
        notice = inner.noticeHook();
        EXPECT_EQ(reader(), "kept");
    }
    // The hooks are copies that outlived inner, so a call here must not touch the destroyed host:
    // writes are dropped and a read gives an empty string. The reader returned "kept" above, so
    // the empty answer is due to the host's end.
    writer("lost");
    notice("lost");
    EXPECT_EQ(reader(), "");
}
