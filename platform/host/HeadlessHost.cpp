#include "platform/host/HeadlessHost.h"

#include <cmath>
#include <sstream>

#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/Clip.h"
#include "platform/host/HostWheel.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

int pixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::ceil(units * scale - 1e-9)));
}

}  // namespace

HeadlessHost::HeadlessHost(int width, int height, double pixelScale)
    : stage_(std::make_shared<Stage>(width, height)),
      notice_(std::make_shared<HostNotice>(stage_)),
      pixelScale_(pixelScale > 0 ? pixelScale : 1),
      surface_(pixels(width, pixelScale_), pixels(height, pixelScale_)),
      startMs_(clock_.nowMs()) {
    FrameLoop::instance().setClock(&clock_);
}

HeadlessHost::~HeadlessHost() {
    if (servicesInstalled_) Services::reset();
    notice_.reset();
    FrameLoop& loop = FrameLoop::instance();
    if (&loop.clock() == &clock_) loop.setClock(nullptr);
}

HeadlessServices HeadlessHost::installServices(std::string installedVersion) {
    servicesInstalled_ = true;
    return HeadlessServices::install(std::move(installedVersion));
}

double HeadlessHost::nextFrameMs() const {
    return startMs_ + static_cast<double>(framesRun_ + 1) * FRAME_MS;
}

void HeadlessHost::advance(double ms) {
    FrameLoop& loop = FrameLoop::instance();
    double target = clock_.nowMs() + std::max(ms, 0.0);
    // A task that keeps rescheduling itself at the same time must not hold time still forever.
    int passesAtOneTime = 0;
    while (true) {
        double frameAt = nextFrameMs();
        auto due = loop.nextDueMs();
        double stepLimit = std::min(frameAt, target);
        if (due && *due <= stepLimit && *due < frameAt && passesAtOneTime < 10000) {
            double at = std::max(clock_.nowMs(), *due);
            passesAtOneTime = at == clock_.nowMs() ? passesAtOneTime + 1 : 0;
            clock_.set(at);
            loop.runDue();
            continue;
        }
        if (frameAt > target + 1e-9) break;
        clock_.set(frameAt);
        passesAtOneTime = 0;
        ++framesRun_;
        loop.frame();
        render();
    }
    clock_.set(target);
}

bool HeadlessHost::render() {
    followFocusedInput();
    return renderer_.renderStage(*stage_, surface_, pixelScale_);
}

void HeadlessHost::followFocusedInput() {
    auto* input = dynamic_cast<const TextInputHeadless*>(TextInput::focused());
    const std::uint64_t revision = TextInputHeadless::looksRevision();
    if (input == shownInput_ && revision == shownRevision_) return;
    shownInput_ = input;
    shownRevision_ = revision;
    OverlayStack& overlays = stage_->overlays();
    if (!input) {
        if (inputOverlay_) overlays.remove(inputOverlay_);
        inputOverlay_ = 0;
        return;
    }
    if (inputOverlay_) {
        overlays.invalidate(inputOverlay_);
        return;
    }
    // The focus is read at each paint: an input that is gone has given it up.
    auto focused = [] { return dynamic_cast<const TextInputHeadless*>(TextInput::focused()); };
    Overlay overlay;
    overlay.paint = [focused](cairo_t* cairo) {
        if (const auto* shown = focused()) shown->paint(cairo);
    };
    overlay.area = [focused] {
        const auto* shown = focused();
        return shown && shown->visible() ? shown->viewport() : Rect{};
    };
    inputOverlay_ = overlays.add(std::move(overlay));
}

void HeadlessHost::pointerDown(double x, double y) {
    stage_->handlePointer(PointerPhase::Down, x, y, clock_.nowMs());
    noteCursor();
}

void HeadlessHost::pointerMove(double x, double y) {
    stage_->handlePointer(PointerPhase::Move, x, y, clock_.nowMs());
    noteCursor();
}

void HeadlessHost::pointerUp(double x, double y) {
    stage_->handlePointer(PointerPhase::Up, x, y, clock_.nowMs());
    noteCursor();
}

void HeadlessHost::hover(double x, double y) {
    stage_->handleHover(x, y);
    noteCursor();
}

void HeadlessHost::noteCursor() {
    auto& cursors = recorded_->cursors;
    const Cursor now = stage_->cursor();
    if (cursors.empty() ? now != Cursor::Arrow : cursors.back() != now) cursors.push_back(now);
}

void HeadlessHost::click(double x, double y, double holdMs) {
    pointerDown(x, y);
    advance(holdMs);
    pointerUp(x, y);
}

void HeadlessHost::drag(Point from, Point to, double durationMs, int steps) {
    steps = std::max(steps, 1);
    pointerDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        advance(durationMs / steps);
        double t = static_cast<double>(i) / steps;
        pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    pointerUp(to.x, to.y);
}

void HeadlessHost::zoom(double x, double y, double totalScale, double durationMs, int steps) {
    steps = std::max(steps, 1);
    double factor = std::pow(totalScale, 1.0 / steps);
    if (HostWheel::pinchMapView({x, y}, 1)) {
        for (int i = 0; i < steps; ++i) {
            advance(durationMs / steps);
            HostWheel::pinchMapView({x, y}, factor);
        }
        return;
    }
    stage_->handleGesture(GesturePhase::Begin, x, y, 1, clock_.nowMs());
    for (int i = 0; i < steps; ++i) {
        advance(durationMs / steps);
        stage_->handleGesture(GesturePhase::Update, x, y, factor, clock_.nowMs());
    }
    stage_->handleGesture(GesturePhase::End, x, y, 1, clock_.nowMs());
}

void HeadlessHost::wheel(double x, double y, double steps, std::uint32_t modifiers) {
    if (steps == 0) return;
    if (!(modifiers & KeyEvent::Control)) {
        HostWheel::toMapView({x, y}, steps);
        return;
    }
    const double now = clock_.nowMs();
    stage_->handleGesture(GesturePhase::Begin, x, y, 1, now);
    stage_->handleGesture(GesturePhase::Update, x, y, std::pow(HostWheel::ZOOM_STEP, steps), now);
    stage_->handleGesture(GesturePhase::End, x, y, 1, now);
}

void HeadlessHost::key(KeyEvent event) {
    if (stage_->overlays().offerKey(event)) return;
    if (keyToHeadlessInput(event)) return;
    stage_->dispatchEvent(event);
}

bool HeadlessHost::keyToHeadlessInput(const KeyEvent& event) {
    auto* input = dynamic_cast<TextInputHeadless*>(TextInput::focused());
    if (!input || event.keyCode() == KeyEvent::BACK) return false;
    // Held while it runs: a listener of the input may drop its owner.
    auto keep = input->weak_from_this().lock();
    if (event.type() == KeyEvent::TEXT_INPUT) {
        input->type(event.text());
    } else if (event.type() == KeyEvent::KEY_DOWN) {
        input->pressKey(event.keyCode(), event.modifiers());
        const bool command = event.has(KeyEvent::Control) || event.has(KeyEvent::Meta);
        if (command && (event.keyCode() == 'v' || event.keyCode() == 'V'))
            input->paste(recorded_->clipboard);
    }
    return true;
}

TextInputDesktop::ClipboardReader HeadlessHost::clipboardReader() const {
    std::weak_ptr<Recorded> recorded = recorded_;
    return [recorded] {
        auto record = recorded.lock();
        return record ? record->clipboard : std::string();
    };
}

DesktopShareSheet::TextHook HeadlessHost::clipboardWriter() const {
    std::weak_ptr<Recorded> recorded = recorded_;
    return [recorded](const std::string& text) {
        if (auto record = recorded.lock()) record->clipboard = text;
    };
}

DesktopShareSheet::TextHook HeadlessHost::noticeHook() const {
    std::weak_ptr<Recorded> recorded = recorded_;
    std::weak_ptr<HostNotice> notice = notice_;
    return [recorded, notice](const std::string& text) {
        if (auto record = recorded.lock()) record->notices.push_back(text);
        if (auto shown = notice.lock()) shown->show(text);
    };
}

void HeadlessHost::showNotice(const std::string& text) {
    noticeHook()(text);
}

ListenerId HeadlessHost::addKeyListener(const std::string& type,
                                        std::function<void(const KeyEvent&)> listener) {
    return stage_->addEventListener(type, [listener = std::move(listener)](Event& event) {
        if (auto* key = dynamic_cast<KeyEvent*>(&event)) listener(*key);
    });
}

const FrameSurface& HeadlessHost::frame() {
    render();
    return surface_;
}

bool HeadlessHost::snapshot(const std::string& path) {
    return frame().writePng(path);
}

DisplayObject* HeadlessHost::find(const std::string& path) const {
    std::vector<std::string> segments;
    std::stringstream stream(path);
    for (std::string segment; std::getline(stream, segment, '/');)
        if (!segment.empty()) segments.push_back(segment);
    DisplayObject* node = stage_.get();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        DisplayObject* next = nullptr;
        for (const auto& child : node->displayChildren()) {
            if (child->name() == segments[i]) {
                next = child.get();
                break;
            }
        }
        if (!next && i == 0) continue;  // the first segment may name the root itself
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

std::optional<Rect> HeadlessHost::boundsOf(const std::string& path) const {
    DisplayObject* node = find(path);
    if (!node) return std::nullopt;
    return node->getBounds(*stage_);
}

bool HeadlessHost::isVisible(const std::string& path) const {
    DisplayObject* node = find(path);
    return node && node->stage() == stage_.get() && node->effectivelyVisible();
}

std::optional<double> HeadlessHost::alphaOf(const std::string& path) const {
    DisplayObject* node = find(path);
    if (!node) return std::nullopt;
    double alpha = 1;
    for (DisplayObject* current = node; current; current = current->owner())
        alpha *= current->alpha();
    return alpha;
}

std::optional<int> HeadlessHost::currentFrameOf(const std::string& path) const {
    auto* clip = dynamic_cast<Clip*>(find(path));
    if (!clip) return std::nullopt;
    return clip->currentFrame();
}

std::optional<std::string> HeadlessHost::textOf(const std::string& path) const {
    DisplayObject* node = find(path);
    if (!node) return std::nullopt;
    return node->text();
}

}  // namespace platform
