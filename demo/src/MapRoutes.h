#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The map page's markers (categories, exhibits, galleries, near me) and the user maps with
// their editor.
class MapRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr std::size_t kMaximumTitleLength = 20;
};

}  // namespace demo
