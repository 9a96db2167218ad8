#pragma once

#include <functional>

#include "platform/tween/TweenProperty.h"

namespace platform {

class DisplayObject;

// Reads and writes a numeric display property by its tween name. Color and Value are not
// numeric display properties: they read 0 and write nothing.
class DisplayProperty {
public:
    static bool isNumeric(TweenProperty property);
    static double get(const DisplayObject& target, TweenProperty property);
    static void set(DisplayObject& target, TweenProperty property, double value);
};

}  // namespace platform
