#pragma once

#include "platform/tween/TweenProperty.h"

namespace platform {

// One property driven by a tween: it reads its start when the tween starts, follows the eased
// progress, and lands exactly on its end.
class TweenChannel {
public:
    explicit TweenChannel(TweenProperty property) : property_(property) {}
    virtual ~TweenChannel() = default;

    TweenProperty property() const { return property_; }

    virtual void begin() = 0;
    // Eased progress: 0 at the start, 1 at the end; may leave 0..1 with back and elastic curves.
    virtual void apply(double progress) = 0;
    virtual void finish() = 0;

private:
    TweenProperty property_;
};

}  // namespace platform
