/*
 * Computes tween progress from normalised time and finds a curve by its name through one table.
 * The power curves share the in, out and inOut helpers, while the other families write out their
 * own formulas. The functions keep no state, so a plain function pointer is enough to pass one on.
 * Time outside 0..1 is not clamped in general: guards stand only at ends where a formula would
 * miss its value or leave its domain.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double PI = std::numbers::pi;
// The usual back overshoot (about 10 %), and its stretched form for the in-out curve.
constexpr double BACK = 1.70158;
// About 2.595. Each half of the in-out curve covers half the distance, so it needs the larger
// factor for a similar overshoot: about -0.1 at t = 0.25.
constexpr double BACK_IN_OUT = BACK * 1.525;

// Repeated multiplication is exact for 0 and 1, so the power curves need no pinned ends.
double power(double t, int exponent) {
    double result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= t;
    return result;
}

double in(double t, int exponent) {
    return power(t, exponent);
}
// The in curve with time and value reversed: out(0.25, 2) = 1 - 0.75^2 = 0.4375.
double out(double t, int exponent) {
    return 1 - power(1 - t, exponent);
}
// The factor 2^(exponent - 1) brings the first half to 0.5 at the middle, where the second takes
// over. For exponent 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 =
// 0.9375.
double inOut(double t, int exponent) {
    return t < 0.5 ? power(2, exponent - 1) * power(t, exponent)
                   : 1 - power(-2 * t + 2, exponent) / 2;
}

struct NamedCurve {
    std::string_view name;
    EaseFunction function;
};

// A curve left out here is unknown to named and isKnown even if it has a function. Names must
// match exactly, case included.
const NamedCurve CURVES[] = {
    {"linear", Easing::linear},
    {"easeIn", Easing::easeIn},
    {"easeOut", Easing::easeOut},
    {"easeInOut", Easing::easeInOut},
    {"easeInQuad", Easing::easeInQuad},
    {"easeOutQuad", Easing::easeOutQuad},
    {"easeInOutQuad", Easing::easeInOutQuad},
    {"easeInCubic", Easing::easeInCubic},
    {"easeOutCubic", Easing::easeOutCubic},
    {"easeInOutCubic", Easing::easeInOutCubic},
    {"easeInQuart", Easing::easeInQuart},
    {"easeOutQuart", Easing::easeOutQuart},
    {"easeInOutQuart", Easing::easeInOutQuart},
    {"easeInQuint", Easing::easeInQuint},
    {"easeOutQuint", Easing::easeOutQuint},
    {"easeInOutQuint", Easing::easeInOutQuint},
    {"easeInSine", Easing::easeInSine},
    {"easeOutSine", Easing::easeOutSine},
    {"easeInOutSine", Easing::easeInOutSine},
    {"easeInExpo", Easing::easeInExpo},
    {"easeOutExpo", Easing::easeOutExpo},
    {"easeInOutExpo", Easing::easeInOutExpo},
    {"easeInCirc", Easing::easeInCirc},
    {"easeOutCirc", Easing::easeOutCirc},
    {"easeInOutCirc", Easing::easeInOutCirc},
    {"easeInBack", Easing::easeInBack},
    {"easeOutBack", Easing::easeOutBack},
    {"easeInOutBack", Easing::easeInOutBack},
    {"easeInElastic", Easing::easeInElastic},
    {"easeOutElastic", Easing::easeOutElastic},
    {"easeInOutElastic", Easing::easeInOutElastic},
    {"easeInBounce", Easing::easeInBounce},
    {"easeOutBounce", Easing::easeOutBounce},
    {"easeInOutBounce", Easing::easeInOutBounce},
};
}  // namespace

double Easing::linear(double t) {
    return t;
}

double Easing::easeInQuad(double t) {
    return in(t, 2);
}
double Easing::easeOutQuad(double t) {
    return out(t, 2);
}
double Easing::easeInOutQuad(double t) {
    return inOut(t, 2);
}
double Easing::easeInCubic(double t) {
    return in(t, 3);
}
double Easing::easeOutCubic(double t) {
    return out(t, 3);
}
double Easing::easeInOutCubic(double t) {
    return inOut(t, 3);
}
double Easing::easeInQuart(double t) {
    return in(t, 4);
}
double Easing::easeOutQuart(double t) {
    return out(t, 4);
}
double Easing::easeInOutQuart(double t) {
    return inOut(t, 4);
}
double Easing::easeInQuint(double t) {
    return in(t, 5);
}
double Easing::easeOutQuint(double t) {
    return out(t, 5);
}
double Easing::easeInOutQuint(double t) {
    return inOut(t, 5);
}

// The trigonometric and exponential curves miss their ends by rounding or by design (2^-10), so
// the ends are pinned.
double Easing::easeInSine(double t) {
    if (t >= 1) return 1;
    // cos(0) is exactly 1, so the start needs no guard.
    return 1 - std::cos(t * PI / 2);
}
double Easing::easeOutSine(double t) {
    if (t >= 1) return 1;
    return std::sin(t * PI / 2);
}
double Easing::easeInOutSine(double t) {
    if (t >= 1) return 1;
    return -(std::cos(PI * t) - 1) / 2;
}

double Easing::easeInExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2, 10 * t - 10);
}
double Easing::easeOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - std::pow(2, -10 * t);
}
double Easing::easeInOutExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Both halves meet at 0.5: 2^0 / 2 on the left, (2 - 2^0) / 2 on the right.
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}

double Easing::easeInCirc(double t) {
    // Past 1 the root's argument would be negative and the result NaN.
    if (t >= 1) return 1;
    return 1 - std::sqrt(1 - t * t);
}
double Easing::easeOutCirc(double t) {
    // Just below 0, (t - 1)^2 exceeds 1 and the root would be NaN.
    if (t <= 0) return 0;
    return std::sqrt(1 - (t - 1) * (t - 1));
}
double Easing::easeInOutCirc(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Each root falls to 0 at the middle, so both sides give 0.5 there.
    return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                   : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}

double Easing::easeInBack(double t) {
    // The squared term outweighs the cubed one early on and pulls the value below 0: about -0.088
    // at t = 0.5.
    return (BACK + 1) * t * t * t - BACK * t * t;
}
// Equals 1 - easeInBack(1 - t), so it passes 1 by the same amount: about 1.088 at t = 0.5.
double Easing::easeOutBack(double t) {
    const double u = t - 1;
    return 1 + (BACK + 1) * u * u * u + BACK * u * u;
}
double Easing::easeInOutBack(double t) {
    if (t < 0.5) return (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2;
    // u runs from -1 to 0 over the second half; at -1 the result is (-1 + 2) / 2 = 0.5, which
    // joins the first half.
    const double u = 2 * t - 2;
    return (u * u * ((BACK_IN_OUT + 1) * u + BACK_IN_OUT) + 2) / 2;
}

// Decaying sine waves: three swings in the single curves, a period of 0.45 in the in-out one.
double Easing::easeInElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The offset 10.75 brings the sine to -1 as t nears 1, so the growing wave arrives at 1.
    return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * PI / 3));
}
double Easing::easeOutElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Near t = 0 the sine is sin(-pi / 2) = -1, so the curve leaves from 0 and then swings around
    // 1.
    return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * (2 * PI / 3)) + 1;
}
double Easing::easeInOutElastic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // At t = 0.5 the argument is -1.125 * 2 pi / 4.5 = -pi / 2, so the wave is -1 and both halves
    // give 0.5.
    const double wave = std::sin((20 * t - 11.125) * (2 * PI / 4.5));
    return t < 0.5 ? -(std::pow(2, 20 * t - 10) * wave) / 2
                   : (std::pow(2, -20 * t + 10) * wave) / 2 + 1;
}

// Four parabolic hops of shrinking height, each landing on 1.
double Easing::easeOutBounce(double t) {
    constexpr double strength = 7.5625;
    constexpr double span = 2.75;
    if (t >= 1) return 1;
    // 7.5625 is 2.75 squared, so this first piece reaches 1 at t = 1 / 2.75.
    if (t < 1 / span) return strength * t * t;
    if (t < 2 / span) {
        // Centres t on this hop, whose low point is 0.75. Either edge lies 0.5 / 2.75 away, which
        // adds 0.25 and gives 1, so the pieces join. The later hops work the same way from 0.9375
        // and 0.984375.
        t -= 1.5 / span;
        return strength * t * t + 0.75;
    }
    if (t < 2.5 / span) {
        t -= 2.25 / span;
        return strength * t * t + 0.9375;
    }
    t -= 2.625 / span;
    return strength * t * t + 0.984375;
}
double Easing::easeInBounce(double t) {
    return 1 - easeOutBounce(1 - t);
}
// Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 - 0.765625) / 2,
// about 0.117.
double Easing::easeInOutBounce(double t) {
    return t < 0.5 ? (1 - easeOutBounce(1 - 2 * t)) / 2 : (1 + easeOutBounce(2 * t - 1)) / 2;
}

EaseFunction Easing::named(std::string_view name) {
    for (const auto& curve : CURVES)
        if (curve.name == name) return curve.function;
    // The answer is never null; isKnown tells an unknown name from a real "linear".
    return linear;
}

bool Easing::isKnown(std::string_view name) {
    for (const auto& curve : CURVES)
        if (curve.name == name) return true;
    return false;
}

}  // namespace platform
