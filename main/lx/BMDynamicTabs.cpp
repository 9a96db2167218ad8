/*
 * Turns a list of names into a row of tabs and hands that row to BMTabs, which then runs selection
 * and taps. The build makes one item per name, drops items from the end while the row is too wide,
 * places the rest and lets the base class collect them through the overridden getters.
 * dynamicPoints is the shared state: the getters, the width count and the button lookup all read
 * it, so it must be filled before the base class's init runs. The design must have been built
 * before initTabs, as the frame and the symbol names come from there.
 */
#include "main/lx/BMDynamicTabs.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/TextField.h"
#include "platform/text/TextCase.h"

using platform::Button;
using platform::Container;
using platform::DisplayObject;

namespace {

constexpr double GRID_MARGIN = 10;

// The nine-slice grid that keeps a margin of 10 units on every side of the part's design.
void setMarginGrid(DisplayObject& part) {
    const platform::Rect bounds = part.localBounds();
    // A part of 20 units or less in either direction has no middle left to stretch and gets no
    // grid. A 60x40 part at 0,0 gets the grid 10,10,40,20.
    if (bounds.width <= 2 * GRID_MARGIN || bounds.height <= 2 * GRID_MARGIN) return;
    part.setScale9Grid(platform::Rect{bounds.x + GRID_MARGIN, bounds.y + GRID_MARGIN,
                                      bounds.width - 2 * GRID_MARGIN,
                                      bounds.height - 2 * GRID_MARGIN});
}

}  // namespace

BMDynamicTabs::~BMDynamicTabs() = default;

void BMDynamicTabs::onDesignBuilt() {
    // The base class calls init, which is empty in this class, so no tabs are collected yet; that
    // waits for build.
    BMTabs::onDesignBuilt();
    bg_mc = platform::findChild(*this, "bg_mc");
    if (!bg_mc) {
        bg_mc = std::make_shared<Container>();
        addChildAt(bg_mc, 0);
    }
    frame_mc = platform::findChild(*this, "frame_mc");
    if (frame_mc) {
        setMarginGrid(*frame_mc);
    } else {
        // Never shown; it only spares every use a test.
        frame_mc = std::make_shared<Container>();
        frame_mc->setVisible(false);
    }
    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    // A standard symbol found in the library replaces a name given earlier, so setItemsClasses has
    // to be called after this to have effect.
    if (library.hasSymbol(LEFT_SYMBOL)) leftClass = LEFT_SYMBOL;
    if (library.hasSymbol(CENTER_SYMBOL)) centerClass = CENTER_SYMBOL;
    if (library.hasSymbol(RIGHT_SYMBOL)) rightClass = RIGHT_SYMBOL;
}

void BMDynamicTabs::setItemsClasses(std::string left, std::string center, std::string right) {
    leftClass = std::move(left);
    centerClass = std::move(center);
    rightClass = std::move(right);
}

// Null past the last item is what ends the collecting loop in BMTabs::init.
std::shared_ptr<DisplayObject> BMDynamicTabs::itemPart(int index, const char* name) const {
    if (index < 0 || index >= static_cast<int>(dynamicPoints.size())) return nullptr;
    return platform::findChild(*dynamicPoints[static_cast<std::size_t>(index)], name);
}

std::shared_ptr<Button> BMDynamicTabs::getButton(int index) const {
    return std::dynamic_pointer_cast<Button>(itemPart(index, "btn_btn"));
}

std::shared_ptr<DisplayObject> BMDynamicTabs::getTab(int index) const {
    return itemPart(index, "tab_mc");
}

std::shared_ptr<DisplayObject> BMDynamicTabs::getLabel(int index) const {
    return itemPart(index, "label_mc");
}

// The buttons share the name btn_btn, so the digit that the base class reads from a name is no
// help here. The item that is the button's direct parent gives the index.
int BMDynamicTabs::indexOfButton(const Button& button) const {
    for (std::size_t index = 0; index < dynamicPoints.size(); ++index)
        if (button.parent() == dynamicPoints[index].get()) return static_cast<int>(index);
    return -1;
}

void BMDynamicTabs::forceTabClick(Button& button) {
    tabClick(nullptr, &button);
}

void BMDynamicTabs::initBack(double width, double height) {
    if (!bg_mc) return;
    if (!std::isnan(width)) bg_mc->setWidth(width);
    if (!std::isnan(height)) bg_mc->setHeight(height);
}

double BMDynamicTabs::room() const {
    return bg_mc ? bg_mc->width() : 0;
}

unsigned BMDynamicTabs::countTotalPointsWidth() const {
    double total = 0;
    // Two items of 50.6 count as 50, then floor(100.6) = 100, not 101.
    for (const auto& item : dynamicPoints)
        total = std::floor(total + item->width());
    return total > 0 ? static_cast<unsigned>(total) : 0;
}

void BMDynamicTabs::resetTabs() {
    // Items join the display list only at the end of a build, so one may have no parent yet.
    for (const auto& item : dynamicPoints)
        if (item->parent() == this) removeChild(*item);
    // The tap handlers go first, while the buttons they are attached to still exist.
    unhookButtons();
    _btns.clear();
    _mcs.clear();
    _labels.clear();
    dynamicPoints.clear();
    _wasInited = false;
}

void BMDynamicTabs::initTabs(const std::vector<std::string>& names) {
    _points = names;
    // Tested before _wasInited, so an empty list replaces tabs that are already built.
    if (names.empty()) {
        build({DEFAULT_TAB});
        return;
    }
    if (_wasInited) {
        refreshColors();
        return;
    }
    build(names);
}

std::shared_ptr<Container> BMDynamicTabs::addPoint(const std::string& symbol,
                                                   const std::string& name) {
    if (symbol.empty()) return nullptr;
    auto item = platform::DesignLibrary::instance().build<Container>(symbol);
    if (!item) return nullptr;
    auto label = platform::findChild(*item, "label_mc");
    auto text = label ? platform::child<platform::TextField>(*label, "txt") : nullptr;
    double textWidth = 0;
    if (text) {
        text->setText(platform::text::TextCase::upper(name));
        // The text and auto-size are set before the width is read, because the tab is sized from
        // the finished upper-cased label.
        text->setAutoSize(platform::AutoSize::Left);
        textWidth = text->textWidth();
    }
    const double margin = label ? label->x() : 0;
    if (label) {
        // The label takes no touches, leaving them to the button.
        label->setTouchable(false);
        label->setChildrenTouchable(false);
    }
    // The label's x serves as margin on both sides: x = 12 and a text 55.5 wide give floor(79.5) =
    // 79.
    const double width = std::floor(textWidth + 2 * margin);
    auto tab = platform::findChild(*item, "tab_mc");
    if (tab) {
        setMarginGrid(*tab);
        tab->setWidth(width);
    }
    if (auto button = platform::findChild(*item, "btn_btn")) button->setWidth(width);
    if (auto line = platform::findChild(*item, "vline_mc")) {
        line->setX(tab ? std::floor(tab->x() + tab->width()) : width);
        // Goes by the number of names asked for, not of tabs kept, so a bar cut down to one tab
        // still shows its separator.
        line->setVisible(builtNames_ > 1);
    }
    return item;
}

void BMDynamicTabs::build(const std::vector<std::string>& names) {
    resetTabs();
    builtNames_ = names.size();
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The first test wins, so a single name gets the left symbol. Three names get left, centre
        // and right.
        const std::string& symbol = index == 0                  ? leftClass
                                    : index + 1 == names.size() ? rightClass
                                                                : centerClass;
        // A name whose symbol cannot be built is skipped, so tab indices count the items made, not
        // the names given.
        if (auto item = addPoint(symbol, names[index])) dynamicPoints.push_back(item);
    }

    // The first tab always stays, even in a room narrower than itself: a bar without tabs
    // would have nothing to select.
    bool dropped = false;
    // Four tabs of 100 in a room of 300 lose one; the remaining 300 is not more than the room, so
    // the cut stops. The items are not on display yet, so taking them off the list is enough.
    while (_cutHiddenPoints && dynamicPoints.size() > 1 && countTotalPointsWidth() > room()) {
        dynamicPoints.pop_back();
        dropped = true;
    }
    if (dropped) {
        // The new last tab was made from the centre or left symbol, so it is made again from the
        // right one with the same text. If that fails, the old item stays.
        auto last = dynamicPoints.back();
        auto label = platform::findChild(*last, "label_mc");
        auto text = label ? platform::child<platform::TextField>(*label, "txt") : nullptr;
        if (auto remade = addPoint(rightClass, text ? text->text() : std::string()))
            dynamicPoints.back() = remade;
    }

    const double total = countTotalPointsWidth();
    const double space = room();
    double x = 0;
    // In a room of 300, a centred row of 240 starts at 30, while one of 350 starts at 0 so that
    // its first tab stays in view. With an alignment that is neither constant, the row of 350
    // starts at -25 and hangs over both sides.
    if (_pointsAlign == CENTER_ALIGN)
        x = total <= space ? std::floor((space - total) / 2) : 0;
    else if (_pointsAlign != LEFT_ALIGN)
        x = std::trunc((space - total) / 2);
    frame_mc->setX(x);
    frame_mc->setWidth(total);
    for (const auto& item : dynamicPoints) {
        item->setX(x);
        x += item->width();
        addChild(item);
    }

    _wasInited = true;
    // Called by its qualified name because this class's own init does nothing. It hooks up the
    // buttons and selects tab 0 without reporting a selection.
    BMTabs::init();
    refreshColors();
}
