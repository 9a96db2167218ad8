/*
 * Reads point records leniently: missing fields do not drop a record, and its whole JSON travels
 * with the point.
 */
#include "main/lx/MapPoint.h"

MapPoint MapPoint::read(const platform::JsonValue& record) {
    MapPoint point;
    point.id = record["id"].asInt();
    point.title = record["title"].asString();
    point.address = record["address"].asString();
    const platform::JsonValue place = record["coordinates"];
    if (place.isObject()) {
        point.coordinates = MapCoordinates::read(place["latitude"], place["longitude"]);
        // Both parts must be 0 to be refused: latitude 51.5 with longitude 0 is kept.
        if (point.coordinates && point.coordinates->latitude == 0 &&
            point.coordinates->longitude == 0)
            point.coordinates.reset();
    }
    point.record = record;
    return point;
}

std::vector<MapPoint> MapPoint::readList(const platform::JsonValue& list) {
    std::vector<MapPoint> points;
    if (!list.isArray()) return points;
    // Records without a place are kept, so the points match the list in number and order.
    for (const auto& record : list.elements())
        points.push_back(read(record));
    return points;
}
