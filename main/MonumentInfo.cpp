/*
 * Copies a monument's JSON fields into a display record, keeping the id as the JSON value it came
 * as.
 */
#include "main/MonumentInfo.h"

using platform::JsonValue;

MonumentInfo MonumentInfo::fromJson(const JsonValue& data) {
    MonumentInfo info;
    info.id = data["id"];
    info.name = data["name"].asString();
    info.location = data["location"].asString();
    info.location2 = data["location2"].asString();
    info.info = data["info"].asString();
    info.credits = data["credits"].asString();
    info.imagePath = data["imagePath"].asString();
    // Set only from a real number, so a latitude of 0 stays distinct from a missing one.
    if (data["latitude"].isNumber()) info.latitude = data["latitude"].asNumber();
    if (data["longitude"].isNumber()) info.longitude = data["longitude"].asNumber();
    return info;
}
