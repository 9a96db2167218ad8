#include <gtest/gtest.h>

#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/TestServerControl.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"
#include "tests/demo/DemoTest.h"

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

}  // namespace
}  // namespace demo::testing
