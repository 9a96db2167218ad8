/*
 * Puts a world map on a headless stage for each test and drives it by simulated frames and canned
 * HTTP answers. SetUp clears the process-wide singletons before the host is made, and TearDown
 * clears them again, so no tween, transport or scale reaches the next test. A test calls useMap
 * before load, because load works on the map member. load then serves a body, requests it and
 * advances the clock until the answer has been handled. The map's events are copied into reports,
 * which count and the tests read.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/WorldMap.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

// The world map from the app's design on a 640 x 1136 headless stage, its monument list served
// by a fake transport. The view is 640 x 1000 (the band between the older bars).
class WorldMapFixture : public ::testing::Test {
protected:
    static constexpr const char* URL = "http://monuments.test/list";
    static constexpr double VIEW_W = 640;
    static constexpr double VIEW_H = 1000;

    struct Report {
        std::string type;
        BMParams params;
        // Read inside the listener, because the map's flag may change as soon as the event has
        // been delivered.
        bool infoLoadedThen = false;
    };

    void SetUp() override {
        // A mutable static shared by all maps. Building a WorldMapLX lowers it for later maps, so
        // it is set here and again in TearDown.
        WorldMap::MIN_SCALE = 1.3;
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library outlives a single test, so the design folder is read only while the symbol
        // is absent.
        if (!library.hasSymbol("WorldMap"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
        platform::HttpClient::instance().setTransport(&transport);
    }
    void TearDown() override {
        if (map && map->parent()) map->parent()->removeChild(*map);
        map.reset();
        platform::Tween::killAll();
        // The client was given the address of the transport member, so it has to let go before the
        // fixture is destroyed.
        platform::HttpClient::instance().reset();
        host.reset();
        platform::FrameLoop::instance().reset();
        WorldMap::MIN_SCALE = 1.3;
    }

    // A map of the symbol laid out at the scale, its tiles cut.
    std::shared_ptr<WorldMap> makeMap(const std::string& symbol = "WorldMap", double scale = 1,
                                      double mapScale = -1) {
        auto made = platform::DesignLibrary::instance().build<WorldMap>(symbol);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is
        // recorded here and passed on as nullptr.
        EXPECT_TRUE(made) << symbol;
        if (!made) return nullptr;
        host->stage().addChild(made);
        made->init(VIEW_W, 1136, VIEW_H, scale, mapScale);
        for (const char* type : {BMEvent::PIN_SELECT, BMEvent::MAP_LOADED}) {
            // The listener holds a raw pointer, since owning the map it is attached to could keep
            // that map alive for good.
            made->addEventListener(type, [this, raw = made.get()](platform::Event& event) {
                if (auto* report = dynamic_cast<BMEvent*>(&event))
                    reports.push_back({report->type(), report->params, raw->infoLoaded()});
            });
        }
        // Tiles are cut on worker threads. The wait and the frame after it let tests start with
        // the tiles in place.
        platform::WorkerPool::pictures().waitIdle(10'000);
        host->step();
        return made;
    }
    void useMap(double scale = 1) { map = makeMap("WorldMap", scale); }

    // A monument element as the monument service writes it.
    static std::string element(int id, const std::string& x, const std::string& y,
                               const std::string& location = "Paris",
                               const std::string& extra = "") {
        // x and y are pasted in unquoted, so a test can pass 400, null or a quoted empty text.
        // extra must begin with a comma, and a key repeated there overrides the earlier one.
        return R"({"id":)" + std::to_string(id) + R"(,"title":"Monument )" + std::to_string(id) +
               R"(","location":")" + location + R"(","location2":"France","description":"d",)" +
               R"("image":"http://img.test/)" + std::to_string(id) +
               R"(.jpg","tags":[{"name":"Old Tower"}],"map":{"x":)" + x + R"(,"y":)" + y +
               R"(},"coordinates":{"latitude":48.8,"longitude":2.3})" + extra + "}";
    }
    static std::string answer(const std::vector<std::string>& elements) {
        std::string body = R"({"code":200,"data":[)";
        for (std::size_t i = 0; i < elements.size(); ++i)
            body += (i ? "," : "") + elements[i];
        return body + "]}";
    }
    void serve(const std::string& body, int status = 200) {
        // Earlier routes go first, so this body is the only answer left. No request is sent here.
        transport.clearRoutes();
        transport.on(URL, platform::FakeHttpResponse::answer(status, body));
    }
    void load(const std::string& body) {
        serve(body);
        map->loadPinsData(URL);
        ms(50);
    }
    void ms(double amount) { host->advance(amount); }

    std::size_t count(const std::string& type) const {
        std::size_t n = 0;
        for (const auto& report : reports)
            if (report.type == type) ++n;
        return n;
    }
    // The stage point of a pin's tip.
    platform::Point tipOf(const WorldMap::Pin& pin) const {
        // The pin's origin is its tip. The result holds only for the current map position, so take
        // it again after a move.
        return pin.view->localToGlobal({0, 0});
    }
    // Finds the unshifted copy by its "x,y" text, such as "400,400". The pointer refers to the
    // map's own list and must not be kept across another load.
    const WorldMap::Pin* mainPin(const std::string& coords) const {
        for (const auto& pin : map->pins())
            if (pin.main && pin.coords == coords) return &pin;
        return nullptr;
    }

    std::unique_ptr<platform::HeadlessHost> host;
    platform::FakeHttpTransport transport;
    std::shared_ptr<WorldMap> map;
    std::vector<Report> reports;
};
