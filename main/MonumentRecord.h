#pragma once

#include <string>
#include <vector>

#include "main/MonumentInfo.h"

// One element of the world map's monument list. `id` is the element's number.
struct MonumentRecord : ShownRecord {
    // The pin's place on the world picture, in its natural pixels.
    double x = 0;
    double y = 0;
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool featured = false;
    std::string credits;
    std::vector<std::string> tags;
    // A one-record answer holding the element alone.
    std::string source;
};
