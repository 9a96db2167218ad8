#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// What a signed-in user does to the catalogue: likes, visits, guestbook signatures, notes and
// inquiries on artworks, and taking an exhibit off their maps.
class ActionRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr std::size_t kMaximumTextLength = 255;
};

}  // namespace demo
