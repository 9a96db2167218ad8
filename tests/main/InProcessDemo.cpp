/*
 * Builds and starts the demo server on the first call and returns the same one afterwards; nothing
 * here deletes it, so it lives until the process ends.
 */
#include "tests/main/InProcessDemo.h"

#include <gtest/gtest.h>

#include <string>

demo::DemoServer& inProcessDemoServer() {
    static demo::DemoServer* server = [] {
        demo::DemoOptions options;
        options.dataDirectory = std::string(EASELRY_SOURCE_DIR) + "/demo/data";
        options.startDay = demo::CalendarDate::parse("2025-05-01");
        options.clock = [] { return std::string("2025-05-01 12:00:00"); };
        auto* made = new demo::DemoServer(options);
        EXPECT_TRUE(made->start()) << made->error();
        return made;
    }();
    return *server;
}
