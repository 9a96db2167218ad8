/*
 * Binds a card's parts to members by their design names once the design is built, and derives the
 * layout size from the background. Derived rows call this binding first and then add their own
 * parts.
 */
#include "main/lx/ListPoint.h"

#include "platform/design/DesignChild.h"

using platform::child;
using platform::TextField;

void ListPoint::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    over_mc = platform::findChild(*this, "over_mc");
    img = child<platform::Container>(*this, "img");
    mask_mc = platform::findChild(*this, "mask_mc");
    preloader_mc = platform::findChild(*this, "preloader_mc");
    black_mc = platform::findChild(*this, "black_mc");
    title_txt = child<TextField>(*this, "title_txt");
    info_txt = child<TextField>(*this, "info_txt");
    address_txt = child<TextField>(*this, "address_txt");
    place_txt = child<TextField>(*this, "place_txt");
    time_txt = child<TextField>(*this, "time_txt");
    icon0_mc = platform::findChild(*this, "icon0_mc");
    icon1_mc = platform::findChild(*this, "icon1_mc");
}

// The background's own width times the card's scale: 300 at scale 0.5 gives 150. Without a
// background, the whole container's width counts.
double ListPoint::cardWidth() const {
    return bg_mc ? bg_mc->width() * scaleX() : width();
}

double ListPoint::cardHeight() const {
    return bg_mc ? bg_mc->height() * scaleY() : height();
}
