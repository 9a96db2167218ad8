#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/display/Bitmap.h"

// The display record of one monument, as Main::getMonuData makes it from a monument element. A
// missing text reads as empty.
struct MonumentInfo {
    platform::JsonValue id;
    std::string name;
    std::string location;
    std::string location2;
    // HTML.
    std::string info;
    std::string credits;
    std::string imagePath;
    std::optional<double> latitude;
    std::optional<double> longitude;

    static MonumentInfo fromJson(const platform::JsonValue& data);
    // The place line of a row or of the info page: location2 unless it is empty, else location.
    const std::string& place() const { return location2.empty() ? location : location2; }
};

// What the info page and the monument lists show: a world-map monument or a recognised photo.
// The pages add `image` once its picture is in, and later selections reuse it.
struct ShownRecord {
    virtual ~ShownRecord() = default;
    platform::JsonValue id;
    MonumentInfo info;
    std::shared_ptr<platform::Bitmap> image;
};
