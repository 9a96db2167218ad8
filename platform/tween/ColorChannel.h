#pragma once

#include "platform/pixels/ColorTransform.h"
#include "platform/tween/TweenChannel.h"

namespace platform {

class DisplayObject;

// A display object's colour transform, every multiplier and offset interpolated on its own, so
// a tween between two tints passes through their mix.
class ColorChannel : public TweenChannel {
public:
    ColorChannel(DisplayObject& target, const ColorTransform& end);

    void begin() override;
    void apply(double progress) override;
    void finish() override;

    static ColorTransform mix(const ColorTransform& from, const ColorTransform& to,
                              double progress);

private:
    DisplayObject& target_;
    ColorTransform start_;
    ColorTransform end_;
};

}  // namespace platform
