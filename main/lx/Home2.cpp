/*
 * Shows three lists behind a tab bar, with a button panel at the bottom and a help pop-up.
 * Choosing a tab lays out the list area, picks the address from the configuration section and
 * starts the base class's loading; the bar stays off until the answer or an error comes back.
 * buildHome supplies the section and position and starts the first tab, and it needs the parts
 * onDesignBuilt looked up. Button presses, help choices and the server's version leave the page as
 * events for its listeners.
 */
#include "main/lx/Home2.h"

#include <charconv>

#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Application.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/storage/LocalStore.h"

using platform::JsonValue;
using platform::XmlNode;

namespace {

struct TabRow {
    const char* label;
    const char* type;
};

// The row index is the tab number everywhere: loadTab uses it for the list type and for the
// matching "tab" and "point" entries of the configuration, so their order has to agree with this
// table.
constexpr TabRow kTabs[] = {{"Exhibits", ObjectsList::EXHIBITS2},
                            {"Galleries", ObjectsList::GALLERIES2},
                            {"Artwork", ObjectsList::ARTWORK}};

// Locale-independent decimal text of a coordinate.
std::string decimal(double value) {
    // The shortest exact text of a double needs at most 24 characters, so 32 suffice. to_chars
    // writes no terminating zero, hence the string is built up to end.ptr; 52.5 gives "52.5".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

XmlNode nth(const XmlNode& list, const char* name, int index) {
    const auto items = list.children(name);
    // An index outside the list gives an empty node instead of reading past the end.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : XmlNode();
}

}  // namespace

Home2::Home2() {
    reloadEnabled = true;
}

Home2::~Home2() {
    stopListeningForRelease();
}

void Home2::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    tabs_mc = platform::child<BMDynamicTabs>(*this, "tabs_mc");
    panel_mc = platform::child<platform::Container>(*this, "panel_mc");
    viewAll0 = platform::findChild(*this, "viewAll0");
    viewAll1 = platform::findChild(*this, "viewAll1");
    for (int i = 0; i < PANEL_BUTTONS; ++i) {
        // A missing button leaves a null in its slot, so the index stays the button's number and
        // GAME_BUTTON still finds the right one.
        panelButtons_[i] =
            panel_mc ? platform::findChild(*panel_mc, "btn" + std::to_string(i)) : nullptr;
        setState(panelButtons_[i], 1);
        if (panelButtons_[i]) panelButtons_[i]->setChildrenTouchable(false);
    }
    auto press = [this](platform::Event& event) {
        // The cast holds because this handler is registered for PointerEvent::DOWN alone.
        mDown(static_cast<platform::PointerEvent&>(event));
    };
    for (const auto& button : {viewAll0, viewAll1}) {
        if (!button) continue;
        setState(button, 1);
        button->setChildrenTouchable(false);
        button->addEventListener(platform::PointerEvent::DOWN, press);
        button->setVisible(false);
    }
    if (tabs_mc) {
        std::vector<std::string> labels;
        usePillTabs(*tabs_mc);
        for (const TabRow& row : kTabs)
            labels.push_back("      " + std::string(row.label) + "      ");
        tabs_mc->initTabs(labels);
        // Off until listLoaded or listLoadError turns it on, so a tab cannot be chosen before the
        // first list has answered.
        tabs_mc->setEnable(false);
        tabs_mc->setTintColor(SELECTED_LABEL);
        tabs_mc->setUntintColor(LABEL);
        tabs_mc->addEventListener(BMEvent::TAB_SELECTED, [this](platform::Event& event) {
            auto* report = dynamic_cast<BMEvent*>(&event);
            // An event of another type counts as tab 0.
            tabSelected(report ? static_cast<int>(report->params.json("id").asInt()) : 0);
        });
    }
    if (panel_mc) {
        panel_mc->setChildrenTouchable(false);
        panel_mc->addEventListener(platform::PointerEvent::DOWN, press);
    }
    // May come back empty, so each use of popup_ checks it. It is not a child of this page: init
    // and showHelp put it on the page's parent.
    popup_ = platform::DesignLibrary::instance().build<Step2>("introFlowStep2Plus");
    if (popup_) {
        popup_->addEventListener(BMEvent::POINTS_SELECTED, [this](platform::Event&) {
            // Cleared before the report, so that the pop-up's closing afterwards is not taken by
            // helpClosed as the user dismissing the help.
            helpOnScreen_ = false;
            report("curator");
        });
        popup_->addEventListener(BMEvent::STEP_COMPLETED, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event)) helpClosed(report->params);
        });
    }
    wasLaunched_ = false;
    reloadEnabled = true;
    enableGameButton(false);
}

void Home2::setState(const std::shared_ptr<platform::DisplayObject>& button, int frame) {
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(button))
        if (clip->totalFrames() >= frame) clip->gotoAndStop(frame);
}

// Gives pixels. The bar's y was already scaled by init, but bg_mc's height is still in design
// units: y 100 and height 50 at scale 2 give 200 before the gap. Tab 2 has its own gap because no
// view-all button stands above its list.
double Home2::listTop(int tab) const {
    const double barY = tabs_mc ? tabs_mc->y() : 0;
    const double barHeight = tabs_mc && tabs_mc->bg_mc ? tabs_mc->bg_mc->height() * _scale : 0;
    return barY + barHeight + (tab == 2 ? TABS_GAP_NO_VIEW : TABS_GAP) * _scale;
}

void Home2::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    _fullHeight = height;
    if (tabs_mc) {
        // Position is read as a design value and replaced by pixels, so this step expects a
        // freshly built design; the panel's x below works the same way.
        tabs_mc->setX(tabs_mc->x() * scale);
        tabs_mc->setY(tabs_mc->y() * scale);
        tabs_mc->setScaleX(scale);
        tabs_mc->setScaleY(scale);
        addChild(tabs_mc);
    }
    if (panel_mc) {
        panel_mc->setX(panel_mc->x() * scale);
        panel_mc->setScaleX(scale);
        panel_mc->setScaleY(scale);
        auto back = platform::findChild(*panel_mc, "back_mc");
        // Cut to whole pixels: 90 at scale 1.25 is 112.5 and becomes 112. It has to be set before
        // applyTabLayout and the touch area below, which both subtract it.
        panelHeight_ = static_cast<int>((back ? back->height() : 0) * scale);
        panel_mc->setY(static_cast<int>(visibleHeight - panelHeight_));
        addChild(panel_mc);
    }
    const double barBottom =
        tabs_mc ? tabs_mc->y() + (tabs_mc->bg_mc ? tabs_mc->bg_mc->height() * scale : 0) : 0;
    const double barWidth = tabs_mc && tabs_mc->bg_mc ? tabs_mc->bg_mc->width() * scale : width;
    for (const auto& button : {viewAll0, viewAll1}) {
        if (!button) continue;
        button->setScaleX(scale);
        button->setScaleY(scale);
        addChild(button);
        button->setX((tabs_mc ? tabs_mc->x() : 0) + (barWidth - button->width()) / 2);
        // Centres the button in the gap between the tab bar and the list, the same TABS_GAP that
        // listTop adds for tabs 0 and 1.
        button->setY(barBottom + (TABS_GAP * scale - button->height()) / 2);
    }
    if (popup_) {
        popup_->init(width, height, visibleHeight, scale);
        if (auto holder = parent()) holder->addChild(popup_);
    }
    // Divided by the scale again, because startYs holds design units. Tab 1 shares the value of
    // tab 0.
    const double a = listTop(0) / scale;
    const double b = listTop(2) / scale;
    startYs = {a, a, b, b, b};
    applyTabLayout(currentTab() < 0 ? 0 : currentTab());
    // The touch area ends where the bottom panel begins.
    paintRect(*hit_mc, 0x000000, 0, width, visibleHeight - panelHeight_);
}

void Home2::applyTabLayout(int tab) {
    const double top = listTop(tab);
    if (ntpreloader_mc) ntpreloader_mc->setY(top);
    if (pointsMask_mc) {
        paintRect(*pointsMask_mc, 0xFFFFFF, 1, _width,
                  std::max(0.0, _visibleHeight - top - panelHeight_));
        pointsMask_mc->setY(top);
    }
    if (viewAll0) viewAll0->setVisible(tab == 0);
    if (viewAll1) viewAll1->setVisible(tab == 1);
}

void Home2::buildHome(const XmlNode& section, double latitude, double longitude) {
    // Building happens once; further calls change neither the section nor the position while
    // _built is set.
    if (_built) return;
    conf = section;
    _lat = latitude;
    _lng = longitude;
    _built = true;
    if (tabs_mc) tabs_mc->setId(0);
    applyTabLayout(0);
    loadTab(0);
}

void Home2::loadTab(int tab) {
    // Both coordinates at -1 mean that no position is known, and the plain "tabs" addresses are
    // used. If just one of them is -1 it is taken as a real coordinate.
    const bool noPosition = _lat == -1 && _lng == -1;
    std::string path = nth(conf.child(noPosition ? "tabs" : "tabs-gps"), "tab", tab).text();
    path = platform::Url::fill(path, "[lat]", decimal(_lat));
    path = platform::Url::fill(path, "[lng]", decimal(_lng));
    const std::string point = nth(conf.child("points"), "point", tab).text();
    // tab is not checked here and must be 0 to 2; buildHome passes 0 and tabSelected tests the
    // range.
    _type = kTabs[tab].type;
    if (viewAll0) viewAll0->setVisible(tab == 0);
    if (viewAll1) viewAll1->setVisible(tab == 1);
    // Each tab starts afresh: its first page is never taken for the one of another tab, and a
    // running refresh or page gives way to it.
    _firstPageData.clear();
    hideRefreshSpinner();
    loadList(path, point, {}, false, MIDDLE_ALIGN, "GET");
}

void Home2::tabSelected(int tab) {
    if (tab < 0 || tab > 2) return;
    if (tab == 2 && !helpShown(0)) {
        // The flag is stored before the help opens, so leaving the page with the help still up
        // does not bring it back at the next visit.
        storeHelpShown(0);
        showHelp(ARTWORK_HELP);
    }
    // Turned off before the load starts, so that the answer, however early, is what turns it on
    // last.
    if (tabs_mc) tabs_mc->setEnable(false);
    applyTabLayout(tab);
    loadTab(tab);
}

// Returns to the first tab's layout without starting a load; the bar stays off until a list
// answers again.
void Home2::reset() {
    wasLaunched_ = false;
    if (tabs_mc) {
        tabs_mc->setId(0);
        tabs_mc->setEnable(false);
    }
    applyTabLayout(0);
    ObjectsList::reset();
}

void Home2::enableGameButton(bool on) {
    // The state is kept even when the design has no such button; only the dimming depends on it.
    gameButton_ = on;
    if (const auto& button = panelButtons_[GAME_BUTTON]) button->setAlpha(on ? 1 : GAME_OFF_ALPHA);
}

void Home2::hidePopup() {
    if (!popup_) return;
    // Raised only around hideMe, so a completion event sent during that call reaches helpClosed as
    // a close by the page, and nothing is reported.
    closingAll_ = true;
    popup_->hideMe();
    closingAll_ = false;
}

std::optional<bool> Home2::listLoaded(const platform::HttpCompleteEvent* event,
                                      std::optional<JsonValue> page) {
    // Done here and in listLoadError, so the bar comes back whichever way a load ends.
    if (tabs_mc) tabs_mc->setEnable(true);
    return ObjectsList::listLoaded(event, std::move(page));
}

void Home2::listLoadError() {
    if (tabs_mc) tabs_mc->setEnable(true);
    ObjectsList::listLoadError();
}

void Home2::listStatusHandler(const platform::HttpStatusEvent& event) {
    ObjectsList::listStatusHandler(event);
    // An answer without this header sends no event.
    if (auto version = event.headers().find("application-version")) {
        BMParams params;
        params.set("version", *version);
        dispatchEvent(BMEvent(BMEvent::VERSION_CONTROL, params));
    }
}

void Home2::report(const std::string& id, bool withFrom) {
    BMParams params;
    params.set("id", id);
    if (withFrom) params.setFrom(this);
    // The page sends POINTS_SELECT, while the pop-up's own choice arrives as POINTS_SELECTED; the
    // two are different events.
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
}

// The help flags: per e-mail and installed version, in the account screen's store.
std::string Home2::helpKey(int digit) const {
    // Digit 0 gives the address followed by "-popup0"; with an empty USER_MAIL the key is
    // "-popup0" alone.
    return IndexLX::USER_MAIL + "-popup" + std::to_string(digit);
}

bool Home2::helpShown(int digit) const {
    const std::string name =
        platform::Url::replaceFirst(IndexLX::SH_OBJECT_NAME, "[version]",
                                    platform::Services::application()->installedVersion());
    auto store = platform::LocalStore::open(name);
    // A store that cannot be opened, an empty one and a missing key all count as not shown, so in
    // doubt the help appears.
    if (!store || store->empty()) return false;
    const auto value = store->get(helpKey(digit));
    return value && value->asBool();
}

void Home2::storeHelpShown(int digit) {
    const std::string name =
        platform::Url::replaceFirst(IndexLX::SH_OBJECT_NAME, "[version]",
                                    platform::Services::application()->installedVersion());
    auto store = platform::LocalStore::open(name);
    if (!store) return;
    store->set(helpKey(digit), true);
    store->flush();
}

void Home2::showHelp(int which) {
    if (!popup_) return;
    const XmlNode texts = conf.child("help").child(which == ARTWORK_HELP ? "popup-1" : "popup-2");
    popup_->setExtraEnabled(which == ARTWORK_HELP);
    popup_->setHeader(texts.childText("header"));
    popup_->setInfo(texts.childText("info"));
    // Marks which help is open; helpClosed looks for an int "data" in the closing event to tell
    // the two apart.
    popup_->setData(which);
    if (auto holder = parent()) holder->addChild(popup_);
    helpOnScreen_ = true;
    popup_->showMe();
}

void Home2::helpClosed(const BMParams& params) {
    // Read before the flag is cleared on the next line. It is true only for a help still marked as
    // open and not being closed by hidePopup.
    const bool byUser = helpOnScreen_ && !closingAll_;
    helpOnScreen_ = false;
    const int* data = params.get<int>("data");
    // Closing the map help goes on with the selection that was waiting behind it, while closing
    // the artwork help reports nothing.
    if (byUser && data && *data == MAP_HELP) report(_selection.asString());
}
