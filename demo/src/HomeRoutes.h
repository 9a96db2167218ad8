#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The home screen's tabs and pop-ups, the art hunt, the curator's page and the static pages.
class HomeRoutes {
public:
    static void add(Router& router, DemoServices& services);
};

}  // namespace demo
