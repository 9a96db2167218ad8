#pragma once

#include <memory>
#include <string>

#include "main/InnerScrollableMovie.h"
#include "main/lx/MapSelectorRecord.h"

// The editor's scrolling list of map rows. A press and release on a row's body, its exhibits
// button or its delete cross becomes one "point-selected" report; a drag only scrolls.
class MapSelectorMapsList : public InnerScrollableMovie {
public:
    // What a press landed on.
    struct Hit {
        std::shared_ptr<platform::DisplayObject> target;
        std::shared_ptr<platform::Clip> row;
        std::string code;
        explicit operator bool() const { return target != nullptr; }
    };

    MapSelectorMapsList(BlitMasking blitMasking, Scrolling scrolling, MapSelectorLookup lookup);

    // Shares the editor's list: the records in display order, each with its row.
    void setListItems(std::shared_ptr<MapSelectorRecords> items) { _listItems = std::move(items); }
    // A row's design state (1 normal, 2 pressed); what code showed or hid in it stays so.
    static void showDesignState(platform::Clip& row, int state);

protected:
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    // The thing under the pointer, the records scanned from the last.
    virtual Hit findButton() const;
    // Whether a row may be hit at all: attached, not busy, shown with its container.
    static bool rowTakesTaps(const platform::Clip& row);
    bool under(const platform::DisplayObject& object) const;

    std::shared_ptr<MapSelectorRecords> _listItems;
    MapSelectorLookup _getSelectionFunc;
    Hit selected_mc;

private:
    void pressLook(const Hit& hit, bool pressed);
};
