/*
 * Drives one number through a getter and a setter: begin stores the start, apply blends towards
 * the end, and finish writes the end itself.
 */
#include "platform/tween/ValueChannel.h"

namespace platform {

ValueChannel::ValueChannel(TweenProperty property, std::function<double()> get,
                           std::function<void(double)> set, double end)
    : TweenChannel(property), get_(std::move(get)), set_(std::move(set)), end_(end) {}

void ValueChannel::begin() {
    start_ = get_ ? get_() : 0;
}

void ValueChannel::apply(double progress) {
    // From 10 to 30, progress 0.25 sets 15 and an overshooting 1.1 sets 32.
    if (set_) set_(start_ + (end_ - start_) * progress);
}

void ValueChannel::finish() {
    if (set_) set_(end_);
}

}  // namespace platform
