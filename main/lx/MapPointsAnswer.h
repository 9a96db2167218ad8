#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/lx/MapPoint.h"
#include "main/lx/UserMap.h"

// The answer of the map points URLs: a list of exhibits or galleries, or one user map with its
// exhibits, and maybe the city's areas.
struct MapPointsAnswer {
    struct Area {
        std::int64_t id = 0;
        std::string title;
    };

    // The points to mark; for a user map, its exhibitions.
    std::vector<MapPoint> data;
    std::optional<UserMap> userMap;
    // Set when the answer carries `meta`; `meta` without an areas list gives no areas.
    std::optional<std::vector<Area>> areas;

    // Nothing unless the status is 200 and the body is a JSON object.
    static std::optional<MapPointsAnswer> parse(int status, std::string_view body);
};
