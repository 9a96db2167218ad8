#pragma once

#include "main/TopMenu.h"

// The main menu of the art app: profile, inquiries, tour booking, app share, more, and LOG OUT
// or LOG IN on one shared row by the login state.
class TopMenuLX : public TopMenu {
public:
    TopMenuLX();
    static std::vector<Entry> artEntries();

    void build(double heightUnits) override;
    // Shows the entries for that login state; remembered for a later build.
    void setLoggedIn(bool on);
    bool loggedIn() const { return _loggedIn; }

protected:
    TopMenuLX(std::vector<Entry> entries);
    void applyLogin();

    bool _loggedIn = false;
    int LIST_BOTTOM_START_Y = -20;
};
