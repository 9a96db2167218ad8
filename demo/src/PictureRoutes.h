#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// Pictures under /img/: drawn on demand in the size asked for ("?w=…&h=…"), uploaded avatars
// as they came, "missing.jpg" never found and "slow.jpg" held back for three seconds.
class PictureRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr int kSlowMilliseconds = 3000;
};

}  // namespace demo
