// The controller and the map page's new-places alert: "Go to map", which the alert offers while
// another page is on screen, brings the map page.
#include <gtest/gtest.h>

#include "main/lx/GalleriesMap.h"
#include "main/lx/PageId.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/MapViewHeadless.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// Holds no query. The tab's address adds the coordinates, and the fake answers by this part, so
// one route serves each position.
constexpr const char* kCategoryUrl = "http://127.0.0.1:8765/map/categories/0/";

// Order matters here: the controller first, then the map section, then the map page, which reads
// that section.
class ShellMapAlert : public ShellFixture {
protected:
    // The map section gets the category list, the move rule and the alert texts.
    void prepareMapSection() {
        // config() returns a node by value, yet what is appended to it lands in the controller's
        // own configuration. It needs controller_, so prepareController must have run.
        platform::XmlNode map = config().child("map");
        map.appendChild("metres-to-update").setAttribute("val", "200");
        platform::XmlNode alert = map.appendChild("alert");
        alert.setAttribute("delay", "600");
        alert.appendChild("title").setText("New places nearby");
        alert.appendChild("message").setText("New art spots appeared near you.");
        platform::XmlNode tab = map.appendChild("tabs").appendChild("tab");
        tab.setAttribute("id", "0");
        tab.setText(std::string(kCategoryUrl) + "?lat=[lat]&lng=[long]&");
    }
    void answerCategory(const std::string& records) {
        // Drops all earlier routes, so the new list replaces the old one instead of standing
        // beside it.
        transport.clearRoutes();
        transport.on(kCategoryUrl, platform::FakeHttpResponse::answer(
                                       200, R"({"code":200,"data":)" + records + "}"));
    }
    // Only the latitude changes; the 100 ms give the page time to ask for the list and take the
    // answer.
    void move(double latitude) {
        services.geolocation->pushPosition({latitude, -74.0014});
        host.advance(100);
    }
};

TEST_F(ShellMapAlert, GoToMapBringsTheMapPageBack) {
    prepareController();
    prepareMapSection();
    answerCategory(R"([{"id":1,"title":"Gulls","coords":{"lat":40.75,"lng":-74}},{"id":2}])");
    controller().goGalleryMap();
    settle();
    services.mapView->fireCreated();
    move(40.7465);
    // Two places arrive but only the first has coordinates, so there is one marker.
    ASSERT_EQ(controller().mapPage()->categoryMarkers().size(), 1u);
    controller().goHome();
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::HOME);

    answerCategory(R"([{"id":1,"coords":{"lat":40.75,"lng":-74}},{"id":2},{"id":3}])");
    // 0.01 degrees of latitude is about 1.1 km, well over the 200 metres set above, so the list is
    // fetched again. Places 1 and 2 are known by then.
    move(40.7565);
    const auto& alerts = services.dialogs->alerts();
    ASSERT_EQ(alerts.size(), 1u) << "place 3 is new";
    EXPECT_EQ(alerts[0].otherLabels, std::vector<std::string>{"Go to map"});
    // Button 0 is the cancel button, so 1 is the first of the other labels.
    ASSERT_TRUE(services.dialogs->press(1));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::MAP);
}

}  // namespace
