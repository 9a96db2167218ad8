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

using namespace platform;

namespace {

constexpr double SCALE = 0.5;

// The window with the desktop services installed on it, app storage and the instance socket in
// a fresh folder; skipped without a display.
class HostServicesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display named in the environment";
        FrameLoop::instance().reset();
        Services::reset();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "host-window-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        AppStorage::setDirectoryOverride(root_ / "app");
        window = std::make_unique<WindowHost>(640, 1136, "Easelry services test", SCALE);
        if (!window->isOpen()) GTEST_SKIP() << "no display: " << window->error();
        ASSERT_EQ(window->installServices({}, root_ / "socket"), InstanceChannel::Role::Primary);
        Services::setUrlOpener(std::make_shared<HeadlessUrlOpener>());
        window->runOnce();  // the window's own start-up events first
    }
    void TearDown() override {
        window.reset();
        Services::reset();
        FrameLoop::instance().reset();
        AppStorage::setDirectoryOverride(std::nullopt);
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    // Window pixels of a stage point.
    static int pixels(double units) { return static_cast<int>(units * SCALE); }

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

    void pushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->windowId();
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }

    void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window->windowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    void pushButton(Uint32 type, double stageX, double stageY) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = pixels(stageX);
        event.button.y = pixels(stageY);
        SDL_PushEvent(&event);
    }

    void pushWindowEvent(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = change;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<WindowHost> window;

private:
    std::filesystem::path root_;
};

}  // namespace

TEST_F(HostServicesWindowTest, APushedWheelOverTheMapViewZoomsIt) {
    auto map = Services::mapView();
    ASSERT_TRUE(map->create({0, 200, 640, 600}));
    map->setCenter(52.37, 4.89, 12);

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
    for (const char* type : {KeyEvent::KEY_DOWN, KeyEvent::TEXT_INPUT})
        window->addKeyListener(type, [&treeKeys](const KeyEvent&) { ++treeKeys; });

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
    pushKey(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL);
    pushKey(SDL_KEYUP, SDLK_v, KMOD_LCTRL);
    window->runOnce();
    EXPECT_EQ(input->text(), "Héllo there");
}

TEST_F(HostServicesWindowTest, LosingTheFocusSendsTheAppToTheBackground) {
    auto application = Services::application();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->runOnce();
    EXPECT_FALSE(application->isActive());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->runOnce();
    EXPECT_TRUE(application->isActive());
}
