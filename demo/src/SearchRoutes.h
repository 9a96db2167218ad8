#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// Search by keyword across every kind of record, and by filters (gender, type, genre) over
// artworks and what shows them.
class SearchRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr int kPerGroup = 5;
};

}  // namespace demo
