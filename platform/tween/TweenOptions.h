#pragma once

#include <functional>
#include <optional>

#include "platform/tween/Easing.h"

namespace platform {

// How a tween runs. Times are seconds on the frame loop's clock.
struct TweenOptions {
    double delay = 0;
    EaseFunction ease = Easing::easeOut;
    // Called once, after the end values are set and the tween is gone (so it may start the next
    // tween of the same target). Not called for a tween that is killed or fully replaced.
    std::function<void()> onComplete;
    // The target's visibility at the end, before onComplete (fade out, then hide).
    std::optional<bool> visibleAtEnd;
};

}  // namespace platform
