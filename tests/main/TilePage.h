/*
 * Lays out a whole list page in its constructor: heading, rule and tiles all go into the scrolled
 * points_mc. No picture is asked for until loadTiles() runs, so a caller can draw the bare layout
 * first; after that loadedCount() rises as the tiles report their pictures.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "main/BMEvent.h"
#include "main/ScrollableMovie.h"
#include "main/lx/Image.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace tilepage {

// A scrolling page of picture tiles in two columns under a heading, as the list screens make
// them: the snapshot and the frame benchmark draw it. Needs the toolkit's design in the app's
// library.
class TilePage : public ScrollableMovie {
public:
    // Two columns and three gaps fill the 640 width: 20 + 290 + 20 + 290 + 20.
    static constexpr double TILE_WIDTH = 290;
    static constexpr double TILE_HEIGHT = 220;
    static constexpr double GAP = 20;
    static constexpr double TOP = 150;

    using ScrollableMovie::verticalBounds;

    struct Item {
        std::string url;
        std::string title;
    };

    explicit TilePage(const std::vector<Item>& items) {
        _useBlitMask = false;
        auto heading = std::make_shared<platform::TextField>();
        platform::text::TextFormat format;
        format.family = "LetoSans Bold";
        format.size = 44;
        format.color = 0x1E1E20;
        format.letterSpacing = 1;
        heading->setDefaultTextFormat(format);
        heading->setWidth(600);
        heading->setHeight(60);
        heading->setText("Artworks near you");
        heading->setX(GAP);
        heading->setY(36);
        points_mc->addChild(heading);
        auto rule = std::make_shared<platform::Shape>();
        rule->beginFill(0xF15B29, 1);
        rule->drawRect(0, 0, 72, 6);
        rule->endFill();
        rule->setX(GAP);
        rule->setY(108);
        points_mc->addChild(rule);

        for (std::size_t i = 0; i < items.size(); ++i) {
            auto tile = platform::DesignLibrary::instance().build<Image>("Image");
            // A tile that cannot be built is left out together with its address, which keeps tiles
            // and urls_ in step. Its place stays empty, as positions follow the item's index.
            if (!tile) continue;
            tile->setSize(TILE_WIDTH, TILE_HEIGHT);
            // Item 3 goes to the right column of the second row: x = 20 + 1 * 310 = 330 and y =
            // 150 + 1 * 240 = 390. The row is a whole-number division, done before the cast.
            tile->setX(GAP + static_cast<double>(i % 2) * (TILE_WIDTH + GAP));
            tile->setY(TOP + static_cast<double>(i / 2) * (TILE_HEIGHT + GAP));
            if (tile->info_mc)
                if (auto caption =
                        platform::child<platform::TextField>(*tile->info_mc, "title_txt"))
                    caption->setText(items[i].title);
            tile->addEventListener(BMEvent::IMAGE_LOADED, [this](platform::Event&) { ++loaded_; });
            points_mc->addChild(tile);
            tiles.push_back(tile);
            urls_.push_back(items[i].url);
        }
    }

    // Asks every tile for its picture.
    void loadTiles() {
        // The count of loaded pictures is not set back here, so a second call goes on counting
        // from the first.
        for (std::size_t i = 0; i < tiles.size(); ++i)
            tiles[i]->init(urls_[i], Image::Sizing::Cover, Image::TOP);
    }
    int loadedCount() const { return loaded_; }
    double contentY() const { return points_mc->y(); }

    std::vector<std::shared_ptr<Image>> tiles;

private:
    std::vector<std::string> urls_;
    int loaded_ = 0;
};

}  // namespace tilepage
