#pragma once

#include <functional>
#include <limits>

#include "platform/tween/Easing.h"

namespace platform {

// A kinetic throw of one value: where it may end, how hard it brakes, how long it may take.
// Velocity is in units per second, times in seconds. A non-finite velocity counts as 0; min and
// max may come in either order, and a NaN bound leaves that side open.
struct ThrowOptions {
    double velocity = 0;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    // Deceleration in units per second per second.
    double resistance = 300;
    EaseFunction ease = Easing::easeOutQuint;
    double minDuration = 0.1;
    double maxDuration = 1.1;
    // How long the value may stay past a bound before it is back on it.
    double overshootTolerance = 0.3;
    std::function<void()> onComplete;
};

}  // namespace platform
