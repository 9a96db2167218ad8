/*
 * Gives window tests a real SDL window at half scale, a temporary folder for their files, and
 * helpers that queue input as SDL events. A fixture calls openWindow() first in its SetUp and
 * skips with skipReason() when it returns false; the helpers need the window it creates. The push
 * helpers only queue an event, which runOnce() then handles, while click and pressKey include that
 * run. The frame loop, the services and the storage folder are shared by the whole process, so
 * they are reset around each test.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/Services.h"
#include "platform/host/WindowHost.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"

namespace windowtest {

// A test with a real window: skipped without a display, app storage in a fresh folder, and
// input pushed as SDL events at stage coordinates.
class WindowTest : public ::testing::Test {
protected:
    // Window pixels per stage unit: a 640 x 1136 stage gets a 320 x 568 window, and stage point
    // (320, 500) is pixel (160, 250).
    static constexpr double SCALE = 0.5;

    // Opens the window; false (the test skipped) without a display.
    bool openWindow(int width, int height, const char* title) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            skipReason_ = "no display named in the environment";
            return false;
        }
        // Clears what an earlier test in this process may have left, before the new window is
        // built.
        platform::FrameLoop::instance().reset();
        platform::Services::reset();
        // SDL reads this hint when a renderer is created, so it has to be set before the window is
        // made.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        std::string pattern = (std::filesystem::temp_directory_path() / "window-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the X's in place, which is why the
        // pattern is a writable string.
        root_ = ::mkdtemp(pattern.data());
        platform::AppStorage::setDirectoryOverride(root_ / "app");
        window = std::make_unique<platform::WindowHost>(width, height, title, SCALE);
        if (!window->isOpen()) {
            skipReason_ = "no display: " + window->error();
            return false;
        }
        return true;
    }
    const std::string& skipReason() const { return skipReason_; }
    const std::filesystem::path& root() const { return root_; }

    void TearDown() override {
        // The window goes first, while the services and the frame loop it ran with are still in
        // place.
        window.reset();
        platform::Services::reset();
        platform::FrameLoop::instance().reset();
        platform::AppStorage::setDirectoryOverride(std::nullopt);
        std::error_code ignored;
        // gtest calls TearDown after a skipped SetUp as well; the path is still empty if the skip
        // came before the folder was made. The error code keeps a failed removal from throwing.
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    // Window pixels of a stage point.
    static int pixels(double units) { return static_cast<int>(units * SCALE); }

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
    // A press and release, then one run of the window.
    void click(double stageX, double stageY) {
        pushButton(SDL_MOUSEBUTTONDOWN, stageX, stageY);
        pushButton(SDL_MOUSEBUTTONUP, stageX, stageY);
        window->runOnce();
    }
    void pushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->windowId();
        // Copies at most one byte less than the field holds; the zeroed event supplies the ending
        // null, and longer text is cut.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    // The modifiers travel in this event alone; pushing it does not change SDL's own record of
    // held keys.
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
    // A key down and up, then one run of the window.
    void pressKey(SDL_Keycode key) {
        pushKey(SDL_KEYDOWN, key);
        pushKey(SDL_KEYUP, key);
        window->runOnce();
    }

    // Null until openWindow() gets past its check of the environment.
    std::unique_ptr<platform::WindowHost> window;

private:
    std::filesystem::path root_;
    std::string skipReason_;
};

}  // namespace windowtest
