/*
 * Drives the desktop services through a real window: events are pushed into SDL's queue, runOnce()
 * delivers them, and the tests then read the outcome from the service itself, such as the map's
 * zoom, the input's text or the active flag. A push alone changes nothing a test can see, so
 * expectations come after a runOnce(). Positions are given in stage units and turned into window
 * pixels by the base class.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/Application.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/device/MapView.h"
#include "platform/device/Services.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/host/WindowHost.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"
#include "tests/platform/window/WindowTestSupport.h"

using namespace platform;

namespace {

// The window with the desktop services installed on it, app storage and the instance socket in
// a fresh folder; skipped without a display.
class HostServicesWindowTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        if (!openWindow(640, 1136, "Easelry services test")) GTEST_SKIP() << skipReason();
        // The socket lies in this test's own new folder, so no other running program shares it and
        // the window is expected to become the primary instance.
        ASSERT_EQ(window->installServices({}, root() / "socket"), InstanceChannel::Role::Primary);
        // Set after installServices(), so this opener is the one that stays in place for the test.
        Services::setUrlOpener(std::make_shared<HeadlessUrlOpener>());
        window->runOnce();  // the window's own start-up events first
    }

    // Queues one wheel turn at a stage point; positive notches mean scrolling up. The whole and
    // the precise amount are both filled and agree, so either one can be read.
    void pushWheel(double stageX, double stageY, int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = window->windowId();
        event.wheel.y = notches;
        event.wheel.preciseY = static_cast<float>(notches);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = pixels(stageX);
        event.wheel.mouseY = pixels(stageY);
        SDL_PushEvent(&event);
    }

    void pushWindowEvent(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = change;
        SDL_PushEvent(&event);
    }
};

}  // namespace

TEST_F(HostServicesWindowTest, APushedWheelOverTheMapViewZoomsIt) {
    auto map = Services::mapView();
    ASSERT_TRUE(map->create({0, 200, 640, 600}));
    map->setCenter(52.37, 4.89, 12);

    // The map spans y 200 to 800, so y 500 is over it. Each notch is one zoom level: 12 + 1 = 13,
    // then 13 - 3 = 10. The turn at y 100 must leave the 10 alone.
    pushWheel(320, 500, 1);
    window->runOnce();
    EXPECT_EQ(map->camera().zoom, 13);
    pushWheel(320, 500, -3);
    window->runOnce();
    EXPECT_EQ(map->camera().zoom, 10);
    pushWheel(320, 100, 2);  // above the map
    window->runOnce();
    EXPECT_EQ(map->camera().zoom, 10);
}

TEST_F(HostServicesWindowTest, TypedTextReachesTheFocusedInputBeforeTheTree) {
    auto input = Services::makeTextInput(TextInputLines::Single);
    ASSERT_NE(dynamic_cast<TextInputDesktop*>(input.get()), nullptr);
    input->setViewport({100, 300, 400, 50});
    int treeKeys = 0;
    // Counts the keys and text that the input leaves to the rest of the window.
    for (const char* type : {KeyEvent::KEY_DOWN, KeyEvent::TEXT_INPUT})
        window->addKeyListener(type, [&treeKeys](const KeyEvent&) { ++treeKeys; });

    // Everything up to the backspace is handled in order by a single run. "x" comes before the
    // click that gives focus, so it is the one event counted in treeKeys. The rest goes to the
    // input: "Hé" and "llo!" join up and the backspace takes the "!".
    pushText("x");  // no focus yet: the app's
    pushButton(SDL_MOUSEBUTTONDOWN, 150, 320);
    pushButton(SDL_MOUSEBUTTONUP, 150, 320);
    pushText("Hé");
    pushText("llo!");
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYUP, SDLK_BACKSPACE);
    window->runOnce();
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(input->text(), "Héllo");
    EXPECT_EQ(treeKeys, 1);

    // Paste reads the system clipboard.
    ASSERT_EQ(SDL_SetClipboardText(" there"), 0) << SDL_GetError();
    // No text event is pushed with the key, so the added words can come only from the clipboard.
    pushKey(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL);
    pushKey(SDL_KEYUP, SDLK_v, KMOD_LCTRL);
    window->runOnce();
    EXPECT_EQ(input->text(), "Héllo there");
}

TEST_F(HostServicesWindowTest, LosingTheFocusSendsTheAppToTheBackground) {
    auto application = Services::application();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Each change gets its own run, so the inactive state can be checked before the regained focus
    // ends it.
    window->runOnce();
    EXPECT_FALSE(application->isActive());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->runOnce();
    EXPECT_TRUE(application->isActive());
}
