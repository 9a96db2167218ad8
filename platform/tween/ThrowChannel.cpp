/*
 * Converts tween progress into seconds along a ThrowPath and passes the value there to a setter;
 * an empty setter writes nothing.
 */
#include "platform/tween/ThrowChannel.h"

namespace platform {

ThrowChannel::ThrowChannel(TweenProperty property, ThrowPath path, std::function<void(double)> set)
    : TweenChannel(property), path_(path), set_(std::move(set)) {}

void ThrowChannel::apply(double progress) {
    if (set_) set_(path_.valueAt(progress * path_.duration()));
}

void ThrowChannel::finish() {
    if (set_) set_(path_.end());
}

}  // namespace platform
