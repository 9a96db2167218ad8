#pragma once

#include <string_view>

namespace platform {

// An easing curve: normalised time 0..1 in, progress out. Every curve gives 0 at 0 and 1 at 1;
// only the back and elastic curves leave 0..1 in between.
using EaseFunction = double (*)(double);

// The named easing curves, each a pure function of normalised time.
class Easing {
public:
    static double linear(double t);

    // "easeIn", "easeOut" and "easeInOut" are the quadratic curves.
    static double easeInQuad(double t);
    static double easeOutQuad(double t);
    static double easeInOutQuad(double t);
    static double easeInCubic(double t);
    static double easeOutCubic(double t);
    static double easeInOutCubic(double t);
    static double easeInQuart(double t);
    static double easeOutQuart(double t);
    static double easeInOutQuart(double t);
    static double easeInQuint(double t);
    static double easeOutQuint(double t);
    static double easeInOutQuint(double t);
    static double easeInSine(double t);
    static double easeOutSine(double t);
    static double easeInOutSine(double t);
    static double easeInExpo(double t);
    static double easeOutExpo(double t);
    static double easeInOutExpo(double t);
    static double easeInCirc(double t);
    static double easeOutCirc(double t);
    static double easeInOutCirc(double t);
    static double easeInBack(double t);
    static double easeOutBack(double t);
    static double easeInOutBack(double t);
    static double easeInElastic(double t);
    static double easeOutElastic(double t);
    static double easeInOutElastic(double t);
    static double easeInBounce(double t);
    static double easeOutBounce(double t);
    static double easeInOutBounce(double t);

    static double easeIn(double t) { return easeInQuad(t); }
    static double easeOut(double t) { return easeOutQuad(t); }
    static double easeInOut(double t) { return easeInOutQuad(t); }

    // The curve of that name ("easeOutCubic"); an unknown name means linear.
    static EaseFunction named(std::string_view name);
    // Whether the name is one of the curves above.
    static bool isKnown(std::string_view name);
};

}  // namespace platform
