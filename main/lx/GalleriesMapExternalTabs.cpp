/*
 * Adds a share button to the scrolled strip of tabs and reports its taps as SHARE_CONTENT. Being
 * seen and being usable are separate: the outcome of a load decides whether the button shows,
 * while enableShare alone decides whether it takes taps. The overrides run the base class first,
 * because they build on the state it leaves behind.
 */
#include "main/lx/GalleriesMapExternalTabs.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"

GalleriesMapExternalTabs::GalleriesMapExternalTabs() = default;

void GalleriesMapExternalTabs::onDesignBuilt() {
    ExternalTabsScrolled::onDesignBuilt();
    shareMap_btn = platform::child<platform::Button>(*this, "shareMap_btn");
    if (!shareMap_btn) return;
    shareTap_ = std::make_unique<TapHandler>();
    shareTap_->attach(*shareMap_btn, [this](const platform::PointerEvent&) {
        if (!shareEnabled_) return;
        BMEvent share(BMEvent::SHARE_CONTENT, BMParams());
        dispatchEvent(share);
    });
    enableShare(false);
    shareMap_btn->setVisible(false);
}

void GalleriesMapExternalTabs::enableShare(bool on) {
    shareEnabled_ = on;
    if (!shareMap_btn) return;
    shareMap_btn->setAlpha(on ? 1 : 0.65);
    shareMap_btn->setTouchable(on);
}

void GalleriesMapExternalTabs::showShareButton() {
    // Reads empty_mc after the base has handled the answer, so a strip that shows its empty notice
    // gets no button.
    if (shareMap_btn) shareMap_btn->setVisible(!(empty_mc && empty_mc->visible()));
}

void GalleriesMapExternalTabs::dataLoaded(const platform::HttpCompleteEvent& event) {
    ExternalTabsScrolled::dataLoaded(event);
    showShareButton();
}

void GalleriesMapExternalTabs::dataLoadError(const platform::HttpErrorEvent& event) {
    ExternalTabsScrolled::dataLoadError(event);
    showShareButton();
}

void GalleriesMapExternalTabs::resetLoading() {
    ExternalTabsScrolled::resetLoading();
    if (shareMap_btn) shareMap_btn->setVisible(false);
}

void GalleriesMapExternalTabs::init(double width, double height, double visibleHeight,
                                    double scale) {
    ExternalTabsScrolled::init(width, height, visibleHeight, scale);
    if (!shareMap_btn) return;
    shareMap_btn->setScaleX(scale);
    shareMap_btn->setScaleY(scale);
    const double stripHeight = back_mc ? back_mc->height() : shareMap_btn->height();
    const double top = std::floor((stripHeight - shareMap_btn->height()) / 2);
    // The gap above the button is reused at its right: a strip 100 high and a button 60 high give
    // 20, so a button 160 wide on a 640 strip sits at x 460.
    shareMap_btn->setY(top);
    shareMap_btn->setX(std::floor(width - shareMap_btn->width() - top));
    addChild(shareMap_btn);
    // Touch area and tab bar both give up the button's width: 640 less 160 leaves 480.
    const double room = width - shareMap_btn->width();
    const double barHeight = tabs_mc ? tabs_mc->height() : stripHeight;
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, room, barHeight);
    hit_mc->endFill();
    if (tabs_mc) tabs_mc->initBack(room / scale, std::nan(""));
}
