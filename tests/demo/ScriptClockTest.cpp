#include <gtest/gtest.h>

#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptRunner.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

class ScriptClock : public DemoTest {
protected:
    void TearDown() override { platform::FrameLoop::instance().reset(); }

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services = host.installServices();
    platform::Script script;
    platform::ScriptRunner runner{host, services, script, {}};
};

// A delayed answer takes as long on the virtual clock as on the wire: the clock does not run
// ahead and give up on a request that is on its way.
TEST_F(ScriptClock, WaitsForAnAnswerThatTakesLongOnTheWire) {
    inject({{"route", "home/tabs/tab[0]"}, {"kind", "delay"}, {"ms", 700}, {"count", 1}});
    auto loader = platform::HttpLoader::create(platform::HttpClient::instance());
    loader->load({server().baseUrl() + "/home/exhibits"});
    const double start = host.nowMs();
    ASSERT_TRUE(runner.passTime(20000, [&] { return !loader->isLoading(); }));
    EXPECT_EQ(loader->state(), platform::HttpLoader::State::Completed);
    EXPECT_EQ(loader->status(), 200);
    EXPECT_GE(host.nowMs() - start, 650);
}

}  // namespace
}  // namespace demo::testing
