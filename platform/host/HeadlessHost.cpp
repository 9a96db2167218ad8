/*
 * Drives a stage on virtual time: advance() steps the clock through due tasks and frame
 * boundaries, and at each boundary settles, runs the frame loop and renders. Scripted input goes
 * to the stage, the map view or the focused input at the clock's current time. The settle limit,
 * the sources of held connections and what they last answered are shared by the whole process, as
 * are the frame loop, HTTP client and picture workers. Hooks handed out share the clipboard and
 * notice record with the host but do not keep it alive.
 */
#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/Clip.h"
#include "platform/host/HostWheel.h"
#include "platform/host/TestServerControl.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpLogRedactor.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

// Rounds up so that a part pixel is still covered, less a tiny slack for floating-point noise: 100
// units at 1.1 multiply to just over 110 and must give 110, not 111. A size of zero still gives
// one pixel.
int pixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::ceil(units * scale - 1e-9)));
}

int settleLimitMs = HeadlessHost::SETTLE_LIMIT_MS;

std::map<int, HeadlessHost::HeldConnections>& heldSources() {
    static std::map<int, HeadlessHost::HeldConnections> sources;
    return sources;
}

// The requests out, with what came over the wire taken in (and left for the next frame).
std::vector<HttpTransport::Open> openRequests(HttpClient& http) {
    if (http.activeCount() == 0) return {};
    HttpTransport& wire = http.transport();
    wire.collect();
    return wire.unanswered();
}

// What the servers kept back when last asked, by our local port (true: hanging); it stands
// until the next release.
struct HeldMemory {
    // A port missing here is not known to be kept back, so its request is waited for.
    std::map<int, bool> ports;
    // The release count when the servers were asked; once the current count differs, the whole
    // memory is stale.
    std::uint64_t releases = 0;
    bool known = false;
};

HeldMemory& heldMemory() {
    static HeldMemory memory;
    return memory;
}

enum class Kept { Unknown, Held, Hanging };

// Unknown is the cautious answer: the request is then awaited like an ordinary one. It covers a
// stale memory, a request with no local port to match yet, and a port no source named.
Kept keptBack(const HttpTransport::Open& request) {
    const HeldMemory& memory = heldMemory();
    if (!memory.known || memory.releases != TestServerControl::releases()) return Kept::Unknown;
    if (request.localPort == 0) return Kept::Unknown;
    const auto found = memory.ports.find(request.localPort);
    if (found == memory.ports.end()) return Kept::Unknown;
    return found->second ? Kept::Hanging : Kept::Held;
}

// A held answer comes only when the test releases it, and a hanging request without a
// time-out never ends: a frame that waited for either would wait for good.
bool notAwaited(const HttpTransport::Open& request) {
    const Kept kept = keptBack(request);
    return kept == Kept::Held || (kept == Kept::Hanging && request.timeoutMs <= 0);
}

bool knownHanging(const HttpTransport::Open& request) {
    return keptBack(request) == Kept::Hanging;
}

void askServers(const std::vector<HttpTransport::Open>& open) {
    if (open.empty() || heldSources().empty()) return;
    HeldMemory& memory = heldMemory();
    // The count is read before the sources are asked, so a release that comes during the asking
    // makes this memory stale instead of going unnoticed.
    memory.releases = TestServerControl::releases();
    // Ports are used again by later connections, so the old entries go before the new answers come
    // in.
    memory.ports.clear();
    for (const auto& [id, source] : heldSources())
        for (const HeadlessHost::KeptBack& kept : source())
            memory.ports[kept.port] = kept.hangs;
    memory.known = true;
}

// A request as a message names it: a token in its query is not shown.
std::string shownUrl(const HttpTransport::Open& request) {
    return HttpLogRedactor::url(request.url, {});
}

// A hanging request ends only at its time-out: one longer than a frame may wait fails the frame
// now rather than after the limit.
void refuseLongHangs(const std::vector<HttpTransport::Open>& open, int limitMs) {
    // Only a time-out above the limit is refused; one equal to it passes. Hanging requests without
    // a time-out have been dropped by notAwaited before this runs.
    for (const auto& request : open) {
        if (!knownHanging(request) || request.timeoutMs <= limitMs) continue;
        std::ostringstream text;
        text << "the server leaves " << request.method << " " << shownUrl(request)
             << " hanging, and its time-out of " << request.timeoutMs
             << " ms is longer than the " << limitMs
             << " ms a frame waits: give the request a shorter time-out.";
        throw HeadlessHost::SettleTimeout(text.str());
    }
}

}  // namespace

// Ids start at 1 and are not used again, so an old id cannot remove a newer source.
int HeadlessHost::addHeldConnections(HeldConnections source) {
    static int nextId = 1;
    const int id = nextId++;
    heldSources().emplace(id, std::move(source));
    return id;
}

void HeadlessHost::removeHeldConnections(int id) {
    heldSources().erase(id);
    // What the removed source reported may still be in the memory; forgetting all of it makes the
    // next settle ask the remaining sources afresh.
    heldMemory().known = false;
}

// The origin is worked out once, here. When the server gives no answer the list is empty, and its
// requests are then waited for as usual.
int HeadlessHost::watchTestServer(const std::string& server) {
    return addHeldConnections([origin = TestServerControl::origin(server)] {
        std::string problem;
        std::vector<KeptBack> kept;
        for (const auto& entry : TestServerControl::held(origin, problem).value_or(
                 std::vector<TestServerControl::Held>{}))
            kept.push_back({entry.port, entry.kind == "hang"});
        return kept;
    });
}

void HeadlessHost::setSettleLimitMs(int ms) {
    settleLimitMs = ms > 0 ? ms : SETTLE_LIMIT_MS;
}

// Each pass waits for the workers, then briefly for the wire, and looks again, since an answer may
// start a picture job and a finished job may be followed by a request. It ends when neither has
// anything left that a frame must wait for.
void HeadlessHost::settle() {
    using RealClock = std::chrono::steady_clock;
    // One deadline spans all passes, so a chain of short waits cannot add up to more than the
    // limit. The rest is cut at 0 because the waits below take it as their time-out.
    const auto deadline = RealClock::now() + std::chrono::milliseconds(settleLimitMs);
    const auto left = [&deadline] {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - RealClock::now());
        return static_cast<int>(std::max<std::int64_t>(rest.count(), 0));
    };
    HttpClient& http = HttpClient::instance();
    WorkerPool& workers = WorkerPool::pictures();
    while (true) {
        const bool idle = workers.waitIdle(left());
        auto open = openRequests(http);
        // What is already known to be kept back goes first, so later frames with only held
        // requests out neither wait nor ask the server again.
        std::erase_if(open, notAwaited);
        if (!open.empty()) {
            const bool onlyHangs = std::all_of(open.begin(), open.end(), knownHanging);
            // Most answers come within a few milliseconds; the server is asked only after. A
            // hanging request ends at its time-out, and the server has nothing new to say.
            http.waitForActivity(std::min(onlyHangs ? 50 : 5, left()));
            // Read again after the wait: requests answered meanwhile are gone, and the servers are
            // asked only about those still out.
            open = openRequests(http);
            if (!onlyHangs) askServers(open);
            std::erase_if(open, notAwaited);
            refuseLongHangs(open, settleLimitMs);
        }
        if (idle && open.empty()) return;
        // The idle flag dates from before the wait on the wire, so the workers are counted afresh
        // before the time is called up.
        const std::size_t jobs = workers.busy();
        if (open.empty() && jobs == 0) return;
        if (left() > 0) continue;
        std::ostringstream busy;
        busy << "after " << settleLimitMs << " ms of real time a frame still waits for";
        for (const auto& request : open)
            busy << " the answer to " << request.method << " " << shownUrl(request) << ",";
        if (jobs) busy << " " << jobs << " picture job(s),";
        std::string text = busy.str();
        // Each item was written with a comma after it; the last one becomes the full stop.
        text.back() = '.';
        throw SettleTimeout(text);
    }
}

// Members are initialised in the order the header declares them: the clock before the start time,
// the stage before the notice, and the corrected pixel scale before the surface sized by it. A
// scale of zero or less becomes 1.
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
    // A host made later may have put its own clock on the loop; only this host's clock is taken
    // off, as it is about to be destroyed.
    if (&loop.clock() == &clock_) loop.setClock(nullptr);
}

HeadlessServices HeadlessHost::installServices(std::string installedVersion) {
    // Set before the install, so the destructor resets the services even if the install throws
    // halfway.
    servicesInstalled_ = true;
    return HeadlessServices::install(std::move(installedVersion));
}

double HeadlessHost::nextFrameMs() const {
    // Counted from the start rather than added up frame by frame, so rounding does not build up:
    // the 60th frame falls at 1000 ms after the start. Boundaries also stay put however the time
    // is split: two calls of advance(10) run one frame, at 16.67 ms.
    return startMs_ + static_cast<double>(framesRun_ + 1) * FRAME_MS;
}

// From a fresh host, advance(40) runs frames at 16.67 and 33.33 ms and leaves the clock at 40; the
// next frame is due at 50. Negative time counts as zero, which still runs tasks already due.
void HeadlessHost::advance(double ms) {
    FrameLoop& loop = FrameLoop::instance();
    double target = clock_.nowMs() + std::max(ms, 0.0);
    // A task that keeps rescheduling itself at the same time must not hold time still forever.
    int passesAtOneTime = 0;
    while (true) {
        double frameAt = nextFrameMs();
        auto due = loop.nextDueMs();
        double stepLimit = std::min(frameAt, target);
        // A task due exactly on a frame boundary is not run here, as the frame comes first. After
        // 10000 passes without time moving the loop goes on to the next frame, or ends if that
        // lies beyond the target.
        if (due && *due <= stepLimit && *due < frameAt && passesAtOneTime < 10000) {
            // An overdue task runs at the present time; the clock is not turned back to when it
            // was due.
            double at = std::max(clock_.nowMs(), *due);
            passesAtOneTime = at == clock_.nowMs() ? passesAtOneTime + 1 : 0;
            clock_.set(at);
            loop.runDue();
            continue;
        }
        // The slack keeps step() at one frame: the clock plus FRAME_MS may round to just below the
        // boundary computed by multiplication.
        if (frameAt > target + 1e-9) break;
        // Settling comes before the clock and the frame count move, so when it throws the frame
        // has not been counted and a later advance() tries it again.
        settle();
        clock_.set(frameAt);
        passesAtOneTime = 0;
        ++framesRun_;
        loop.frame();
        render();
    }
    clock_.set(target);
}

bool HeadlessHost::render() {
    // Must come before the drawing: it may add, remove or invalidate the input's overlay, and that
    // change belongs in this picture.
    followFocusedInput();
    return renderer_.renderStage(*stage_, surface_, pixelScale_);
}

// One overlay serves whichever headless input has the focus. Since its functions look the focus up
// anew, moving from one input to another needs only an invalidate. The remembered pointer is
// compared and not followed, so it may outlast its input.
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

// The cursor is taken to start as the arrow, which is therefore not recorded first. Arrow, other,
// other, arrow leaves two entries: the other and the arrow.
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

// Time moves before each move, so the stage sees them spread out: 0 to 100 in 4 steps over 80 ms
// moves to 25, 50, 75 and 100, 20 ms apart. At least one step is made, which also keeps the
// divisions valid.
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
    // Each update carries the ratio since the one before, so the factors multiply up to the total:
    // a scale of 4 in 2 steps sends 2 twice. The total must be positive for the root to exist.
    double factor = std::pow(totalScale, 1.0 / steps);
    // A pinch by 1 changes no scale and only finds out whether a map view takes the gesture; if
    // so, the stage gets none of it.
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
    // The whole gesture happens at one moment, without moving the clock. Notches act as an
    // exponent, so one notch back undoes one forward.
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

// Once an input has the focus, everything but the back key counts as taken, key up included, so
// the stage does not see half of a press.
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
        // The input gets the key press first and the paste second; Meta works like Control here.
        if (command && (event.keyCode() == 'v' || event.keyCode() == 'V'))
            input->paste(recorded_->clipboard);
    }
    return true;
}

// The hooks hold the record weakly, so they may be called after the host is gone: reading then
// gives an empty string and writing does nothing.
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
        // The record and the visible notice are held separately, so either is served while it
        // still exists.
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

// The reference is to the host's own surface, which the next render draws over: read what is
// needed before moving time on.
const FrameSurface& HeadlessHost::frame() {
    render();
    return surface_;
}

bool HeadlessHost::snapshot(const std::string& path) {
    return frame().writePng(path);
}

// Empty segments are dropped, so "/a//b" is "a/b" and an empty path answers the stage, as "root"
// alone does when no child has that name. Among children of the same name the first wins. The
// pointer is not owned and is good only while the tree keeps the node.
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
    // The node and the stage both count: 0.5 inside 0.5 gives 0.25. Visibility plays no part, so a
    // hidden node keeps its alpha.
    for (DisplayObject* current = node; current; current = current->owner())
        alpha *= current->alpha();
    return alpha;
}

// No value means either that nothing is found at the path or that the object there is not a Clip.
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
