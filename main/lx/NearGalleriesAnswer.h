#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/lx/MapCoordinates.h"
#include "platform/data/JsonValue.h"

// The galleries near the device, for the near-me map's gallery markers. Each record travels on
// whole to the gallery home page.
struct NearGalleriesAnswer {
    struct Gallery {
        std::int64_t id = 0;
        std::string name;
        // Empty without `coords` or when a part is not a finite number.
        std::optional<MapCoordinates> coords;
        platform::JsonValue record;
    };

    std::vector<Gallery> galleries;

    // Nothing when the body is not a JSON object; a missing `galleries` is no records.
    static std::optional<NearGalleriesAnswer> parse(std::string_view body);
};
