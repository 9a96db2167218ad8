/*
 * Checks throws: motion that starts at a given velocity, slows down and comes to rest within
 * bounds. ThrowPath::plan() works out the whole course in advance, so the first tests sample it as
 * a function of time without a loop. ThrowTween::to() plays such a course on a property, and the
 * fixture tests run it on the virtual clock. Throws share their targets and properties with Tween,
 * so Tween's calls find, kill and replace them.
 */
#include "platform/tween/ThrowTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "TweenFixture.h"

using namespace platform;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct ThrowCase {
    const char* name;
    double start;
    double velocity;
    double min;
    double max;
    // The longest time, in seconds, that the course may spend past a bound before it rests there.
    // With 0 it must not pass the bound at all.
    double tolerance;
    // For the first row T = 600 / 300 = 2 s is cut to 1.1 s, so the end is -500 - 600 * 1.1 / 5 =
    // -632. The short coast has T = 0.2 s and ends at -500 + 60 * 0.2 / 5 = -497.6.
    double expectedEnd;
    bool overshoots;
    // A throw eased exactly onto a bound takes T = 5 * distance / speed. The row without tolerance
    // covers 100 at 3000, which gives 5 * 100 / 3000 = 0.1667 s.
    double shortest;  // duration range, seconds
    double longest;
    double startSpeed;  // NaN: not checked
};

// A list scrolled by its y: content between -2000 (far end) and 0 (top), resistance 300,
// quintic ease-out, durations 0.1..1.1 s. A free throw covers v T / 5 in T = |v| / 300.
const ThrowCase CASES[] = {
    {"coast inside, longest", -500, -600, -2000, 0, 0.3, -632, false, 1.1, 1.1, -600},
    {"short coast", -500, 60, -2000, 0, 0.3, -497.6, false, 0.2, 0.2, 60},
    {"no velocity settles", -500, 0, -2000, 0, 0.3, -500, false, 0.1, 0.1, 0},
    {"NaN velocity is none", -500, NaN, -2000, 0, 0.3, -500, false, 0.1, 0.1, 0},
    {"infinite velocity is none", -500, INF, -2000, 0, 0.3, -500, false, 0.1, 0.1, 0},
    {"negative infinity is none", -500, -INF, -2000, 0, 0.3, -500, false, 0.1, 0.1, 0},
    {"below the far end returns", -2100, 0, -2000, 0, 0.3, -2000, false, 1.1, 1.1, NaN},
    {"above the top returns", 30, 0, -2000, 0, 0.3, 0, false, 0.7071, 0.7072, NaN},
    {"above, flung further out", 30, 500, -2000, 0, 0.3, 0, false, 0.7071, 0.7072, NaN},
    {"above, flung back in", 30, -3000, -2000, 0, 0.3, 0, false, 0.1, 0.1, NaN},
    {"past the top and back", -100, 3000, -2000, 0, 0.3, 0, true, 0.3, 0.4, 3000},
    {"past the far end and back", -1900, -3000, -2000, 0, 0.3, -2000, true, 0.3, 0.4, -3000},
    {"huge velocity", -500, 1e7, -2000, 0, 0.3, 0, true, 0.0, 0.31, 1e7},
    {"no tolerance eases onto the bound", -100, 3000, -2000, 0, 0, 0, false, 0.166, 0.167, 3000},
    {"bounds in either order", -500, -600, 0, -2000, 0.3, -632, false, 1.1, 1.1, -600},
    {"content that fits", 0, 500, 0, 0, 0.3, 0, true, 0.1, 0.3, 500},
};

TEST(ThrowPathTest, EndsInsideItsBoundsWithinItsTimes) {
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        // Resistance and the duration range are not set here and come from the defaults of
        // ThrowOptions. Changing those defaults moves the expected ends and times in the table.
        ThrowOptions options;
        options.velocity = c.velocity;
        options.min = c.min;
        options.max = c.max;
        options.overshootTolerance = c.tolerance;
        const ThrowPath path = ThrowPath::plan(c.start, options);
        // One row gives its bounds in reverse, so they are sorted before use.
        const double low = std::min(c.min, c.max), high = std::max(c.min, c.max);

        EXPECT_NEAR(path.end(), c.expectedEnd, 1e-6);
        // No margin here: rounding must not leave the resting value even slightly outside the
        // bounds.
        EXPECT_GE(path.end(), low);
        EXPECT_LE(path.end(), high);
        EXPECT_GE(path.duration(), c.shortest - 1e-9);
        EXPECT_LE(path.duration(), c.longest + 1e-9);
        EXPECT_EQ(path.overshoots(), c.overshoots);
        EXPECT_LE(path.duration() - path.overshootStart(), c.tolerance + 1e-9);
        EXPECT_DOUBLE_EQ(path.valueAt(0), c.start);
        EXPECT_DOUBLE_EQ(path.valueAt(path.duration()), path.end());
        // A late frame can ask for a time past the end, and the value must then stay put.
        EXPECT_DOUBLE_EQ(path.valueAt(path.duration() + 5), path.end());

        // Two rules apply. A course that starts inside may leave the bounds only once its
        // overshoot has begun. One that starts outside must stay between its start and its end.
        const bool startsInside = c.start >= low && c.start <= high;
        for (double t = 0; t < path.duration(); t += 0.0005) {
            const double value = path.valueAt(t);
            if (startsInside) {
                const bool outside = value < low - 1e-6 || value > high + 1e-6;
                if (outside) {
                    ASSERT_GE(t, path.overshootStart() - 1e-9) << "out early at " << t;
                }
            } else {
                // A return never passes the bound it returns to.
                ASSERT_GE(value, std::min(c.start, path.end()) - 1e-9) << t;
                ASSERT_LE(value, std::max(c.start, path.end()) + 1e-9) << t;
            }
        }
        if (!std::isnan(c.startSpeed)) {
            const double h = 1e-7;
            // The slope over the first 0.1 microseconds stands for the starting speed. The fixed
            // 1e-6 in the margin below serves the rows whose speed is 0, where the relative part
            // vanishes.
            const double speed = (path.valueAt(h) - c.start) / h;
            EXPECT_NEAR(speed, c.startSpeed, std::abs(c.startSpeed) * 1e-3 + 1e-6);
        }
    }
}

TEST(ThrowPathTest, AnOvershootNeverGoesFurtherThanTheFreeThrowWould) {
    ThrowOptions options;
    options.velocity = 900;  // free end: -100 + 900 * 1.1 / 5 = 98
    options.min = -2000;
    options.max = 0;
    const ThrowPath path = ThrowPath::plan(-100, options);
    double farthest = -INF;
    for (double t = 0; t <= path.duration(); t += 0.0005)
        farthest = std::max(farthest, path.valueAt(t));
    // Without a real overshoot the limit of 98 would hold trivially.
    EXPECT_GT(farthest, 0);
    EXPECT_LE(farthest, 98 + 1e-9);
}

TEST(ThrowPathTest, TheCourseIsContinuous) {
    ThrowOptions options;
    options.velocity = 3000;
    options.min = -2000;
    options.max = 0;
    // This throw passes the top and comes back, so the samples also cross the point where the
    // overshoot begins, where a jump would be most likely.
    const ThrowPath path = ThrowPath::plan(-100, options);
    // Largest step between samples 0.1 ms apart, at a top speed of 3000 px/s: 0.3 px.
    for (double t = 0; t < path.duration(); t += 0.0001)
        ASSERT_LT(std::abs(path.valueAt(t + 0.0001) - path.valueAt(t)), 0.31) << t;
}

TEST(ThrowPathTest, ANonFiniteStartLandsInsideAtOnce) {
    ThrowOptions options;
    options.min = -50;
    options.max = -10;
    for (double start : {NaN, INF, -INF}) {
        const ThrowPath path = ThrowPath::plan(start, options);
        // The bounds leave out 0, and all three starts land on -10. Negative infinity does too,
        // although -50 is the bound on its side.
        EXPECT_DOUBLE_EQ(path.end(), -10);
        EXPECT_DOUBLE_EQ(path.duration(), 0);
    }
}

class ThrowTweenTest : public TweenFixture {
protected:
    // Sets velocity in units per second and the list's bounds; everything else keeps its default.
    ThrowOptions flick(double velocity) {
        ThrowOptions options;
        options.velocity = velocity;
        options.min = -2000;
        options.max = 0;
        return options;
    }
};

TEST_F(ThrowTweenTest, TheCurveIsTheSameAtEveryFrameRate) {
    struct Run {
        double frameMs;
        double valueAtQuarter = 0;
        double valueAtEnd = 0;
    };
    // Frames of 7 and 45 ms do not divide a quarter second evenly. run() shortens its last frame,
    // so each rate is still sampled at exactly 250 ms.
    Run runs[] = {{1000.0 / 60}, {1000.0 / 120}, {7}, {45}};
    for (auto& r : runs) {
        loop().reset();
        clock.set(0);
        target->setY(-100);
        ThrowTween::to(*target, TweenProperty::Y, flick(3000));
        // This throw lasts between 0.3 and 0.4 s, so a quarter second falls within it.
        run(0.25, r.frameMs);
        r.valueAtQuarter = target->y();
        run(2, r.frameMs);
        r.valueAtEnd = target->y();
        EXPECT_FALSE(Tween::isTweening(target.get()));
    }
    for (const auto& r : runs) {
        SCOPED_TRACE(r.frameMs);
        EXPECT_DOUBLE_EQ(r.valueAtQuarter, runs[0].valueAtQuarter);
        EXPECT_DOUBLE_EQ(r.valueAtEnd, 0);
    }
    EXPECT_GT(runs[0].valueAtQuarter, 0);  // still past the top a quarter second in
}

TEST_F(ThrowTweenTest, AKillLeavesTheValueWhereItIs) {
    int completed = 0;
    target->setY(-500);
    ThrowOptions options = flick(-1500);
    options.onComplete = [&] { ++completed; };
    ThrowTween::to(*target, TweenProperty::Y, options);
    EXPECT_TRUE(Tween::isTweening(target.get(), TweenProperty::Y));
    frameAt(0.2);
    const double held = target->y();
    // Proves that the throw was under way; otherwise a value that stays the same after the kill
    // would say nothing.
    EXPECT_LT(held, -500);
    Tween::killTweensOf(target.get());
    frameAt(0.5);
    frameAt(2);
    EXPECT_DOUBLE_EQ(target->y(), held);
    EXPECT_EQ(completed, 0);
}

TEST_F(ThrowTweenTest, ThrowsAndTweensOfOnePropertyReplaceEachOther) {
    int tweenCompleted = 0;
    Tween::to(*target, 1, {{TweenProperty::Y, -1000}}, {.onComplete = [&] { ++tweenCompleted; }});
    frameAt(0.1);
    // The throw starts from wherever the tween had brought y by 0.1 s and, without velocity,
    // settles there. A tween still running would carry y on to -1000 by 1.2 s.
    const ThrowPath path = ThrowTween::to(*target, TweenProperty::Y, flick(0));
    frameAt(1.2);
    EXPECT_EQ(tweenCompleted, 0);
    EXPECT_DOUBLE_EQ(target->y(), path.end());

    target->setY(-500);
    ThrowTween::to(*target, TweenProperty::Y, flick(-1500));
    // The throw would rest at -500 - 1500 * 1.1 / 5 = -830 by 2.3 s. Finding 0 at 3 s shows that
    // it stopped writing once the tween took over.
    frameAt(1.3);
    Tween::to(*target, 0.1, {{TweenProperty::Y, 0}});
    frameAt(3);
    EXPECT_DOUBLE_EQ(target->y(), 0);
}

TEST_F(ThrowTweenTest, CompletesOnceOnItsEnd) {
    int completed = 0;
    target->setY(40);
    ThrowOptions options = flick(0);
    options.onComplete = [&] { ++completed; };
    const ThrowPath path = ThrowTween::to(*target, TweenProperty::Y, options);
    // The extra second gives a second completion the chance to appear.
    run(path.duration() + 1);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(target->y(), 0);
}

TEST_F(ThrowTweenTest, TheGenericFormThrowsAnyValue) {
    double offset = -10;
    int key = 0;
    // The address of key names the tween, and the value is reached through the two lambdas. They
    // refer to locals, so the throw has to be over before the test returns.
    ThrowTween::to(
        &key, TweenProperty::Value, [&] { return offset; }, [&](double v) { offset = v; },
        flick(0));
    EXPECT_TRUE(Tween::isTweening(&key));
    run(2);
    EXPECT_DOUBLE_EQ(offset, -10);
    EXPECT_FALSE(Tween::isTweening(&key));
}

}  // namespace
