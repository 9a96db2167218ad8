/*
 * Checks creation, layout, markers, info windows, icons and the camera of a map view through
 * MapViewHeadless, where the test plays the platform and fires the creation reports and taps by
 * hand. The fixture listens for four event types and turns each report into a line of text, so a
 * test can compare the whole sequence at once and also notice a report that should not have come.
 * Each test starts with a fresh map, so marker ids begin at 1 and the list of reports is empty.
 */
#include "platform/device/MapView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/MapViewHeadless.h"
#include "platform/pixels/PixelData.h"

using namespace platform;

namespace {

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* type : {MapViewEvent::CREATED, MapViewEvent::LOAD_COMPLETE,
                                 MapViewEvent::INFO_WINDOW_TAP, MapViewEvent::ZOOM_CHANGED})
            map.addEventListener(type, [this](Event& event) {
                // The cast is unchecked, so this listener may only be added for types that are
                // dispatched as a MapViewEvent.
                auto& report = static_cast<MapViewEvent&>(event);
                std::string line = event.type();
                if (event.type() == MapViewEvent::INFO_WINDOW_TAP)
                    line += " " + std::to_string(report.markerId());
                // The zoom is cut to a whole number to keep the expected lines short: 12.0 is
                // written as 12, not 12.000000. A fraction would be lost here, so the tests that
                // read these lines use whole zooms.
                if (event.type() == MapViewEvent::ZOOM_CHANGED)
                    line += " " + std::to_string(static_cast<int>(report.zoom()));
                reports.push_back(line);
            });
    }

    // All markers share one place and one icon id and differ only in text id and title, so the
    // marker tests can tell them apart by id alone.
    static MapViewMarker marker(const std::string& textId) {
        return {textId, 52.52, 13.40, "Gallery " + textId, "Main street 1", "art-marker"};
    }

    MapViewHeadless map;
    std::vector<std::string> reports;
};

// A refused second create() must leave the first rectangle in place. A layout given while the view
// is hidden still counts, but repeating the same rectangle adds no entry, so one create() and two
// equal layout() calls leave two layouts.
TEST_F(MapViewTest, IsCreatedOnceAndLaidOutAfterwards) {
    EXPECT_FALSE(map.exists());
    EXPECT_TRUE(map.create({0, 226, 640, 910}));
    EXPECT_FALSE(map.create({0, 0, 10, 10}));
    EXPECT_TRUE(map.visible());
    map.hide();
    map.layout({0, 300, 640, 836});
    map.layout({0, 300, 640, 836});
    map.show();
    EXPECT_TRUE(map.visible());
    EXPECT_EQ(map.layouts(), (std::vector<Rect>{{0, 226, 640, 910}, {0, 300, 640, 836}}));
    EXPECT_TRUE(reports.empty());  // the view's own reports come from the platform
    map.fireCreated();
    map.fireLoadComplete();
    EXPECT_EQ(reports, (std::vector<std::string>{"map-created", "map-load-complete"}));
}

TEST_F(MapViewTest, AnUnsupportedViewIsNeverCreated) {
    map.setSupported(false);
    EXPECT_FALSE(map.create({0, 0, 100, 100}));
    EXPECT_FALSE(map.exists());
    // show() must not make up for a create() that was refused: without a view there is nothing
    // visible.
    map.show();
    EXPECT_FALSE(map.visible());
}

TEST_F(MapViewTest, MarkerIdsStayUniqueThroughAddsAndRemoves) {
    // One row of the script below. The rows run in order on the same map, so each expected id
    // depends on the adds before it.
    struct Step {
        const char* action;  // "add" a text id, or "remove" an id
        std::string textId;
        int id;
        bool expected;  // remove's answer; for add, the expected id is `id`
    };
    const Step steps[] = {
        {"add", "marker0", 1, true}, {"add", "marker1", 2, true},
        {"remove", "", 1, true},     {"remove", "", 1, false},  // twice
        {"add", "marker2", 3, true},                            // an id is never given again
        {"remove", "", 99, false},   {"remove", "", 0, false},
        {"add", "marker0", 4, true},  // the same text id makes a new marker
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " " + step.textId + std::to_string(step.id));
        if (std::string(step.action) == "add")
            EXPECT_EQ(map.addMarker(marker(step.textId)), step.id);
        else
            EXPECT_EQ(map.removeMarker(step.id), step.expected);
    }
    std::vector<int> ids;
    // Four adds gave ids 1 to 4 and only 1 was removed, as the other removals named ids that were
    // not there. The text id marker0 now belongs to id 4.
    for (const auto& [id, entry] : map.markers())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(map.markers().at(4).textId, "marker0");
}

// A tap on a window is reported for the marker whose window is open at that moment. Opening the
// second marker's window and then the first's gives the reports in that order, and tapMap() closes
// the window, so the last tap finds none and adds no report.
TEST_F(MapViewTest, ATapOnAnOpenInfoWindowReportsItsMarker) {
    const int first = map.addMarker(marker("marker0"));
    const int second = map.addMarker(marker("marker1"));
    EXPECT_FALSE(map.tapInfoWindow());  // none open
    EXPECT_FALSE(map.tapMarker(42));
    ASSERT_TRUE(map.tapMarker(second));
    EXPECT_EQ(map.openInfoWindow(), second);
    ASSERT_TRUE(map.tapInfoWindow());
    ASSERT_TRUE(map.tapMarker(first));
    ASSERT_TRUE(map.tapInfoWindow());
    map.tapMap();
    EXPECT_FALSE(map.tapInfoWindow());
    EXPECT_EQ(reports, (std::vector<std::string>{"map-info-window-tap " + std::to_string(second),
                                                 "map-info-window-tap " + std::to_string(first)}));
}

TEST_F(MapViewTest, RemovingAMarkerClosesItsInfoWindow) {
    const int id = map.addMarker(marker("marker0"));
    map.tapMarker(id);
    map.removeMarker(id);
    EXPECT_FALSE(map.openInfoWindow());
    EXPECT_FALSE(map.tapInfoWindow());
}

// The first picture keeps the id, so markers already using it do not change their look. A picture
// of 0 x 0 or a null one is refused and leaves its id unregistered.
TEST_F(MapViewTest, AnIconIdIsRegisteredOnce) {
    auto red = PixelData::create(20, 30, Transparency::Transparent, 0xFFFF0000);
    auto blue = PixelData::create(20, 30, Transparency::Transparent, 0xFF0000FF);
    EXPECT_TRUE(map.registerIcon("art-marker", red));
    EXPECT_FALSE(map.registerIcon("art-marker", blue));
    EXPECT_EQ(map.icon("art-marker"), red);
    EXPECT_FALSE(map.registerIcon("art-marker-2", PixelData::create(0, 0)));
    EXPECT_FALSE(map.registerIcon("art-marker-2", nullptr));
    EXPECT_FALSE(map.hasIcon("art-marker-2"));
}

TEST_F(MapViewTest, TheCameraIsHeldToTheMapAndReportsZoomChanges) {
    struct Case {
        double latitude, longitude, zoom;
        MapView::Camera expected;
    };
    // Latitude stops at about 85.05, the edge of the square Web Mercator map, and a latitude that
    // is not a number becomes 0. Longitude wraps instead of stopping: 200 - 360 = -160. Zoom is
    // held to 0 through 21, so 30 becomes 21 and -3 becomes 0.
    const Case cases[] = {
        {52.52, 13.40, 12, {52.52, 13.40, 12}},
        {89, 13.40, 12, {85.0511287798066, 13.40, 12}},
        {-89, 200, 30, {-85.0511287798066, -160, 21}},
        {std::nan(""), 13.40, -3, {0, 13.40, 0}},
    };
    for (const auto& c : cases) {
        map.setCenter(c.latitude, c.longitude, c.zoom);
        EXPECT_NEAR(map.camera().latitude, c.expected.latitude, 1e-9);
        EXPECT_NEAR(map.camera().longitude, c.expected.longitude, 1e-9);
        EXPECT_EQ(map.camera().zoom, c.expected.zoom);
    }
    map.setCenter(10, 10, 0);  // same zoom: no report
    // A move by the user reports its zoom just as setCenter() does. Six camera changes give four
    // reports, because the second case stays at zoom 12 and the call above stays at 0.
    map.moveCameraByUser({10, 10, 5});
    EXPECT_EQ(reports, (std::vector<std::string>{"map-zoom-changed 12", "map-zoom-changed 21",
                                                 "map-zoom-changed 0", "map-zoom-changed 5"}));
}

}  // namespace
