#pragma once

#include "platform/tween/Easing.h"
#include "platform/tween/ThrowOptions.h"

namespace platform {

// The planned course of a kinetic throw: the value as a pure function of the time since the
// release, so every frame rate samples the same curve and lands on the same end.
class ThrowPath {
public:
    static ThrowPath plan(double start, const ThrowOptions& options);

    double start() const { return start_; }
    double end() const { return end_; }
    // Seconds.
    double duration() const { return duration_; }
    // From this time on the value is past the bound it ends on; equal to duration() when the
    // path never leaves its bounds.
    double overshootStart() const { return overshootStart_; }
    bool overshoots() const { return overshootStart_ < duration_; }

    double valueAt(double seconds) const;

private:
    double start_ = 0;
    double end_ = 0;
    double duration_ = 0;
    // The eased leg: start + distance * ease(t / legTime), up to overshootStart_.
    EaseFunction ease_ = Easing::linear;
    double distance_ = 0;
    double legTime_ = 0;
    // The leg past the bound: bound + speed * u * (1 - u / bounceTime)^2, u from overshootStart_.
    double overshootStart_ = 0;
    double bound_ = 0;
    double speed_ = 0;
    double bounceTime_ = 0;
};

}  // namespace platform
