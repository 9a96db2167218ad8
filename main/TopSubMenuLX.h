#pragma once

#include "main/TopMenuLX.h"

// The gallery sub-menu: the gallery's own entries at the top, the account and navigation
// entries counted from the bottom of a background that always reaches the screen's foot.
class TopSubMenuLX : public TopMenuLX {
public:
    TopSubMenuLX();
    static std::vector<Entry> galleryEntries();

    void build(double heightUnits) override;
};
