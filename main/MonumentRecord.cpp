/*
 * Builds a world-map record from one element of the monument answer. fromElement first refuses an
 * element without the required keys, then reads the pin, the coordinates, the flag and the tag
 * words through the small helpers above it. The display part goes through Main::getMonuData and
 * MonumentInfo::fromJson, and the element itself is kept as text in the form of a whole answer.
 */
#include "main/MonumentRecord.h"

#include <cmath>

#include "main/Main.h"
#include "platform/text/TextCase.h"

using platform::JsonValue;

namespace {

// A value read as a flag the loose way the monument service writes them: numbers other than 0
// and non-empty texts count as true, as do objects and lists.
bool truthy(const JsonValue& value) {
    // Texts are judged by length alone, so "0" and "false" count as true. Null matches no branch
    // and ends as false.
    if (value.isBool()) return value.asBool();
    if (value.isNumber()) {
        const double number = value.asNumber();
        return number != 0 && !std::isnan(number);
    }
    if (value.isString()) return !value.asString().empty();
    return value.isObject() || value.isArray();
}

// A map coordinate: a number or numeric text; anything else places no pin.
double placeOf(const JsonValue& value) {
    const double place = value.asNumber(0);
    // An infinite or NaN place would spoil later position sums, so it becomes 0 as well.
    return std::isfinite(place) ? place : 0;
}

// Two blanks in a row give an empty word: "old  town" becomes "old", "" and "town". An empty text
// adds one empty word.
void appendWords(const std::string& text, std::vector<std::string>& words) {
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string::npos) {
            words.push_back(text.substr(start));
            return;
        }
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

}  // namespace

std::shared_ptr<MonumentRecord> MonumentRecord::fromElement(const JsonValue& element) {
    if (!element.isObject() || !element.has("tags") || !element.has("map") ||
        !element.has("coordinates"))
        return nullptr;
    auto record = std::make_shared<MonumentRecord>();
    record->id = element["id"];
    record->x = placeOf(element["map"]["x"]);
    record->y = placeOf(element["map"]["y"]);
    const JsonValue coordinates = element["coordinates"];
    // Unlike the pin's place, numeric text is not taken here; the field then stays unset.
    if (coordinates["latitude"].isNumber()) record->latitude = coordinates["latitude"].asNumber();
    if (coordinates["longitude"].isNumber())
        record->longitude = coordinates["longitude"].asNumber();
    record->featured = truthy(element["featured"]);
    const JsonValue credits = element["credits"];
    if (credits.isString() || credits.isNumber()) record->credits = credits.asString();
    for (const JsonValue& tag : element["tags"].elements())
        appendWords(platform::text::TextCase::lower(tag["name"].asString()), record->tags);
    record->info = MonumentInfo::fromJson(Main::getMonuData(element));
    // Gives {"code":200,"data":[element]}, a list of one.
    JsonValue source = JsonValue::object();
    source.set("code", 200);
    source.set("data", JsonValue::array().push(element));
    record->source = source.dump();
    return record;
}

bool MonumentRecord::hasId(std::int64_t other) const {
    // A text id never matches, even "42" against 42.
    return id.isNumber() && id.asNumber() == static_cast<double>(other);
}
