#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// One record each: exhibits, events, galleries, artists, artworks (also by image-search id)
// and the tour pager.
class RecordRoutes {
public:
    static void add(Router& router, DemoServices& services);
};

}  // namespace demo
