#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/InputEvents.h"
#include "platform/display/OverlayStack.h"
#include "platform/display/Stage.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

// The desktop host: a phone-shaped SDL window showing the stage scaled to fit the monitor. The
// mouse is the finger, ctrl + wheel the zoom gesture, keys go to the stage; the real clock
// drives the frame loop; frames are drawn only when something changed, presented with vsync.
class WindowHost {
public:
    // Opens the window; check isOpen() (no display, no window). A scale of 0 fits the window to
    // the monitor; the tree is drawn at the window's pixel size, not stretched.
    WindowHost(int width, int height, const std::string& title, double scale = 0);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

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

    // Maps a window pixel position to stage coordinates.
    Point windowToStage(double windowX, double windowY) const;
    // Handles one SDL event (public for scripted tests that push events through the queue).
    void handleEvent(const SDL_Event& event);

private:
    void present();
    void endZoomIfIdle();
    void sendPointer(PointerPhase phase, int windowX, int windowY);

    std::shared_ptr<Stage> stage_;
    std::unique_ptr<FrameSurface> surface_;
    Renderer renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string error_;
    double scale_ = 1;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool quitRequested_ = false;
    bool zooming_ = false;
    double lastWheelMs_ = 0;
    double nextFrameMs_ = 0;
    bool sdlStarted_ = false;
};

}  // namespace platform
