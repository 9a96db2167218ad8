#include <gtest/gtest.h>

#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/TestServerControl.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpErrorEvent.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"
#include "tests/demo/DemoTest.h"
#include "tests/support/CaseName.h"

namespace demo::testing {
namespace {

class ScriptClock : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        watching = platform::HeadlessHost::watchTestServer(server().baseUrl());
    }
    void TearDown() override {
        platform::HeadlessHost::removeHeldConnections(watching);
        platform::HttpClient::instance().reset();
        platform::FrameLoop::instance().reset();
    }
    std::shared_ptr<platform::HttpLoader> load(const std::string& path) {
        auto loader = platform::HttpLoader::create(platform::HttpClient::instance());
        loader->load({server().baseUrl() + path});
        return loader;
    }

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services = host.installServices();
    platform::Script script;
    platform::ScriptRunner runner{host, services, script, {}};
    int watching = 0;
};

// A slow answer (700 ms on the wire) is waited for in real time before the next frame: it
// comes in at the first frame, and the clock moves by exactly the frame, however long the wire
// took.
TEST_F(ScriptClock, TheClockDoesNotFollowASlowWire) {
    inject({{"route", "home/tabs/tab[0]"}, {"kind", "delay"}, {"ms", 700}, {"count", 1}});
    auto loader = load("/home/exhibits");
    const double start = host.nowMs();
    runner.passTime(platform::HeadlessHost::FRAME_MS);
    EXPECT_DOUBLE_EQ(host.nowMs() - start, platform::HeadlessHost::FRAME_MS);
    EXPECT_EQ(loader->state(), platform::HttpLoader::State::Completed);
    EXPECT_EQ(loader->status(), 200);
}

// An answer the server holds is not waited for: time runs on the clock alone, and the answer
// comes at the first frame after its release.
TEST_F(ScriptClock, AHeldAnswerComesAtTheFrameAfterItsRelease) {
    inject({{"route", "home/tabs/tab[0]"}, {"kind", "hold"}, {"count", 1}});
    auto loader = load("/home/exhibits");
    const double start = host.nowMs();
    runner.passTime(20000);
    EXPECT_DOUBLE_EQ(host.nowMs() - start, 20000);
    EXPECT_TRUE(loader->isLoading());
    ASSERT_EQ(platform::TestServerControl::release(server().baseUrl(), "home/tabs/tab[0]"), "");
    runner.passTime(platform::HeadlessHost::FRAME_MS);
    EXPECT_EQ(loader->state(), platform::HttpLoader::State::Completed);
    EXPECT_EQ(loader->status(), 200);
}

// An answer the server leaves hanging. A request with a time-out ends there, and the frame
// waits for that end in real time as for any answer: the failure comes at the first frame on
// any machine. Without a time-out it would never end, and time runs on without it.
struct HangCase {
    const char* name;
    long timeoutMs;
    double passMs;
    bool fails;
};

class ScriptClockHang : public ScriptClock, public ::testing::WithParamInterface<HangCase> {};

TEST_P(ScriptClockHang, AHangingAnswerEndsAtTheFirstFrameOnlyWhenItsRequestHasATimeOut) {
    const HangCase& row = GetParam();
    platform::HttpSettings settings;
    settings.totalTimeoutMs = row.timeoutMs;
    platform::HttpClient::instance().setSettings(settings);
    inject({{"route", "home/tabs/tab[0]"}, {"kind", "hang"}, {"count", 1}});
    auto loader = load("/home/exhibits");
    int failures = 0;
    loader->onError([&failures](const platform::HttpErrorEvent&) { ++failures; });
    const double start = host.nowMs();
    runner.passTime(row.passMs);
    EXPECT_DOUBLE_EQ(host.nowMs() - start, row.passMs) << "the clock moved by the step alone";
    if (row.fails) {
        EXPECT_EQ(loader->state(), platform::HttpLoader::State::Failed);
        EXPECT_EQ(failures, 1);
    } else {
        EXPECT_TRUE(loader->isLoading());
        EXPECT_EQ(failures, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptClockHang,
    ::testing::Values(HangCase{"with a time-out", 300, platform::HeadlessHost::FRAME_MS, true},
                      HangCase{"without a time-out", 0, 20000, false}),
    testsupport::CaseName());

// A time-out longer than a frame waits cannot be waited out: the frame says so at once.
TEST_F(ScriptClock, AHangLongerThanAFrameWaitsFailsTheFrameAtOnce) {
    inject({{"route", "home/tabs/tab[0]"}, {"kind", "hang"}, {"count", 1}});
    auto loader = load("/home/exhibits");
    const double start = host.nowMs();
    std::string message;
    try {
        host.step();
    } catch (const platform::HeadlessHost::SettleTimeout& busy) {
        message = busy.what();
    }
    EXPECT_EQ(message, "the server leaves GET " + server().baseUrl() +
                           "/home/exhibits hanging, and its time-out of 60000 ms is longer than "
                           "the 30000 ms a frame waits: give the request a shorter time-out.");
    EXPECT_DOUBLE_EQ(host.nowMs(), start) << "the clock did not move";
    EXPECT_TRUE(loader->isLoading());
}

}  // namespace
}  // namespace demo::testing
