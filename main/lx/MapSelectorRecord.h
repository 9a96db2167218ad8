#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/JsonValue.h"
#include "platform/display/Clip.h"

// One record that the map editor lists: the server's element (a user map or an exhibit point)
// and the row that shows it.
struct MapSelectorRecord {
    platform::JsonValue data;
    std::shared_ptr<platform::Clip> item;
};

using MapSelectorRecords = std::vector<std::shared_ptr<MapSelectorRecord>>;
// From a row to its record; with no row, the editor's current selection.
using MapSelectorLookup =
    std::function<std::shared_ptr<MapSelectorRecord>(const platform::DisplayObject* row)>;
