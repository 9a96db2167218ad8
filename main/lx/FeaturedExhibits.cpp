/*
 * Requests a single record, shows its picture with a footer below it, and sends a tap on either to
 * the same handler. An answer goes from answerArrived through validRecord and ends either in a
 * filled tile and INFO_LOADED or in showError and INFO_FAILED. Taps do nothing until dataLoaded_
 * is set, because only then does record_ hold a checked record. placeBottom reads the tile's
 * current height, so it has to run after shrinkTiles for the footer to follow.
 */
#include "main/lx/FeaturedExhibits.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"

using platform::JsonValue;

FeaturedExhibits::FeaturedExhibits() = default;

void FeaturedExhibits::onDesignBuilt() {
    ArrivalWindow::onDesignBuilt();
    header_mc = part("header_mc");
    footer_mc = part("footer_mc");
    home_btn = part("footer_mc/home_btn");
    if (header_mc) header_mc->setTouchable(false);
    image_mc = findTile("image_mc", [this](Image&) { pictureHandler(); });
    if (image_mc) image_mc->setSize(image_mc->tileWidth(), TILE_HEIGHT);
    onTap(homeTap_, home_btn, [this] { pictureHandler(); });
    resetContent();
}

void FeaturedExhibits::build(const std::string& url) {
    if (loading()) return;
    resetContent();
    startRequest(url);
}

void FeaturedExhibits::resetContent() {
    ArrivalWindow::resetContent();
    if (image_mc) clearTile(*image_mc);
    if (footer_mc) footer_mc->setVisible(false);
}

// Null, false, 0 and "" count as unfilled, so an id of 0 fails. Arrays and objects pass even when
// empty, which is why the picture's src is tested separately.
bool FeaturedExhibits::validRecord(const JsonValue& record) {
    auto filled = [](const JsonValue& value) {
        if (value.isNull()) return false;
        if (value.isBool()) return value.asBool();
        if (value.isNumber()) return value.asNumber() != 0;
        if (value.isString()) return !value.asString().empty();
        return true;
    };
    return record.isObject() && filled(record["id"]) && filled(record["title"]) &&
           filled(record["image"]) && filled(record["image"]["src"]);
}

void FeaturedExhibits::answerArrived(int, const std::string& body) {
    // The status is not looked at: a valid record counts whatever it is.
    resetContent();
    if (preloader_mc) preloader_mc->setVisible(false);
    const auto parsed = JsonValue::parse(body);
    record_ = parsed && parsed->isObject() ? (*parsed)["data"] : JsonValue();
    if (!validRecord(record_)) {
        setWasLaunched(false);
        dataLoaded_ = false;
        showError();
        return;
    }
    if (image_mc) {
        fillTile(*image_mc, record_, Image::Sizing::Cover);
        image_mc->setClickable(true);
    }
    if (footer_mc) footer_mc->setVisible(true);
    dataLoaded_ = true;
    failed_ = false;
    BMEvent loaded(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(loaded);
}

void FeaturedExhibits::requestFailed() {
    resetContent();
    showError();
}

void FeaturedExhibits::showError() {
    failed_ = true;
    if (error_mc) error_mc->setVisible(true);
    if (preloader_mc) preloader_mc->setVisible(false);
    if (empty_mc) empty_mc->setVisible(false);
    BMEvent failed(BMEvent::INFO_FAILED, BMParams());
    dispatchEvent(failed);
}

void FeaturedExhibits::pictureHandler() {
    if (!dataLoaded_) return;
    tileTapped("exhibit", record_);
}

double FeaturedExhibits::placeBottom() {
    if (!footer_mc || !image_mc) return bottom ? bottom->y() : 0;
    // The button's y is relative to the footer: a tile at y 100 and 300 high puts the footer at
    // 400, and a button at y 40 and 30 high gives 400 + 40 + 15 + 6 = 461.
    footer_mc->setY(image_mc->y() + image_mc->tileHeight());
    double bottomY = footer_mc->y();
    if (home_btn) bottomY += home_btn->y() + home_btn->height() / 2 + 6;
    bottomY = std::trunc(bottomY);
    if (bottom) bottom->setY(bottomY);
    return bottomY;
}

// Works on the current height, so repeated calls compound: 301 at 0.5 becomes 150, then 75.
void FeaturedExhibits::shrinkTiles(double factor) {
    if (image_mc)
        image_mc->setSize(image_mc->tileWidth(), std::trunc(image_mc->tileHeight() * factor));
}
