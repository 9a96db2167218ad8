/*
 * Supplies the art app's entries and adds login-dependent visibility to the base menu. Each build
 * and each setLoggedIn() ends in applyLogin(), which decides which entries show and take touches.
 * The auto-close timer is off, so the menu closes by a choice, a press outside or a call to
 * hideMe().
 */
#include "main/TopMenuLX.h"

TopMenuLX::TopMenuLX() : TopMenuLX(artEntries()) {}

TopMenuLX::TopMenuLX(std::vector<Entry> entries) : TopMenu(10, 19, 0, 20, std::move(entries)) {
    _noTimer = true;
}

std::vector<TopMenu::Entry> TopMenuLX::artEntries() {
    return {{"MY PROFILE", "my-profile", 2},
            {"MY INQUIRIES", "inquiries", 14},
            {"BOOK A TOUR", "book-tour", 15},
            {"SHARE THIS APP", "share", 6},
            {"MORE", "more", 16},
            {"LOG OUT", "log-out", 8, false, true, true},
            {"LOG IN", "log-in", 8, false, false, false}};
}

void TopMenuLX::build(double heightUnits) {
    LIST_START_Y = 50;
    TopMenu::build(heightUnits);
    if (points_.empty()) return;
    const auto& last = points_.back();
    setBackgroundHeight(last->y() + last->height());
    // The base build shuts the mask; a menu rebuilt while open gets its full height back here.
    if (mask_mc) mask_mc->setHeight(opened() ? maskFullHeight_ : 0);
    moveBottomEntries(LIST_BOTTOM_START_Y);
    applyLogin();
}

void TopMenuLX::setLoggedIn(bool on) {
    _loggedIn = on;
    applyLogin();
}

void TopMenuLX::applyLogin() {
    for (std::size_t index = 0; index < points_.size(); ++index) {
        const Entry& record = LIST_POINTS[pointIds_[index]];
        // A record without a login condition always shows. LOG OUT wants true and LOG IN false, so
        // exactly one of them appears on their shared row.
        const bool shown = !record.loggedIn || *record.loggedIn == _loggedIn;
        points_[index]->setVisible(shown);
        points_[index]->setTouchable(shown && opened());
    }
}
