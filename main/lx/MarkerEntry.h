#pragma once

#include "platform/data/JsonValue.h"
#include "platform/device/MapViewMarker.h"

// What a map page keeps for each marker it put on the map view: the marker as given, the id the
// view answered (it removes the marker and names it in an info-window report) and the record the
// marker was made from.
struct MarkerEntry {
    platform::MapViewMarker marker;
    int id = 0;
    platform::JsonValue conf;
};
