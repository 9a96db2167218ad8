#pragma once

#include "main/WorldMap.h"

// The art app's world map: the same screen, down to small screens. Making one lowers the
// smallest screen scale of every world map made or laid out afterwards to 0.3.
class WorldMapLX : public WorldMap {
public:
    static constexpr double LX_MIN_SCALE = 0.3;

    WorldMapLX();
};
