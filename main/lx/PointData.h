#pragma once

#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

// The record a list keeps for one card and hands on in its "point-select": a JSON object with
// `id`, `type`, `title`, `locked`, `fullData` (the element itself) and, where the element has
// them, `info`, `message`, `updated_at`, `status`, `artwork_title`, `address` and `src`. The
// tap adds `pointPath`; subclasses may add `curX` and fields of their own.
class PointData {
public:
    PointData() = delete;

    // The record of one element of a list page. Writes `html-title` into the element first, so
    // that the record's `fullData` carries it.
    static platform::JsonValue fromElement(platform::JsonValue& element, const std::string& type);

    // `title` when it is a non-empty text, else `name` when that is one, else "".
    static std::string titleOf(const platform::JsonValue& element);
    // `excerpt`, else `description`, else `bio`, line breaks made blanks; none when none applies.
    static std::optional<std::string> infoOf(const platform::JsonValue& element);
    // `image.src` for an object, `image` for a text; none otherwise.
    static std::optional<std::string> pictureOf(const platform::JsonValue& element);
};
