#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// Tour bookings. (The tour pager itself is a record: RecordRoutes.)
class TourRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr int kLargestParty = 20;
};

}  // namespace demo
