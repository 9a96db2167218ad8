/*
 * Lays out a list of rows under an optional header whose button is switched off as soon as the
 * design is built. After the base layout, init scales the header, sizes the touch area and the
 * mask from it, and then fixes the stacking order. The header's y is scaled in place, so init
 * expects the design position.
 */
#include "main/lx/MyTourList.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "ui/ButtonLook.h"

MyTourList::MyTourList() {
    scrollGap = -30;
}

void MyTourList::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    header_mc = platform::findChild(*this, "header_mc");
    if (header_mc) view_btn = platform::findChild(*header_mc, "view_btn");
    if (view_btn) ButtonLook::show(*view_btn, false, VIEW_ALPHA);
}

std::shared_ptr<ListPoint> MyTourList::findButton() {
    // The view button takes no touches, so only the rows can be found.
    return ObjectsList::findButton();
}

void MyTourList::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    double top = 0;
    double headerBottom = 0;
    if (header_mc) {
        header_mc->setScaleX(scale);
        header_mc->setScaleY(scale);
        header_mc->setY(header_mc->y() * scale);
        top = header_mc->y();
        headerBottom = top + header_mc->height();
    }
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    // The touch area starts at the header's top, the mask at its bottom. With height 1000 and a
    // header at 20 that is 100 high, touches cover 20 to 1000 and rows show from 120 to 1000.
    hit_mc->drawRect(0, 0, width, std::max(1.0, height - top));
    hit_mc->endFill();
    hit_mc->setY(top);
    if (pointsMask_mc) {
        paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, std::max(1.0, height - headerBottom));
        pointsMask_mc->setY(headerBottom);
    }
    // Bottom to top: header, content (with the preloader), touch area.
    if (header_mc) addChild(header_mc);
    addChild(points_mc);
    addChild(hit_mc);
    const double centreX = std::round(width / 2);
    const double centreY = std::round(top + (height - top) / 2);
    if (preloader_mc) {
        // The preloader lies in the scaled content.
        preloader_mc->setX(std::round(centreX / scale));
        preloader_mc->setY(std::round((centreY - points_mc->y()) / scale));
    }
    if (emptyLabel_mc) {
        emptyLabel_mc->setX(centreX);
        emptyLabel_mc->setY(centreY);
        // Added last, so the label lies above the touch area.
        addChild(emptyLabel_mc);
    }
}
