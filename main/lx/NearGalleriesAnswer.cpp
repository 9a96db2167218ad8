/*
 * Turns a response body into gallery records in the order received, keeping an entry even when it
 * has no usable position.
 */
#include "main/lx/NearGalleriesAnswer.h"

using platform::JsonValue;

std::optional<NearGalleriesAnswer> NearGalleriesAnswer::parse(std::string_view body) {
    const std::optional<JsonValue> json = JsonValue::parse(body);
    if (!json || !json->isObject()) return std::nullopt;
    NearGalleriesAnswer answer;
    const JsonValue list = json->at("galleries");
    if (!list.isArray()) return answer;
    for (const auto& item : list.elements()) {
        Gallery gallery;
        gallery.id = item["id"].asInt();
        gallery.name = item["name"].asString();
        const JsonValue coords = item["coords"];
        if (coords.isObject()) gallery.coords = MapCoordinates::read(coords["lat"], coords["lng"]);
        // The whole entry is kept, so fields that are not read here still reach whoever takes the
        // record.
        gallery.record = item;
        answer.galleries.push_back(std::move(gallery));
    }
    return answer;
}
