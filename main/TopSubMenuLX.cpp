/*
 * Lays out the gallery's entries in two groups: those without a bottomID run down from the top,
 * the others are placed from the background's foot.
 */
#include "main/TopSubMenuLX.h"

#include <algorithm>

TopSubMenuLX::TopSubMenuLX() : TopMenuLX(galleryEntries()) {}

std::vector<TopMenu::Entry> TopSubMenuLX::galleryEntries() {
    return {{"GALLERY INFO", "gallery-info", 1},
            {"EVENT CALENDAR", "event-calendar", 4},
            {"SIGN GUESTBOOK", "sign-guestbook", 5},
            {"SHARE", "share", 6},
            {"HOME", "go-home", 10, false, false, true, 4},
            {"SEARCH", "search", 9, false, false, std::nullopt, 3},
            {"MY PROFILE", "my-account", 7, false, false, true, 2},
            {"LOG OUT", "log-out", 8, false, false, true, 1},
            {"LOG IN", "log-in", 8, false, false, false, 1}};
}

void TopSubMenuLX::build(double heightUnits) {
    LIST_START_Y = 50;
    TopMenu::build(heightUnits);
    if (points_.empty()) return;
    // Never above its own top, also on a screen not sized yet.
    setBackgroundHeight(std::max(0.0, heightUnits - y()));
    if (mask_mc) mask_mc->setHeight(opened() ? maskFullHeight_ : 0);
    moveBottomEntries(LIST_BOTTOM_START_Y);
    // LOG OUT and LOG IN both have bottomID 1; the login state hides one of them.
    applyLogin();
}
