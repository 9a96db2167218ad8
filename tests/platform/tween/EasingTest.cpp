/*
 * Checks the easing curves as plain functions from progress to eased value, with no clock or loop.
 * One table feeds the first two tests: each row is looked up by name, then checked at both ends,
 * at one sample and for whether it leaves the unit range. The last test covers the lookup itself,
 * including the fallback for unknown names.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

struct CurveCase {
    const char* name;
    // An in-out curve is often sampled at 0.25 or 0.75, because its halves meet at 0.5 whatever
    // their power. For easeInOutQuart, 0.75 gives 1 - 8 * 0.25^4 = 0.96875.
    double t;
    double expected;
    bool overshoots;  // leaves 0..1 somewhere between the ends
};

// Sample values worked out by hand from each curve's formula.
const CurveCase CURVES[] = {
    {"linear", 0.3, 0.3, false},
    {"easeIn", 0.5, 0.25, false},
    {"easeOut", 0.5, 0.75, false},
    {"easeInOut", 0.25, 0.125, false},
    {"easeInQuad", 0.5, 0.25, false},
    {"easeOutQuad", 0.5, 0.75, false},
    {"easeInOutQuad", 0.75, 0.875, false},
    {"easeInCubic", 0.5, 0.125, false},
    {"easeOutCubic", 0.5, 0.875, false},
    {"easeInOutCubic", 0.25, 0.0625, false},
    {"easeInQuart", 0.5, 0.0625, false},
    {"easeOutQuart", 0.5, 0.9375, false},
    {"easeInOutQuart", 0.75, 0.96875, false},
    {"easeInQuint", 0.5, 0.03125, false},
    {"easeOutQuint", 0.5, 0.96875, false},
    {"easeInOutQuint", 0.75, 0.984375, false},
    {"easeInSine", 0.5, 1 - std::sqrt(0.5), false},
    {"easeOutSine", 0.5, std::sqrt(0.5), false},
    {"easeInOutSine", 0.5, 0.5, false},
    {"easeInExpo", 0.5, 0.03125, false},
    {"easeOutExpo", 0.5, 0.96875, false},
    {"easeInOutExpo", 0.25, 0.015625, false},
    {"easeInCirc", 0.5, 1 - std::sqrt(0.75), false},
    {"easeOutCirc", 0.5, std::sqrt(0.75), false},
    {"easeInOutCirc", 0.5, 0.5, false},
    {"easeInBack", 0.5, -0.0876975, true},
    {"easeOutBack", 0.5, 1.0876975, true},
    {"easeInOutBack", 0.5, 0.5, true},
    {"easeInElastic", 0.5, -0.015625, true},
    {"easeOutElastic", 0.5, 1.015625, true},
    {"easeInOutElastic", 0.5, 0.5, true},
    {"easeInBounce", 0.5, 0.234375, false},
    {"easeOutBounce", 0.5, 0.765625, false},
    {"easeInOutBounce", 0.5, 0.5, false},
};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsSample) {
    for (const auto& curve : CURVES) {
        SCOPED_TRACE(curve.name);
        // An unknown name falls back to linear, which would pass both end checks, so a misspelt
        // row has to be stopped here.
        ASSERT_TRUE(Easing::isKnown(curve.name));
        EaseFunction f = Easing::named(curve.name);
        EXPECT_NEAR(f(0), 0, 1e-12);
        EXPECT_NEAR(f(1), 1, 1e-12);
        EXPECT_NEAR(f(curve.t), curve.expected, 1e-7);
    }
}

TEST(EasingTest, OnlyBackAndElasticCurvesLeaveTheUnitRange) {
    for (const auto& curve : CURVES) {
        SCOPED_TRACE(curve.name);
        EaseFunction f = Easing::named(curve.name);
        bool outside = false;
        for (int i = 0; i <= 1000; ++i) {
            const double value = f(i / 1000.0);
            // The small margin keeps rounding near the ends from counting as an overshoot.
            if (value < -1e-12 || value > 1 + 1e-12) outside = true;
        }
        // Equality works both ways: a curve marked as overshooting must really leave the range at
        // one of the 1001 points.
        EXPECT_EQ(outside, curve.overshoots);
    }
}

TEST(EasingTest, NamesLookUpTheirFunctionsAndUnknownNamesAreLinear) {
    struct NameCase {
        std::string name;
        EaseFunction expected;
    };
    const NameCase cases[] = {
        {"easeOutCubic", Easing::easeOutCubic},
        {"easeOutQuint", Easing::easeOutQuint},
        {"easeOut", Easing::easeOut},
        {"linear", Easing::linear},
        {"", Easing::linear},
        {"easeoutcubic", Easing::linear},  // names are case-sensitive
        {"strongEaseOut", Easing::linear},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // The functions themselves are compared, so EaseFunction has to support ==, which a
        // std::function would not.
        EXPECT_EQ(Easing::named(item.name), item.expected);
    }
    // named() gives the same answer for "linear" and for an unknown name; isKnown() tells them
    // apart.
    EXPECT_FALSE(Easing::isKnown("strongEaseOut"));
}

}  // namespace
