/*
 * Reads either shape of a points answer and leaves the points to mark in one list.
 */
#include "main/lx/MapPointsAnswer.h"

using platform::JsonValue;

std::optional<MapPointsAnswer> MapPointsAnswer::parse(int status, std::string_view body) {
    if (status != 200) return std::nullopt;
    const std::optional<JsonValue> json = JsonValue::parse(body);
    if (!json || !json->isObject()) return std::nullopt;
    MapPointsAnswer answer;
    const JsonValue data = json->at("data");
    // The user map is tried first, and `data` is read as a plain list only when it is not one.
    answer.userMap = UserMap::readShared(data);
    if (answer.userMap)
        answer.data = answer.userMap->exhibitions;
    else
        answer.data = MapPoint::readList(data);
    // Unset areas mean that none were sent, which differs from an empty list.
    if (json->has("meta")) {
        std::vector<Area> areas;
        const JsonValue list = json->at("meta")["areas"];
        if (list.isArray())
            for (const auto& area : list.elements())
                areas.push_back({area["id"].asInt(), area["title"].asString()});
        answer.areas = std::move(areas);
    }
    return answer;
}
