#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One raster tile of the standard scheme: at zoom z the world is 2^z x 2^z tiles, x growing east
// from longitude -180, y growing south from the top latitude.
struct MapTileKey {
    int z = 0;
    int x = 0;
    int y = 0;
    auto operator<=>(const MapTileKey&) const = default;
};

// Where the map view's tiles come from: a URL template with {z}, {x} and {y}, the zoom levels
// the server has, and the credit its terms ask to be shown on the map. An empty template: no
// tiles, the plain grid. A second template may give the map's names on clear tiles, which the
// view lays over its markers so that no pin hides a street or a district.
struct MapTileSource {
    std::string urlTemplate;
    int minZoom = 0;
    int maxZoom = 19;
    std::string attribution;
    // Pixels a side of the server's tiles (256, or 512 for high-density screens). A tile whose
    // header claims more is refused unread and never kept.
    int tileSize = DEFAULT_TILE_SIZE;
    static constexpr int DEFAULT_TILE_SIZE = 256;
    static constexpr int LARGE_TILE_SIZE = 512;
    // Empty: the names are in the tiles themselves.
    std::string labelsTemplate;
    bool operator==(const MapTileSource&) const = default;

    bool empty() const { return urlTemplate.empty(); }
    // The names' tiles as a source of their own: same levels and size, no credit of its own.
    MapTileSource labels() const;
    // The template filled for one tile; nothing for a tile outside the world or the source's
    // zoom levels.
    std::optional<std::string> url(const MapTileKey& key) const;
    // The tile level drawn at a camera zoom: the nearest whole level, held to the source's
    // levels; nothing when the camera is so far out that the lowest level would take more than
    // a few tiles per view (the grid shows instead).
    std::optional<int> levelFor(double cameraZoom) const;
    // x wrapped around the world; nothing for a y beyond its top or bottom.
    static std::optional<MapTileKey> normalised(const MapTileKey& key);
};

}  // namespace platform
