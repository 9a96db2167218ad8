#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"

namespace shelltest {

// A configuration holding every key the shell reads, with "[server-url]" templates.
extern const char* const kConfig;
constexpr const char* kServer = "http://127.0.0.1:8765";

// A 640 x 1136 headless stage on the virtual clock, headless device services, app storage and
// the app package in a fresh temporary folder (the package holds kConfig), and the design
// library with the real design files. The shell's process-wide state starts fresh.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole app from the document object, as the program starts it.
    void startDocument();
    // Writes the first-launch store as a later launch of the installed version finds it.
    void markLaunchedBefore();
    // Runs from start-up to Home on screen (a later launch).
    void startToHome();
    // Only the controller, configured and laid out, no page on screen yet (hscroll -1).
    void prepareController(double width = 640, double height = 1136);
    // Lets running slides and bar animations end.
    void settle() { host.advance(400); }
    // The gallery home loaded with the record (a JSON object with an `id`) from config, by
    // default the gallery's own URL on the configured server.
    void holdGallery(const std::string& record, std::string config = {});
    // Puts a page on screen through the navigator and lets the slide end.
    void show(int page);

    void writeConfig(const std::string& text);
    MainLX& controller() { return *controller_; }
    // The prepared configuration the controller was given.
    platform::XmlNode config() const { return controller_->conf(); }

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    // The shell's requests (the lists' pages among them) never leave the process: unrouted
    // ones answer 404.
    platform::FakeHttpTransport transport;
    std::filesystem::path folder;
    std::shared_ptr<IndexLX> document;
    std::shared_ptr<MainLX> controller_;
    std::optional<platform::XmlDocument> prepared;
};

}  // namespace shelltest
