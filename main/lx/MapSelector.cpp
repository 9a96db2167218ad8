/*
 * Runs a dialog of up to four windows: a list of maps, a list of exhibits, a delete confirmation
 * and a create form. The windows report by events, and windowReport picks the reaction by
 * comparing the sender with the window members. The rows live in two scrolling lists beside the
 * windows, not inside them, so init places each list over its window and switchIn and switchOut
 * fade the two together. The constructor makes the lists, onDesignBuilt finds the windows and init
 * lays them out. A window may be missing from the design, hence the null tests.
 */
#include "main/lx/MapSelector.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;

namespace {

// No row stands for the chosen record, which may itself be empty. A row that belongs to no record
// gives nothing, not the chosen one.
std::shared_ptr<MapSelectorRecord> recordOf(const MapSelectorRecords& records,
                                            const DisplayObject* row,
                                            const std::shared_ptr<MapSelectorRecord>& chosen) {
    if (!row) return chosen;
    for (const auto& record : records)
        if (record->item.get() == row) return record;
    return nullptr;
}

// An unknown window name gets the create window's buttons. The lists are static, so the returned
// reference stays valid.
const std::vector<std::string>& buttonsOf(const std::string& window) {
    static const std::vector<std::string> select = {"cancel_btn", "create_btn", "create2_btn",
                                                    "cross_btn", "retry_btn"};
    static const std::vector<std::string> exhibits = {"back_btn", "retry_btn", "cross_btn",
                                                      "close_btn"};
    static const std::vector<std::string> confirm = {"confirmDelete_btn", "cancelDelete_btn",
                                                     "retry_btn"};
    static const std::vector<std::string> create = {"confirmCreate_btn", "cancelCreate_btn",
                                                    "retry_btn"};
    if (window == "select") return select;
    if (window == "exhibits") return exhibits;
    if (window == "confirm") return confirm;
    return create;
}

}  // namespace

MapSelector::MapSelector()
    : _listItems(std::make_shared<MapSelectorRecords>()),
      _exhibitsItems(std::make_shared<MapSelectorRecords>()) {
    bg_mc = std::make_shared<platform::Shape>();
    bg_mc->setName("bg_mc");
    using Blit = InnerScrollableMovie::BlitMasking;
    using Scrolling = InnerScrollableMovie::Scrolling;
    // The lookup reads `selection` through this object on each call, so it sees the present choice
    // and not the one at construction. The exhibits list does the same with `eselection`.
    maps_mc = std::make_shared<MapSelectorMapsList>(
        Blit::Off, Scrolling::Always,
        [this](const DisplayObject* row) { return recordOf(*_listItems, row, selection); });
    exhibits_mc = std::make_shared<MapSelectorExhibitsInnerList>(
        Blit::Off, Scrolling::Always,
        [this](const DisplayObject* row) { return recordOf(*_exhibitsItems, row, eselection); });
    maps_mc->setName("maps_mc");
    exhibits_mc->setName("exhibits_mc");
    maps_mc->setListItems(_listItems);
    exhibits_mc->setListItems(_exhibitsItems);
    exhibits_mc->setVisible(false);
    for (MapSelectorMapsList* list :
         {maps_mc.get(), static_cast<MapSelectorMapsList*>(exhibits_mc.get())}) {
        list->addEventListener(BMEvent::POINTS_SELECTED, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event)) listSelected(report->params);
        });
    }
    addChild(bg_mc);
    addChild(maps_mc);
    addChild(exhibits_mc);
    setVisible(false);
}

// Requests, the delayed visibility change and the list fades can outlast the dialog, so they are
// stopped here. Listeners are removed before a loader is closed, so closing it reports nothing to
// this object.
MapSelector::~MapSelector() {
    for (MembershipRequest& entry : _addRemoveLoaders) {
        entry.loader->removeAllEventListeners();
        entry.loader->close();
    }
    platform::DelayedCall::killOf(&visibilityKey_);
    Tween::killTweensOf(maps_mc.get());
    Tween::killTweensOf(exhibits_mc.get());
}

// Each window gets its name and buttons before its reports are listened to. The last call starts
// the dialog with empty lists and no exhibit.
void MapSelector::onDesignBuilt() {
    shadow_mc = platform::findChild(*this, "shadow_mc");
    select_win = platform::child<MapSelectorWindow>(*this, "select_win");
    exhibits_win = platform::child<MapSelectorExhibitsList>(*this, "exhibits_win");
    confirm_win = platform::child<MapSelectorWindow>(*this, "confirm_win");
    create_win = platform::child<MapSelectorInputWindow>(*this, "create_win");
    if (select_win) select_win->init("select", buttonsOf("select"));
    if (exhibits_win) exhibits_win->init("exhibits", buttonsOf("exhibits"));
    if (confirm_win) confirm_win->init("confirm", buttonsOf("confirm"));
    if (create_win) create_win->init("create", buttonsOf("create"));
    for (MapSelectorWindow* window : windows())
        listenToWindow(*window);
    resetWindows();
    setVisible(false);
    setExhibit(-1);
}

// Gives the windows found in the design, in a fixed order. The pointers are borrowed from the
// members and are meant for use at once.
std::vector<MapSelectorWindow*> MapSelector::windows() const {
    std::vector<MapSelectorWindow*> all;
    for (MapSelectorWindow* window :
         {select_win.get(), static_cast<MapSelectorWindow*>(exhibits_win.get()), confirm_win.get(),
          static_cast<MapSelectorWindow*>(create_win.get())}) {
        if (window) all.push_back(window);
    }
    return all;
}

void MapSelector::listenToWindow(MapSelectorWindow& window) {
    for (const char* type : {BMEvent::BUTTON_CLICKED, BMEvent::APPEARED, BMEvent::INFO_LOADED,
                             BMEvent::SENDING_DATA_ERROR}) {
        // The window is captured with its listener, because windowReport tells the senders apart
        // by address.
        window.addEventListener(type, [this, &window, type](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                windowReport(window, type, report->params);
        });
    }
}

void MapSelector::resetWindows() {
    for (MapSelectorWindow* window : windows())
        window->reset(true);
}

void MapSelector::setExhibit(int id) {
    // Setting the same exhibit again keeps its loaded lists, while a negative id clears them each
    // time: 7 after 7 does nothing, -1 after -1 clears again.
    if (id >= 0 && id == _exhibitID) return;
    _exhibitID = id;
    // Clearing this flag is what lets the next build load the maps for the new exhibit.
    _listLoadingLaunched = false;
    emptyMapsList();
    emptyExhibitsList();
    resetWindows();
}

// The confirm and create windows start afresh on each build. The two list windows do so only when
// no load has been launched since the last setExhibit; otherwise their content stays.
void MapSelector::build(const platform::XmlNode& section, bool noLoad) {
    _config = section;
    if (confirm_win) confirm_win->reset(true);
    if (create_win) create_win->reset(true);
    if (_listLoadingLaunched) return;
    if (exhibits_win) exhibits_win->reset(true);
    if (select_win) select_win->reset(true);
    if (!noLoad) loadMaps();
}

// The pending change is dropped first, so the last call wins: a hide due in 0.5 seconds followed
// by a show without delay leaves the dialog visible. Delays come in seconds and are passed on in
// milliseconds, 0.5 as 500.
void MapSelector::setVisibleAfter(double delay, bool visible) {
    platform::DelayedCall::killOf(&visibilityKey_);
    if (delay <= 0) {
        setVisible(visible);
        return;
    }
    platform::DelayedCall::call(&visibilityKey_, delay * 1000,
                                [this, visible] { setVisible(visible); });
}

double MapSelector::showMe(double delay) {
    setVisibleAfter(delay, true);
    if (!select_win) return delay;
    return switchIn(*select_win, delay);
}

double MapSelector::showExhibits(const platform::JsonValue& map, double delay) {
    if (!exhibits_win) return delay;
    // The map is opened before switchIn, which looks at whether the list has rows at that moment.
    openExhibits(map, MapSelectorWindow::INTERACTIVE);
    setVisibleAfter(delay, true);
    return switchIn(*exhibits_win, delay);
}

// This only switches the whole dialog off after the delay. The fading is switchOut's work, and
// close passes the time that gives as the delay here.
double MapSelector::hideMe(double delay) {
    if (create_win) create_win->leaving();
    setVisibleAfter(delay, false);
    return delay;
}

void MapSelector::init(double width, double height, double, double scale) {
    scale_ = scale;
    if (shadow_mc) {
        shadow_mc->setWidth(width);
        shadow_mc->setHeight(height);
    }
    const double roomWidth = shadow_mc ? shadow_mc->width() : width;
    const double roomHeight = shadow_mc ? shadow_mc->height() : height;
    for (MapSelectorWindow* window : windows()) {
        // The scale is set before the size is read, since the centring needs the scaled size. The
        // result is cut to whole units: a window 601 wide in a room of 1000 stands at 199, not
        // 199.5.
        window->setScaleX(scale);
        window->setScaleY(scale);
        window->place(static_cast<int>(std::trunc((roomWidth - window->width()) / 2)),
                      static_cast<int>(std::trunc((roomHeight - window->height()) / 2)));
    }
    // The list box is measured inside its window, so it is scaled and then moved by the window's
    // place: a box at x 20, scale 2, in a window at 199 puts the list at 239. The windows must
    // therefore be placed first.
    auto layList = [scale](InnerScrollableMovie& list, const MapSelectorWindow* window) {
        if (!window || !window->list_mc) return;
        const DisplayObject& box = *window->list_mc;
        list.setX(std::trunc(box.x() * scale + window->x()));
        list.setY(std::trunc(box.y() * scale + window->y()));
        const double w = box.width() * scale;
        const double h = box.height() * scale;
        list.init(w, h, h, scale);
        list.addPointsMask(0, 0, static_cast<int>(w), static_cast<int>(h));
    };
    layList(*maps_mc, select_win.get());
    layList(*exhibits_mc, exhibits_win.get());
    bg_mc->clear();
    // Alpha 0 keeps the fill unseen while still giving the catcher its area.
    bg_mc->beginFill(0xFFFFFF, 0);
    bg_mc->drawRect(0, 0, width, height);
    bg_mc->endFill();
    // Bottom to top: the touch catcher, the dimmer, the two list windows, their lists, then
    // the confirm and create windows over both lists.
    std::vector<std::shared_ptr<DisplayObject>> order = {
        bg_mc, shadow_mc, select_win, exhibits_win, maps_mc, exhibits_mc, confirm_win, create_win};
    // The index moves on only for parts that exist, so the depths have no gaps: without the
    // dimmer, `select_win` takes index 1.
    std::size_t index = 0;
    for (const auto& part : order) {
        if (!part) continue;
        addChildAt(part, index++);
    }
}

// The confirm and create windows have no list, and callers take the empty result as nothing to
// fade.
InnerScrollableMovie* MapSelector::listOf(const MapSelectorWindow& window) const {
    if (&window == select_win.get()) return maps_mc.get();
    if (&window == exhibits_win.get()) return exhibits_mc.get();
    return nullptr;
}

double MapSelector::switchOut(MapSelectorWindow& window, double delay) {
    if (InnerScrollableMovie* list = listOf(window)) {
        // The list is not a child of the window, so it needs a fade of its own, and it is hidden
        // once that ends.
        platform::TweenOptions options;
        options.delay = delay;
        options.ease = platform::Easing::linear;
        options.visibleAtEnd = false;
        Tween::to(*list, MapSelectorWindow::DISAPPEAR_TIME, {{platform::TweenProperty::Alpha, 0}},
                  options);
    }
    return window.hide(delay);
}

double MapSelector::switchIn(MapSelectorWindow& window, double delay) {
    // A list window comes back with nothing chosen, also when the user returns to it from another
    // window.
    if (&window == select_win.get()) selection.reset();
    if (&window == exhibits_win.get()) eselection.reset();
    window.reset(false);
    InnerScrollableMovie* list = listOf(window);
    // A list without rows is not shown here.
    const bool rows = list && list->points_mc->numChildren() > 0;
    if (rows) {
        // A fade-out still running would hide the list again at its end, so it is stopped before
        // the list is shown.
        Tween::killTweensOf(list);
        if (delay <= 0) {
            list->setVisible(true);
        } else {
            platform::DelayedCall::call(list, delay * 1000, [list] { list->setVisible(true); });
        }
        platform::TweenOptions options;
        // The rows start to fade in one appear time after the window: with delay 1 and an appear
        // time of T they run from 1 + T to 1 + 2T.
        options.delay = delay + MapSelectorWindow::APPEAR_TIME;
        options.ease = platform::Easing::linear;
        Tween::to(*list, MapSelectorWindow::APPEAR_TIME, {{platform::TweenProperty::Alpha, 1}},
                  options);
    }
    return window.show(delay);
}

void MapSelector::switchWindows(MapSelectorWindow& out, MapSelectorWindow& in) {
    // The time returned for the leaving window becomes the delay of the arriving one, so the two
    // follow each other.
    switchIn(in, switchOut(out, 0));
}

// The window is disabled before it starts to leave, so that its buttons are off during the fade.
// WIN_CLOSE goes out at once, not when the dialog has disappeared.
void MapSelector::close(MapSelectorWindow& window) {
    window.enableDisable(false);
    hideMe(switchOut(window, 0));
    dispatch(BMEvent::WIN_CLOSE);
}

void MapSelector::dispatch(const char* type, BMParams params) {
    dispatchEvent(BMEvent(type, params));
}

void MapSelector::windowReport(MapSelectorWindow& window, const std::string& type,
                               const BMParams& params) {
    if (type == BMEvent::BUTTON_CLICKED) {
        // A report without a button name is passed on as empty text, which is none of the names in
        // buttonsOf.
        buttonClicked(window, params.string("buttonName").value_or(""));
    } else if (type == BMEvent::APPEARED) {
        windowAppeared(window);
    } else if (type == BMEvent::INFO_LOADED) {
        if (&window == select_win.get()) mapsLoaded();
        if (&window == exhibits_win.get()) exhibitsLoaded();
        if (&window == confirm_win.get()) deleteAnswered();
        if (&window == create_win.get()) createAnswered();
    } else if (type == BMEvent::SENDING_DATA_ERROR) {
        if (&window == select_win.get()) {
            mapsFailed();
        } else if (&window == exhibits_win.get()) {
            exhibits_mc->setVisible(false);
        } else if (&window == confirm_win.get()) {
            // After a failed delete the call names cancel and retry but not confirm; a failed
            // create is handled the same way.
            confirm_win->enableDisable(true, false, {"cancelDelete_btn", "retry_btn"});
        } else if (&window == create_win.get()) {
            create_win->enableDisable(true, false, {"cancelCreate_btn", "retry_btn"});
        }
    }
}

// The buttons are set only once the window has appeared. The list windows name no particular
// button, the confirm window names its two answers, and the create window names cancel alone,
// without confirmCreate_btn.
void MapSelector::windowAppeared(MapSelectorWindow& window) {
    if (&window == select_win.get() || &window == exhibits_win.get()) {
        window.enableDisable(true);
    } else if (&window == confirm_win.get()) {
        window.enableDisable(true, false, {"confirmDelete_btn", "cancelDelete_btn"});
    } else if (&window == create_win.get()) {
        window.enableDisable(true, false, {"cancelCreate_btn"});
    }
}
