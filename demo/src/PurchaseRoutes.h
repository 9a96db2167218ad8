#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The buyer questions asked before an inquiry: the question load, one answer at a time (with
// follow-ups for some answers) and the closing request.
class PurchaseRoutes {
public:
    static void add(Router& router, DemoServices& services);
};

}  // namespace demo
