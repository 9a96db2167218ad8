#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/MapPoint.h"
#include "platform/data/JsonValue.h"

// A user's named map of exhibits as the server answers it. Which fields come depends on the
// request: `added` with the maps of one exhibit, `owner` and `exhibitions` with one map.
struct UserMap {
    std::int64_t id = 0;
    std::string title;
    std::optional<bool> added;
    std::string ownerName;
    std::vector<MapPoint> exhibitions;

    static UserMap read(const platform::JsonValue& record);
    // A whole map (a numeric id, a title and an owner's name, none empty), else nothing: a map
    // page then takes the answer as a plain list.
    static std::optional<UserMap> readShared(const platform::JsonValue& record);
};
