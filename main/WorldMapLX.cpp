/*
 * Sets a static of the base class, so plain WorldMap objects are affected too.
 */
#include "main/WorldMapLX.h"

WorldMapLX::WorldMapLX() {
    MIN_SCALE = LX_MIN_SCALE;
}
