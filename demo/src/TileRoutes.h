#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// Map tiles under /tiles/Z/X/Y.png, drawn from the city map of the data folder (city-map.json)
// and kept in the picture cache. A tile beyond the city or its zoom levels answers 404, as does
// every tile when the data folder has no city map.
class TileRoutes {
public:
    static void add(Router& router, DemoServices& services);
};

}  // namespace demo
