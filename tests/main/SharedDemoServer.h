#pragma once

#include <gtest/gtest.h>

#include <string>

#include "demo/src/DemoServer.h"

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
        return made;
    }();
    return *server;
}

}  // namespace demotest
