/*
 * Turns a press and a release over the list into one POINTS_SELECTED event. mDown() asks
 * findButton() what lies under the pointer, keeps the answer in selected_mc and draws it pressed;
 * mUp() restores the look, searches again and reports only if the target is the same and nothing
 * scrolled. The records are shared with the owner, and the lookup function supplies the record
 * sent with the event.
 */
#include "main/lx/MapSelectorMapsList.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "ui/BMUtils.h"

MapSelectorMapsList::MapSelectorMapsList(BlitMasking blitMasking, Scrolling scrolling,
                                         MapSelectorLookup lookup)
    : InnerScrollableMovie(blitMasking, scrolling), _getSelectionFunc(std::move(lookup)) {}

void MapSelectorMapsList::showDesignState(platform::Clip& row, int state) {
    // Changing the frame can replace or remove parts, so they are held here with their visibility.
    // The parent check below then skips those that have left the row.
    std::vector<std::pair<std::shared_ptr<platform::DisplayObject>, bool>> shown;
    for (const auto& part : row.children())
        shown.emplace_back(part, part->visible());
    row.gotoAndStop(state);
    for (const auto& [part, visible] : shown)
        if (part->parent() == &row) part->setVisible(visible);
}

bool MapSelectorMapsList::rowTakesTaps(const platform::Clip& row) {
    const platform::Container* holder = row.parent();
    return holder && row.touchable() && row.visible() && holder->visible();
}

bool MapSelectorMapsList::under(const platform::DisplayObject& object) const {
    // The position comes from the stage, not from an event, so mUp() can search even when its
    // event is null.
    const platform::Stage* current = stage();
    if (!current) return false;
    return object.hitTestPoint(current->pointerX(), current->pointerY(), platform::HitTest::Shape);
}

MapSelectorMapsList::Hit MapSelectorMapsList::findButton() const {
    if (!_listItems) return {};
    for (auto it = _listItems->rbegin(); it != _listItems->rend(); ++it) {
        const std::shared_ptr<platform::Clip>& row = (*it)->item;
        if (!row || !rowTakesTaps(*row)) continue;
        // The two buttons are tested before the row: they lie inside it, so the row's own test
        // would otherwise claim their taps.
        if (auto list = platform::findChild(*row, "list_btn"); list && under(*list))
            return {list, row, "list"};
        if (auto cross = platform::findChild(*row, "cross_btn"); cross && under(*cross))
            return {cross, row, "cross"};
        if (under(*row)) return {row, row, "map-item"};
    }
    return {};
}

void MapSelectorMapsList::pressLook(const Hit& hit, bool pressed) {
    if (hit.target == hit.row) {
        showDesignState(*hit.row, pressed ? 2 : 1);
    } else if (auto button = std::dynamic_pointer_cast<platform::Button>(hit.target)) {
        // The swap takes no direction, so each pressed look has to be matched by exactly one
        // release.
        BMUtils::swapButtonStates(*button);
    }
}

void MapSelectorMapsList::mDown(platform::PointerEvent& event) {
    InnerScrollableMovie::mDown(event);
    Hit hit = findButton();
    if (!hit || !hit.target->visible() || !hit.target->touchable() || !hit.row->touchable()) return;
    selected_mc = std::move(hit);
    pressLook(selected_mc, true);
}

void MapSelectorMapsList::mUp(platform::PointerEvent* event) {
    InnerScrollableMovie::mUp(event);
    if (!selected_mc) return;
    // The press is taken out of the member before any event is sent, so a listener finds no press
    // pending.
    Hit pressed = std::move(selected_mc);
    selected_mc = {};
    pressLook(pressed, false);
    const Hit now = findButton();
    // Pressing the cross and releasing on the row's body gives two different targets, and nothing
    // is reported.
    if (wasScrolled || now.target != pressed.target) return;
    BMParams params;
    // The cast fixes the stored pointer type as DisplayObject, which is what a reader has to ask
    // for.
    params.setAny("selection", std::static_pointer_cast<platform::DisplayObject>(pressed.row));
    params.set("code", pressed.code);
    params.setAny("data", _getSelectionFunc ? _getSelectionFunc(pressed.row.get())
                                            : std::shared_ptr<MapSelectorRecord>());
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECTED, params));
}
