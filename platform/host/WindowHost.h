#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/FilePickerDesktop.h"
#include "platform/device/InstanceChannel.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/display/InputEvents.h"
#include "platform/display/OverlayStack.h"
#include "platform/display/Stage.h"
#include "platform/host/ForegroundTracker.h"
#include "platform/host/HostNotice.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"

struct SDL_Cursor;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

// The desktop host: a phone-shaped SDL window showing the stage scaled to fit the monitor. The
// mouse is the finger, ctrl + wheel the zoom gesture and a plain wheel the map view's zoom;
// keys and typed text go to the overlays (dialogs, the focused text input) before the stage.
// Losing the focus or being minimised sends the app to the background, coming back to the
// foreground. The real clock drives the frame loop; frames are drawn only when something
// changed, presented with vsync.
class WindowHost {
public:
    // Opens the window; check isOpen() (no display, no window). A scale of 0 fits the window to
    // the monitor; the tree is drawn at the window's pixel size, not stretched.
    WindowHost(int width, int height, const std::string& title, double scale = 0);
    // Puts the services back to headless backends when it installed them.
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Installs the desktop backend of every service: dialogs, text inputs and the map view drawn
    // on this window's stage, the share sheet on the clipboard with a drawn notice. Secondary:
    // another instance runs and has the start arguments, nothing is installed and the caller
    // should quit.
    InstanceChannel::Role installServices(const DeviceSettings& settings,
                                          std::filesystem::path socketPath = {});

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePointer() const { return stage_; }
    // Window pixels per stage unit.
    double displayScale() const { return scale_; }

    // Runs until the window closes or quit() is called.
    void run();
    // One pass: events, the loop's frame, a render when dirty. False once closed.
    bool runOnce();
    void quit() { quitRequested_ = true; }
    // Renders now if dirty and presents; answers whether it drew.
    bool render();

    OverlayId addOverlay(Overlay overlay) { return stage_->overlays().add(std::move(overlay)); }
    void removeOverlay(OverlayId id) { stage_->overlays().remove(id); }
    ListenerId addKeyListener(const std::string& type, std::function<void(const KeyEvent&)> fn);

    // The window's presented pixels read back; `into` must have the window's pixel size.
    bool readPixels(FrameSurface& into);
    // The last drawn frame (window pixel size); null when the window did not open.
    const FrameSurface* frame() const { return surface_.get(); }
    bool snapshot(const std::string& path) const { return surface_ && surface_->writePng(path); }
    int windowPixelWidth() const { return pixelWidth_; }
    // SDL's id of the window, for events pushed into the queue.
    std::uint32_t windowId() const;
    int windowPixelHeight() const { return pixelHeight_; }

    // The hooks lent to the desktop backends: the system clipboard and the drawn notice.
    static TextInputDesktop::ClipboardReader clipboardReader();
    static DesktopShareSheet::TextHook clipboardWriter();
    DesktopShareSheet::TextHook noticeHook() const;
    void showNotice(const std::string& text) { notice_->show(text); }
    const HostNotice& notice() const { return *notice_; }
    bool inForeground() const { return foreground_.inForeground(); }

    // Maps a window pixel position to stage coordinates.
    Point windowToStage(double windowX, double windowY) const;
    // Handles one SDL event (public for scripted tests that push events through the queue).
    void handleEvent(const SDL_Event& event);

private:
    void present();
    void endZoomIfIdle();
    void sendPointer(PointerPhase phase, int windowX, int windowY);
    void handleInput(const SDL_Event& event);
    // The system cursor the stage asks for, set when it changed.
    void showCursor();
    void wheel(const SDL_Event& event);
    void windowEvent(const SDL_Event& event);

    std::shared_ptr<Stage> stage_;
    std::shared_ptr<HostNotice> notice_;
    // The photo sources' drawn picker when no --photo or --photo-folder is given.
    std::unique_ptr<FilePickerDesktop> picker_;
    ForegroundTracker foreground_;
    bool servicesInstalled_ = false;
    std::unique_ptr<FrameSurface> surface_;
    Renderer renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The arrow and the hand, made on first use.
    SDL_Cursor* systemCursors_[2] = {nullptr, nullptr};
    Cursor shownCursor_ = Cursor::Arrow;
    std::string error_;
    double scale_ = 1;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool quitRequested_ = false;
    bool zooming_ = false;
    double lastWheelMs_ = 0;
    Point wheelCentre_;
    double nextFrameMs_ = 0;
    bool sdlStarted_ = false;
};

}  // namespace platform
