#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/lx/MapCoordinates.h"
#include "platform/data/JsonValue.h"

// The answer of a map category URL: nearby places of one category.
struct MapCategoryAnswer {
    struct Record {
        std::int64_t id = 0;
        std::string title;
        // Empty without `coords` or when a part is not a finite number.
        std::optional<MapCoordinates> coords;
        std::string address;
        std::string distance;
        std::string image;
        platform::JsonValue record;
    };

    std::vector<Record> data;
    int code = 0;

    // Nothing when the body is not a JSON object; a `data` that is false or missing is no records.
    static std::optional<MapCategoryAnswer> parse(std::string_view body);
};
