#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/pixels/ColorTransform.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenProperty.h"

namespace platform {

class DisplayObject;

using TweenId = std::uint64_t;

// One end value of a display property.
struct PropertyValue {
    TweenProperty property;
    double value;
};

// One end value of anything reached through a getter and a setter. The property is the slot it
// takes on its key, for replacing and killing.
struct TweenAccessor {
    TweenProperty property = TweenProperty::Value;
    std::function<double()> get;
    std::function<void(double)> set;
    double end = 0;
};

// Time-based tweens, stepped in the frame loop's Tween phase. Start values are read when a
// tween starts (after its delay); a tween that starts takes its properties away from the
// target's running tweens, and one left with none is dropped silently. A zero duration without
// delay applies the end values and calls onComplete inside the call. A display target owned by
// a shared_ptr is watched: a tween of a destroyed target ends without touching it.
class Tween {
public:
    using Property = TweenProperty;

    static TweenId to(DisplayObject& target, double seconds, std::vector<PropertyValue> values,
                      TweenOptions options = {});
    // The generic form; the key identifies the target (visibleAtEnd does not apply).
    static TweenId to(const void* key, double seconds, std::vector<TweenAccessor> values,
                      TweenOptions options = {});

    // From the target's current colour transform to `end`, field by field.
    static TweenId colorTo(DisplayObject& target, double seconds, const ColorTransform& end,
                           TweenOptions options = {});
    // To a solid tint of 0xRRGGBB; no colour takes the tint away (the identity transform).
    static TweenId tintTo(DisplayObject& target, double seconds, std::optional<std::uint32_t> rgb,
                          TweenOptions options = {});

    // Kills the target's tweens, or only the listed properties of them, leaving values where
    // they are. Killing all of them also cancels the target's delayed calls (DelayedCall).
    static void killTweensOf(const DisplayObject* target,
                             std::vector<TweenProperty> properties = {});
    static void killTweensOf(const void* key, std::vector<TweenProperty> properties = {});
    static void kill(TweenId id);
    static void killAll();

    // Running or waiting for its delay.
    static bool isTweening(const DisplayObject* target);
    static bool isTweening(const void* key);
    static bool isTweening(const void* key, TweenProperty property);
    static bool isActive(TweenId id);
};

}  // namespace platform
