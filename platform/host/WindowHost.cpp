/*
 * Shows a Stage in an SDL window and feeds it mouse, wheel and keyboard input. The constructor
 * loads SDL and opens the window; on failure it leaves the reason in error_ and no window. Each
 * pass of runOnce takes the queued events, runs a frame of the FrameLoop, paints the stage into a
 * memory surface, uploads the repainted part to a texture and presents it. Window pixels are stage
 * units times scale_, so input is divided by it. installServices ties the device services to this
 * window's stage, clipboard and notice, and the destructor takes them down before the window.
 */
#include "platform/host/WindowHost.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/device/Application.h"
#include "platform/device/DesktopServices.h"
#include "platform/device/Services.h"
#include "platform/host/HostWheel.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

// SDL and the sound, X11 and Wayland libraries it brings are opened by the first window: a
// headless run (tests, scripts) never loads them, and linking them would load them at every start.
#define EASELRY_SDL_FUNCTIONS(F)  \
    F(SDL_CreateRenderer)         \
    F(SDL_CreateSystemCursor)     \
    F(SDL_CreateTexture)          \
    F(SDL_CreateWindow)           \
    F(SDL_DestroyRenderer)        \
    F(SDL_DestroyTexture)         \
    F(SDL_DestroyWindow)          \
    F(SDL_FreeCursor)             \
    F(SDL_free)                   \
    F(SDL_GetClipboardText)       \
    F(SDL_GetDisplayBounds)       \
    F(SDL_GetDisplayUsableBounds) \
    F(SDL_GetError)               \
    F(SDL_GetModState)            \
    F(SDL_GetMouseState)          \
    F(SDL_GetWindowID)            \
    F(SDL_InitSubSystem)          \
    F(SDL_PollEvent)              \
    F(SDL_QuitSubSystem)          \
    F(SDL_RenderClear)            \
    F(SDL_RenderCopy)             \
    F(SDL_RenderPresent)          \
    F(SDL_RenderReadPixels)       \
    F(SDL_SetClipboardText)       \
    F(SDL_SetCursor)              \
    F(SDL_SetHint)                \
    F(SDL_UpdateTexture)          \
    F(SDL_WaitEventTimeout)

// One pointer for each function in the list above, typed from SDL's own declaration. A function
// has to be in that list before it can be called through sdl().
struct Sdl {
#define EASELRY_SDL_POINTER(name) decltype(&::name) name = nullptr;
    EASELRY_SDL_FUNCTIONS(EASELRY_SDL_POINTER)
#undef EASELRY_SDL_POINTER
};

// Shared by every window of the process and filled once by openSdl; the pointers stay null until
// then.
Sdl loaded;

// Null with the reason when the library or one of its functions is missing.
const Sdl* openSdl(std::string& error) {
    // The statics make this a single attempt per process: later calls get the same table or the
    // same failure, and the library is not closed again.
    static void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    static std::string failure = library ? "" : std::string(dlerror());
    // Must be initialised before complete, whose lambda writes to it. When several functions are
    // missing, the last one is named.
    static bool complete = [] {
        if (!library) return false;
        bool all = true;
#define EASELRY_SDL_FIND(name)                                                \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!loaded.name) {                                                       \
        failure = "libSDL2 lacks " #name;                                     \
        all = false;                                                          \
    }
        EASELRY_SDL_FUNCTIONS(EASELRY_SDL_FIND)
#undef EASELRY_SDL_FIND
        return all;
    }();
    if (!complete) error = failure;
    return complete ? &loaded : nullptr;
}

// Only after openSdl succeeded: a window that did not open calls nothing else.
const Sdl& sdl() {
    return loaded;
}

constexpr double kFrameMs = 1000.0 / 60.0;
// A wheel pause this long ends the zoom gesture.
constexpr double kZoomIdleMs = 250;

// SDL's masks cover the left and right key of a pair, so both give the same flag.
std::uint32_t modifiersOf(Uint16 mod) {
    std::uint32_t result = KeyEvent::None;
    if (mod & KMOD_SHIFT) result |= KeyEvent::Shift;
    if (mod & KMOD_CTRL) result |= KeyEvent::Control;
    if (mod & KMOD_ALT) result |= KeyEvent::Alt;
    if (mod & KMOD_GUI) result |= KeyEvent::Meta;
    return result;
}

// Keys without a case of their own fall into two groups. Those with a character keep its code, so
// A gives 97; those SDL marks with the scancode bit move up to OTHER_KEYS plus the scancode, so F1
// gives OTHER_KEYS + 58.
int keyCodeOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_BACKSPACE:
            return KeyEvent::BACKSPACE;
        case SDLK_TAB:
            return KeyEvent::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyEvent::ENTER;
        case SDLK_ESCAPE:
            return KeyEvent::ESCAPE;
        case SDLK_DELETE:
            return KeyEvent::DELETE;
        case SDLK_LEFT:
            return KeyEvent::LEFT;
        case SDLK_RIGHT:
            return KeyEvent::RIGHT;
        case SDLK_UP:
            return KeyEvent::UP;
        case SDLK_DOWN:
            return KeyEvent::DOWN;
        case SDLK_HOME:
            return KeyEvent::HOME;
        case SDLK_END:
            return KeyEvent::END;
        case SDLK_AC_BACK:
            return KeyEvent::BACK;
        default:
            break;
    }
    if (!(sym & SDLK_SCANCODE_MASK)) return static_cast<int>(sym);
    return KeyEvent::OTHER_KEYS + static_cast<int>(sym & 0xFFFF);
}

}  // namespace

// A scale of 0 or less asks for one that fits the monitor. The stage and the notice exist even
// when no window opens.
WindowHost::WindowHost(int width, int height, const std::string& title, double scale)
    : stage_(std::make_shared<Stage>(width, height)),
      notice_(std::make_shared<HostNotice>(stage_)) {
    FrameLoop::instance().setClock(nullptr);
    if (!openSdl(error_)) return;
#ifdef SDL_HINT_POLL_SENTINEL
    // One pass takes every queued event, also those pushed since the last pass (scripted input).
    sdl().SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
#endif
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = sdl().SDL_GetError();
        return;
    }
    // Set only after the start succeeded, so the destructor does not quit a subsystem that this
    // window never started.
    sdlStarted_ = true;
    if (scale <= 0) {
        // Fit the phone's height (and width) into the monitor's usable area, never enlarged.
        SDL_Rect usable{0, 0, width, height};
        // The full display bounds stand in when the usable area is unknown. The rectangle starts
        // at the phone's own size, so if neither call fills it the scale comes out as 1.
        if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0)
            sdl().SDL_GetDisplayBounds(0, &usable);
        // A 400 by 800 stage on a usable area of 1920 by 760 gives the least of 1, 4.8 and 0.95,
        // so the window becomes 380 by 760 pixels.
        scale = std::min(
            {1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
        if (scale <= 0) scale = 1;
    }
    scale_ = scale;
    // Rounded to whole pixels and kept at 1 or more, as a tiny scale could otherwise round a side
    // to 0.
    pixelWidth_ = std::max(1, static_cast<int>(std::lround(width * scale_)));
    pixelHeight_ = std::max(1, static_cast<int>(std::lround(height * scale_)));
    window_ = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     pixelWidth_, pixelHeight_, SDL_WINDOW_SHOWN);
    if (!window_) {
        error_ = sdl().SDL_GetError();
        return;
    }
    sdlRenderer_ =
        sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Software rendering is the second choice where no accelerated renderer with vsync can be
    // made.
    if (!sdlRenderer_) sdlRenderer_ = sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_)
        texture_ = sdl().SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, pixelWidth_, pixelHeight_);
    // The error text is taken before the clean-up calls, which could replace it. Nulling both
    // pointers keeps the destructor from destroying them a second time.
    if (!sdlRenderer_ || !texture_) {
        error_ = sdl().SDL_GetError();
        if (sdlRenderer_) sdl().SDL_DestroyRenderer(sdlRenderer_);
        sdl().SDL_DestroyWindow(window_);
        sdlRenderer_ = nullptr;
        window_ = nullptr;
        return;
    }
    // Has the texture's exact size, so a repainted rectangle has the same coordinates in both.
    surface_ = std::make_unique<FrameSurface>(pixelWidth_, pixelHeight_);
    nextFrameMs_ = FrameLoop::instance().nowMs();
}

WindowHost::~WindowHost() {
    // The drawn backends and the clipboard need this window's stage and video: they go first.
    if (servicesInstalled_) DesktopServices::uninstall();
    picker_.reset();
    notice_.reset();
    // Texture, renderer, window and video go in reverse order of their making. After a failed load
    // the handles are null and no SDL function is called.
    if (texture_) sdl().SDL_DestroyTexture(texture_);
    if (sdlRenderer_) sdl().SDL_DestroyRenderer(sdlRenderer_);
    for (SDL_Cursor* cursor : systemCursors_)
        if (cursor) sdl().SDL_FreeCursor(cursor);
    if (window_) sdl().SDL_DestroyWindow(window_);
    if (sdlStarted_) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Passes the window's abilities to the device services as hooks and answers the role this process
// got among its instances.
InstanceChannel::Role WindowHost::installServices(const DeviceSettings& settings,
                                                  std::filesystem::path socketPath) {
    DesktopHooks hooks;
    hooks.stage = stage_;
    hooks.clipboardReader = clipboardReader();
    hooks.clipboardWriter = clipboardWriter();
    hooks.notice = noticeHook();
    // A configured picture keeps scripted runs free of the picker; a configured folder is where
    // the picker starts.
    if (!settings.photoFile) {
        picker_ = std::make_unique<FilePickerDesktop>(stage_);
        hooks.chooser = picker_->chooser();
    }
    const auto role = DesktopServices::install(settings, std::move(hooks), std::move(socketPath));
    // A secondary instance does not count as installed, so its destructor leaves DesktopServices
    // alone.
    if (role != InstanceChannel::Role::Secondary) servicesInstalled_ = true;
    return role;
}

TextInputDesktop::ClipboardReader WindowHost::clipboardReader() {
    return [] {
        // SDL hands over a buffer that the caller must release with SDL_free, so the text is
        // copied first. A null result reads as an empty text.
        char* text = sdl().SDL_GetClipboardText();
        std::string result = text ? text : "";
        sdl().SDL_free(text);
        return result;
    };
}

DesktopShareSheet::TextHook WindowHost::clipboardWriter() {
    return [](const std::string& text) { sdl().SDL_SetClipboardText(text.c_str()); };
}

DesktopShareSheet::TextHook WindowHost::noticeHook() const {
    // The weak pointer lets the hook outlive the window: once the notice is gone, a text is
    // dropped.
    std::weak_ptr<HostNotice> notice = notice_;
    return [notice](const std::string& text) {
        if (auto shown = notice.lock()) shown->show(text);
    };
}

ListenerId WindowHost::addKeyListener(const std::string& type,
                                      std::function<void(const KeyEvent&)> listener) {
    // The stage hands over a plain Event, so the cast passes on key events and ignores anything
    // else sent under the same type.
    return stage_->addEventListener(type, [listener = std::move(listener)](Event& event) {
        if (auto* key = dynamic_cast<KeyEvent*>(&event)) listener(*key);
    });
}

// SDL's ids start above 0, which leaves 0 to mean that there is no window.
std::uint32_t WindowHost::windowId() const {
    return window_ ? sdl().SDL_GetWindowID(window_) : 0;
}

// The inverse of the drawing scale: at 0.5, the window point 190, 380 is 380, 760 on the stage.
Point WindowHost::windowToStage(double windowX, double windowY) const {
    return {windowX / scale_, windowY / scale_};
}

void WindowHost::sendPointer(PointerPhase phase, int windowX, int windowY) {
    Point point = windowToStage(windowX, windowY);
    stage_->handlePointer(phase, point.x, point.y, FrameLoop::instance().nowMs());
}

// Works only when the wanted cursor differs from the last one asked for, as this runs after every
// event. A system cursor is made at its first use, kept in slot 0 for the arrow or 1 for the hand,
// and freed by the destructor.
void WindowHost::showCursor() {
    const Cursor wanted = stage_->cursor();
    if (shownCursor_ == wanted) return;
    shownCursor_ = wanted;
    const SDL_SystemCursor system =
        wanted == Cursor::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW;
    SDL_Cursor*& made = systemCursors_[wanted == Cursor::Hand ? 1 : 0];
    if (!made) made = sdl().SDL_CreateSystemCursor(system);
    if (made) sdl().SDL_SetCursor(made);
}

// The cursor is looked up after the input was handled, since that input may have changed what lies
// under the pointer.
void WindowHost::handleEvent(const SDL_Event& event) {
    handleInput(event);
    showCursor();
}

void WindowHost::handleInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Other mouse buttons have no meaning here, as a finger has none.
            if (event.button.button == SDL_BUTTON_LEFT)
                sendPointer(PointerPhase::Down, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            // The mouse is the finger: it moves only while pressed. Unpressed, only the cursor
            // follows it.
            if (event.motion.state & SDL_BUTTON_LMASK) {
                sendPointer(PointerPhase::Move, event.motion.x, event.motion.y);
            } else {
                const Point point = windowToStage(event.motion.x, event.motion.y);
                stage_->handleHover(point.x, point.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                sendPointer(PointerPhase::Up, event.button.x, event.button.y);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event);
            break;
        // Typing a letter brings a key event and then a separate text event. The key event names
        // the key; the characters, with keyboard layout and shift applied, come in SDL_TEXTINPUT.
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyEvent key(event.type == SDL_KEYDOWN ? KeyEvent::KEY_DOWN : KeyEvent::KEY_UP,
                         keyCodeOf(event.key.keysym.sym), modifiersOf(event.key.keysym.mod));
            stage_->handleKey(key);
            break;
        }
        case SDL_TEXTINPUT: {
            // SDL's text event carries no modifiers, so the current keyboard state supplies them.
            KeyEvent text =
                KeyEvent::textInput(event.text.text, modifiersOf(sdl().SDL_GetModState()));
            stage_->handleKey(text);
            break;
        }
        case SDL_WINDOWEVENT:
            windowEvent(event);
            break;
        default:
            break;
    }
}

// Offers a wheel turn to the picker first, then to the map view, or with Control held turns it
// into a pinch gesture on the stage.
void WindowHost::wheel(const SDL_Event& event) {
    int steps = event.wheel.y;
    // SDL reports reversed values when the system flips scrolling; undoing that keeps one
    // direction for all settings.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    // A purely horizontal turn has no vertical steps and ends here.
    if (steps == 0) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // The event's own pointer position exists from SDL 2.26 on; older headers ask for the current
    // mouse position instead.
    const Point centre = windowToStage(event.wheel.mouseX, event.wheel.mouseY);
#else
    int mouseX = 0, mouseY = 0;
    sdl().SDL_GetMouseState(&mouseX, &mouseY);
    const Point centre = windowToStage(mouseX, mouseY);
#endif
    if (picker_ && picker_->wheel(steps)) return;
    if (!(sdl().SDL_GetModState() & KMOD_CTRL)) {
        HostWheel::toMapView(centre, steps);
        return;
    }
    const double now = FrameLoop::instance().nowMs();
    // The first turn opens the gesture with a neutral factor of 1. It stays open over later turns
    // until endZoomIfIdle closes it.
    if (!zooming_) {
        zooming_ = true;
        stage_->handleGesture(GesturePhase::Begin, centre.x, centre.y, 1, now);
    }
    lastWheelMs_ = now;
    wheelCentre_ = centre;
    // The factor covers this event's steps alone, not the total since Begin: 2 steps give
    // ZOOM_STEP squared, and -1 gives its reciprocal.
    stage_->handleGesture(GesturePhase::Update, centre.x, centre.y,
                          std::pow(HostWheel::ZOOM_STEP, steps), now);
}

// An exposed window shows its last picture again without a new render. Focus and minimise changes
// go to foreground_.
void WindowHost::windowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            present();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            foreground_.apply(WindowChange::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            foreground_.apply(WindowChange::FocusLost);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            foreground_.apply(WindowChange::Minimised);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            foreground_.apply(WindowChange::Restored);
            break;
        default:
            break;
    }
}

// A wheel has no release event, so the gesture ends when Control is let go or the pause is long
// enough: with the last turn at 1000 ms and Control held, it is open at 1249 and ends at 1250.
void WindowHost::endZoomIfIdle() {
    if (!zooming_) return;
    double now = FrameLoop::instance().nowMs();
    if (now - lastWheelMs_ < kZoomIdleMs && (sdl().SDL_GetModState() & KMOD_CTRL)) return;
    zooming_ = false;
    stage_->handleGesture(GesturePhase::End, wheelCentre_.x, wheelCentre_.y, 1, now);
}

// One pass of the loop; false means stop. Input comes before the frame, so the frame already shows
// its effect.
bool WindowHost::runOnce() {
    if (!isOpen()) return false;
    SDL_Event event;
    while (sdl().SDL_PollEvent(&event))
        handleEvent(event);
    if (auto application = Services::application(); application && application->exitRequested())
        quitRequested_ = true;
    // Checked before the frame, so no further frame runs once quitting was asked for.
    if (quitRequested_) return false;
    endZoomIfIdle();
    FrameLoop& loop = FrameLoop::instance();
    loop.frame();
    bool drew = render();
    // Without a new picture, vsync does not pace the loop: sleep until the next frame is due,
    // waking early for input.
    nextFrameMs_ += kFrameMs;
    double now = loop.nowMs();
    // A late loop starts its schedule anew instead of catching up: if the frame was due at 1017
    // and it is now 1100, the due time becomes 1100.
    if (nextFrameMs_ < now) nextFrameMs_ = now;
    if (!drew) {
        // Cut to whole milliseconds, so a rest below 1 ms is not slept.
        int wait = static_cast<int>(nextFrameMs_ - now);
        // With a null event SDL leaves what woke it in the queue, and the next pass polls it.
        if (wait > 0 && sdl().SDL_WaitEventTimeout(nullptr, wait) == 1) return !quitRequested_;
    }
    return !quitRequested_;
}

void WindowHost::run() {
    while (runOnce()) {
    }
}

// Answers whether a new picture went up; runOnce sleeps when none did.
bool WindowHost::render() {
    if (!isOpen()) return false;
    if (!renderer_.renderStage(*stage_, *surface_, scale_)) return false;
    present();
    return true;
}

void WindowHost::present() {
    if (!isOpen()) return;
    // Only what the renderer repainted goes up; the texture keeps the rest of the last frame.
    PixelRect area = renderer_.repaintedExtent();
    if (!area.isEmpty()) {
        SDL_Rect rect{area.x, area.y, area.width, area.height};
        // Address of the area's top left pixel at 4 bytes a pixel: with a stride of 1600, x 10 and
        // y 2 start at byte 3240. The full stride is passed on so SDL steps over the rest of each
        // row.
        const std::uint8_t* first = surface_->data() +
                                    static_cast<std::ptrdiff_t>(area.y) * surface_->stride() +
                                    static_cast<std::ptrdiff_t>(area.x) * 4;
        sdl().SDL_UpdateTexture(texture_, &rect, first, surface_->stride());
    }
    // The whole texture is copied even after a small upload, because a presented back buffer
    // cannot be relied on to keep the last picture.
    sdl().SDL_RenderClear(sdlRenderer_);
    sdl().SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    sdl().SDL_RenderPresent(sdlRenderer_);
}

// Copies the picture as the SDL renderer draws it. The target must match the window's pixel size
// exactly, or nothing is read.
bool WindowHost::readPixels(FrameSurface& into) {
    if (!isOpen() || into.width() != pixelWidth_ || into.height() != pixelHeight_) return false;
    // The back buffer is undefined after a present: draw the frame again, then read it.
    sdl().SDL_RenderClear(sdlRenderer_);
    sdl().SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    cairo_surface_flush(into.surface());
    int status =
        sdl().SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   cairo_image_surface_get_data(into.surface()), into.stride());
    // Cairo has to be told of pixels written behind its back, just as the flush above had to
    // finish its own drawing first.
    cairo_surface_mark_dirty(into.surface());
    return status == 0;
}

}  // namespace platform
