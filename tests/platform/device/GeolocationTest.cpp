/*
 * Checks how a "latitude,longitude" text is parsed and how two locators, one driven by the test
 * and one with a fixed position, report to their listeners. The parse cases run from a table. The
 * locator tests attach a GeoRecorder first, then push positions or move the virtual clock, and
 * compare what was recorded. The desktop locator reports from the frame loop, so nothing arrives
 * from it until a frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopGeolocation.h"
#include "platform/device/HeadlessGeolocation.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

struct PositionCase {
    const char* name;
    const char* text;
    std::optional<std::pair<double, double>> expected;
};

class GeoPositionParseTest : public ::testing::TestWithParam<PositionCase> {};

// Listens to both reports of a locator and keeps them in order.
struct GeoRecorder {
    // Both listeners capture this and are not removed here, so the recorder must stay at its
    // address and be alive whenever the locator dispatches an event.
    explicit GeoRecorder(Geolocation& locator) {
        locator.addEventListener(Geolocation::UPDATE, [this](Event& event) {
            auto& update = static_cast<GeolocationEvent&>(event);
            positions.push_back(update.position());
        });
        locator.addEventListener(Geolocation::STATUS, [this](Event& event) {
            muted.push_back(static_cast<GeolocationStatusEvent&>(event).muted());
        });
    }
    std::vector<GeoPosition> positions;
    std::vector<bool> muted;
};

// Sets the two coordinates and leaves timestampMs at its default, so a desktop report, which
// carries a time, is compared field by field instead.
GeoPosition at(double latitude, double longitude) {
    GeoPosition position;
    position.latitude = latitude;
    position.longitude = longitude;
    return position;
}

class GeolocationTest : public DeviceTest {};

}  // namespace

TEST_P(GeoPositionParseTest, ReadsLatitudeCommaLongitude) {
    auto parsed = GeoPosition::parse(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value()) << GetParam().text;
    // Past the assertion both sides are empty or both are filled; an empty pair has nothing to
    // dereference below.
    if (!parsed) return;
    EXPECT_DOUBLE_EQ(parsed->latitude, GetParam().expected->first);
    EXPECT_DOUBLE_EQ(parsed->longitude, GetParam().expected->second);
}

// The limits are inclusive: 90,180 is accepted while 90.01 and -180.5 are refused. "nan" and "inf"
// have rows of their own because common number parsers accept these words as valid doubles.
INSTANTIATE_TEST_SUITE_P(
    Texts, GeoPositionParseTest,
    ::testing::Values(PositionCase{"Plain", "52.52,13.40", std::pair{52.52, 13.40}},
                      PositionCase{"SpacesAndSign", " -33.86 , 151.21 ", std::pair{-33.86, 151.21}},
                      PositionCase{"PlusSign", "+40.5,-73.5", std::pair{40.5, -73.5}},
                      PositionCase{"Corner", "90,180", std::pair{90.0, 180.0}},
                      PositionCase{"Zero", "0,0", std::pair{0.0, 0.0}},
                      PositionCase{"LatitudeTooLarge", "90.01,0", std::nullopt},
                      PositionCase{"LongitudeTooSmall", "0,-180.5", std::nullopt},
                      PositionCase{"OnlyOne", "52.52", std::nullopt},
                      PositionCase{"TrailingComma", "52.52,", std::nullopt},
                      PositionCase{"Words", "north,east", std::nullopt},
                      PositionCase{"Three", "52.52,13.40,7", std::nullopt},
                      PositionCase{"NotANumber", "nan,0", std::nullopt},
                      PositionCase{"Infinity", "inf,0", std::nullopt},
                      PositionCase{"Empty", "", std::nullopt}),
    testsupport::CaseName{});

TEST_F(GeolocationTest, HeadlessReportsPushedPositionsOnlyWhileAllowed) {
    auto locator = std::make_shared<HeadlessGeolocation>();
    GeoRecorder recorder(*locator);

    locator->pushPosition(at(52.52, 13.40));
    locator->setMuted(true);
    locator->setMuted(true);  // no change, no report
    // Pushed while muted, this position is lost, not held back: after unmuting, the next recorded
    // position is 40.5,-73.5.
    locator->pushPosition(at(1, 1));
    locator->setMuted(false);
    locator->pushPosition(at(40.5, -73.5));

    ASSERT_EQ(recorder.positions.size(), 2u);
    EXPECT_EQ(recorder.positions[0], at(52.52, 13.40));
    EXPECT_EQ(recorder.positions[1], at(40.5, -73.5));
    EXPECT_EQ(recorder.muted, (std::vector<bool>{true, false}));
    EXPECT_EQ(locator->lastPosition(), at(40.5, -73.5));
}

TEST_F(GeolocationTest, TheIntervalChangesOnlyForANewPositiveValue) {
    HeadlessGeolocation locator;
    EXPECT_EQ(locator.requestedUpdateInterval(), Geolocation::DEFAULT_INTERVAL_MS);
    // 1000 equals the default and the second 250 repeats the current value, so neither counts as a
    // change. 0, -5 and NaN are not positive. That leaves 250 and 2000.
    for (double value : {1000.0, 250.0, 250.0, 0.0, -5.0, std::nan(""), 2000.0})
        locator.setRequestedUpdateInterval(value);
    EXPECT_EQ(locator.requestedIntervals(), (std::vector<double>{250, 2000}));
    EXPECT_EQ(locator.requestedUpdateInterval(), 2000);
}

TEST_F(GeolocationTest, DesktopReportsItsFixedPositionAtTheRequestedInterval) {
    auto locator = std::make_shared<DesktopGeolocation>(at(52.52, 13.40));
    GeoRecorder recorder(*locator);
    EXPECT_TRUE(locator->isSupported());
    EXPECT_FALSE(locator->muted());

    advance(0);
    ASSERT_EQ(recorder.positions.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder.positions[0].latitude, 52.52);
    EXPECT_DOUBLE_EQ(recorder.positions[0].longitude, 13.40);
    // The first report came at time 0 and the interval is 1000 ms, so 999 ms is one short and the
    // next millisecond brings the second report, stamped 1000.
    advance(999);
    EXPECT_EQ(recorder.positions.size(), 1u);
    advance(1);
    EXPECT_EQ(recorder.positions.size(), 2u);
    EXPECT_EQ(recorder.positions[1].timestampMs, 1000);

    // The new interval takes effect for the running locator: 1000 ms at 250 ms each gives four
    // more reports, 2 + 4 = 6.
    locator->setRequestedUpdateInterval(250);
    advance(1000);
    EXPECT_EQ(recorder.positions.size(), 6u);
    EXPECT_TRUE(recorder.muted.empty());
}

TEST_F(GeolocationTest, DesktopSkipsUpdatesMissedDuringAStall) {
    auto locator = std::make_shared<DesktopGeolocation>(at(1, 2));
    GeoRecorder recorder(*locator);
    advance(0);
    // Moving the clock directly runs no frame. The first frame afterwards reports once for the
    // whole gap and the second adds nothing, so the count goes from 1 to 2, not to 11.
    clock.advance(10'000);  // ten intervals pass without a frame
    loop().frame();
    loop().frame();
    EXPECT_EQ(recorder.positions.size(), 2u);
    advance(1000);
    EXPECT_EQ(recorder.positions.size(), 3u);
}

TEST_F(GeolocationTest, DesktopWithoutAPositionIsMutedAndSilent) {
    auto locator = std::make_shared<DesktopGeolocation>(std::nullopt);
    GeoRecorder recorder(*locator);
    EXPECT_TRUE(locator->isSupported());
    EXPECT_TRUE(locator->muted());
    // Setting an interval must not start reports when there is no position to send.
    locator->setRequestedUpdateInterval(100);
    advance(5000);
    EXPECT_TRUE(recorder.positions.empty());
    EXPECT_FALSE(locator->lastPosition());
}

TEST_F(GeolocationTest, ADroppedDesktopLocatorLeavesNoTaskBehind) {
    auto locator = std::make_shared<DesktopGeolocation>(at(1, 2));
    locator.reset();
    // No due time means the loop holds no scheduled task that could run after the locator is gone.
    EXPECT_FALSE(loop().nextDueMs());
}
