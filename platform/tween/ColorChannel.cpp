/*
 * Blends a display object's whole colour transform from the look it has at begin() to a fixed end
 * look. begin() has to run before apply(), which mixes from the start stored there. The channel
 * keeps a plain reference, so the target must outlive it.
 */
#include "platform/tween/ColorChannel.h"

#include "platform/display/DisplayObject.h"

namespace platform {

ColorChannel::ColorChannel(DisplayObject& target, const ColorTransform& end)
    : TweenChannel(TweenProperty::Color), target_(target), end_(end) {}

void ColorChannel::begin() {
    start_ = target_.colorTransform();
}

void ColorChannel::apply(double progress) {
    target_.setColorTransform(mix(start_, end_, progress));
}

// Writes the stored end itself, so no rounding from the mix remains.
void ColorChannel::finish() {
    target_.setColorTransform(end_);
}

ColorTransform ColorChannel::mix(const ColorTransform& from, const ColorTransform& to,
                                 double progress) {
    // Progress is not clamped: 100 to 200 gives 125 at 0.25, and 210 at 1.1.
    auto lerp = [progress](double a, double b) { return a + (b - a) * progress; };
    ColorTransform result;
    result.redMultiplier = lerp(from.redMultiplier, to.redMultiplier);
    result.greenMultiplier = lerp(from.greenMultiplier, to.greenMultiplier);
    result.blueMultiplier = lerp(from.blueMultiplier, to.blueMultiplier);
    result.alphaMultiplier = lerp(from.alphaMultiplier, to.alphaMultiplier);
    result.redOffset = lerp(from.redOffset, to.redOffset);
    result.greenOffset = lerp(from.greenOffset, to.greenOffset);
    result.blueOffset = lerp(from.blueOffset, to.blueOffset);
    result.alphaOffset = lerp(from.alphaOffset, to.alphaOffset);
    return result;
}

}  // namespace platform
