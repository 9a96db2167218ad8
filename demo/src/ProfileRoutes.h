#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// The signed-in user's own lists: profile, saved artworks, galleries and exhibits, the tour of
// their maps, notes and inquiries.
class ProfileRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr int kMessagesPerPage = 20;
};

}  // namespace demo
