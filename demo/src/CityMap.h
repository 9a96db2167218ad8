#pragma once

#include <memory>
#include <string>
#include <vector>

namespace demo {

// The demo city's map as a small vector description (demo/data/city-map.json): water, parks,
// roads and the area names, each place a longitude and latitude.
struct CityMap {
    struct Place {
        double lng = 0;
        double lat = 0;
    };
    struct Shape {
        std::string name;
        std::vector<Place> points;
        // Where the name is written (water); the first point when not given.
        Place label;
        bool main = false;  // roads: a main road, drawn wider
    };
    struct Label {
        std::string name;
        Place at;
    };

    double west = 0, south = 0, east = 0, north = 0;
    int minZoom = 12;
    int maxZoom = 19;
    std::vector<Shape> water;
    std::vector<Shape> parks;
    std::vector<Shape> roads;
    std::vector<Label> areas;

    // Null with a reason in error when the file is missing or malformed.
    static std::shared_ptr<const CityMap> load(const std::string& path, std::string& error);
    static std::shared_ptr<const CityMap> parse(const std::string& text, std::string& error);
    // Whether the tile holds any of the city (its zoom in range, it meets the bounds).
    bool covers(int z, int x, int y) const;
};

}  // namespace demo
