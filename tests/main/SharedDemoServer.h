#pragma once

#include <gtest/gtest.h>

#include <string>

#include "demo/src/DemoServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TestServerControl.h"

namespace demotest {

class StopAtEnd : public ::testing::Environment {
public:
    explicit StopAtEnd(demo::DemoServer& server) : server_(server) {}
    void TearDown() override { server_.stop(); }

private:
    demo::DemoServer& server_;
};

// The demo server of this test program, started on first use on a free port of 127.0.0.1 with
// the sample data, a fixed start day and a fixed clock; it lives until the program ends.
inline demo::DemoServer& sharedDemoServer() {
    static demo::DemoServer* server = [] {
        demo::DemoOptions options;
        options.dataDirectory = std::string(EASELRY_SOURCE_DIR) + "/demo/data";
        options.startDay = demo::CalendarDate::parse("2025-05-01");
        options.clock = [] { return std::string("2025-05-01 12:00:00"); };
        auto* made = new demo::DemoServer(options);
        EXPECT_TRUE(made->start()) << made->error();
        // Stopped when the tests end, before the libraries' exit handlers free what a server
        // thread still drawing a picture would read.
        ::testing::AddGlobalTestEnvironment(new StopAtEnd(*made));
        // Frames wait for its answers, but not for those it holds.
        platform::HeadlessHost::addHeldConnections([made] {
            std::vector<platform::HeadlessHost::KeptBack> kept;
            for (const auto& entry : made->services().holds.list())
                kept.push_back({entry["port"].get<int>(), entry["kind"] == "hang"});
            return kept;
        });
        return made;
    }();
    return *server;
}

// Lets the shared server answer what it holds for the route; a test failure when none is held.
inline void releaseHeld(const std::string& route) {
    EXPECT_EQ(platform::TestServerControl::release(sharedDemoServer().baseUrl(), route), "")
        << route;
}

}  // namespace demotest
