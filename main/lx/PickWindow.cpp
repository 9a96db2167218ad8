/*
 * Shows and hides the two info parts of an arrival window around a request. startPicks clears the
 * window and sends the request, showInfoParts reveals the parts, and requestFailed swaps the
 * preloader for the error while the parts stay hidden.
 */
#include "main/lx/PickWindow.h"

void PickWindow::onDesignBuilt() {
    ArrivalWindow::onDesignBuilt();
    info1_mc = part("info1_mc");
    info2_mc = part("info2_mc");
    home_btn = part("info2_mc/home_btn");
    more_btn = part("info2_mc/more_btn");
    if (info1_mc) {
        info1_mc->setTouchable(false);
        info1_mc->setChildrenTouchable(false);
    }
    onTap(homeTap_, home_btn, [this] { hideMe(); });
    onTap(moreTap_, more_btn, [this] { moreClick(); });
}

void PickWindow::startPicks(const std::string& url) {
    // Comes before the request, so an earlier pick's parts are hidden while the new one loads.
    resetContent();
    if (info2_mc) info2_mc->setChildrenTouchable(false);
    startRequest(url);
}

void PickWindow::resetContent() {
    ArrivalWindow::resetContent();
    if (info1_mc) info1_mc->setVisible(false);
    if (info2_mc) info2_mc->setVisible(false);
}

void PickWindow::showInfoParts() {
    if (info1_mc) {
        showToday(*info1_mc);
        info1_mc->setVisible(true);
    }
    if (info2_mc) {
        info2_mc->setVisible(true);
        info2_mc->setChildrenTouchable(true);
    }
}

void PickWindow::requestFailed() {
    if (preloader_mc) preloader_mc->setVisible(false);
    if (error_mc) error_mc->setVisible(true);
}
