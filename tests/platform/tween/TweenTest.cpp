/*
 * Checks tweens from start to end: the values on the way, delays, completion, replacement, kills
 * and targets that vanish. Tests call Tween::to() or tintTo() on the fixture's container, jump the
 * virtual clock with frameAt() and read the properties back. Tweens are found by target and
 * property, and that pair decides what a new tween takes over and what a kill stops. Tween times
 * are in seconds, while the clock and DelayedCall count milliseconds.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/display/Shape.h"
#include "platform/display/Tint.h"
#include "platform/time/FrameLoop.h"

using namespace platform;
using Property = TweenProperty;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, ValuesFollowTheEaseAtSampledTimes) {
    struct Sample {
        const char* ease;
        double seconds;
        // The ease of the elapsed share, times 200. easeOutCubic after 1 of 2 s gives 0.875 * 200
        // = 175, and easeInOutCubic after 0.5 s gives 0.0625 * 200 = 12.5. The unknown name runs
        // as linear.
        double expectedX;
    };
    // x from 0 to 200 over 2 s.
    const Sample samples[] = {
        {"linear", 0.5, 50},          {"linear", 1.5, 150},        {"easeOutCubic", 1, 175},
        {"easeInCubic", 1, 25},       {"easeOutQuint", 1, 193.75}, {"easeOut", 1, 150},
        {"easeOutBack", 1, 217.5395}, {"nonsense", 1, 100},        {"easeInOutCubic", 0.5, 12.5},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(std::string(sample.ease) + " at " + std::to_string(sample.seconds));
        // Each sample starts from an empty loop, time 0 and x = 0, since a tween takes its start
        // value from the target.
        loop().reset();
        clock.set(0);
        target->setX(0);
        Tween::to(*target, 2, {{Property::X, 200}}, {.ease = Easing::named(sample.ease)});
        frameAt(sample.seconds);
        EXPECT_NEAR(target->x(), sample.expectedX, 1e-3);
        frameAt(2);
        // Compared exactly: the last step must land on the end value without a rounding remainder,
        // also for the curve that overshoots.
        EXPECT_DOUBLE_EQ(target->x(), 200);
    }
}

TEST_F(TweenTest, EveryDisplayPropertyReachesItsEnd) {
    Tween::to(*target, 1,
              {{Property::X, 10},
               {Property::Y, 20},
               {Property::Alpha, 0.5},
               {Property::ScaleX, 2},
               {Property::ScaleY, 3}},
              {.ease = Easing::linear});
    frameAt(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 5);
    EXPECT_DOUBLE_EQ(target->y(), 10);
    // Alpha and the scales start at 1, so half way they stand at 0.75, 1.5 and 2.
    EXPECT_DOUBLE_EQ(target->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(target->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(target->scaleY(), 2);
    frameAt(1);
    EXPECT_DOUBLE_EQ(target->x(), 10);
    EXPECT_DOUBLE_EQ(target->y(), 20);
    EXPECT_DOUBLE_EQ(target->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(target->scaleX(), 2);
    EXPECT_DOUBLE_EQ(target->scaleY(), 3);
    EXPECT_FALSE(Tween::isTweening(target.get()));
}

TEST_F(TweenTest, SizeTweensScaleTheContent) {
    auto box = std::make_shared<Shape>();
    box->beginFill(0xFF0000);
    box->drawRect(0, 0, 100, 50);
    box->endFill();
    Tween::to(*box, 1, {{Property::Width, 300}, {Property::Height, 25}}, {.ease = Easing::linear});
    frameAt(0.5);
    // Width goes from 100 to 300 and is 200 half way. Height goes from 50 to 25, which takes
    // scaleY from 1 to 0.5 and so through 0.75.
    EXPECT_DOUBLE_EQ(box->width(), 200);
    EXPECT_DOUBLE_EQ(box->scaleY(), 0.75);
    frameAt(1);
    EXPECT_DOUBLE_EQ(box->width(), 300);
    EXPECT_DOUBLE_EQ(box->height(), 25);
}

TEST_F(TweenTest, ADelayedTweenWaitsAndReadsItsStartWhenItBegins) {
    target->setX(0);
    Tween::to(*target, 1, {{Property::X, 100}}, {.delay = 0.5, .ease = Easing::linear});
    EXPECT_TRUE(Tween::isTweening(target.get()));
    frameAt(0.4);
    EXPECT_DOUBLE_EQ(target->x(), 0);
    target->setX(20);  // moved by someone else during the delay
    // The tween began at 0.5 s from x = 20, so half way it stands at 20 + 80 / 2 = 60. A start
    // value read when the tween was created would give 50.
    frameAt(1.0);
    EXPECT_DOUBLE_EQ(target->x(), 60);
    frameAt(1.5);
    EXPECT_DOUBLE_EQ(target->x(), 100);
}

TEST_F(TweenTest, CompletionsArriveInEndOrderAfterTheEndValues) {
    std::vector<std::string> order;
    auto second = std::make_shared<Container>();
    Tween::to(*target, 1, {{Property::X, 10}}, {.onComplete = [&] {
        // Records what a completion sees: x already at its end value and the target no longer
        // tweening.
        order.push_back("a:" + std::to_string(int(target->x())) +
                        (Tween::isTweening(target.get()) ? ":tweening" : ":idle"));
    }});
    Tween::to(*second, 0.5, {{Property::X, 5}}, {.onComplete = [&] { order.push_back("b"); }});
    Tween::to(*second, 1, {{Property::Y, 5}}, {.onComplete = [&] { order.push_back("c"); }});
    frameAt(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
    // The first and third tweens both end at 1 s and finish in this one late frame. They complete
    // in the order in which they were created.
    frameAt(1.2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a:10:idle", "c"}));
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenOfTheSameProperty) {
    Tween::to(*target, 1, {{Property::X, 100}},
              {.ease = Easing::linear, .onComplete = [&] {
                   // Started while the first tween is completing. That tween must have let go of x
                   // by then, or ending it could take the new one down as well.
                   Tween::to(*target, 1, {{Property::X, 0}}, {.ease = Easing::linear});
               }});
    frameAt(1);
    EXPECT_DOUBLE_EQ(target->x(), 100);
    EXPECT_TRUE(Tween::isTweening(target.get(), Property::X));
    // The second tween began at 1 s, so it is half way from 100 back to 0.
    frameAt(1.5);
    EXPECT_DOUBLE_EQ(target->x(), 50);
}

TEST_F(TweenTest, ANewTweenTakesOverOnlyTheSharedProperty) {
    int firstCompleted = 0;
    Tween::to(*target, 1, {{Property::X, 100}, {Property::Y, 100}},
              {.ease = Easing::linear, .onComplete = [&] { ++firstCompleted; }});
    frameAt(0.5);
    // Takes x over at 50 and leaves y with the first tween, which therefore still has something to
    // finish and completes as usual.
    Tween::to(*target, 1, {{Property::X, 0}}, {.ease = Easing::linear});
    frameAt(1);
    EXPECT_DOUBLE_EQ(target->x(), 25);  // the new tween from 50 towards 0
    EXPECT_DOUBLE_EQ(target->y(), 100);
    EXPECT_EQ(firstCompleted, 1);  // it still ran its y to the end
    frameAt(1.5);
    EXPECT_DOUBLE_EQ(target->x(), 0);
}

TEST_F(TweenTest, AFullyReplacedTweenIsDroppedWithoutCompletion) {
    int firstCompleted = 0;
    Tween::to(*target, 1, {{Property::Alpha, 0}}, {.onComplete = [&] { ++firstCompleted; }});
    frameAt(0.2);
    // Alpha was the first tween's sole property. With nothing left to drive, that tween goes away
    // and its completion is not called.
    Tween::to(*target, 1, {{Property::Alpha, 1}});
    frameAt(2);
    EXPECT_EQ(firstCompleted, 0);
    EXPECT_DOUBLE_EQ(target->alpha(), 1);
}

TEST_F(TweenTest, AWaitingTweenTakesOverWhenItStartsNotBefore) {
    // Fade in now, fade out later: both written up front.
    target->setAlpha(0);
    Tween::to(*target, 1, {{Property::Alpha, 0}}, {.delay = 2, .ease = Easing::linear});
    // Neither tween removes the other here, although both drive alpha: the takeover happens when a
    // tween begins, and the fade-out does not begin until 2 s.
    Tween::to(*target, 1, {{Property::Alpha, 1}}, {.ease = Easing::linear});
    frameAt(1);
    EXPECT_DOUBLE_EQ(target->alpha(), 1);
    // Half way through the fade-out, which read its start value of 1 when its delay ran out.
    frameAt(2.5);
    EXPECT_DOUBLE_EQ(target->alpha(), 0.5);
    frameAt(3);
    EXPECT_DOUBLE_EQ(target->alpha(), 0);
}

TEST_F(TweenTest, KillingSomePropertiesLeavesThemAndRunsTheRest) {
    int completed = 0;
    Tween::to(*target, 1, {{Property::X, 100}, {Property::Y, 100}},
              {.ease = Easing::linear, .onComplete = [&] { ++completed; }});
    frameAt(0.5);
    // x stays at the 50 it had reached. The tween lives on for y and still completes.
    Tween::killTweensOf(target.get(), {Property::X});
    EXPECT_FALSE(Tween::isTweening(target.get(), Property::X));
    EXPECT_TRUE(Tween::isTweening(target.get(), Property::Y));
    frameAt(1);
    EXPECT_DOUBLE_EQ(target->x(), 50);
    EXPECT_DOUBLE_EQ(target->y(), 100);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingEverythingFreezesValuesWithoutCompletionOrVisibility) {
    int completed = 0;
    Tween::to(*target, 1, {{Property::X, 100}},
              {.ease = Easing::linear, .onComplete = [&] { ++completed; }, .visibleAtEnd = false});
    // Still waiting when the kill comes. It must go too, or y would reach 100 before the frame at
    // 5 s.
    Tween::to(*target, 1, {{Property::Y, 100}}, {.delay = 3});
    frameAt(0.5);
    Tween::killTweensOf(target.get());
    EXPECT_FALSE(Tween::isTweening(target.get()));
    frameAt(5);
    EXPECT_DOUBLE_EQ(target->x(), 50);
    EXPECT_DOUBLE_EQ(target->y(), 0);
    // visibleAtEnd belongs to a regular end, so a killed tween does not hide its target.
    EXPECT_TRUE(target->visible());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillingTheLastPropertyOfATweenDropsIt) {
    int completed = 0;
    TweenId id = Tween::to(*target, 1, {{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    // Alpha was not being tweened, and naming it changes nothing. Losing x drops the tween at
    // once, before another frame runs.
    Tween::killTweensOf(target.get(), {Property::X, Property::Alpha});
    EXPECT_FALSE(Tween::isActive(id));
    frameAt(2);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnce) {
    std::vector<double> seenAtCompletion;
    // All of this happens inside to(), without a frame: values, then visibility, then completion.
    // A completion handler must therefore be ready to run before to() returns.
    Tween::to(
        *target, 0, {{Property::X, 50}, {Property::Alpha, 0}},
        {.onComplete = [&] { seenAtCompletion.push_back(target->x()); }, .visibleAtEnd = false});
    EXPECT_EQ(seenAtCompletion, (std::vector<double>{50}));
    EXPECT_DOUBLE_EQ(target->alpha(), 0);
    EXPECT_FALSE(target->visible());
    EXPECT_FALSE(Tween::isTweening(target.get()));
}

TEST_F(TweenTest, ZeroDurationWithADelayAppliesWhenTheDelayIsOver) {
    int completed = 0;
    Tween::to(*target, 0, {{Property::X, 50}}, {.delay = 0.5, .onComplete = [&] { ++completed; }});
    frameAt(0.4);
    EXPECT_DOUBLE_EQ(target->x(), 0);
    // The tween begins and ends in this same frame.
    frameAt(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 50);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, NegativeOrNaNTimesCountAsZero) {
    Tween::to(*target, -1, {{Property::X, 5}});
    EXPECT_DOUBLE_EQ(target->x(), 5);
    // NaN compares false with everything, so a check for times below zero would not catch it. Both
    // the NaN duration and the negative delay must count as 0 for x to change at once.
    Tween::to(*target, std::nan(""), {{Property::X, 7}}, {.delay = -2});
    EXPECT_DOUBLE_EQ(target->x(), 7);
}

TEST_F(TweenTest, VisibilityChangesAtTheEndBeforeCompletion) {
    struct VisibilityCase {
        bool startVisible;
        // Without a value the tween leaves visibility as it found it.
        std::optional<bool> visibleAtEnd;
        bool expectedEnd;
    };
    const VisibilityCase cases[] = {{true, false, false},
                                    {false, true, true},
                                    {true, std::nullopt, true},
                                    {false, std::nullopt, false}};
    for (const auto& item : cases) {
        loop().reset();
        clock.set(0);
        target->setVisible(item.startVisible);
        target->setAlpha(1);
        // Starts as the opposite of what is expected, so the check below fails if the completion
        // never runs.
        bool visibleInCompletion = !item.expectedEnd;
        Tween::to(*target, 1, {{Property::Alpha, 0}},
                  {.onComplete = [&] { visibleInCompletion = target->visible(); },
                   .visibleAtEnd = item.visibleAtEnd});
        frameAt(0.9);
        // Visibility must not change early, even for a target that is to be shown: it switches at
        // the end, together with the last step.
        EXPECT_EQ(target->visible(), item.startVisible);
        frameAt(1);
        EXPECT_EQ(target->visible(), item.expectedEnd);
        EXPECT_EQ(visibleInCompletion, item.expectedEnd);
    }
}

TEST_F(TweenTest, AColourTweenPassesThroughTheMixOfTwoTints) {
    target->setColorTransform(ColorTransform::tint(0x000000));
    Tween::tintTo(*target, 1, 0xF15B29, {.ease = Easing::linear});
    frameAt(0.5);
    const ColorTransform& middle = target->colorTransform();
    // A tint has multipliers of 0 and its colour in the offsets. Going from black, half way is
    // half of each channel: 0xF1 is 241, so red stands at 120.5.
    EXPECT_DOUBLE_EQ(middle.redOffset, 0xF1 / 2.0);
    EXPECT_DOUBLE_EQ(middle.greenOffset, 0x5B / 2.0);
    EXPECT_DOUBLE_EQ(middle.blueOffset, 0x29 / 2.0);
    EXPECT_DOUBLE_EQ(middle.redMultiplier, 0);
    EXPECT_DOUBLE_EQ(middle.alphaMultiplier, 1);
    frameAt(1);
    EXPECT_EQ(target->colorTransform(), ColorTransform::tint(0xF15B29));
}

TEST_F(TweenTest, RemovingATintReturnsToTheIdentity) {
    target->setColorTransform(ColorTransform::tint(0xFFFFFF));
    // No colour means going back to the identity transform. Half way this has to equal a white
    // tint at half strength.
    Tween::tintTo(*target, 1, std::nullopt, {.ease = Easing::linear});
    frameAt(0.5);
    EXPECT_EQ(target->colorTransform(), tint(0xFFFFFF, 0.5));
    frameAt(1);
    EXPECT_TRUE(target->colorTransform().isIdentity());
}

TEST_F(TweenTest, ColourAndPositionTweensAreKilledSeparately) {
    Tween::tintTo(*target, 1, 0xFF0000);
    Tween::to(*target, 1, {{Property::X, 100}});
    // Colour has its own property key, so x keeps running. No frame has passed yet, so the target
    // keeps the identity transform it began with.
    Tween::killTweensOf(target.get(), {Property::Color});
    EXPECT_FALSE(Tween::isTweening(target.get(), Property::Color));
    EXPECT_TRUE(Tween::isTweening(target.get(), Property::X));
    frameAt(1);
    EXPECT_TRUE(target->colorTransform().isIdentity());
    EXPECT_DOUBLE_EQ(target->x(), 100);
}

TEST_F(TweenTest, ZeroDurationColourTweenTintsAtOnce) {
    Tween::tintTo(*target, 0, 0x9C9C9C);
    EXPECT_EQ(target->colorTransform(), ColorTransform::tint(0x9C9C9C));
}

TEST_F(TweenTest, KillingATargetsTweensCancelsItsDelayedCalls) {
    int calls = 0;
    DelayedCall::call(target.get(), 500, [&] { ++calls; });
    Tween::killTweensOf(target.get(), {Property::X});  // a partial kill leaves them
    DelayedCall::call(target.get(), 500, [&] { ++calls; });
    // Both calls were made at time 0 and are due at 500 ms, so 2 shows that the partial kill
    // spared the first one.
    clock.set(600);
    loop().frame();
    EXPECT_EQ(calls, 2);

    DelayedCall::call(target.get(), 500, [&] { ++calls; });
    // A kill that names no properties also cancels the target's delayed calls. This one was due at
    // 600 + 500 = 1100 ms.
    Tween::killTweensOf(target.get());
    clock.set(2000);
    loop().frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, AGenericTweenDrivesAnyGetterAndSetter) {
    double volume = 1;
    int key = 0;
    Tween::to(&key, 1,
              {{.get = [&] { return volume; }, .set = [&](double v) { volume = v; }, .end = 0}},
              {.ease = Easing::linear});
    EXPECT_TRUE(Tween::isTweening(&key));
    frameAt(0.25);
    EXPECT_DOUBLE_EQ(volume, 0.75);
    // A getter and setter pair is tracked under Property::Value, so that is the name to kill it
    // by. The volume stays at 0.75.
    Tween::killTweensOf(&key, {Property::Value});
    frameAt(1);
    EXPECT_DOUBLE_EQ(volume, 0.75);
    EXPECT_FALSE(Tween::isTweening(&key));
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsWithoutTouchingIt) {
    int completed = 0;
    Tween::to(*target, 1, {{Property::X, 100}}, {.onComplete = [&] { ++completed; }});
    // Saved before the reset, after which target.get() is null. The address serves as a lookup key
    // and is not dereferenced.
    const void* key = target.get();
    // The tween does not keep its target alive. The frames that follow must notice the loss, drop
    // the tween and skip its completion.
    target.reset();
    frameAt(0.5);
    frameAt(1);
    EXPECT_FALSE(Tween::isTweening(key));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ResettingTheLoopDropsEveryTween) {
    Tween::to(*target, 1, {{Property::X, 100}});
    loop().reset();
    EXPECT_FALSE(Tween::isTweening(target.get()));
    // A reset must leave the tweens able to start again: this one has to be driven by the loop as
    // before, while x shows that the dropped tween is gone.
    Tween::to(*target, 1, {{Property::Y, 100}}, {.ease = Easing::linear});
    frameAt(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 0);
    EXPECT_DOUBLE_EQ(target->y(), 50);
}

TEST_F(TweenTest, StepsAreTimeBasedNotFrameBased) {
    auto fast = std::make_shared<Container>();
    Tween::to(*target, 1, {{Property::X, 90}}, {.ease = Easing::easeOutCubic});
    run(0.5, 1000.0 / 30);
    // Kept for the comparison with the second target. Both runs stop exactly at 0.5 s, since run()
    // shortens its last frame if needed, and both should give 0.875 * 90 = 78.75.
    const double at30Hz = target->x();
    // Clears the first tween before the clock goes back to 0, so that the second run has the loop
    // to itself.
    loop().reset();
    clock.set(0);
    Tween::to(*fast, 1, {{Property::X, 90}}, {.ease = Easing::easeOutCubic});
    run(0.5, 1000.0 / 120);
    EXPECT_DOUBLE_EQ(fast->x(), at30Hz);
}

}  // namespace
