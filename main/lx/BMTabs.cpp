/*
 * Runs a row of tabs made of a button, a highlight and a label each, with optional icons. init
 * collects the parts by index into parallel lists, attaches a tap handler to each button and
 * selects tab 0. A tap goes through tabClick, which moves the selection with setId and then
 * dispatches the tab's index; calling setId directly reports nothing. Subclasses can supply the
 * parts by overriding the getters and indexOfButton, which must agree on the numbering.
 */
#include "main/lx/BMTabs.h"

#include <algorithm>
#include <string>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/pixels/ColorTransform.h"

using platform::Button;
using platform::DisplayObject;

namespace {

// Labels and icons are made deaf so that touches on them are left to the tab's button.
void makeDeaf(DisplayObject& part) {
    part.setTouchable(false);
    part.setChildrenTouchable(false);
}

}  // namespace

BMTabs::~BMTabs() {
    // The tap handlers capture this object, so they are dropped before the rest of it goes.
    unhookButtons();
}

void BMTabs::onDesignBuilt() {
    init();
    // Stored after the first selection, so a new bar shows its designed colours.
    _tintColor = ACCENT;
}

std::shared_ptr<Button> BMTabs::getButton(int index) const {
    return platform::child<Button>(*this, "btn" + std::to_string(index) + "_btn");
}

std::shared_ptr<DisplayObject> BMTabs::getTab(int index) const {
    return platform::findChild(*this, "tab" + std::to_string(index) + "_mc");
}

std::shared_ptr<DisplayObject> BMTabs::getLabel(int index) const {
    return platform::findChild(*this, "label" + std::to_string(index) + "_mc");
}

std::shared_ptr<DisplayObject> BMTabs::getIcon(int index) const {
    return platform::findChild(*this, "icon" + std::to_string(index));
}

void BMTabs::unhookButtons() {
    taps_.clear();
}

// Can run again on new parts. It forgets the selection, the marks and the unselectable tabs, so
// those have to be set again afterwards.
void BMTabs::init() {
    // Reset before the lists are refilled, so that setId(0) below does not treat an old index as a
    // tab to deselect.
    _selected = -1;
    _prev = -1;
    _btns.clear();
    _mcs.clear();
    _labels.clear();
    _icons.clear();
    unhookButtons();
    _unselectable = false;
    _unselectablePoints.clear();
    _markedPoints.clear();

    // The number of tabs is not given: the loop stops at the first index lacking a button,
    // highlight or label. With parts 0 to 2 complete and no tab3_mc, the bar has three tabs.
    for (int index = 0;; ++index) {
        std::shared_ptr<Button> button = getButton(index);
        std::shared_ptr<DisplayObject> tab = getTab(index);
        std::shared_ptr<DisplayObject> label = getLabel(index);
        if (std::shared_ptr<DisplayObject> icon = getIcon(index)) {
            // Icons are stored by position, so they must run from 0 without a gap to match their
            // tabs: with icon0 and icon2 alone, icon2 would land at position 1.
            _icons.push_back(icon);
            makeDeaf(*icon);
        }
        if (!button || !tab || !label) break;

        _btns.push_back(button);
        _mcs.push_back(tab);
        _labels.push_back(label);
        if (auto marker = platform::findChild(*label, "marker_mc")) marker->setVisible(false);
        paint(label, _untintColor);
        makeDeaf(*label);
        tab->setVisible(false);
        auto tap = std::make_unique<TapHandler>();
        // The handler borrows the button; _btns is what keeps it alive.
        Button* raw = button.get();
        tap->attach(*button,
                    [this, raw](const platform::PointerEvent& event) { tabClick(&event, raw); });
        taps_.push_back(std::move(tap));
    }
    // _off outlasts init, so a bar rebuilt while disabled gets its grey highlights back.
    paintHighlights();
    setId(0);
}

std::shared_ptr<DisplayObject> BMTabs::iconAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_icons.size())) return nullptr;
    return _icons[static_cast<std::size_t>(index)];
}

bool BMTabs::isMarked(int index) const {
    return std::find(_markedPoints.begin(), _markedPoints.end(), index) != _markedPoints.end();
}

void BMTabs::paint(const std::shared_ptr<DisplayObject>& part, const Color& color) const {
    if (!part) return;
    // Without a colour the default transform is set, which takes off an earlier tint and shows the
    // designed colours.
    part->setColorTransform(color ? platform::ColorTransform::tint(*color)
                                  : platform::ColorTransform());
}

// Deselects the old tab completely, then selects the new one. Going from 2 to 0 sets _prev to 2,
// hides highlight 2 and brings back button 2, then shows highlight 0 and hides button 0.
void BMTabs::setId(int index) {
    _prev = _selected;
    if (hasTab(_selected)) {
        const auto at = static_cast<std::size_t>(_selected);
        _mcs[at]->setVisible(false);
        _btns[at]->setVisible(true);
        // A marked tab keeps its tint when it loses the selection.
        if (!isMarked(_selected)) {
            paint(_labels[at], _untintColor);
            paint(iconAt(_selected), _untintColor);
        }
    }
    _selected = -1;
    // Only an existing tab can be selected; anything else leaves none selected.
    if (!hasTab(index)) return;
    _selected = index;
    const auto at = static_cast<std::size_t>(index);
    _mcs[at]->setVisible(true);
    // A hidden button cannot be tapped, so the selected tab does not report again; _unselectable
    // leaves it in place for repeated taps.
    if (!_unselectable) _btns[at]->setVisible(false);
    paint(_labels[at], _tintColor);
    paint(iconAt(index), _iconTintColor);
}

int BMTabs::indexOfButton(const Button& button) const {
    const std::string& name = button.name();
    // The index is the one digit after the three letters: "btn2_btn" gives 2. This numbering
    // serves tabs 0 to 9.
    if (name.size() < 4 || name[3] < '0' || name[3] > '9') return -1;
    return name[3] - '0';
}

void BMTabs::tabClick(const platform::PointerEvent* event, Button* button) {
    // A caller may pass the button without an event; the event's target is used only when no
    // button is given.
    if (!button && event) button = dynamic_cast<Button*>(event->target());
    if (!button) return;
    const int index = indexOfButton(*button);
    if (index < 0) return;
    const bool selectable = std::find(_unselectablePoints.begin(), _unselectablePoints.end(),
                                      index) == _unselectablePoints.end();
    // A tab listed as unselectable keeps the selection where it is but is still reported below.
    // Otherwise the selection moves first, so listeners already find the new tab selected.
    if (selectable) setId(index);
    BMParams params;
    params.set("id", platform::JsonValue(index));
    BMEvent report(BMEvent::TAB_SELECTED, params);
    dispatchEvent(report);
}

void BMTabs::setEnable(bool enabled) {
    setTouchable(enabled);
    setChildrenTouchable(enabled);
    _off = !enabled;
    paintHighlights();
}

// No alpha keeps a label on the accent highlight readable, so an off bar greys the highlight.
void BMTabs::paintHighlights() const {
    for (const auto& highlight : _mcs)
        paint(highlight, _off ? Color(OFF_FILL) : Color());
}

void BMTabs::setMarkedPoints(std::vector<int> points) {
    // Replaces the whole list before the loop, since isMarked reads it. Going from {1, 3} to {3}
    // hides marker 1 and untints tab 1, unless that tab is selected, in which case its colours are
    // left alone.
    _markedPoints = std::move(points);
    for (int index = 0; index < static_cast<int>(_labels.size()); ++index) {
        const auto& label = _labels[static_cast<std::size_t>(index)];
        const bool marked = isMarked(index);
        if (auto marker = platform::findChild(*label, "marker_mc")) marker->setVisible(marked);
        if (marked) {
            paint(label, _tintColor);
            paint(iconAt(index), _iconTintColor);
        } else if (index != _selected) {
            paint(label, _untintColor);
            paint(iconAt(index), _untintColor);
        }
    }
}

void BMTabs::setTintColor(Color color) {
    _tintColor = color;
    refreshColors();
}

void BMTabs::setIconTintColor(Color color) {
    _iconTintColor = color;
    refreshColors();
}

void BMTabs::setUntintColor(Color color) {
    _untintColor = color;
    refreshColors();
}

void BMTabs::refreshColors() {
    // Before any tabs are collected the colours are merely stored; init and setId use them later.
    if (_labels.empty()) return;
    for (int index = 0; index < static_cast<int>(_labels.size()); ++index) {
        const bool selected = index == _selected;
        paint(_labels[static_cast<std::size_t>(index)], selected ? _tintColor : _untintColor);
        paint(iconAt(index), selected ? _iconTintColor : _untintColor);
    }
}

// Reads the collected list, unlike getLabel, which looks the part up in the design, so it answers
// null until init has run.
std::shared_ptr<DisplayObject> BMTabs::getLabelMovie(int index) const {
    if (index < 0 || index >= static_cast<int>(_labels.size())) return nullptr;
    return _labels[static_cast<std::size_t>(index)];
}

std::shared_ptr<platform::TextField> BMTabs::getLabelField(int index) const {
    auto label = getLabelMovie(index);
    return label ? platform::child<platform::TextField>(*label, "label_txt") : nullptr;
}

void BMTabs::setLabel(int index, const std::string& text) {
    // An index out of range or a label without the text field is ignored.
    if (auto field = getLabelField(index)) field->setText(text);
}
