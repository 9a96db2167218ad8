/*
 * Checks when Home is built in relation to the device's position, and when the map button raises
 * the location alert instead of opening the map. The start tests stop at the first frame with Home
 * on screen, then move the virtual clock and push positions to decide whether the position or the
 * fallback timer comes first. isBuilt and hasGPS tell which one built the page. The map button
 * test needs only a prepared controller and works through its switches row by row.
 */
#include <gtest/gtest.h>

#include "main/Index.h"
#include "main/Main.h"
#include "main/lx/Home2.h"
#include "main/lx/PageId.h"
#include "platform/device/DialogService.h"
#include "platform/device/GeoPosition.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

class ShellHomeStart : public ShellFixture {
protected:
    // Runs to the first frame with Home on screen after a later launch's start, with the
    // location switch on (the shipped build has it off).
    void startToHomeSlide() {
        markLaunchedBefore();
        startDocument();
        // Set after the document is on the stage but before the loop below runs a frame.
        Index::USE_GEO = true;
        // Steps single frames, so the callers' delays count from the moment Home appears. The
        // limit of 600 makes a start that never gets there fail below instead of looping forever.
        for (int frame = 0; frame < 600 && controller().hscroll() != PageId::HOME; ++frame)
            host.step();
        ASSERT_EQ(controller().hscroll(), PageId::HOME);
    }
    void push(double latitude, double longitude) {
        platform::GeoPosition position;
        position.latitude = latitude;
        position.longitude = longitude;
        services.geolocation->pushPosition(position);
    }
    Home2& home() { return *controller().homePage(); }
};

TEST_F(ShellHomeStart, APositionWithinTheFallbackBuildsHomeForItAndTheTimerStaysQuiet) {
    startToHomeSlide();
    // Still inside the fallback's wait, so only the push that follows can build the page.
    host.advance(500);
    ASSERT_FALSE(home().isBuilt()) << "built before any position";
    push(52.52, 13.40);
    EXPECT_TRUE(home().isBuilt());
    EXPECT_TRUE(home().hasGPS());
    // The fallback's time passes: nothing is built a second time without a position.
    host.advance(2000);
    // A second build by the timer would have no position and would turn this to false.
    EXPECT_TRUE(home().hasGPS());
}

TEST_F(ShellHomeStart, APositionAfterTheFallbackIsKeptButHomeIsNotRebuilt) {
    startToHomeSlide();
    host.advance(2000);
    ASSERT_TRUE(home().isBuilt());
    EXPECT_FALSE(home().hasGPS());
    push(52.52, 13.40);
    EXPECT_FALSE(home().hasGPS());
    // Asks with the pushed coordinates: the controller knows the late position although Home was
    // built without it.
    EXPECT_EQ(controller().checkGeo(platform::JsonValue(52.52), platform::JsonValue(13.40), false),
              1);
}

TEST_F(ShellHomeStart, RefusedLocationBuildsHomeAtOnceWithoutAPosition) {
    // Muted before the start, so the refusal already stands when Home first asks for a position.
    services.geolocation->setMuted(true);
    startToHomeSlide();
    // The delay is in seconds and advance takes milliseconds; the extra 100 carries the clock just
    // past it.
    host.advance(MainLX::HOME_START_DELAY * 1000 + 100);
    EXPECT_TRUE(home().isBuilt()) << "no wait for the fallback";
    EXPECT_FALSE(home().hasGPS());
}

TEST_F(ShellHomeStart, CoordinatesEnterTheUrlsWithAllTheirDigits) {
    std::string config = shelltest::kConfig;
    // "<home>" is six characters long, so exactly the opening tag is replaced and src-gps becomes
    // the first child. The XML parser turns "&amp;" into "&", the form the expected URLs have.
    config.replace(config.find("<home>"), 6,
                   "<home><src-gps>[server-url]/home/?lat=[lat]&amp;lng=[lng]&amp;</src-gps>");
    writeConfig(config);
    startToHomeSlide();
    host.advance(500);
    // Seven decimals are the point: a stream's default six significant digits would shorten
    // 52.5200081 to 52.52.
    push(52.5200081, -0.1277583);
    ASSERT_TRUE(home().isBuilt());
    EXPECT_EQ(controller().conf().child("home").childText("src"),
              std::string(shelltest::kServer) + "/home/?lat=52.5200081&lng=-0.1277583&");

    controller().goGalleriesNear();
    // The token ends up empty because nobody has logged in.
    EXPECT_EQ(controller().galleriesNearPage()->url(),
              std::string(shelltest::kServer) + "/near/?lat=52.5200081&lng=-0.1277583&token=");
}

struct MapButtonCase {
    const char* name;
    bool useGeo;
    bool locatorExists;
    bool muted;
    bool alertShown;
};

// The alert needs the switch on, a locator and refused access together. Each later row takes away
// one of these, and the map must then open.
const MapButtonCase kMapButton[] = {
    {"muted locator", true, true, true, true},
    {"locator allowed", true, true, false, false},
    {"no locator", true, false, false, false},
    {"location switched off", false, true, true, false},
};

TEST_F(ShellHomeStart, TheMapButtonShowsTheLocationAlertOnlyWhileAccessIsRefused) {
    prepareController();
    for (const MapButtonCase& row : kMapButton) {
        SCOPED_TRACE(row.name);
        // Answers the alert that an earlier row may have left, since one controller and one dialog
        // service serve the whole table.
        services.dialogs->press(0);
        show(PageId::HOME);
        Index::USE_GEO = row.useGeo;
        services.geolocation->setMuted(row.muted);
        Main::SINGLETONE_GEO = row.locatorExists ? services.geolocation : nullptr;
        // Puts a progress dialog up for the alert to replace. Rows without an alert dismiss it
        // themselves, so it does not reach the next round.
        services.dialogs->showProgress(201, "Encoding", "...");

        BMParams params;
        params.set("id", "5");
        controller().homePointSelect(params);
        settle();

        const auto& alerts = services.dialogs->alerts();
        if (row.alertShown) {
            // Must be fatal, because the checks below index the first alert.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].id, MainLX::ALERT_ID);
            EXPECT_EQ(alerts[0].title, "Location");
            EXPECT_EQ(alerts[0].message, "Turn location on.");
            EXPECT_EQ(alerts[0].cancelLabel, "Close");
            EXPECT_EQ(alerts[0].cancelStyle, platform::DialogService::ButtonStyle::Positive);
            EXPECT_TRUE(alerts[0].otherLabels.empty());
            EXPECT_FALSE(services.dialogs->isProgressShown(201)) << "the alert replaces it";
            EXPECT_EQ(controller().hscroll(), PageId::HOME);
        } else {
            EXPECT_TRUE(alerts.empty());
            EXPECT_EQ(controller().hscroll(), PageId::MAP);
            services.dialogs->dismissProgress(201);
        }
    }
    // The static would otherwise still refer to this test's locator when the loop is done.
    Main::SINGLETONE_GEO = nullptr;
}

}  // namespace
