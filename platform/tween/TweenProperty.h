#pragma once

namespace platform {

// What a tween drives. The display properties map to DisplayObject's setters; Color is the
// colour transform; Value is the slot of a generic tween that names no property of its own.
// A target has at most one running tween per property.
enum class TweenProperty { X, Y, Alpha, ScaleX, ScaleY, Width, Height, Color, Value };

}  // namespace platform
