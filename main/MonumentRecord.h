#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonValue.h"
#include "platform/display/Bitmap.h"

// One monument of the older guide's monument list, as the world map keeps it and the
// controller's recognition road, home screen and credits list read it.
struct MonumentRecord {
    // A number in the answer; pins and lookups compare it exactly with an integer id.
    platform::JsonValue id;
    // The pin's place on the world picture, in the picture's natural pixels, as the answer has
    // it (a missing, null, empty or zero value places no pin).
    platform::JsonValue x;
    platform::JsonValue y;
    platform::JsonValue latitude;
    platform::JsonValue longitude;
    bool featured = false;
    std::string credits;
    // Every tag name lower-cased and split at each blank, in tag order, empty words kept.
    std::vector<std::string> tags;
    // The display record (Main::getMonuData).
    platform::JsonValue info;
    // The element alone as a one-record answer: {"code":200,"data":[element]}.
    std::string source;
    // The monument's picture, set by the screens that download it.
    std::shared_ptr<platform::Bitmap> image;

    // The record of one answer element; null when the element lacks `tags`, `map` or
    // `coordinates`, which makes the whole answer unusable.
    static std::shared_ptr<MonumentRecord> fromElement(const platform::JsonValue& element);
    // Whether the record's id is the number `other`.
    bool hasId(std::int64_t other) const;
};
