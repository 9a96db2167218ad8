/*
 * Follows a letter-by-letter text reveal through the looks it writes into its text field. A test
 * starts a reveal, puts the virtual clock at a chosen time, runs one frame and compares the offset
 * and alpha of each letter. An empty list of looks means that the field draws its text normally,
 * which is how a finished, stopped or destroyed reveal shows itself. Most expected numbers follow
 * from the timing set in linearOptions().
 */
#include "platform/tween/TextReveal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

using platform::Easing;
using platform::FrameLoop;
using platform::LetterLook;
using platform::LettersAtStart;
using platform::TextField;
using platform::TextReveal;
using platform::TextRevealOptions;
using platform::VirtualClock;

namespace {

// Letters 20 ms apart after 100 ms, each rising 10 units while fading in over 40 ms, on a
// straight curve so the samples are exact.
TextRevealOptions linearOptions() {
    // Letter i starts at 100 + 20 * i ms and has progress p = (time - start) / 40, held within 0
    // and 1. Its offsetY is then 10 * (1 - p) and its alpha p. Four letters end at 100 + 3 * 20 +
    // 40 = 200 ms.
    TextRevealOptions options;
    options.intervalMs = 20;
    options.delayMs = 100;
    options.effect.fromOffsetY = 10;
    options.effect.fromAlpha = 0;
    options.effect.durationMs = 40;
    options.effect.ease = Easing::linear;
    return options;
}

// The values are offsetX, offsetY and alpha. This is the look at p = 0 and has to change together
// with linearOptions().
const LetterLook HIDDEN{0, 10, 0};
const LetterLook PLACED{0, 0, 1};

class TextRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
        field = std::make_shared<TextField>();
        field->setText("ABCD");
    }
    void TearDown() override {
        loop().reset();
        loop().setClock(nullptr);
    }
    static FrameLoop& loop() { return FrameLoop::instance(); }

    // Moves the clock to a time since the test's start and runs one frame there.
    void frameAt(double ms) {
        // The clock jumps straight to the time with no frames between, so the looks must depend on
        // time and not on the number of frames.
        clock.set(ms);
        loop().frame();
    }

    VirtualClock clock;
    std::shared_ptr<TextField> field;
};

struct Sample {
    double timeMs;
    // Empty: the reveal is over and the field draws its text normally.
    std::vector<LetterLook> looks;
};

void expectLooks(const std::vector<LetterLook>& actual, const std::vector<LetterLook>& expected) {
    // Unequal sizes end the helper before the loop can index past the shorter list. The calling
    // test still goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("letter " + std::to_string(i));
        EXPECT_NEAR(actual[i].offsetX, expected[i].offsetX, 1e-9);
        EXPECT_NEAR(actual[i].offsetY, expected[i].offsetY, 1e-9);
        EXPECT_NEAR(actual[i].alpha, expected[i].alpha, 1e-9);
    }
}

TEST_F(TextRevealTest, LettersArriveOneAfterAnother) {
    TextReveal reveal(field, linearOptions());
    reveal.start();
    // At 130 ms the first letter has p = 30 / 40 = 0.75 and the second, which starts at 120, has
    // 10 / 40 = 0.25. The last starts at 160 and reaches 39 / 40 = 0.975 at 199.
    const std::vector<Sample> samples = {
        {0, {HIDDEN, HIDDEN, HIDDEN, HIDDEN}},
        {99, {HIDDEN, HIDDEN, HIDDEN, HIDDEN}},
        {100, {HIDDEN, HIDDEN, HIDDEN, HIDDEN}},
        {110, {{0, 7.5, 0.25}, HIDDEN, HIDDEN, HIDDEN}},
        {130, {{0, 2.5, 0.75}, {0, 7.5, 0.25}, HIDDEN, HIDDEN}},
        {150, {PLACED, {0, 2.5, 0.75}, {0, 7.5, 0.25}, HIDDEN}},
        {199, {PLACED, PLACED, PLACED, {0, 0.25, 0.975}}},
        {200, {}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE("at " + std::to_string(sample.timeMs) + " ms");
        frameAt(sample.timeMs);
        expectLooks(field->letterLooks(), sample.looks);
    }
    EXPECT_FALSE(reveal.running());
}

TEST_F(TextRevealTest, StartHidesEveryLetterBeforeTheNextFrame) {
    TextReveal reveal(field, linearOptions());
    EXPECT_TRUE(field->letterLooks().empty());
    // start() writes the looks itself. If it left that to the next frame, the whole text could be
    // drawn once before being hidden.
    reveal.start();
    EXPECT_TRUE(reveal.running());
    expectLooks(field->letterLooks(), {HIDDEN, HIDDEN, HIDDEN, HIDDEN});
}

TEST_F(TextRevealTest, RestartBeginsAgainFromTheFirstLetter) {
    TextReveal reveal(field, linearOptions());
    reveal.start();
    frameAt(150);
    // Mid-way.
    reveal.start();
    expectLooks(field->letterLooks(), {HIDDEN, HIDDEN, HIDDEN, HIDDEN});
    // This is 110 ms after the second start. The first run would have been over at 200.
    frameAt(260);
    expectLooks(field->letterLooks(), {{0, 7.5, 0.25}, HIDDEN, HIDDEN, HIDDEN});
    // After the end.
    frameAt(400);
    EXPECT_FALSE(reveal.running());
    reveal.start();
    EXPECT_TRUE(reveal.running());
    // The restarted run ended at 350, so this start at 400 begins from an idle reveal.
    frameAt(510);
    expectLooks(field->letterLooks(), {{0, 7.5, 0.25}, HIDDEN, HIDDEN, HIDDEN});
}

TEST_F(TextRevealTest, TextChangedMidwayContinuesFromTheSameMoment) {
    TextReveal reveal(field, linearOptions());
    reveal.start();
    frameAt(130);
    field->setText("ABCDEF");
    // New text does not restart the timing: the first four letters look as they would have at 150
    // ms, and the added ones wait their turn.
    frameAt(150);
    expectLooks(field->letterLooks(),
                {PLACED, {0, 2.5, 0.75}, {0, 7.5, 0.25}, HIDDEN, HIDDEN, HIDDEN});
    // Six letters end 40 ms later than four.
    frameAt(239);
    EXPECT_TRUE(reveal.running());
    frameAt(240);
    EXPECT_TRUE(field->letterLooks().empty());

    // A shorter text ends sooner.
    reveal.start();
    field->setText("AB");
    // Two letters need 100 + 20 + 40 = 160 ms from the start at 240, so this is the last
    // millisecond before the end.
    frameAt(240 + 159);
    expectLooks(field->letterLooks(), {PLACED, {0, 0.25, 0.975}});
    frameAt(240 + 160);
    EXPECT_FALSE(reveal.running());
}

TEST_F(TextRevealTest, ShownLettersKeepTheirPlaceUntilTheirTurn) {
    TextRevealOptions options = linearOptions();
    options.lettersAtStart = LettersAtStart::Shown;
    TextReveal reveal(field, options);
    reveal.start();
    expectLooks(field->letterLooks(), {PLACED, PLACED, PLACED, PLACED});
    frameAt(130);
    // The second letter dropped from its place to the starting look when its turn came at 120. The
    // third starts at 140 and has not moved yet.
    expectLooks(field->letterLooks(), {{0, 2.5, 0.75}, {0, 7.5, 0.25}, PLACED, PLACED});
}

TEST_F(TextRevealTest, OvershootingCurveKeepsAlphaInRange) {
    TextRevealOptions options = linearOptions();
    options.effect.ease = Easing::easeOutBack;
    TextReveal reveal(field, options);
    reveal.start();
    // Late in the first letter's rise the back curve has passed its place.
    frameAt(130);
    // At p = 0.75 the curve gives about 1.064, so the offset is about -0.64, past the resting
    // place. Alpha would be 1.064 too and is held at 1.
    const LetterLook first = field->letterLooks().at(0);
    EXPECT_LT(first.offsetY, 0);
    EXPECT_DOUBLE_EQ(first.alpha, 1);
}

TEST_F(TextRevealTest, StopAndDestructionShowTheText) {
    {
        TextReveal reveal(field, linearOptions());
        reveal.start();
        frameAt(130);
        reveal.stop();
        EXPECT_TRUE(field->letterLooks().empty());
        reveal.start();
        // The second run began at 130 and would end at 330, so the reveal is destroyed while still
        // running.
        frameAt(260);
        EXPECT_FALSE(field->letterLooks().empty());
    }
    EXPECT_TRUE(field->letterLooks().empty());
    // Nothing of the reveal is left on the loop.
    frameAt(300);
    EXPECT_TRUE(field->letterLooks().empty());
}

TEST_F(TextRevealTest, FieldDestroyedMidwayEndsTheReveal) {
    TextReveal reveal(field, linearOptions());
    reveal.start();
    // This drops the test's reference. The run would last until 200 ms, so being over at 130 shows
    // that the reveal noticed the loss and does not keep the field alive.
    field.reset();
    frameAt(130);
    EXPECT_FALSE(reveal.running());
}

TEST_F(TextRevealTest, EmptyTextEndsAtOnce) {
    field->setText("");
    TextReveal reveal(field, linearOptions());
    // With no letters there is nothing to wait for: the reveal ends inside start(), without the
    // delay or a frame.
    reveal.start();
    EXPECT_FALSE(reveal.running());
    EXPECT_TRUE(field->letterLooks().empty());
}

}  // namespace
