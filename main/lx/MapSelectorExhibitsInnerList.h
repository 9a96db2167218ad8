#pragma once

#include <string>

#include "main/lx/MapSelectorMapsList.h"

// The editor's scrolling list of one map's exhibits. Only in interactive mode does a tap on a
// row report ("exhibit-item"); in passive mode presses only scroll.
class MapSelectorExhibitsInnerList : public MapSelectorMapsList {
public:
    using MapSelectorMapsList::MapSelectorMapsList;

    const std::string& getWinState() const { return _winState; }
    void setWinState(const std::string& state);

protected:
    Hit findButton() const override;

private:
    std::string _winState = "passive";
};
