#include "platform/device/MapViewDesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/device/MapViewProjection.h"
#include "platform/host/HeadlessHost.h"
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

}  // namespace
