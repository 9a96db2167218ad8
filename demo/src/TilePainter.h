#pragma once

#include <memory>
#include <utility>

#include "demo/src/CityMap.h"
#include "platform/pixels/PixelData.h"

namespace demo {

// Draws one 256-pixel map tile of the standard z/x/y scheme from the city map: water, parks,
// roads (main roads wider and warmer), then the names of the water, the parks, the streets and
// the areas, each at the zoom levels where it reads. Everything is placed in world pixels, so a
// name that crosses a tile's edge goes on in the next tile. Any number of threads may draw.
// The ground and the names also come apart: the names on a clear tile, for a map that lays them
// over its markers.
class TilePainter {
public:
    static constexpr double TILE = 256;

    // World pixels (x east, y south) of a place at a zoom level.
    static std::pair<double, double> toWorld(double lng, double lat, int z);
    enum class Layer { All, Ground, Names };
    static std::shared_ptr<platform::PixelData> draw(const CityMap& map, int z, int x, int y,
                                                     Layer layer = Layer::All);
};

}  // namespace demo
