/*
 * Shows one random item out of two lists that arrive in one answer. build asks through startPicks,
 * answerArrived joins exhibits and artworks in pool_ with a type on each record, and pick draws an
 * index and stores the item in the tile's data, from which a tap reads it back. pool_ and
 * selected_ belong together: the index means nothing once the pool is refilled.
 */
#include "main/lx/SelectedForYou2.h"

#include <algorithm>
#include <cmath>

#include "platform/time/WallClock.h"

using platform::JsonValue;

SelectedForYou2::SelectedForYou2() = default;

void SelectedForYou2::onDesignBuilt() {
    PickWindow::onDesignBuilt();
    image_mc = findTile("image_mc", [this](Image& tile) {
        // The pointer form of any_cast gives null when the tile's data holds no JsonValue, and
        // such a tap is ignored.
        const JsonValue* payload = std::any_cast<JsonValue>(&tile.data());
        if (!payload) return;
        const JsonValue info = (*payload)["info"];
        tileTapped(info["type"].asString(), info);
    });
    if (image_mc) image_mc->setSize(image_mc->tileWidth(), TILE_HEIGHT);
    resetContent();
}

bool SelectedForYou2::checkPass() const {
    const int today = platform::WallClock::now().weekday;
    return std::find(DAYS_TO_PASS.begin(), DAYS_TO_PASS.end(), today) != DAYS_TO_PASS.end();
}

void SelectedForYou2::build(const std::string& url) {
    if (checkPass()) return;
    startPicks(url);
}

// Checks the day afresh: a window built late on Saturday and shown after midnight stays hidden.
void SelectedForYou2::showMe(double delay) {
    if (checkPass()) return;
    ArrivalWindow::showMe(delay);
}

void SelectedForYou2::resetContent() {
    PickWindow::resetContent();
    if (image_mc) clearTile(*image_mc);
}

void SelectedForYou2::answerArrived(int status, const std::string& body) {
    if (preloader_mc) preloader_mc->setVisible(false);
    const auto parsed = JsonValue::parse(body);
    if (status == 200 && parsed && parsed->isObject()) {
        pool_.clear();
        for (const auto& [key, type] :
             {std::pair{"exhibits", EXHIBIT_TYPE}, std::pair{"artworks", ARTWORK_TYPE}}) {
            // Taken by value because the type is added to it; 3 exhibits and 2 artworks fill
            // indexes 0 to 2 and 3 to 4.
            for (JsonValue item : (*parsed)[key].elements()) {
                // Only records can carry their type to the receiver.
                if (!item.isObject()) continue;
                item.set("type", type);
                pool_.push_back(item);
            }
        }
        selected_ = -1;
        if (!pool_.empty()) {
            if (image_mc) {
                // Must come before pick, which puts back the clickable state it finds.
                image_mc->setVisible(true);
                image_mc->setClickable(true);
            }
            if (empty_mc) empty_mc->setVisible(false);
            pick();
        } else {
            if (image_mc) clearTile(*image_mc);
            if (empty_mc) empty_mc->setVisible(true);
        }
        enableButton(more_btn, pool_.size() > 1);
    } else {
        if (error_mc) error_mc->setVisible(true);
        enableButton(more_btn, false);
    }
    showInfoParts();
}

void SelectedForYou2::moreClick() {
    if (pool_.empty()) return;
    pick();
}

// Needs a filled pool, which both callers check, since r indexes it directly.
void SelectedForYou2::pick() {
    const int r = drawIndex(pool_.size(), selected_);
    selected_ = r;
    if (!image_mc) return;
    const JsonValue& item = pool_[static_cast<std::size_t>(r)];
    const bool clickable = image_mc->clickable();
    fillTile(*image_mc, item, Image::Sizing::Cover);
    image_mc->setClickable(clickable);
    JsonValue payload = JsonValue::object();
    payload.set("rand", JsonValue(r));
    payload.set("info", item);
    image_mc->setData(payload);
}

double SelectedForYou2::placeBottom() {
    double bottomY = bottom ? bottom->y() : 0;
    // With info2_mc at 500 and more_btn at 20 and 41 high, 546.5 is cut to 546.
    if (info2_mc && more_btn)
        bottomY = std::trunc(info2_mc->y() + more_btn->y() + more_btn->height() / 2 + 6);
    if (bottom) bottom->setY(bottomY);
    return bottomY;
}

void SelectedForYou2::shrinkTiles(double factor) {
    if (image_mc)
        image_mc->setSize(image_mc->tileWidth(), std::trunc(image_mc->tileHeight() * factor));
}
