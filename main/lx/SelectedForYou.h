#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/PickWindow.h"

// The "selected for you" window with three picture tiles: one exhibit, one gallery and one
// artwork, each picked at random from its own list of one answer. Tiles of empty lists are
// hidden and the others close up. A tapped tile closes the window and reports "point-select"
// {type: the tile's kind, data: its item}. Nothing in the app opens it yet.
class SelectedForYou : public PickWindow {
public:
    static constexpr std::size_t TILES = 3;
    // Answer key, tile part and reported type, in the tiles' top-down order.
    struct Kind {
        const char* key;
        const char* part;
        const char* type;
    };
    static constexpr std::array<Kind, TILES> KINDS{{{"exhibits", "exhibit_mc", "exhibit"},
                                                    {"galleries", "gallery_mc", "gallery"},
                                                    {"artworks", "artwork_mc", "artwork"}}};

    SelectedForYou();
    void onDesignBuilt() override;

    void build(const std::string& url) override;
    void moreClick() override;

    const std::array<std::shared_ptr<Image>, TILES>& tiles() const { return tiles_; }

protected:
    void answerArrived(int status, const std::string& body) override;
    void resetContent() override;
    double placeBottom() override;
    void shrinkTiles(double factor) override;

private:
    void fill();
    void layTiles();

    std::array<std::shared_ptr<Image>, TILES> tiles_;
    std::array<std::vector<platform::JsonValue>, TILES> lists_;
    double firstTileY_ = 0;
};
