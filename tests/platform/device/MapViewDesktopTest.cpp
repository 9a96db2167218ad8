#include "platform/device/MapViewDesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/device/MapViewProjection.h"
#include "platform/device/Services.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/render/FrameSurface.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

class MapViewDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        for (const char* type :
             {MapViewEvent::CREATED, MapViewEvent::LOAD_COMPLETE, MapViewEvent::INFO_WINDOW_TAP})
            map.addEventListener(type, [this](Event& event) {
                reports.push_back(event.type() + " " +
                                  std::to_string(static_cast<MapViewEvent&>(event).markerId()));
            });
        host.stage().addEventListener(PointerEvent::DOWN, [this](Event&) { ++treePresses; });
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    HeadlessHost host{640, 1136};
    MapViewDesktop map{host.stagePointer()};
    std::vector<std::string> reports;
    int treePresses = 0;
};

TEST_F(MapViewDesktopTest, ReportsItsCreationAfterTheCall) {
    map.create({0, 226, 640, 910});
    EXPECT_TRUE(reports.empty());
    host.step();
    host.step();
    EXPECT_EQ(reports, (std::vector<std::string>{"map-created 0", "map-load-complete 0"}));
}

TEST_F(MapViewDesktopTest, AClickOnAMarkerOpensItsWindowAndAClickOnTheWindowReportsIt) {
    map.create({0, 226, 640, 910});
    map.setCenter(52.52, 13.40, 14);
    const int id = map.addMarker({"marker0", 52.52, 13.40, "Gallery", "Main street 1", ""});
    host.step();
    host.step();
    reports.clear();
    // The marker stands on the view's centre; its default pin rises above that point.
    host.click(320, 226 + 455 - 20);
    ASSERT_EQ(map.openInfoWindow(), id);
    host.click(320, 226 + 455 - 80);  // the window sits above the pin
    EXPECT_EQ(reports, (std::vector<std::string>{"map-info-window-tap " + std::to_string(id)}));
    host.click(50, 1000);
    EXPECT_FALSE(map.openInfoWindow());
    EXPECT_EQ(treePresses, 0);
    host.click(50, 100);  // above the view the tree takes the click
    EXPECT_EQ(treePresses, 1);
}

// Two pins that overlap, added in either order: the southern one is drawn over the northern one
// and takes the click, so the picture does not depend on which answer came first.
TEST_F(MapViewDesktopTest, OverlappingPinsStackSouthOverNorthWhateverTheirOrder) {
    map.create({0, 226, 640, 910});
    map.setCenter(52.52, 13.40, 14);
    host.step();
    host.step();
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const bool northFirst : {true, false}) {
        SCOPED_TRACE(northFirst ? "north added first" : "south added first");
        const MapViewMarker north{"north", 52.52005, 13.40, "North", "", ""};
        const MapViewMarker south{"south", 52.52, 13.40, "South", "", ""};
        const int first = map.addMarker(northFirst ? north : south);
        const int second = map.addMarker(northFirst ? south : north);
        const int southId = northFirst ? second : first;
        host.step();
        const FrameSurface& frame = host.frame();
        pictures.emplace_back(frame.data(), frame.data() + frame.stride() * frame.height());
        // Just above the southern pin's point, where both pins cover the map.
        host.click(320, 226 + 455 - 6);
        EXPECT_EQ(map.openInfoWindow(), southId);
        map.closeInfoWindow();
        map.removeMarker(first);
        map.removeMarker(second);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(MapViewDesktopTest, ADragPansAndTheWheelZoomsAboutThePointer) {
    map.create({0, 226, 640, 910});
    map.setCenter(0, 0, 3);
    host.drag({320, 700}, {220, 700}, 100);
    // Dragged 100 units left at zoom 3: the centre moves 100 units east.
    const double degreesPerUnit = 360 / MapViewProjection::worldSize(3);
    EXPECT_NEAR(map.camera().longitude, 100 * degreesPerUnit, 1e-9);
    EXPECT_NEAR(map.camera().latitude, 0, 1e-9);

    const Point pointer{420, 500};
    const auto before = MapViewProjection::fromWorld(
        {MapViewProjection::toWorld(map.camera().latitude, map.camera().longitude, 3).x + 100,
         MapViewProjection::toWorld(map.camera().latitude, map.camera().longitude, 3).y +
             (500 - (226 + 455))},
        3);
    EXPECT_TRUE(map.wheel(pointer, 1));
    EXPECT_EQ(map.camera().zoom, 4);
    const Point centre =
        MapViewProjection::toWorld(map.camera().latitude, map.camera().longitude, 4);
    const auto after =
        MapViewProjection::fromWorld({centre.x + 100, centre.y + (500 - (226 + 455))}, 4);
    EXPECT_NEAR(after.latitude, before.latitude, 1e-9);
    EXPECT_NEAR(after.longitude, before.longitude, 1e-9);
    EXPECT_FALSE(map.wheel({10, 10}, 1));  // off the view
}

TEST_F(MapViewDesktopTest, AHiddenViewTakesNoInput) {
    map.create({0, 226, 640, 910});
    map.hide();
    host.click(320, 600);
    EXPECT_EQ(treePresses, 1);
}

TEST_F(MapViewDesktopTest, APinchZoomsSmoothlyAboutItsPointAndHeldToTheLevels) {
    map.create({0, 226, 640, 910});
    map.setCenter(0, 0, 3);
    EXPECT_TRUE(map.pinch({320, 681}, std::sqrt(2.0)));
    EXPECT_NEAR(map.camera().zoom, 3.5, 1e-9);
    EXPECT_NEAR(map.camera().longitude, 0, 1e-9);  // about the view's centre: it stays
    EXPECT_TRUE(map.pinch({320, 681}, 0));         // no scale: nothing moves
    EXPECT_NEAR(map.camera().zoom, 3.5, 1e-9);
    EXPECT_TRUE(map.pinch({320, 681}, 1e9));
    EXPECT_EQ(map.camera().zoom, MapView::MAX_ZOOM);
    EXPECT_FALSE(map.pinch({10, 10}, 2));  // off the view
}

TEST_F(MapViewDesktopTest, TheHostsPinchOverTheViewZoomsTheMapNotTheTree) {
    auto shared = std::make_shared<MapViewDesktop>(host.stagePointer());
    Services::setMapView(shared);
    shared->create({0, 226, 640, 910});
    shared->setCenter(0, 0, 10);
    host.stage().setInputMode(InputMode::Gesture);
    int treeGestures = 0;
    host.stage().addEventListener(GestureEvent::ZOOM_UPDATE,
                                  [&treeGestures](Event&) { ++treeGestures; });
    host.zoom(320, 681, 4, 200, 4);
    EXPECT_NEAR(shared->camera().zoom, 12, 1e-9);
    EXPECT_EQ(treeGestures, 0);
    host.zoom(320, 100, 2, 200, 4);  // above the view: the tree's gesture
    EXPECT_EQ(treeGestures, 4);
    Services::reset();
}

// At zoom 2, centred on (0, 0), a view over the whole 640 x 1136 stage puts tile (2, 1, 1) at
// x 64..320, y 312..568 and tile (2, 2, 1) right of it.
class MapViewTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        HttpClient::instance().setTransport(&fake);
    }
    void TearDown() override {
        HttpClient::instance().reset();
        FrameLoop::instance().reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    static std::string png(std::uint32_t colour) {
        auto bytes = PngEncoder::encode(*PixelData::create(256, 256, Transparency::Opaque, colour));
        return {bytes.begin(), bytes.end()};
    }
    void settle() {
        for (int i = 0; i < 6; ++i)
            host.step();
    }

    FakeHttpTransport fake;
    std::filesystem::path folder = *AppStorage::createTemporaryDirectory();
    HeadlessHost host{640, 1136};
    MapViewDesktop map{host.stagePointer(), {folder}};
};

TEST_F(MapViewTilesTest, TilesShowUnderTheMarkersAndAMissingTileLeavesTheGrid) {
    fake.on("https://tiles.example/2/1/1.png", FakeHttpResponse::answer(200, png(0xFFCC2200)));
    fake.on("https://tiles.example/2/2/1.png", FakeHttpResponse::answer(404, "no tile"));
    FakeHttpResponse dropped;
    dropped.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    fake.on("https://tiles.example/2/1/2.png", dropped);
    map.setTileSource({"https://tiles.example/{z}/{x}/{y}.png", 0, 18, "Tiles: example"});
    map.create({0, 0, 640, 1136});
    map.setCenter(0, 0, 2);
    const double pinLongitude = MapViewProjection::fromWorld({512 - 100, 512}, 2).longitude;
    map.addMarker({"marker0", 0, pinLongitude, "Place", "", ""});
    settle();
    EXPECT_FALSE(map.tilesLoading());

    const FrameSurface& frame = host.frame();
    EXPECT_EQ(frame.pixel(120, 400), 0xFFCC2200u);  // the served tile
    EXPECT_EQ(frame.pixel(420, 400), 0xFFEAE6DFu);  // 404: the ground of the grid
    EXPECT_EQ(frame.pixel(120, 620), 0xFFEAE6DFu);  // dropped: the grid as well
    EXPECT_NE(frame.pixel(220, 540), 0xFFCC2200u);  // the pin stands over the tile
    const std::uint32_t credit = frame.pixel(636, 1132);
    EXPECT_GT((credit >> 16) & 0xFF, 0xF0u);  // the credit's light box in the corner
}

TEST_F(MapViewTilesTest, ZoomedBeyondTheHighestLevelTheTilesAreDrawnLarger) {
    fake.on("https://tiles.example/2/", FakeHttpResponse::answer(200, png(0xFF0044CC)));
    map.setTileSource({"https://tiles.example/{z}/{x}/{y}.png", 0, 2, ""});
    map.create({0, 0, 640, 1136});
    map.setCenter(0, 0, 4);
    settle();
    for (const auto& request : fake.requests())
        EXPECT_TRUE(request.url.starts_with("https://tiles.example/2/")) << request.url;
    EXPECT_FALSE(fake.requests().empty());
    EXPECT_EQ(host.frame().pixel(100, 100), 0xFF0044CCu);
    EXPECT_EQ(host.frame().pixel(322, 570), 0xFF0044CCu);  // where four tiles meet, no seam
}

// The names come on clear tiles of their own and lie over the pins: a pin under a name leaves
// the name whole, and the ground shows through the clear part of a names tile.
TEST_F(MapViewTilesTest, NamesTilesLieOverTheMarkers) {
    fake.on("https://tiles.example/ground/2/", FakeHttpResponse::answer(200, png(0xFFCC2200)));
    auto names = PixelData::create(256, 256, Transparency::Transparent, 0);
    for (int y = 200; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
            names->setPixel(x, y, 0xFF123456);
    const auto bytes = PngEncoder::encode(*names);
    fake.on("https://tiles.example/names/2/",
            FakeHttpResponse::answer(200, std::string(bytes.begin(), bytes.end())));
    MapTileSource source{"https://tiles.example/ground/{z}/{x}/{y}.png", 0, 18, ""};
    source.labelsTemplate = "https://tiles.example/names/{z}/{x}/{y}.png";
    map.setTileSource(source);
    map.create({0, 0, 640, 1136});
    map.setCenter(0, 0, 2);
    // Tile (2, 1, 1) spans y 312..568: its names band is at y 512..552, over this pin's head
    // (the pin stands at x 220 from y 527 down to its point at 560).
    const auto place = MapViewProjection::fromWorld({512 - 100, 512 - 8}, 2);
    map.addMarker({"marker0", place.latitude, place.longitude, "Place", "", ""});
    settle();
    EXPECT_FALSE(map.tilesLoading());

    const FrameSurface& frame = host.frame();
    EXPECT_EQ(frame.pixel(220, 540), 0xFF123456u);  // the name over the pin
    EXPECT_NE(frame.pixel(220, 556), 0xFFCC2200u);  // the pin's point, under no name
    EXPECT_NE(frame.pixel(220, 556), 0xFF123456u);
    EXPECT_EQ(frame.pixel(120, 400), 0xFFCC2200u);  // the ground through the clear part
}

}  // namespace
