#pragma once

#include <functional>

namespace platform {

// The one source of randomness, in [0, 1). Tests replace it to make shuffles and picks fixed.
class Random {
public:
    static double next();
    static void setSource(std::function<double()> source);  // empty restores the default
};

}  // namespace platform
