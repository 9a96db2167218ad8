/*
 * Runs the dotted spinner on a headless host, where time passes just as the tests advance it and
 * the random source is fixed at 0.5. A launch, at once or after a delay, starts a tick of 100 ms
 * that moves the light one dot on and raises the percentage; reset and dismiss stop it. The tests
 * advance a few milliseconds past a tick and then read the lit dot, its colour and the label.
 */
#include "ui/RoundDottedPreloader.h"

#include <gtest/gtest.h>

#include "platform/design/DesignChild.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "tests/ui/ToolkitDesignSupport.h"

namespace {

class RoundDottedPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(320, 480);
        platform::Random::setSource([] { return 0.5; });
        spinner =
            uitoolkittest::toolkitLibrary().build<RoundDottedPreloader>("RoundDottedPreloader");
        ASSERT_TRUE(spinner);
        host->stage().addChild(spinner);
    }
    void TearDown() override {
        spinner.reset();
        // The random source and the tweens are shared by the whole program, so both are cleared
        // before the next test.
        platform::Random::setSource(nullptr);
        platform::Tween::killAll();
        host.reset();
        platform::FrameLoop::instance().reset();
    }
    std::string label() const {
        auto field = platform::child<platform::TextField>(*spinner->label_mc, "txt");
        // A missing field gives "?", which fails the comparison instead of crashing.
        return field ? field->text() : "?";
    }
    // How far a dot is from its resting colour: 1 lit, 0 at rest.
    double lightOf(int dot) const {
        // The red channel alone stands for the whole colour, which needs the two constants to
        // differ in red.
        const auto& transform = spinner->dots()[dot]->colorTransform();
        double rest = (RoundDottedPreloader::NORMAL_COLOR >> 16) & 0xFF;
        double lit = (RoundDottedPreloader::HIGHLIGHT_COLOR >> 16) & 0xFF;
        return (transform.redOffset - rest) / (lit - rest);
    }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<RoundDottedPreloader> spinner;
};

TEST_F(RoundDottedPreloaderTest, TwelveDotsRunClockwiseFromTheRight) {
    ASSERT_EQ(spinner->dots().size(), 12u);
    EXPECT_NEAR(spinner->dots()[0]->x(), 62, 1e-9);
    EXPECT_NEAR(spinner->dots()[0]->y(), 0, 1e-9);
    EXPECT_NEAR(spinner->dots()[3]->x(), 0, 1e-9);
    // Twelve dots stand 30 degrees apart, so dot 3 is at 90 degrees on a circle of radius 62; y
    // grows downwards, which makes the order clockwise.
    EXPECT_NEAR(spinner->dots()[3]->y(), 62, 1e-9) << "a quarter on, below the centre";
    EXPECT_EQ(label(), "0%");
    EXPECT_DOUBLE_EQ(spinner->label_mc->y(), 112);
    EXPECT_FALSE(spinner->running());
}

TEST_F(RoundDottedPreloaderTest, ALaunchReplacesOneStillPending) {
    spinner->launch(1);
    host->advance(500);
    spinner->launch(1);
    host->advance(700);
    // At 1200 ms the first launch would have started at 1000, while the second is due at 500 +
    // 1000 = 1500.
    EXPECT_FALSE(spinner->running()) << "the first launch no longer counts";
    host->advance(400);
    EXPECT_TRUE(spinner->running());
}

TEST_F(RoundDottedPreloaderTest, TheLightRunsRoundAndFades) {
    spinner->launch();
    host->advance(105);
    EXPECT_EQ(spinner->litDot(), 0);
    EXPECT_NEAR(lightOf(0), 1, 0.05);
    host->advance(400);
    // The fifth tick, at 500 ms, lights dot 4; dot 0 has been fading for about 400 ms and is still
    // partly lit.
    EXPECT_EQ(spinner->litDot(), 4);
    EXPECT_LT(lightOf(0), 0.6);
    EXPECT_GT(lightOf(0), 0.3);
    host->advance(800);
    EXPECT_EQ(spinner->litDot(), 0) << "once round in 1.2 s";
}

TEST_F(RoundDottedPreloaderTest, ThePercentageCountsUpToAHundredAndStays) {
    spinner->launch();
    host->advance(1005);
    EXPECT_EQ(spinner->percentage(), 40) << "four a tick with this source";
    EXPECT_EQ(label(), "40%");
    host->advance(3000);
    // Forty ticks of four would make 160, so the count is held at 100.
    EXPECT_EQ(spinner->percentage(), 100);
    EXPECT_EQ(label(), "100%");
    EXPECT_TRUE(spinner->running()) << "the dots keep running";
}

TEST_F(RoundDottedPreloaderTest, ResetStopsWhereItIsAndShowsZero) {
    spinner->launch();
    host->advance(350);
    // Three ticks have passed by 350 ms, so dot 2 is lit.
    int lit = spinner->litDot();
    spinner->reset();
    EXPECT_FALSE(spinner->running());
    EXPECT_EQ(label(), "0%");
    double light = lightOf(lit);
    host->advance(300);
    EXPECT_EQ(spinner->litDot(), lit);
    // Reset stops the ticks but leaves the running fade to finish.
    EXPECT_LT(lightOf(lit), light) << "the lit dot still fades back";
}

TEST_F(RoundDottedPreloaderTest, DismissStopsAfterItsDelay) {
    spinner->launch();
    spinner->dismiss(0.5);
    host->advance(400);
    EXPECT_TRUE(spinner->running());
    host->advance(200);
    EXPECT_FALSE(spinner->running());
}

}  // namespace
