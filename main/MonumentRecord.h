#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/MonumentInfo.h"
#include "platform/data/JsonValue.h"

// One element of the world map's monument list. `id` is the element's number.
struct MonumentRecord : ShownRecord {
    // The pin's place on the world picture, in its natural pixels; a missing, null, empty or
    // zero value of the answer reads as 0, which places no pin.
    double x = 0;
    double y = 0;
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool featured = false;
    std::string credits;
    // Every tag name lower-cased and split at each blank, in tag order, empty words kept.
    std::vector<std::string> tags;
    // A one-record answer holding the element alone.
    std::string source;

    // The record of one answer element; null when the element lacks `tags`, `map` or
    // `coordinates`, which makes the whole answer unusable.
    static std::shared_ptr<MonumentRecord> fromElement(const platform::JsonValue& element);
    // Whether the record's id is the number `other`.
    bool hasId(std::int64_t other) const;
};
