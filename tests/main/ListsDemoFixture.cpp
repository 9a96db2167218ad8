/*
 * Drives list screens against a real demo server process while the stage runs on virtual time.
 * SetUp() resets local singletons and the server's state, section() or shipped() gives a
 * configuration aimed at that server, and make() puts a screen on the stage. Tests then step
 * frames with runUntil() or run(), since answers arrive over sockets at no fixed frame. The
 * server's /__demo routes serve as a side channel to inject faults and read back the logged
 * requests.
 */
#include "tests/main/ListsDemoFixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "main/ConfigDocument.h"
#include "main/FlurryAnalytics.h"
#include "main/IHScrollPage.h"
#include "main/lx/IndexLX.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Services.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

namespace liststest {

// The static local starts the process on the first call and keeps it until the program ends, so
// tests share one server and rely on the reset in SetUp().
shelltest::DemoServerProcess& ListsDemoFixture::server() {
    static shelltest::DemoServerProcess process;
    return process;
}

void ListsDemoFixture::SetUp() {
    ASSERT_GT(server().port(), 0) << "the demo server did not start";
    platform::FrameLoop::instance().reset();
    platform::Tween::killAll();
    IndexLX::resetState();
    auto made = platform::AppStorage::createTemporaryDirectory();
    ASSERT_TRUE(made);
    folder = *made;
    platform::AppStorage::setDirectoryOverride(folder / "storage");
    platform::AppStorage::ensureFolder(folder / "storage");
    services = host.installServices();
    // No fake transport here: one set by another fixture would keep the requests from reaching the
    // server.
    platform::HttpClient::instance().setTransport(nullptr);
    ImagesLoader::reset();
    FlurryAnalytics::dropInstance();
    FlurryAnalytics::getInstance();
    services.analytics->clear();
    auto& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    if (!library.hasSymbol("MainLX"))
        library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
    ShellClasses::addMissingSymbols(library);
    httplib::Client control("127.0.0.1", server().port());
    // The assertion checks only that an answer arrived, not its status.
    ASSERT_TRUE(control.Post("/__demo/reset"));
}

void ListsDemoFixture::TearDown() {
    for (const auto& shown : pages)
        if (auto holder = shown->parent()) holder->removeChild(*shown);
    pages.clear();
    ImagesLoader::reset();
    platform::HttpClient::instance().reset();
    platform::Tween::killAll();
    platform::FrameLoop::instance().reset();
    FlurryAnalytics::dropInstance();
    IndexLX::resetState();
    platform::AppStorage::setDirectoryOverride(std::nullopt);
    // With an error code remove_all() does not throw, so a file that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The server element goes in ahead of the given xml so that prepare() has an address to work with.
// The prepared document is kept in shippedConfig until the next call replaces it; a failed one
// gives an empty node.
platform::XmlNode ListsDemoFixture::section(const std::string& xml) {
    auto document = ConfigDocument::prepare("<app-config><server>" + server().url("/api") +
                                            "</server>" + xml + "</app-config>");
    EXPECT_TRUE(document);
    if (!document) return {};
    shippedConfig = std::move(document);
    return shippedConfig->root().children().front().copy();
}

platform::XmlNode ListsDemoFixture::shipped(const std::string& name) {
    std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::string xml = text.str();
    auto document = ConfigDocument::prepare(xml, this->server().url("/api"));
    EXPECT_TRUE(document);
    if (!document) return {};
    // The document is local to this call, so the caller gets a copy of the section.
    return document->root().child(name).copy();
}

// An unknown symbol gives null, which page() reports as a failure. Only symbols that implement
// IHScrollPage are laid out and shown; others are just placed on the stage.
std::shared_ptr<platform::DisplayObject> ListsDemoFixture::make(const std::string& symbol) {
    auto built = platform::DesignLibrary::instance().build(symbol);
    if (!built) return nullptr;
    host.stage().addChild(built);
    pages.push_back(built);
    if (auto* contract = dynamic_cast<IHScrollPage*>(built.get())) {
        contract->init(640, 1136, 1136, 1);
        contract->showMe();
    }
    return built;
}

// The condition is checked before each frame and once more after the last, so one met by the final
// frame still counts. With maxMs at 0 no frame runs and the condition is checked once.
bool ListsDemoFixture::runUntil(const std::function<bool()>& done, double maxMs) {
    for (double spent = 0; spent < maxMs; spent += platform::HeadlessHost::FRAME_MS) {
        if (done()) return true;
        host.step();
    }
    return done();
}

void ListsDemoFixture::run(double ms) {
    // A condition that never holds makes runUntil() use up the whole time.
    runUntil([] { return false; }, ms);
}

void ListsDemoFixture::drag(double dy, double durationMs) {
    // The start depends on the direction, to leave room for the movement: a dy of 300 goes from
    // 420 to 720, a dy of -300 from 900 to 600.
    const double startY = dy > 0 ? 420 : 900;
    host.drag({320, startY}, {320, startY + dy}, durationMs, 12);
}

void ListsDemoFixture::inject(const std::string& json) {
    httplib::Client control("127.0.0.1", server().port());
    auto answer = control.Post("/__demo/inject", json, "application/json");
    ASSERT_TRUE(answer);
    // The status is checked too, because a refused fault would let the test run against a healthy
    // server.
    ASSERT_EQ(answer->status, 200) << answer->body;
}

void ListsDemoFixture::clearFaults() {
    httplib::Client control("127.0.0.1", server().port());
    ASSERT_TRUE(control.Delete("/__demo/inject"));
}

// An unreachable server or an unreadable log gives an empty list, the same result as no matching
// request.
std::vector<platform::JsonValue> ListsDemoFixture::requests(const std::string& route) {
    httplib::Client control("127.0.0.1", server().port());
    auto answer = control.Get("/__demo/log");
    std::vector<platform::JsonValue> found;
    if (!answer) return found;
    auto log = platform::JsonValue::parse(answer->body);
    if (!log) return found;
    // The log may be a bare array or an object with the entries under "data".
    const platform::JsonValue entries = log->isArray() ? *log : (*log)["data"];
    for (const auto& entry : entries.elements())
        if (entry["route"].asString() == route) found.push_back(entry);
    return found;
}

void ListsDemoFixture::record(platform::EventDispatcher& sender,
                              const std::vector<std::string>& types) {
    for (const auto& type : types) {
        // The listener captures the fixture, so the sender must not dispatch these types after the
        // fixture is gone. Events that are not a BMEvent are passed over without a report.
        sender.addEventListener(type, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                reports.push_back({report->type(), report->params});
        });
    }
}

}  // namespace liststest
