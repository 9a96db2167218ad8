/*
 * Checks when the older first screen's timed steps come after a press on the cover, with no
 * waiting in real time. The subclass of Main notes the delays handed to the bottom bar and the
 * greeting, and reads the shared FrameLoop clock when the locator starts. The fixture points that
 * FrameLoop at its own virtual clock, so time moves only inside run().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "main/DBConnector.h"
#include "main/Main.h"
#include "platform/storage/HeadlessCredentialStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace {

// Records when the first screen's timed steps come, on the virtual clock.
class FirstScreenGuide : public Main {
public:
    explicit FirstScreenGuide(std::shared_ptr<platform::CredentialStore> secrets) {
        onDesignBuilt();
        dbConnector_ = std::make_unique<DBConnector>("unused.db", std::move(secrets));
    }
    using Main::coverClick;
    std::optional<double> bottomAt;
    std::optional<double> welcomeAt;
    std::optional<double> geoAt;
    int geoStarts = 0;

protected:
    double showBottomBar(double delay) override {
        bottomAt = delay;
        return Main::showBottomBar(delay);
    }
    // Keeps the delay without running the base step, so welcomeAt stays empty unless Main asks for
    // a greeting.
    void showWelcome(double delay) override { welcomeAt = delay; }
    void addGeo() override {
        ++geoStarts;
        // No delay is passed in here, so the moment is read from the clock and turned from
        // milliseconds into seconds.
        geoAt = platform::FrameLoop::instance().nowMs() / 1000;
    }
};

class OlderFirstScreen : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::FrameLoop::instance().setClock(&clock);
    }
    void TearDown() override {
        guide.reset();
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
        // The FrameLoop outlives the fixture that owns the clock, so it must not keep the pointer.
        platform::FrameLoop::instance().setClock(nullptr);
        Main::resetStatics();
    }
    void run(double seconds) {
        // One second is 200 frames of 5 ms.
        for (double ms = 0; ms < seconds * 1000; ms += 5) {
            clock.advance(5);
            platform::FrameLoop::instance().frame();
        }
    }
    platform::VirtualClock clock;
    std::shared_ptr<platform::HeadlessCredentialStore> secrets =
        std::make_shared<platform::HeadlessCredentialStore>();
    std::unique_ptr<FirstScreenGuide> guide;
};

}  // namespace

TEST_F(OlderFirstScreen, TheGreetingComesAfter0725sAndTheLocatorAfter085s) {
    guide = std::make_unique<FirstScreenGuide>(secrets);
    guide->coverClick();
    ASSERT_TRUE(guide->bottomAt && guide->welcomeAt);
    EXPECT_NEAR(*guide->bottomAt, 1.0 / 12 + 1.0 / 8, 1e-9);
    EXPECT_NEAR(*guide->welcomeAt, 0.725, 1e-9);
    EXPECT_FALSE(guide->geoAt);
    run(1);
    ASSERT_TRUE(guide->geoAt);
    // The step can only start on a frame, so it may come up to 5 ms late; 0.006 leaves room for
    // that.
    EXPECT_NEAR(*guide->geoAt, 0.85, 0.006);
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
}

TEST_F(OlderFirstScreen, OnlyTheFirstLaunchIsGreetedAndTheLocatorStartsOnce) {
    secrets->set("registered", "2026-12-01 10:00:00");
    guide = std::make_unique<FirstScreenGuide>(secrets);
    guide->coverClick();
    guide->coverClick();
    run(1);
    EXPECT_FALSE(guide->welcomeAt);
    EXPECT_EQ(guide->geoStarts, 1);
}
