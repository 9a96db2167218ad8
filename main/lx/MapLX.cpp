#include "main/lx/MapLX.h"

MapLX::MapLX() {
    Map::NO_MAP = NO_MAP;
}
