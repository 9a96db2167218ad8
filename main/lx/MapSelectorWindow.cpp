/*
 * Runs one editor window: its panels, its buttons, its fades and a single JSON request.
 * onDesignBuilt() has to find the parts before init() can register buttons in them, and place()
 * sets the position to which show() and reset() return. load() moves the window to the loading
 * state; the status arrives separately and is kept until the body comes, and the two together
 * decide between INFO_LOADED and the error state. After a success the panel doesn't change until
 * someone calls setState(). Taps, load results and the end of a fade-in leave through report() as
 * events that carry the window.
 */
#include "main/lx/MapSelectorWindow.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpErrorEvent.h"
#include "platform/net/HttpStatusEvent.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;

MapSelectorWindow::MapSelectorWindow() {
    setVisible(false);
    resetLoading();
}

MapSelectorWindow::~MapSelectorWindow() {
    // Tweens and loader callbacks hold a plain pointer to this window, so both are stopped before
    // it goes.
    Tween::killTweensOf(this);
    if (_dataLoader) {
        _dataLoader->removeAllEventListeners();
        _dataLoader->close();
    }
}

void MapSelectorWindow::onDesignBuilt() {
    // A part the design lacks stays null, and setState() and registerFrom() both accept that.
    bg_mc = platform::findChild(*this, "bg_mc");
    footer_mc = platform::findChild(*this, "footer_mc");
    header_mc = platform::findChild(*this, "header_mc");
    preloader_mc = platform::findChild(*this, "preloader_mc");
    error_mc = platform::findChild(*this, "error_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    info_mc = platform::findChild(*this, "info_mc");
    list_mc = platform::findChild(*this, "list_mc");
    // The placeholder only gives the list its place and size.
    if (list_mc) list_mc->setVisible(false);
    setVisible(false);
    setState(BLANK_STATE);
}

void MapSelectorWindow::reset(bool full) {
    enableDisable(false);
    Tween::killTweensOf(this);
    // leaving() is called even if the window was already hidden, so overrides must tolerate
    // repeated calls.
    leaving();
    setVisible(false);
    setX(position_.x);
    setY(position_.y);
    // A partial reset leaves the request running and keeps the state and the loaded data.
    if (!full) return;
    resetLoading();
    setState(BLANK_STATE);
}

void MapSelectorWindow::load(const platform::HttpRequest& request) {
    setState(LOADING_STATE);
    resetLoading();
    // This must follow resetLoading(), which forgets the last request; in the other order a retry
    // would have nothing to send.
    _lastRequest = request;
    _dataLoader->load(request);
}

// Every request gets a new loader. The old one loses its listeners before it is closed, so a late
// answer can't overwrite the data of the next request.
void MapSelectorWindow::resetLoading() {
    if (_dataLoader) {
        _dataLoader->removeAllEventListeners();
        _dataLoader->close();
    }
    _dataLoaderStatus.clear();
    _dataLoaderData = platform::JsonValue();
    _lastRequest.reset();
    _dataLoader = platform::HttpLoader::create();
    _dataLoader->onStatus(
        [this](const platform::HttpStatusEvent& event) { dataStatusHandler(event.status()); });
    _dataLoader->onComplete(
        [this](const platform::HttpCompleteEvent& event) { dataLoaded(event.text()); });
    _dataLoader->onError([this](const platform::HttpErrorEvent&) { dataLoadError(); });
}

void MapSelectorWindow::dataStatusHandler(int status) {
    _dataLoaderStatus = std::to_string(status);
}

void MapSelectorWindow::loadFailed() {
    // The state changes before the report, so a listener that picks another state in response has
    // the last word.
    setState(LOAD_ERROR_STATE);
    report(BMEvent::SENDING_DATA_ERROR);
}

void MapSelectorWindow::dataLoadError() {
    loadFailed();
}

void MapSelectorWindow::dataLoaded(const std::string& body) {
    std::optional<platform::JsonValue> answer = platform::JsonValue::parse(body);
    if (!answer) {
        // An unreadable body leaves null data. A readable one is stored before the status check,
        // so after a 404 with a JSON body the owner can still read it through getLoadedData().
        _dataLoaderData = platform::JsonValue();
        loadFailed();
        return;
    }
    _dataLoaderData = *answer;
    if (_dataLoaderStatus != "200") {
        loadFailed();
        return;
    }
    report(BMEvent::INFO_LOADED);
}

void MapSelectorWindow::setState(const std::string& state) {
    state_ = state;
    auto show = [](const std::shared_ptr<DisplayObject>& panel, bool on) {
        if (panel) panel->setVisible(on);
    };
    const bool loadingState = state == LOADING_STATE;
    const bool errorState = state == LOAD_ERROR_STATE;
    const bool emptyState = state == EMPTY_STATE;
    show(preloader_mc, loadingState);
    show(error_mc, errorState);
    show(empty_mc, emptyState);
    // The information panel is the fallback: the blank state and any unknown name show it.
    show(info_mc, !loadingState && !errorState && !emptyState);
    if (!errorState) return;
    if (auto retry = getButton("retry_btn")) {
        // Retry is offered only when there is a request to repeat. After reset(true) there is
        // none, so an error state set by hand hides the button.
        retry->setVisible(hasLastRequest());
        enableButton(*retry, hasLastRequest());
    }
}

// The names count only when all is false. Buttons not listed then keep their present state; they
// are not switched the opposite way.
void MapSelectorWindow::enableDisable(bool enable, bool all,
                                      const std::vector<std::string>& names) {
    for (const RegisteredButton& entry : buttons) {
        if (all || std::find(names.begin(), names.end(), entry.name) != names.end())
            enableButton(*entry.button, enable);
    }
}

std::shared_ptr<DisplayObject> MapSelectorWindow::getButton(const std::string& name) const {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (it->name == name) return it->button;
    return nullptr;
}

bool MapSelectorWindow::buttonEnabled(const std::string& name) const {
    auto button = getButton(name);
    // The exact comparison works because enableButton() writes 1 itself; a button at any other
    // alpha counts as disabled.
    return button && button->touchable() && button->alpha() == 1;
}

bool MapSelectorWindow::registerFrom(const std::shared_ptr<DisplayObject>& holder,
                                     const std::string& name) {
    if (!holder) return false;
    auto found = platform::findChild(*holder, name);
    if (!found) return false;
    registerButton(name, std::move(found));
    return true;
}

// The button must not be null. Entries are appended and not replaced, so calling init() again with
// the same names adds a second set.
void MapSelectorWindow::registerButton(const std::string& name,
                                       std::shared_ptr<DisplayObject> button) {
    auto tap = std::make_unique<TapHandler>();
    tap->attach(*button, [this, name](const platform::PointerEvent&) { buttonHandler(name); });
    buttons.push_back({name, std::move(button), std::move(tap)});
}

// The first place that has a name wins: a button in both the footer and the error panel is
// registered from the footer alone. Names found nowhere are skipped. All buttons start disabled,
// and the owner turns them on.
void MapSelectorWindow::init(const std::string& name, const std::vector<std::string>& buttonNames) {
    _code = name;
    for (auto it = buttonNames.rbegin(); it != buttonNames.rend(); ++it) {
        // The footer first, then the window's own parts, then the two panels.
        if (registerFrom(footer_mc, *it)) continue;
        if (auto own = childByName(*it)) {
            registerButton(*it, std::move(own));
            continue;
        }
        if (registerFrom(error_mc, *it)) continue;
        registerFrom(empty_mc, *it);
    }
    enableDisable(false);
}

// Returns when the fade ends, in seconds from now: a delay of 0.5 gives 0.53. Tweens are killed
// first, since a fade-out still running would hide the window at its end.
double MapSelectorWindow::show(double delay) {
    Tween::killTweensOf(this);
    setX(position_.x);
    setY(position_.y);
    if (delay <= 0) {
        setVisible(true);
    } else {
        // The delayed call is given milliseconds, while the tween options take seconds.
        platform::DelayedCall::call(this, delay * 1000, [this] { setVisible(true); });
    }
    // Alpha drops at once and not after the delay, so the window can't be seen at full strength
    // while it waits.
    setAlpha(0);
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Easing::linear;
    options.onComplete = [this] { appeared(); };
    Tween::to(*this, APPEAR_TIME, {{platform::TweenProperty::Alpha, 1}}, options);
    return delay + APPEAR_TIME;
}

double MapSelectorWindow::hide(double delay) {
    Tween::killTweensOf(this);
    // This happens at the start, even if the fade itself is delayed.
    leaving();
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Easing::linear;
    options.visibleAtEnd = false;
    Tween::to(*this, DISAPPEAR_TIME, {{platform::TweenProperty::Alpha, 0}}, options);
    return delay + DISAPPEAR_TIME;
}

void MapSelectorWindow::place(int x, int y) {
    position_ = {static_cast<double>(x), static_cast<double>(y)};
    // Only movement is stopped, so a fade in progress continues at the new place.
    Tween::killTweensOf(this, {platform::TweenProperty::X, platform::TweenProperty::Y});
    setX(x);
    setY(y);
}

void MapSelectorWindow::appeared() {
    report(BMEvent::APPEARED);
}

void MapSelectorWindow::buttonHandler(const std::string& name) {
    if (name == "retry_btn" && _lastRequest) {
        // A copy is needed: load() clears _lastRequest before it stores its argument, which would
        // destroy a request passed by reference from there.
        const platform::HttpRequest again = *_lastRequest;
        load(again);
    }
    // A retry is reported as a click as well, when the window is already in its loading state.
    report(BMEvent::BUTTON_CLICKED, name);
}

void MapSelectorWindow::enableButton(DisplayObject& button, bool enable) {
    button.setTouchable(enable);
    button.setAlpha(enable ? 1 : DISABLED_ALPHA);
}

void MapSelectorWindow::report(const char* type, const std::string& buttonName) {
    BMParams params;
    // The event carries a plain pointer, stored as const MapSelectorWindow*; a reader has to ask
    // for that type and must not keep it beyond the window's life.
    params.setAny("window", static_cast<const MapSelectorWindow*>(this));
    if (!buttonName.empty()) params.set("buttonName", buttonName);
    dispatchEvent(BMEvent(type, params));
}
