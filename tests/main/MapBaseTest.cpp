// The map page base on headless services and a fake HTTP transport: the distance, the move
// rule, category choices and reloads, and the build delay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/BMEvent.h"
#include "main/Main.h"
#include "main/lx/Map.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/DialogService.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/MapViewHeadless.h"
#include "platform/device/Services.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/time/FrameLoop.h"

namespace {

// The arguments go longitude first, unlike the positions pushed in the tests below, which start
// with latitude. One degree of arc is about 111226 m, so the quarter meridian is 90 times that and
// the block's 0.0018 degrees about 200.2 m. Across the date line the longitudes differ by 359
// degrees as numbers, yet the points are one degree apart.
TEST(MapDistanceTest, GreatCircleMetres) {
    struct Case {
        const char* name;
        double lon1, lat1, lon2, lat2, metres, tolerance;
    };
    for (const Case& c : {Case{"same place", 13.4, 52.5, 13.4, 52.5, 0, 1e-6},
                          Case{"one degree along the equator", 0, 0, 1, 0, 111226.3, 1},
                          Case{"a quarter of a meridian", 0, 0, 0, 90, 10010358, 5},
                          Case{"a city block", -74.0014, 40.7465, -74.0014, 40.7483, 200.2, 0.5},
                          Case{"across the date line", 179.5, 0, -179.5, 0, 111226.3, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Map::getDistance(c.lon1, c.lat1, c.lon2, c.lat2), c.metres, c.tolerance);
    }
}

// The tabs cover the lookups tested below: ids 0 and 1 have one node each, id 2 has two, and other
// ids have none. The ampersands are escaped for XML and appear plain in the requested URLs.
constexpr const char* kSection = R"(<map>
  <zoom level="14"/>
  <metres-to-update val="200"/>
  <alert delay="600"><title>New places</title><message>Look.</message></alert>
  <tabs>
    <tab id="0">http://m/cat/0/?lat=[lat]&amp;lng=[long]&amp;token=[token]&amp;</tab>
    <tab id="1">http://m/cat/1/?lat=[lat]&amp;lng=[long]&amp;</tab>
    <tab id="2">http://m/cat/2a/</tab>
    <tab id="2">http://m/cat/2b/</tab>
  </tabs>
</map>)";

// The category choice as the page's own tab bar makes it.
class TestMap : public Map {
public:
    // A subclass can reach sortSelected() directly, so a test can choose a category without a tab
    // bar as sender.
    void choose(int category) { sortSelected(nullptr, category); }
};

class MapBaseTest : public ::testing::Test {
protected:
    // The fake view, position source and transport are installed before the page is made, so the
    // page finds them from its first call on.
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        platform::Services::reset();
        view = std::make_shared<platform::MapViewHeadless>();
        geo = std::make_shared<platform::HeadlessGeolocation>();
        platform::Services::setMapView(view);
        platform::Services::setGeolocation(geo);
        platform::HttpClient::instance().setTransport(&transport);
        document = platform::XmlDocument::parse(kSection);
        ASSERT_TRUE(document);
        page = std::make_shared<TestMap>();
        // The page comes from make_shared and not from the design library, so its setup steps are
        // called by hand, before init() and showMe().
        page->onDesignBuilt();
        page->init(640, 1136, 1136, 1);
        page->showMe();
    }
    void TearDown() override {
        // The page goes first, while the services and the transport are still in place.
        page.reset();
        // The last position is static and would otherwise carry over, so the next test's first fix
        // would no longer count as the first.
        Main::SINGLETONE_GEO.reset();
        platform::HttpClient::instance().reset();
        platform::Services::reset();
        platform::FrameLoop::instance().reset();
    }
    void built() {
        page->build(document->root());
        // The headless view reports its creation only when told to, so this call stands in for the
        // device's answer to build().
        view->fireCreated();
    }
    void answer(const std::string& prefix, const std::string& body) {
        transport.on(prefix, platform::FakeHttpResponse::answer(200, body));
    }
    void pump() { host.advance(50); }
    // Holds the requests in order since the start of the test or the last clearRequests().
    std::vector<std::string> urls() const {
        std::vector<std::string> all;
        for (const auto& exchange : transport.requests())
            all.push_back(exchange.url);
        return all;
    }

    platform::HeadlessHost host{640, 1136};
    std::shared_ptr<platform::MapViewHeadless> view;
    std::shared_ptr<platform::HeadlessGeolocation> geo;
    platform::FakeHttpTransport transport;
    std::optional<platform::XmlDocument> document;
    std::shared_ptr<TestMap> page;
};

// The distance is measured from the position of the last reload, not from the last fix. After the
// refused 40.7482, the step to 40.7485 is only about 33 m further on, but 222 m from the saved
// 40.7465, so it reloads. The saved place is then 40.7485, and going back is again 222 m and a
// third request.
TEST_F(MapBaseTest, TheMoveRuleReloadsOnlyFromTheLimitOn) {
    answer("http://m/cat/0/", R"({"code":200,"data":[]})");
    built();
    EXPECT_TRUE(urls().empty()) << "category 0 waits for the first fix";
    geo->pushPosition({40.7465, -74.0014});
    pump();
    ASSERT_EQ(urls().size(), 1u);
    // The placeholders are filled from the fix; with no token its parameter stays in the URL with
    // an empty value.
    EXPECT_EQ(urls()[0], "http://m/cat/0/?lat=40.7465&lng=-74.0014&token=&");
    EXPECT_EQ(view->camera().latitude, 40.7465) << "the first fix centres the view";
    struct Step {
        const char* name;
        double latitude;
        std::size_t requests;
    };
    // 0.0018 degrees of latitude is about 200.2 m, 0.0017 about 189 m.
    for (const Step& s :
         {Step{"at the saved position", 40.7465, 1}, Step{"below", 40.7482, 1},
          Step{"beyond", 40.7485, 2}, Step{"back at the old one, beyond", 40.7465, 3},
          Step{"not a place", std::nan(""), 3}}) {
        SCOPED_TRACE(s.name);
        geo->pushPosition({s.latitude, -74.0014});
        pump();
        EXPECT_EQ(urls().size(), s.requests);
    }
    // This is the latitude of the fourth step: the fix that is not a number neither reloads nor
    // overwrites the saved place.
    EXPECT_EQ(page->myLocation().slatitude, 40.7465);
}

// Without a distance, or with 0, every update after the first is a move, even one to the saved
// place itself.
TEST_F(MapBaseTest, WithoutAPositiveDistanceEveryLaterUpdateReloads) {
    answer("http://m/cat/0/", R"({"code":200,"data":[]})");
    // An empty value, a zero and an absent element must all behave the same way.
    for (const char* limit : {"", "0", "none"}) {
        SCOPED_TRACE(limit);
        std::string text = kSection;
        const std::string line = R"(<metres-to-update val="200"/>)";
        const std::string replacement =
            std::string(limit) == "none"
                ? ""
                : R"(<metres-to-update val=")" + std::string(limit) + R"("/>)";
        text.replace(text.find(line), line.size(), replacement);
        auto section = platform::XmlDocument::parse(text);
        ASSERT_TRUE(section);
        // Each limit gets a new page, and the static position and the request list are cleared, so
        // the first fix counts as a first one again and the total starts from 0.
        page = std::make_shared<TestMap>();
        page->onDesignBuilt();
        page->init(640, 1136, 1136, 1);
        page->showMe();
        Main::SINGLETONE_GEO.reset();
        transport.clearRequests();
        page->build(section->root());
        view->fireCreated();
        // Includes a fix at exactly the saved place and one about 1 m away, both far below the 200
        // m of the unchanged section, so these reloads come only from the changed limit.
        for (double latitude : {40.7465, 40.7465, 40.74651, 40.7465}) {
            geo->pushPosition({latitude, -74.0014});
            pump();
        }
        EXPECT_EQ(urls().size(), 4u) << "the first fix and each of the three after it";
    }
}

// Before a position is known a tap only changes the remembered category, since the URL cannot be
// filled in yet. The first fix then makes one request, for the last choice.
TEST_F(MapBaseTest, OnlyTheLastCategoryTapBeforeTheFirstFixLoads) {
    answer("http://m/cat/", R"({"code":200,"data":[]})");
    built();
    page->choose(1);
    page->choose(2);
    page->choose(1);
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(page->sorting(), 1);
    geo->pushPosition({40.7465, -74.0014});
    pump();
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], "http://m/cat/1/?lat=40.7465&lng=-74.0014&");
}

// New ids are judged against all records of the previous answer, not just those with a marker: id
// 2 has no coords but still counts as known.
TEST_F(MapBaseTest, ACategoryReloadReplacesMarkersOnlyForANewId) {
    answer(
        "http://m/cat/0/",
        R"({"code":200,"data":[{"id":1,"title":"A","coords":{"lat":40.7,"lng":-74}},{"id":2,"title":"B"}]})");
    built();
    geo->pushPosition({40.7465, -74.0014});
    pump();
    ASSERT_EQ(page->categoryMarkers().size(), 1u) << "a record without coords gets no marker";
    EXPECT_EQ(page->categoryMarkers()[0].marker.textId, "marker0");
    EXPECT_EQ(page->categoryMarkers()[0].marker.icon, Map::ART_MARKER_2);
    // The marker's id changes when markers are replaced, so comparing ids tells a kept marker from
    // a new one at the same index.
    const int first = page->categoryMarkers()[0].id;
    auto dialogs = platform::Services::dialogs();

    struct Reload {
        const char* name;
        const char* body;
        bool replaced;
        std::size_t alerts;
    };
    transport.clearRoutes();
    // The alert counts are running totals. Id 3 is new, so markers are replaced and the first
    // alert appears; id 4 also replaces them, but the total stays at 1 because alerts are muted by
    // then. Answers with known ids only, even with one gone, and unreadable ones keep the old
    // markers.
    for (const Reload& r :
         {Reload{"the same places, one without coords",
                 R"({"code":200,"data":[{"id":1,"coords":{"lat":1,"lng":1}},{"id":2}]})", false, 0},
          Reload{"the place without coords alone", R"({"code":200,"data":[{"id":2}]})", false, 0},
          Reload{"known ids only, one gone",
                 R"({"code":200,"data":[{"id":1,"coords":{"lat":1,"lng":1}}]})", false, 0},
          Reload{"a new id", R"({"code":200,"data":[{"id":3,"coords":{"lat":1,"lng":1}}]})", true,
                 1},
          Reload{"another new id while muted",
                 R"({"code":200,"data":[{"id":4,"coords":{"lat":2,"lng":2}}]})", true, 1},
          Reload{"not JSON", "<html>", false, 1}}) {
        SCOPED_TRACE(r.name);
        const int before = page->categoryMarkers().front().id;
        transport.clearRoutes();
        answer("http://m/cat/0/", r.body);
        // Being static, the latitude keeps growing from row to row. Each step of 0.01 degrees is
        // about 1.1 km, well past the 200 m limit, so each row does cause a reload.
        static double latitude = 40.7465;
        latitude += 0.01;
        geo->pushPosition({latitude, -74.0014});
        pump();
        EXPECT_EQ(page->categoryMarkers().front().id != before, r.replaced);
        EXPECT_EQ(dialogs->alerts().size(), r.alerts);
    }
    EXPECT_NE(page->categoryMarkers().front().id, first);
    EXPECT_TRUE(page->notifyMuted());
}

// A category needs exactly one tab node: with two nodes or none there is no single URL to load, so
// no request is made. The row with one node comes first and loads a marker, which gives the next
// row something to clear.
TEST_F(MapBaseTest, OneTabNodePerIdOrNoRequest) {
    answer("http://m/cat/", R"({"code":200,"data":[{"id":1,"coords":{"lat":1,"lng":1}}]})");
    built();
    geo->pushPosition({40.7465, -74.0014});
    pump();
    ASSERT_EQ(page->categoryMarkers().size(), 1u);
    struct Case {
        const char* name;
        int category;
        std::size_t requests;
    };
    for (const Case& c : {Case{"one node", 1, 1}, Case{"two nodes", 2, 0}, Case{"none", 7, 0}}) {
        SCOPED_TRACE(c.name);
        transport.clearRequests();
        page->choose(c.category);
        pump();
        EXPECT_EQ(urls().size(), c.requests);
        if (c.requests == 0) {
            EXPECT_TRUE(page->categoryMarkers().empty()) << "the old markers went";
        }
    }
}

// The delay of a third of a second is about 333 ms, so the page is hidden at 200 ms with the build
// still pending. The 400 ms after that pass the due time, which shows that hiding cancelled the
// build and did not just postpone it. A page shown again can be built as usual.
TEST_F(MapBaseTest, LeavingWithinTheBuildDelayMakesNoView) {
    page->build(document->root(), 1.0 / 3);
    host.advance(200);
    page->hideMe();
    host.advance(400);
    EXPECT_FALSE(view->exists());
    EXPECT_FALSE(page->built());
    page->showMe();
    page->build(document->root(), 1.0 / 3);
    host.advance(400);
    EXPECT_TRUE(view->exists());
    // The view starts 226 below the top and fills the rest of the page, 1136 - 226 = 910 high.
    EXPECT_EQ(view->layouts().front(), (platform::Rect{0, 226, 640, 1136 - 226}));
}

TEST_F(MapBaseTest, GoToMapAnswersOnlyThisPagesAlert) {
    auto dialogs = std::make_shared<platform::DialogServiceHeadless>();
    // The fresh service is set before the page is built, so the page's alert and the foreign one
    // go through the same dialogs.
    platform::Services::setDialogs(dialogs);
    answer("http://m/cat/0/", R"({"code":200,"data":[{"id":1,"coords":{"lat":1,"lng":1}}]})");
    built();
    geo->pushPosition({40.7465, -74.0014});
    pump();
    int opened = 0;
    page->addEventListener(BMEvent::SELF_OPEN, [&](platform::Event&) { ++opened; });

    // Its second button has the same index as the page's "Go to map", so the page must tell the
    // alerts apart by more than the button pressed.
    platform::DialogService::Alert other;
    other.id = 7;
    other.cancelLabel = "Close";
    other.otherLabels = {"Yes"};
    dialogs->showAlert(other);
    ASSERT_TRUE(dialogs->press(1));
    EXPECT_EQ(opened, 0) << "another dialog's button 1";

    // The hidden page still follows the position: 40.76 is about 1.5 km from the last reload, so
    // it loads again, finds the new id 2 and raises its alert.
    page->hideMe();
    transport.clearRoutes();
    answer("http://m/cat/0/", R"({"code":200,"data":[{"id":2,"coords":{"lat":1,"lng":1}}]})");
    geo->pushPosition({40.76, -74.0014});
    pump();
    // One alert is expected although two were shown, as the other dialog was already answered.
    ASSERT_EQ(dialogs->alerts().size(), 1u);
    EXPECT_EQ(dialogs->alerts()[0].otherLabels, std::vector<std::string>{"Go to map"});
    ASSERT_TRUE(dialogs->press(1));
    EXPECT_EQ(opened, 1);
}

}  // namespace
