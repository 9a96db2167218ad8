#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The control interface for tests, under /__demo/ and from loopback only: reset, fault
// injection, the request log, per-user state and the image-search answer queue.
class ControlRoutes {
public:
    static void add(Router& router, DemoServices& services);

    // A user's state as the control interface shows it; null for no such user.
    static Json stateOf(DemoServices& services, int user);
};

}  // namespace demo
