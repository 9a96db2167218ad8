#pragma once

#include <functional>

#include "platform/tween/ThrowOptions.h"
#include "platform/tween/ThrowPath.h"
#include "platform/tween/Tween.h"

namespace platform {

class DisplayObject;

// A kinetic throw of one property, run by the tween engine: it replaces a running tween of
// that property, counts as tweening, and a kill leaves the value where it is. It always ends
// inside its bounds; see ThrowPath for the course. Answers the planned path.
class ThrowTween {
public:
    static ThrowPath to(DisplayObject& target, TweenProperty property, ThrowOptions options);
    // The generic form on a getter and setter; the key identifies the target.
    static ThrowPath to(const void* key, TweenProperty property, std::function<double()> get,
                        std::function<void(double)> set, ThrowOptions options);
};

}  // namespace platform
