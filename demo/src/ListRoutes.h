#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The catalogue lists: galleries (with area tabs), exhibits, artists, artworks and the art
// calendar, each paged.
class ListRoutes {
public:
    static void add(Router& router, DemoServices& services);

    // The area tabs every list with area tabs carries in meta.
    static Json areas(const Catalogue& catalogue);
};

}  // namespace demo
