/*
 * Turns tab reports into list contents: the design step detaches the rules and builds the tab bar
 * switched off, and a later selection either puts the rules into the scrolled content or wraps an
 * array of the held game as a first page for the list base. A selection runs from tabSelected
 * through selectTab to fillTab, which switches the bar on again. Pointer input takes a second
 * path, in which the view button is tested ahead of the cards and opens the prize window on
 * release.
 */
#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/ArthuntData.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

using platform::JsonValue;

// The art hunt screen's tabs, its rules and the view button.

void ArthuntData::onDesignBuilt() {
    ObjectsListWithTabs::onDesignBuilt();
    // The rules leave their place in the design and live on through this pointer; selectTab puts
    // them into points_mc when their tab is chosen.
    rules_mc = platform::child<platform::Container>(*this, "rules_mc");
    if (rules_mc) {
        if (auto* holder = rules_mc->parent()) holder->removeChild(*rules_mc);
        rules_mc->setVisible(false);
        view_btn = platform::findChild(*rules_mc, "view_btn");
    }
    if (view_btn)
        if (auto over = platform::findChild(*view_btn, "over_mc")) over->setAlpha(0);
    if (preloader_mc) preloader_mc->setVisible(false);
    if (ntpreloader_mc) ntpreloader_mc->setVisible(false);
    initTabs();
}

void ArthuntData::initTabs() {
    _initTabs(TAB_LABELS);
}

void ArthuntData::_initTabs(const std::vector<std::string>& labels) {
    // Built once from the fixed labels, never from an answer's areas.
    if (!firstTime || !tabs_mc) return;
    // Cleared first, so a repeated call cannot add a second listener, which would run selectTab
    // twice for one selection.
    firstTime = false;
    tabs_mc->initTabs(labels);
    tabs_mc->setTintColor(SELECTED_LABEL);
    tabs_mc->setUntintColor(LABEL);
    tabs_mc->addEventListener(BMEvent::TAB_SELECTED,
                              [this](platform::Event& event) { tabSelected(event); });
    tabs_mc->setVisible(true);
    // Until a game has been applied.
    tabs_mc->setEnable(false);
}

void ArthuntData::tabSelected(const platform::Event& event) {
    const auto* report = dynamic_cast<const BMEvent*>(&event);
    // An event that is not a BMEvent counts as a selection of the rules tab.
    const int id = report ? static_cast<int>(report->params.json("id").asInt(0)) : RULES_TAB;
    selectTab(id);
}

void ArthuntData::selectTab(int id) {
    if (id == RULES_TAB) {
        if (rules_mc) {
            points_mc->addChild(rules_mc);
            rules_mc->setVisible(true);
        }
    } else {
        // Off while the cards are exchanged. listTabUsed_ is set further down in this branch, so
        // the early return cannot be taken and fillTab always switches the bar on again.
        if (tabs_mc) tabs_mc->setEnable(false);
        _type = id == GALLERIES_TAB ? GALLERIES : GAME_EXHIBITS;
        _dynamic = false;
        if (rules_mc) {
            if (rules_mc->parent() == points_mc.get()) points_mc->removeChild(*rules_mc);
            rules_mc->setVisible(false);
        }
        listTabUsed_ = true;
    }
    reloadEnabled = false;
    // Before the first list tab there are no cards to clear, so choosing the rules ends here.
    // After rules, galleries, rules, the last selection goes on and removes the gallery cards.
    if (!listTabUsed_) return;
    _page = 1;
    _firstPageData.clear();
    removeImages();
    resetScroll();
    removeBlitMask();
    fillTab(id);
}

void ArthuntData::fillTab(int id) {
    if (id != RULES_TAB) {
        // The game's own lists stand in for a first page.
        _listStatus = 200;
        const JsonValue game = _gameData ? (*_gameData)["data"] : JsonValue();
        JsonValue page = JsonValue::object();
        const JsonValue list = game[id == GALLERIES_TAB ? "galleries" : "exhibitions"];
        // A missing game or a value that is not an array gives an empty page, so the list base
        // still gets the data key it is handed on other selections.
        page.set("data", list.isArray() ? list : JsonValue::array());
        listLoaded(nullptr, page);
    }
    if (tabs_mc) tabs_mc->setEnable(true);
}

std::optional<bool> ArthuntData::listLoaded(const platform::HttpCompleteEvent* event,
                                            std::optional<JsonValue> page) {
    // Straight to the list base: the page has no areas for the tab bar.
    return ObjectsList::listLoaded(event, std::move(page));
}

bool ArthuntData::overViewButton() const {
    // The button counts only while the rules are visible inside points_mc; once a list tab has
    // taken them out, the same pointer position hits the cards instead.
    const platform::Stage* scene = stage();
    if (!scene || !view_btn || !rules_mc || !rules_mc->visible() ||
        rules_mc->parent() != points_mc.get())
        return false;
    return view_btn->hitTestPoint(scene->pointerX(), scene->pointerY(), platform::HitTest::Shape);
}

void ArthuntData::highlightView(double alpha) {
    if (!view_btn) return;
    auto over = platform::findChild(*view_btn, "over_mc");
    if (!over) return;
    // A tween still running on the overlay would overwrite the alpha set next.
    platform::Tween::killTweensOf(over.get());
    over->setAlpha(alpha);
}

std::shared_ptr<ListPoint> ArthuntData::findButton() {
    // The view button lies over the cards' area and wins.
    if (overViewButton()) return nullptr;
    return ObjectsList::findButton();
}

void ArthuntData::mDown(platform::PointerEvent& event) {
    viewPressed_ = overViewButton();
    if (viewPressed_) highlightView(1);
    ObjectsList::mDown(event);
}

void ArthuntData::mUp(platform::PointerEvent* event) {
    const bool pressed = viewPressed_;
    // Cleared before the window opens, so one press opens it at most once. Press and release must
    // both be over the button and tapAllowed() must agree; a release elsewhere only takes the
    // highlight off.
    viewPressed_ = false;
    if (pressed) {
        highlightView(0);
        if (overViewButton() && tapAllowed()) showWindow(ArthuntMultiwindows::PRIZE);
    }
    ObjectsList::mUp(event);
}

void ArthuntData::init(double width, double height, double visibleHeight, double scale) {
    ObjectsListWithTabs::init(width, height, visibleHeight, scale);
}
