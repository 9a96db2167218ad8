#include "platform/tween/ThrowPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

// The throw's model. v is the start velocity, r the resistance, e the ease and s = e'(0) its
// starting slope (5 for the quintic ease-out).
//
//   Free throw:  T = clamp(|v| / r, minDuration, maxDuration),  D = v T / s,
//                p(t) = p0 + D e(t / T).
//   The value leaves at the release speed (p'(0) = s D / T = v) and brakes along the ease.
//
//   Past a bound b: when p0 + D lies beyond b, the free throw runs only until it reaches b (at
//   time tc, speed w); the value then goes on past b and comes back to rest on it:
//                q(u) = b + w u (1 - u / τ)^2,   τ = min(tolerance, max(27 E / (4 |w|),
//                                                      minDuration - tc)),
//   E being how far the free throw would have passed b. q leaves b at speed w, peaks 4 w τ / 27
//   beyond it (never further than E) and is back on b, at rest, after τ. Without a tolerance
//   the value eases straight onto b instead, as below.
//
//   Onto a bound (a start outside the bounds, or no tolerance): over a distance d = |b - p0|,
//                T = clamp(s d / max(v_in, sqrt(s d r)), minDuration, maxDuration),
//   v_in being the speed towards b: sqrt(s d r) is the start speed at which the free throw
//   would stop exactly on b, so the value starts at least that fast, faster when flung towards
//   b, and never on away from it.
namespace {
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double DEFAULT_MAX_DURATION = 1.1;

double startSlope(EaseFunction ease) {
    // Two one-sided quotients combined so that the curvature term cancels.
    constexpr double h = 1e-5;
    const double slope = 2 * ease(h) / h - ease(2 * h) / (2 * h);
    // A curve that starts flat cannot carry a release speed; treat it as linear.
    return std::isfinite(slope) && slope >= 1 ? slope : 1;
}

double slopeAt(EaseFunction ease, double u) {
    constexpr double h = 1e-6;
    const double a = std::max(0.0, u - h);
    const double b = std::min(1.0, u + h);
    return (ease(b) - ease(a)) / (b - a);
}

// The normalised time at which the ease reaches `share` (0..1).
double inverse(EaseFunction ease, double share) {
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2;
        (ease(middle) < share ? low : high) = middle;
    }
    return (low + high) / 2;
}

struct Limits {
    double low;
    double high;
    double resistance;
    double minDuration;
    double maxDuration;
    double tolerance;
    double velocity;

    double clampTime(double seconds) const {
        if (!(seconds >= minDuration)) return minDuration;  // NaN too
        return std::min(seconds, maxDuration);
    }
};

Limits sanitise(const ThrowOptions& options) {
    Limits limits;
    limits.low = std::isnan(options.min) ? -INF : options.min;
    limits.high = std::isnan(options.max) ? INF : options.max;
    if (limits.low > limits.high) std::swap(limits.low, limits.high);
    limits.resistance =
        std::isfinite(options.resistance) && options.resistance > 0 ? options.resistance : 0;
    limits.minDuration =
        std::isfinite(options.minDuration) && options.minDuration > 0 ? options.minDuration : 0;
    limits.maxDuration =
        std::isfinite(options.maxDuration) ? options.maxDuration : DEFAULT_MAX_DURATION;
    limits.maxDuration = std::max(limits.maxDuration, limits.minDuration);
    limits.tolerance = std::isfinite(options.overshootTolerance) && options.overshootTolerance > 0
                           ? options.overshootTolerance
                           : 0;
    limits.velocity = std::isfinite(options.velocity) ? options.velocity : 0;
    return limits;
}
}  // namespace

ThrowPath ThrowPath::plan(double start, const ThrowOptions& options) {
    const Limits limits = sanitise(options);
    ThrowPath path;
    path.ease_ = options.ease ? options.ease : Easing::easeOutQuint;
    path.start_ = start;

    if (!std::isfinite(start)) {
        path.end_ = std::clamp(0.0, limits.low, limits.high);
        return path;
    }

    const double slope = startSlope(path.ease_);
    const double v = limits.velocity;

    auto easeOnto = [&](double bound) {
        const double distance = std::abs(bound - start);
        const double towards = bound > start ? v : -v;
        const double floorSpeed = std::sqrt(slope * distance * limits.resistance);
        const double speed = std::max({towards, floorSpeed, 0.0});
        const double seconds = speed > 0 ? slope * distance / speed : INF;
        path.legTime_ = limits.clampTime(seconds);
        path.distance_ = bound - start;
        path.duration_ = path.overshootStart_ = path.legTime_;
        path.end_ = bound;
    };

    if (start < limits.low || start > limits.high) {
        easeOnto(start < limits.low ? limits.low : limits.high);
        return path;
    }

    const double freeTime =
        limits.resistance > 0 ? std::abs(v) / limits.resistance : (v != 0 ? INF : 0);
    const double legTime = limits.clampTime(freeTime);
    const double distance = v * legTime / slope;
    const double freeEnd = start + distance;
    if (freeEnd >= limits.low && freeEnd <= limits.high) {
        path.legTime_ = path.duration_ = path.overshootStart_ = legTime;
        path.distance_ = distance;
        path.end_ = freeEnd;
        return path;
    }

    const double bound = freeEnd > limits.high ? limits.high : limits.low;
    if (limits.tolerance <= 0) {
        easeOnto(bound);
        return path;
    }
    const double crossing = inverse(path.ease_, (bound - start) / distance);
    const double crossingTime = crossing * legTime;
    const double speed = distance * slopeAt(path.ease_, crossing) / legTime;
    const double excess = std::abs(freeEnd - bound);
    const double settle = speed != 0 ? 27 * excess / (4 * std::abs(speed)) : 0;
    const double bounceTime =
        std::min(limits.tolerance, std::max(settle, limits.minDuration - crossingTime));

    path.legTime_ = legTime;
    path.distance_ = distance;
    path.overshootStart_ = crossingTime;
    path.bound_ = bound;
    path.speed_ = speed;
    path.bounceTime_ = bounceTime;
    path.duration_ = crossingTime + std::max(0.0, bounceTime);
    path.end_ = bound;
    return path;
}

double ThrowPath::valueAt(double seconds) const {
    if (!(seconds < duration_)) return end_;  // NaN lands too
    if (seconds <= 0) return start_;
    if (seconds < overshootStart_) return start_ + distance_ * ease_(seconds / legTime_);
    const double u = seconds - overshootStart_;
    const double rest = 1 - u / bounceTime_;
    return bound_ + speed_ * u * rest * rest;
}

}  // namespace platform
