/*
 * Shows one drawn item per kind in a column of tiles and draws again on request. An answer is
 * split into one list per kind, layTiles closes the column over the empty kinds, and fill puts an
 * item in each remaining tile. The lists are kept, so the "more" button redraws from them without
 * a new request. Each tile's data holds the drawn index and item, which the next draw and the tap
 * handler read back.
 */
#include "main/lx/SelectedForYou.h"

#include <cmath>

using platform::JsonValue;

SelectedForYou::SelectedForYou() = default;

void SelectedForYou::onDesignBuilt() {
    PickWindow::onDesignBuilt();
    for (std::size_t i = 0; i < TILES; ++i) {
        const std::string type = KINDS[i].type;
        // The item is read from the tile when it is tapped, so the handler set here stays right
        // after every redraw.
        tiles_[i] = findTile(KINDS[i].part, [this, type](Image& tile) {
            const JsonValue* payload = std::any_cast<JsonValue>(&tile.data());
            if (payload) tileTapped(type, (*payload)["info"]);
        });
    }
    // Kept before any layout moves the tiles, as the place where the column starts.
    if (tiles_[0]) firstTileY_ = tiles_[0]->y();
    resetContent();
}

void SelectedForYou::build(const std::string& url) {
    startPicks(url);
}

void SelectedForYou::resetContent() {
    PickWindow::resetContent();
    for (const auto& tile : tiles_)
        if (tile) clearTile(*tile);
}

void SelectedForYou::answerArrived(int status, const std::string& body) {
    if (preloader_mc) preloader_mc->setVisible(false);
    const auto parsed = JsonValue::parse(body);
    if (status == 200 && parsed && parsed->isObject()) {
        bool more = false;
        bool any = false;
        for (std::size_t i = 0; i < TILES; ++i) {
            lists_[i].clear();
            for (const JsonValue& item : (*parsed)[KINDS[i].key].elements())
                if (item.isObject()) lists_[i].push_back(item);
            // "More" is useful only if some list can change: sizes 1, 3, 0 enable the button,
            // sizes 1, 1, 0 don't.
            more = more || lists_[i].size() > 1;
            any = any || !lists_[i].empty();
        }
        layTiles();
        if (any) {
            fill();
        } else if (empty_mc) {
            empty_mc->setVisible(true);
        }
        enableButton(more_btn, more);
    } else {
        if (error_mc) error_mc->setVisible(true);
        enableButton(more_btn, false);
    }
    showInfoParts();
}

// With the first tile at 100 and 200 high, the next shown tile goes to 301, whichever kind it is.
// If the first kind is empty, the next shown tile starts at firstTileY_.
void SelectedForYou::layTiles() {
    double nextY = firstTileY_;
    for (std::size_t i = 0; i < TILES; ++i) {
        Image* tile = tiles_[i].get();
        if (!tile) continue;
        const bool shown = !lists_[i].empty();
        tile->setVisible(shown);
        tile->setClickable(shown);
        if (!shown) continue;
        // The exhibit tile keeps its place; the others close up 1 unit under the last shown.
        if (i > 0) tile->setY(nextY);
        nextY = tile->y() + tile->tileHeight() + 1;
    }
}

// A tile without data gets a first draw with -1, meaning no index is on show. A filled tile passes
// its current index to the draw, or is left as it is when its list has a single item.
void SelectedForYou::fill() {
    for (std::size_t i = 0; i < TILES; ++i) {
        Image* tile = tiles_[i].get();
        const auto& list = lists_[i];
        if (!tile || list.empty()) continue;
        const JsonValue* payload = std::any_cast<JsonValue>(&tile->data());
        int r = 0;
        if (!payload) {
            r = drawIndex(list.size(), -1);
        } else if (list.size() > 1) {
            r = drawIndex(list.size(), static_cast<int>((*payload)["rand"].asInt(-1)));
        } else {
            continue;
        }
        fillTile(*tile, list[static_cast<std::size_t>(r)], Image::Sizing::OwnSize);
        tile->setClickable(true);
        JsonValue held = JsonValue::object();
        held.set("rand", JsonValue(r));
        held.set("info", list[static_cast<std::size_t>(r)]);
        tile->setData(held);
    }
}

void SelectedForYou::moreClick() {
    fill();
}

// Room is reserved for three tiles even when some are hidden: a tile at 50 and 100 high gives 50 +
// 300 + 2 for the gaps + 12 = 364.
double SelectedForYou::placeBottom() {
    if (info2_mc && tiles_[0])
        info2_mc->setY(std::trunc(tiles_[0]->y() + 3 * tiles_[0]->tileHeight() + 2 + 12));
    double bottomY = bottom ? bottom->y() : 0;
    if (info2_mc && more_btn)
        bottomY = std::trunc(info2_mc->y() + more_btn->y() + more_btn->height() / 2 + 6);
    if (bottom) bottom->setY(bottomY);
    return bottomY;
}

// Every tile takes the first one's reduced height, which placeBottom's sum relies on. Heights are
// cut to whole units: 101 at 0.9 becomes 90.
void SelectedForYou::shrinkTiles(double factor) {
    if (!tiles_[0]) return;
    const double height = std::trunc(tiles_[0]->tileHeight() * factor);
    for (const auto& tile : tiles_)
        if (tile) tile->setSize(tile->tileWidth(), height);
}
