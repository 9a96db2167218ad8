/*
 * Switches the window between two footers: init and setWinState both end in applyWinState, which
 * shows the footer of the current state and ties the close cross to the interactive one.
 */
#include "main/lx/MapSelectorExhibitsList.h"

#include "platform/design/DesignChild.h"

void MapSelectorExhibitsList::onDesignBuilt() {
    MapSelectorWindow::onDesignBuilt();
    footer2_mc = platform::findChild(*this, "footer2_mc");
    applyWinState();
}

void MapSelectorExhibitsList::init(const std::string& name,
                                   const std::vector<std::string>& buttonNames) {
    MapSelectorWindow::init(name, buttonNames);
    for (auto it = buttonNames.rbegin(); it != buttonNames.rend(); ++it)
        registerFrom(footer2_mc, *it);
    // A repeated init brings the window back to disabled and passive, whatever state it had
    // before.
    enableDisable(false);
    _winState = PASSIVE;
    applyWinState();
}

void MapSelectorExhibitsList::setWinState(const std::string& state) {
    if (state == _winState) return;
    _winState = state;
    applyWinState();
}

void MapSelectorExhibitsList::applyWinState() {
    // A state other than INTERACTIVE counts as passive here.
    const bool interactive = _winState == INTERACTIVE;
    if (footer2_mc) footer2_mc->setVisible(interactive);
    if (footer_mc) footer_mc->setVisible(!interactive);
    if (auto cross = getButton("cross_btn")) cross->setVisible(interactive);
}
