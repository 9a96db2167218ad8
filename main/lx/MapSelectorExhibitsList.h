#pragma once

#include <string>
#include <vector>

#include "main/lx/MapSelectorWindow.h"

// The editor's window of one map's exhibits: a first footer for looking only (passive) and a
// second one, with its close cross, for opening an exhibit (interactive).
class MapSelectorExhibitsList : public MapSelectorWindow {
public:
    void onDesignBuilt() override;
    void init(const std::string& name, const std::vector<std::string>& buttonNames) override;

    const std::string& getWinState() const { return _winState; }
    void setWinState(const std::string& state);

    std::shared_ptr<platform::DisplayObject> footer2_mc;

private:
    void applyWinState();

    std::string _winState = PASSIVE;
};
