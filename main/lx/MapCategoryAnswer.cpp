/*
 * Reads a category answer's text into records, keeping each item's own JSON beside the fields
 * taken from it.
 */
#include "main/lx/MapCategoryAnswer.h"

using platform::JsonValue;

std::optional<MapCategoryAnswer> MapCategoryAnswer::parse(std::string_view body) {
    const std::optional<JsonValue> json = JsonValue::parse(body);
    if (!json || !json->isObject()) return std::nullopt;
    MapCategoryAnswer answer;
    answer.code = static_cast<int>(json->at("code").asInt());
    const JsonValue list = json->at("data");
    // The code is already read at this point, so an answer without records still tells its caller
    // whether it was a 200.
    if (!list.isArray()) return answer;
    for (const auto& item : list.elements()) {
        Record record;
        record.id = item["id"].asInt();
        record.title = item["title"].asString();
        const JsonValue coords = item["coords"];
        // An item without a place stays in the list and can still become a row.
        if (coords.isObject()) record.coords = MapCoordinates::read(coords["lat"], coords["lng"]);
        record.address = item["address"].asString();
        record.distance = item["distance"].asString();
        record.image = item["image"].asString();
        record.record = item;
        answer.data.push_back(std::move(record));
    }
    return answer;
}
