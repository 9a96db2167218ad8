/*
 * Loads the city's vector map from JSON and tells which map tiles touch it. Loading from a path
 * only fetches the text and hands it to the parser, which builds the whole map or returns null
 * with a reason. The tile test projects the map's bounds to the requested zoom and compares
 * rectangles there.
 */
#include "demo/src/CityMap.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "demo/src/Json.h"
#include "demo/src/TilePainter.h"

namespace demo {

namespace {

// Pairs are written longitude first, then latitude.
CityMap::Place placeOf(const Json& pair) {
    return {pair.at(0).get<double>(), pair.at(1).get<double>()};
}

// Name, label and kind are optional, but a missing "points" key throws and fails the parse.
std::vector<CityMap::Shape> shapesOf(const Json& list) {
    std::vector<CityMap::Shape> shapes;
    for (const Json& item : list) {
        CityMap::Shape shape;
        shape.name = item.value("name", "");
        for (const Json& pair : item.at("points"))
            shape.points.push_back(placeOf(pair));
        // A shape with no points is left out, which also keeps front() below from being called on
        // an empty list.
        if (shape.points.empty()) continue;
        shape.label = item.contains("label") ? placeOf(item.at("label")) : shape.points.front();
        shape.main = item.value("kind", "") == "main";
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

}  // namespace

std::shared_ptr<const CityMap> CityMap::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::shared_ptr<const CityMap> CityMap::parse(const std::string& text, std::string& error) {
    try {
        const Json doc = Json::parse(text);
        auto map = std::make_shared<CityMap>();
        const Json& bounds = doc.at("bounds");
        map->west = bounds.at("west").get<double>();
        map->south = bounds.at("south").get<double>();
        map->east = bounds.at("east").get<double>();
        map->north = bounds.at("north").get<double>();
        map->minZoom = doc.at("zoom").at("min").get<int>();
        map->maxZoom = doc.at("zoom").at("max").get<int>();
        map->water = shapesOf(doc.at("water"));
        map->parks = shapesOf(doc.at("parks"));
        map->roads = shapesOf(doc.at("roads"));
        for (const Json& area : doc.at("areas"))
            map->areas.push_back({area.at("name").get<std::string>(), placeOf(area.at("at"))});
        // Reached only when everything was read; after an exception the half-built map is released
        // and null returned.
        return map;
    } catch (const std::exception& problem) {
        error = std::string("the city map is malformed: ") + problem.what();
        return nullptr;
    }
}

bool CityMap::covers(int z, int x, int y) const {
    if (z < minZoom || z > maxZoom) return false;
    // A zoom level has 2^z tiles per side, so at zoom 12 valid indices run from 0 to 4095.
    const long long count = 1LL << z;
    if (x < 0 || y < 0 || x >= count || y >= count) return false;
    const double size = TilePainter::TILE;
    // North-west and south-east corners become left-top and right-bottom, with y growing
    // southwards as in tile numbering.
    const auto [left, top] = TilePainter::toWorld(west, north, z);
    const auto [right, bottom] = TilePainter::toWorld(east, south, z);
    const double tileLeft = x * size;
    const double tileTop = y * size;
    // Rectangles overlap when each starts before the other ends. Tile x = 3 spans 3 to 4 tile
    // sizes, and one that only touches the bounds' edge does not count.
    return tileLeft < right && tileLeft + size > left && tileTop < bottom && tileTop + size > top;
}

}  // namespace demo
