/*
 * Turns one JSON element into the flat record of a list card. fromElement first adds the HTML
 * title to the element, then gathers title, info and picture through the helpers and copies the
 * optional fields only where they hold something. The whole element goes in last.
 */
#include "main/lx/PointData.h"

#include "main/Records.h"
#include "platform/text/TextCase.h"

using platform::JsonValue;

namespace {

bool nonEmptyText(const JsonValue& value) {
    return value.isString() && !value.asString().empty();
}

// Neither missing, null nor the empty text.
bool present(const JsonValue& value) {
    if (value.isNull()) return false;
    // A value that is not a text counts as present, even 0 or false.
    return !(value.isString() && value.asString().empty());
}

std::string oneLine(std::string text) {
    // Breaks are replaced one for one, so "a\r\nb" becomes "a", two blanks and "b".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::string PointData::titleOf(const JsonValue& element) {
    if (nonEmptyText(element["title"])) return element["title"].asString();
    if (nonEmptyText(element["name"])) return element["name"].asString();
    return {};
}

std::optional<std::string> PointData::infoOf(const JsonValue& element) {
    // The excerpt keeps its line breaks; only the description and the bio pass through oneLine.
    if (present(element["excerpt"])) return element["excerpt"].asString();
    if (present(element["description"])) return oneLine(element["description"].asString());
    if (present(element["bio"])) return oneLine(element["bio"].asString());
    return std::nullopt;
}

std::optional<std::string> PointData::pictureOf(const JsonValue& element) {
    const JsonValue image = element["image"];
    if (image.isObject()) return image["src"].asString();
    if (image.isString()) return image.asString();
    return std::nullopt;
}

JsonValue PointData::fromElement(JsonValue& element, const std::string& type) {
    if (!element["title"].isNull()) {
        element.set("html-title", element["title"]);
    } else if (!element["name"].isNull()) {
        element.set("html-title", element["name"]);
    }
    JsonValue record = JsonValue::object();
    record.set("id", element["id"]);
    record.set("type", type);
    // Only the record's title is put in capitals; html-title keeps the element's own spelling.
    record.set("title", platform::text::TextCase::upper(titleOf(element)));
    if (auto info = infoOf(element)) record.set("info", *info);
    for (const char* key : {"message", "updated_at", "status"}) {
        if (present(element[key])) record.set(key, element[key]);
    }
    const JsonValue artwork = element["artwork"];
    if (artwork.isObject() && present(artwork["title"])) {
        record.set("artwork_title", artwork["title"]);
    }
    record.set("locked", Records::isLocked(element));
    if (!element["address"].isNull()) record.set("address", element["address"]);
    if (auto picture = pictureOf(element)) record.set("src", *picture);
    // Must follow the html-title step, or fullData could lack that field.
    record.set("fullData", element);
    return record;
}
