#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "tests/main/DemoServerProcess.h"

namespace liststest {

// The list screens against the demo server: one server process for the test program (reset to
// its seed before each test), a 640 x 1136 headless stage on the virtual clock, headless device
// services, app storage in a fresh folder, the real design files with the app's classes bound.
// Answers come over real sockets, so waits run frames until a condition holds.
class ListsDemoFixture : public ::testing::Test {
protected:
    struct Report {
        std::string type;
        BMParams params;
    };

    static shelltest::DemoServerProcess& server();

    void SetUp() override;
    void TearDown() override;

    // A configuration section with "[server-url]" as the demo server's /api root.
    platform::XmlNode section(const std::string& xml);
    // The shipped configuration's section of that name, pointed at the demo server.
    platform::XmlNode shipped(const std::string& name);
    // Builds a symbol of the design, puts it on the stage and lays it out at scale 1.
    template <typename T>
    std::shared_ptr<T> page(const std::string& symbol) {
        auto built = std::dynamic_pointer_cast<T>(make(symbol));
        EXPECT_TRUE(built) << symbol;
        return built;
    }
    std::shared_ptr<platform::DisplayObject> make(const std::string& symbol);

    // Frames until done() holds (true) or maxMs of virtual time pass (false).
    bool runUntil(const std::function<bool()>& done, double maxMs = 8000);
    // Frames for that much virtual time, with real time for the sockets.
    void run(double ms);
    // A drag of the content: down from the page's middle to dy further (negative: upwards).
    void drag(double dy, double durationMs = 300);

    void inject(const std::string& json);
    void clearFaults();
    // The requests the server logged for a configuration key, in order.
    std::vector<platform::JsonValue> requests(const std::string& route);
    void record(platform::EventDispatcher& sender, const std::vector<std::string>& types);

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    std::filesystem::path folder;
    std::optional<platform::XmlDocument> shippedConfig;
    std::vector<std::shared_ptr<platform::DisplayObject>> pages;
    std::vector<Report> reports;
};

}  // namespace liststest
