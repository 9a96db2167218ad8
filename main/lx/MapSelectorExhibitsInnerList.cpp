/*
 * Holds the mode of the exhibits list and finds a tapped row only while that mode is interactive.
 */
#include "main/lx/MapSelectorExhibitsInnerList.h"

#include "main/lx/MapSelectorWindow.h"

void MapSelectorExhibitsInnerList::setWinState(const std::string& state) {
    if (state == _winState) return;
    _winState = state;
}

MapSelectorMapsList::Hit MapSelectorExhibitsInnerList::findButton() const {
    if (_winState != MapSelectorWindow::INTERACTIVE || !_listItems) return {};
    // Goes from the last record back, so where rows overlap the later one takes the tap.
    for (auto it = _listItems->rbegin(); it != _listItems->rend(); ++it) {
        const std::shared_ptr<platform::Clip>& row = (*it)->item;
        if (row && rowTakesTaps(*row) && under(*row)) return {row, row, "exhibit-item"};
    }
    return {};
}
