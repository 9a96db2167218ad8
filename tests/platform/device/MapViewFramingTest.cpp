#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/MapViewProjection.h"

using namespace platform;

namespace {

// Where a place's marker lies on a 640 x 800 view under the framing: its picture's box.
struct Box {
    double left, top, right, bottom;
};

Box markerBox(const MapViewProjection::Framing& framing, const MapViewProjection::Position& place,
              double width, double height) {
    const Point centre =
        MapViewProjection::toWorld(framing.centre.latitude, framing.centre.longitude, framing.zoom);
    const Point at = MapViewProjection::toWorld(place.latitude, place.longitude, framing.zoom);
    const double x = 320 + at.x - centre.x;
    const double y = 400 + at.y - centre.y;
    return {x - width / 2, y - height, x + width / 2, y};
}

struct FramingCase {
    std::string name;
    std::vector<MapViewProjection::Position> places;
    double zoom;
    bool whole = true;
};

class MapViewFraming : public ::testing::TestWithParam<FramingCase> {};

// Every marker lies whole inside the view with its margin, at the highest level that allows it.
TEST_P(MapViewFraming, KeepsEveryMarkerWholeInsideTheView) {
    const FramingCase& c = GetParam();
    const auto framing = MapViewProjection::frame(c.places, 640, 800, 48, 62, 20, 15, 12);
    ASSERT_TRUE(framing);
    EXPECT_EQ(framing->zoom, c.zoom);
    if (!c.whole) return;
    for (const auto& place : c.places) {
        const Box box = markerBox(*framing, place, 48, 62);
        EXPECT_GE(box.left, 20 - 1e-6);
        EXPECT_LE(box.right, 620 + 1e-6);
        EXPECT_GE(box.top, 20 - 1e-6);
        EXPECT_LE(box.bottom, 780 + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapViewFraming,
    ::testing::Values(
        // One place: centred on its marker's picture, at the base level.
        FramingCase{"OnePlace", {{40.7465, -74.0052}}, 15},
        // Places about a kilometre apart fit at the base level.
        FramingCase{"ACity", {{40.7465, -74.0052}, {40.7398, -74.0027}, {40.7521, -73.9948}}, 15},
        // A marker on the far east edge of the extent, where centring on the first place cut it.
        FramingCase{"FarEast", {{40.7465, -74.0052}, {40.7465, -73.9800}}, 14},
        // Places too far apart for any level down to the lowest: held at the lowest.
        FramingCase{"TooFarApart", {{40.70, -74.10}, {40.80, -73.70}}, 12, false}),
    [](const auto& info) { return info.param.name; });

TEST(MapViewFramingEdges, OnePlaceSitsMidViewAndNoPlaceGivesNothing) {
    EXPECT_FALSE(MapViewProjection::frame({}, 640, 800, 48, 62, 20, 15, 12));
    const auto framing =
        MapViewProjection::frame({{40.7465, -74.0052}}, 640, 800, 48, 62, 20, 15, 12);
    ASSERT_TRUE(framing);
    const Box box = markerBox(*framing, {40.7465, -74.0052}, 48, 62);
    EXPECT_NEAR((box.left + box.right) / 2, 320, 1e-6);
    EXPECT_NEAR((box.top + box.bottom) / 2, 400, 1e-6);
}

}  // namespace
