/*
 * Turns a server record into a UserMap: read takes the fields as they come, while readShared
 * checks the record first and then hands it to read.
 */
#include "main/lx/UserMap.h"

#include <cmath>

UserMap UserMap::read(const platform::JsonValue& record) {
    UserMap map;
    map.id = record["id"].asInt();
    map.title = record["title"].asString();
    // Stays empty unless the record holds a boolean, so a missing flag differs from false.
    if (record["added"].isBool()) map.added = record["added"].asBool();
    map.ownerName = record["owner"]["name"].asString();
    map.exhibitions = MapPoint::readList(record["exhibitions"]);
    return map;
}

std::optional<UserMap> UserMap::readShared(const platform::JsonValue& record) {
    if (!record.isObject()) return std::nullopt;
    const platform::JsonValue id = record["id"];
    // NaN marks a text that is no number: "12" passes, "abc" fails.
    const bool numericId = id.isNumber() || (id.isString() && !id.asString().empty() &&
                                             !std::isnan(id.asNumber(std::nan(""))));
    if (!numericId || record["title"].asString().empty() ||
        record["owner"]["name"].asString().empty())
        return std::nullopt;
    return read(record);
}
