#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/DesktopShareSheet.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/TextInputDesktop.h"
#include "platform/display/InputEvents.h"
#include "platform/display/OverlayStack.h"
#include "platform/display/Stage.h"
#include "platform/host/ForegroundTracker.h"
#include "platform/host/HostNotice.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace platform {

// The host for tests and tools: a stage, a virtual clock set on the frame loop, scripted input
// and PNG snapshots. Time moves only through advance(), never by real time: before each frame
// the host waits until the work away from the UI thread is done (every request out has its
// answer in, every picture job has ended), so what a frame shows does not depend on the
// machine's speed. It lends the same hooks as the window host (clipboard, notice, window
// changes), with the clipboard and the notices recorded.
class HeadlessHost {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    // The longest a frame waits, in real time, for the wire and the picture workers.
    static constexpr int SETTLE_LIMIT_MS = 30000;
    // Another limit, for a test of the limit itself; 0 restores SETTLE_LIMIT_MS.
    static void setSettleLimitMs(int ms);

    // A connection whose answer a test server keeps back on purpose, by our local port: held
    // until the test releases it, or left hanging until the client gives up.
    struct KeptBack {
        int port = 0;
        bool hangs = false;
    };
    // Frames do not wait for a held answer, nor for a hanging one whose request has no time-out;
    // a hanging request with a time-out is waited for like any other, so its failure comes at
    // the first frame. Sources are asked only while a request is out.
    using HeldConnections = std::function<std::vector<KeptBack>()>;
    static int addHeldConnections(HeldConnections source);
    static void removeHeldConnections(int id);
    // A source that asks the test server at `server` (its control route) for what it holds.
    static int watchTestServer(const std::string& server);

    // What a frame still waits for when SETTLE_LIMIT_MS passes.
    class SettleTimeout : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // pixelScale: snapshot pixels per stage unit.
    HeadlessHost(int width, int height, double pixelScale = 1);
    // Puts the services back to fresh headless backends when it installed them.
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Installs the headless backend of every service and answers the handles with which a test
    // answers dialogs, types into text inputs and taps markers.
    HeadlessServices installServices(std::string installedVersion = Application::DEFAULT_VERSION);

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePointer() const { return stage_; }
    VirtualClock& clock() { return clock_; }
    double nowMs() const { return clock_.nowMs(); }

    // Moves time on: the clock steps to each due task's time and to each 60 Hz frame boundary in
    // order; at a frame boundary the host settles, then the loop runs a frame and the tree is
    // rendered if dirty. Throws SettleTimeout when the settling does not end.
    void advance(double ms);
    // Waits in real time until no request is out but those frames do not wait for (see
    // HeldConnections) and no picture job is queued or running; throws SettleTimeout naming what
    // is busy after the limit, or at once for a hanging request whose time-out is longer.
    static void settle();
    // One frame: the clock moves to the next frame boundary.
    void step() { advance(FRAME_MS); }
    // Same as advance, for symmetry with the window host.
    void run(double ms) { advance(ms); }
    // Renders now if anything is dirty; answers whether it drew.
    bool render();
    std::uint64_t framesRendered() const { return renderer_.framesDrawn(); }
    std::uint64_t framesRun() const { return framesRun_; }
    Renderer& renderer() { return renderer_; }
    double pixelScale() const { return pixelScale_; }

    // Scripted input at the current time, stage coordinates.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // The mouse over a point without a press: only the cursor follows it.
    void hover(double x, double y);
    // The cursor the stage asks for now, and every change of it in order, as the window would
    // set them.
    Cursor cursor() const { return stage_->cursor(); }
    const std::vector<Cursor>& cursorChanges() const { return recorded_->cursors; }
    // Down and up at one point, apart by holdMs (time moves).
    void click(double x, double y, double holdMs = 50);
    // Down at from, `steps` moves spread over durationMs, up at to.
    void drag(Point from, Point to, double durationMs, int steps = 10);
    // A zoom gesture centred at (x, y) reaching totalScale in `steps` updates over durationMs.
    void zoom(double x, double y, double totalScale, double durationMs, int steps = 5);
    // Wheel notches at a stage point, as the window reads them: with Control among the
    // modifiers one whole zoom gesture, else the drawn map view's zoom.
    void wheel(double x, double y, double steps, std::uint32_t modifiers = KeyEvent::None);
    // Keys and typed text (KeyEvent::textInput) go to the overlays first (a drawn dialog, a
    // focused drawn input), then to the focused headless text input, then to the stage. A
    // headless input takes a key down as a press (down and up; the key up is then taken too),
    // ctrl+V as a paste of the clipboard and typed text as typing; the phone's back key stays
    // the app's.
    void key(KeyEvent event);
    // The window's focus and minimise changes, reported to the application as the window's are.
    void windowChange(WindowChange change) { foreground_.apply(change); }
    bool inForeground() const { return foreground_.inForeground(); }

    // The clipboard: what the writer hook put there last, or what the test set.
    const std::string& clipboardText() const { return recorded_->clipboard; }
    void setClipboardText(std::string text) { recorded_->clipboard = std::move(text); }
    TextInputDesktop::ClipboardReader clipboardReader() const;
    DesktopShareSheet::TextHook clipboardWriter() const;
    // Shows the notice as the window does, and records it.
    DesktopShareSheet::TextHook noticeHook() const;
    void showNotice(const std::string& text);
    // Every notice shown, in order.
    const std::vector<std::string>& notices() const { return recorded_->notices; }
    const HostNotice& notice() const { return *notice_; }

    OverlayId addOverlay(Overlay overlay) { return stage_->overlays().add(std::move(overlay)); }
    void removeOverlay(OverlayId id) { stage_->overlays().remove(id); }
    ListenerId addKeyListener(const std::string& type, std::function<void(const KeyEvent&)> fn);

    // The last drawn frame (rendering first when dirty).
    const FrameSurface& frame();
    bool snapshot(const std::string& path);

    // Queries by a name path from the stage, "root/page_mc/title_txt": each segment is a child
    // name; a first segment that names no child of the stage is skipped (a root alias).
    DisplayObject* find(const std::string& path) const;
    std::optional<Rect> boundsOf(const std::string& path) const;
    // Visible itself and through every ancestor, on the stage.
    bool isVisible(const std::string& path) const;
    // The alpha multiplied through the ancestors.
    std::optional<double> alphaOf(const std::string& path) const;
    std::optional<int> currentFrameOf(const std::string& path) const;
    std::optional<std::string> textOf(const std::string& path) const;

private:
    struct Recorded {
        std::string clipboard;
        std::vector<std::string> notices;
        std::vector<Cursor> cursors;
    };

    // Records the stage's cursor when it changed.
    void noteCursor();

    double nextFrameMs() const;
    // Answers whether the focused headless text input took the key.
    bool keyToHeadlessInput(const KeyEvent& event);
    // Keeps the focused headless text input drawn above the tree, as a device shows its field
    // while the user types, and redrawn when it changes.
    void followFocusedInput();

    VirtualClock clock_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<HostNotice> notice_;
    std::shared_ptr<Recorded> recorded_ = std::make_shared<Recorded>();
    ForegroundTracker foreground_;
    bool servicesInstalled_ = false;

    double pixelScale_;
    FrameSurface surface_;
    Renderer renderer_;
    double startMs_;
    std::uint64_t framesRun_ = 0;
    // The overlay that draws the focused headless input (0 while none has the focus), and what
    // it last drew.
    OverlayId inputOverlay_ = 0;
    const TextInput* shownInput_ = nullptr;
    std::uint64_t shownRevision_ = 0;
};

}  // namespace platform
