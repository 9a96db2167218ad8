// The map page against the demo server over real HTTP, on the virtual clock: the guest's road,
// the seed account's maps, a shared map from a link, and the server's faults.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/Main.h"
#include "main/lx/GalleriesMap.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MapLX.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/GeoPosition.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/MapViewHeadless.h"
#include "platform/device/MapViewProjection.h"
#include "platform/device/Services.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "tests/main/SharedDemoServer.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

// The server is shared between tests, so faults and log entries would carry over if SetUp did not
// reset it.
demo::DemoServer& demoServer() {
    return demotest::sharedDemoServer();
}

// Puts a real page between two ends the tests control: a headless map view and geolocation, handed
// out through Services, and the demo server, steered over its own control requests. A test opens
// the page, pushes a position, runs frames until a condition holds, then compares the page, the
// recorded events and the server's log.
class GalleriesMapDemoTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library is a singleton that outlives the test, so the design folder is loaded just
        // once.
        if (!library.hasSymbol("GalleriesMap"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        platform::Services::reset();
        map = std::make_shared<platform::MapViewHeadless>();
        geo = std::make_shared<platform::HeadlessGeolocation>();
        platform::Services::setMapView(map);
        platform::Services::setGeolocation(geo);
        // With no fake transport set, the page's requests go out over real HTTP.
        platform::HttpClient::instance().setTransport(nullptr);
        control().Post("/__demo/reset");

        std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
        std::stringstream text;
        text << file.rdbuf();
        // The server's base URL goes into the config, so the page's routes lead to the demo
        // server. The map section taken from it is what open passes to build.
        document = ConfigDocument::prepare(text.str(), demoServer().baseUrl());
        ASSERT_TRUE(document);
        section = document->root().child("map");

        page = build<GalleriesMap>("GalleriesMap");
        ASSERT_TRUE(page);
        host->stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        record(*page, {BMEvent::POINTS_SELECT, BMEvent::NEED_TO_LOGIN, BMEvent::SHARE_CONTENT});
    }
    void TearDown() override {
        // SetUp can stop at an assertion before the page exists, and TearDown runs even then,
        // hence the check. The page goes first, while the services and the client it uses are
        // still set up.
        if (page && page->parent()) page->parent()->removeChild(*page);
        page.reset();
        IndexLX::TOKEN.clear();
        // Puts back switches a test has changed, such as USE_GEO; like the other statics here they
        // would otherwise leak into the next test.
        Index::resetSwitches();
        Main::SINGLETONE_GEO.reset();
        MapLX::CUSTOM_MARKER_ADDED = false;
        platform::Services::reset();
        platform::HttpClient::instance().reset();
        ToolkitWidgetsFixture::TearDown();
    }

    // A client of its own, apart from the page's HttpClient, so control requests do not wait for
    // the virtual clock. It is built once with the port of that moment and relies on the server
    // keeping it.
    static httplib::Client& control() {
        static httplib::Client client("127.0.0.1", demoServer().port());
        return client;
    }
    // Makes the server misbehave on the named route. A failed assertion here leaves this helper
    // but not the calling test.
    void inject(const std::string& json) {
        auto answer = control().Post("/__demo/inject", json, "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << json;
    }
    std::string demoLog() {
        auto answer = control().Get("/__demo/log");
        return answer ? answer->body : std::string();
    }
    // Searching on from at + 1 counts overlapping matches too: "aa" is found twice in "aaa".
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // Returns an empty string when there is no answer or it is not JSON, so callers should check
    // the token before relying on it.
    std::string login() {
        auto answer = control().Post("/login/", "email=ann%40example.org&password=gallery42",
                                     "application/x-www-form-urlencoded");
        if (!answer) return {};
        auto json = platform::JsonValue::parse(answer->body);
        return json ? (*json)["token"].asString() : std::string();
    }
    // Runs at most 1500 frames of 16 ms, which is 24 seconds of virtual time, and no frame if the
    // condition already holds. The last call to done covers the final frame. A condition that
    // stays false runs the whole span, which tests use to give an unwanted request or a late
    // answer time to show up.
    template <typename Done>
    bool runUntil(Done done) {
        for (int frame = 0; frame < 1500 && !done(); ++frame) {
            host->advance(16);
        }
        return done();
    }
    // The controller's openings (regular, or share with a map id), then the page on screen and
    // the view made.
    void openRegular() { open(GalleriesMap::REGULAR_STATE, -1); }
    void openShared(int id) { open(GalleriesMap::SHARE_STATE, id); }
    void open(const char* state, int id) {
        // Compares the text and not the pointers. A regular opening clears the shared map id
        // before the state changes.
        if (state == std::string(GalleriesMap::REGULAR_STATE)) page->shareMap(-1);
        page->setState(state);
        // The id follows the state. With -1 no map is requested, which is how openShared(-1)
        // returns to the map already shown.
        if (id > -1) page->shareMap(id);
        page->build(section, 1.0 / 3);
        page->showMe();
        host->advance(400);
        // The view is created once per test; later openings reuse it, so the event must not fire
        // again.
        if (!created_) {
            map->fireCreated();
            created_ = true;
        }
    }
    // These coordinates turn up again in the request path that the galleries test looks for.
    void fix() { geo->pushPosition({40.7465, -74.0014}); }
    // Both halves are needed: loading also ends when an answer fails or is empty, and markers
    // alone could be left from an earlier load.
    bool markersShown() {
        return runUntil([&] { return !page->loading() && !page->pageMarkers().empty(); });
    }
    // The marker text for a missing field keeps it apart from a field that is present but empty.
    std::string text(const std::string& path) {
        auto field = platform::child<platform::TextField>(*page, path);
        return field ? field->text() : "<none>";
    }
    // A part that cannot be found counts as not visible.
    bool visible(const std::string& path) {
        auto part = platform::findChild(*page, path);
        return part && part->visible();
    }
    // Follows the user's two steps, first the marker and then the information window it opens.
    void tapInfoWindowOf(const MarkerEntry& entry) {
        ASSERT_TRUE(map->tapMarker(entry.id));
        ASSERT_TRUE(map->tapInfoWindow());
    }

    // The same objects that Services hands to the page, kept here so a test can tap markers and
    // push positions.
    std::shared_ptr<platform::MapViewHeadless> map;
    std::shared_ptr<platform::HeadlessGeolocation> geo;
    std::optional<platform::XmlDocument> document;
    platform::XmlNode section;
    std::shared_ptr<GalleriesMap> page;
    // Whether the view's created event has been dealt with; the snapshot test sets it by hand
    // because it brings its own view.
    bool created_ = false;
};

// The labels of a strip's tabs from left to right, spaces around them dropped.
std::vector<std::string> stripLabels(const BMDynamicTabs& strip) {
    std::vector<std::string> labels;
    for (const auto& point : strip.getPoints()) {
        auto label = platform::findChild(*point, "label_mc");
        auto* holder = dynamic_cast<platform::Container*>(label.get());
        auto text = holder ? platform::child<platform::TextField>(*holder, "txt") : nullptr;
        std::string shown = text ? text->text() : "<none>";
        // " OLD TOWN " first loses its leading space, then is cut after index 7. A label of spaces
        // alone ends up empty: the first search gives npos and erases everything, and the second
        // gives npos + 1, which is 0.
        shown.erase(0, shown.find_first_not_of(' '));
        shown.erase(shown.find_last_not_of(' ') + 1);
        labels.push_back(shown);
    }
    return labels;
}

TEST_F(GalleriesMapDemoTest, AGuestBrowsesExhibitsByAreaAndComesBackToTheSameMarkers) {
    openRegular();
    EXPECT_TRUE(map->exists());
    EXPECT_EQ(map->layouts().front().y, page->back_mc->y()) << "the view sits under the strips";
    fix();
    ASSERT_TRUE(markersShown());
    ASSERT_TRUE(page->knownAreas());
    EXPECT_EQ(page->knownAreas()->front().title, "All");
    EXPECT_EQ(stripLabels(*page->stabs_mc),
              (std::vector<std::string>{"ALL", "HARBOUR DISTRICT", "OLD TOWN"}))
        << "All first, then the city's areas as the answer lists them, as many as fit";
    EXPECT_EQ(stripLabels(*page->gtabs_mc),
              (std::vector<std::string>{"EXHIBITS", "GALLERIES", "MY MAPS"}));
    EXPECT_TRUE(page->gtabs_mc->visible());
    EXPECT_TRUE(page->stabs_mc->visible());
    // Refers to an entry of the current list, so it is read before the area tap below loads
    // another one.
    const auto& first = page->pageMarkers().front();
    // Every marker of the answer whole inside the view, at the base zoom or further out.
    EXPECT_LE(map->camera().zoom, 15);
    const platform::Rect view = map->rect();
    const auto icon = map->icon(Map::ART_MARKER);
    ASSERT_TRUE(icon);
    // Both positions are world pixels at the camera's zoom, so their difference is a distance on
    // screen.
    const platform::Point centre = platform::MapViewProjection::toWorld(
        map->camera().latitude, map->camera().longitude, map->camera().zoom);
    for (const auto& entry : page->pageMarkers()) {
        const platform::Point at = platform::MapViewProjection::toWorld(
            entry.marker.latitude, entry.marker.longitude, map->camera().zoom);
        // The camera's centre lies in the middle of the view. In a view 640 wide, a marker 100
        // pixels right of the centre is at 320 + 100 = 420.
        const double x = view.width / 2 + at.x - centre.x;
        const double y = view.height / 2 + at.y - centre.y;
        // The icon stands on its point: half its width to either side, its full height above and
        // nothing below. That is why the lower bound is tested against y itself.
        EXPECT_GE(x - icon->width() / 2.0, 0) << entry.marker.title;
        EXPECT_LE(x + icon->width() / 2.0, view.width) << entry.marker.title;
        EXPECT_GE(y - icon->height(), 0) << entry.marker.title;
        EXPECT_LE(y, view.height) << entry.marker.title;
    }
    EXPECT_EQ(first.marker.icon, Map::ART_MARKER);
    // The text id starts with "gallery" for exhibits as well.
    EXPECT_EQ(first.marker.textId, "gallery" + first.conf["id"].asString());

    // The second area of the strip: the city's first area.
    ASSERT_GE(page->stabs_mc->getPoints().size(), 2u);
    auto button = platform::child<platform::Button>(*page->stabs_mc->getPoints()[1], "btn_btn");
    ASSERT_TRUE(button);
    page->stabs_mc->forceTabClick(*button);
    // No frame has run since the click, so the tabs must be locked by the click itself.
    EXPECT_FALSE(page->gtabs_mc->touchable()) << "tabs wait for the answer";
    // The known areas and the strip's tabs share one order, so index 1 means the same area in
    // both.
    const std::string area = std::to_string(page->knownAreas()->at(1).id);
    ASSERT_TRUE(markersShown());
    EXPECT_TRUE(page->gtabs_mc->touchable());
    // The log writes a variable as a JSON pair, so area 3 would appear as ["area","3"].
    EXPECT_NE(demoLog().find(R"(["area",")" + area + "\"]"), std::string::npos);

    tapInfoWindowOf(page->pageMarkers().front());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("type").asString(), "exhibit-info");
    EXPECT_EQ(reports[0].params.json("id"), page->pageMarkers().front().conf["id"]);

    // To the exhibit page and back: the same markers, no new request.
    const std::vector<MarkerEntry> before = page->pageMarkers();
    page->hideMe();
    EXPECT_FALSE(map->visible());
    const int requests = count(demoLog(), "/map/exhibits/");
    openRegular();
    // Runs the full 24 seconds, so a request sent late would still be counted.
    runUntil([&] { return false; });
    EXPECT_EQ(count(demoLog(), "/map/exhibits/"), requests);
    ASSERT_EQ(page->pageMarkers().size(), before.size());
    // The same id shows that the marker was kept and not made anew.
    EXPECT_EQ(page->pageMarkers().front().id, before.front().id);
    EXPECT_TRUE(map->visible());
}

TEST_F(GalleriesMapDemoTest, WithoutGeolocationTheFirstLoadSaysNullAndAGuestSendsAnEmptyToken) {
    // Has to be set before the page opens. No position is pushed in this test, so the load must
    // not wait for one.
    Index::USE_GEO = false;
    openRegular();
    ASSERT_TRUE(markersShown()) << "the load goes out once the view is made";
    const std::string log = demoLog();
    EXPECT_NE(log.find(R"("path":"/map/exhibits/null/null/")"), std::string::npos) << log;
    // The log hides every token's value; a guest's travels all the same, and names nobody.
    EXPECT_NE(log.find(R"("query":[["token","***"]],"form":[],"parts":[],"user":null)"),
              std::string::npos)
        << log;
}

TEST_F(GalleriesMapDemoTest, GalleriesReportTheirInformationPage) {
    openRegular();
    fix();
    ASSERT_TRUE(markersShown());
    // Sections are numbered in tab order: 0 for Exhibits, 1 for Galleries, 2 for My maps.
    page->setSection(1);
    ASSERT_TRUE(markersShown());
    EXPECT_NE(demoLog().find("/map/galleries/40.7465/-74.0014/"), std::string::npos);
    tapInfoWindowOf(page->pageMarkers().front());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("type").asString(), "gallery-info");
}

// No token is set, so choosing My maps must ask for a login and fall back to Exhibits within the
// same call; no frame runs before these checks.
TEST_F(GalleriesMapDemoTest, AGuestOnMyMapsMeetsTheLoginGate) {
    openRegular();
    fix();
    ASSERT_TRUE(markersShown());
    page->setSection(2);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].type, BMEvent::NEED_TO_LOGIN);
    EXPECT_EQ(page->section(), 0) << "back on Exhibits";
    EXPECT_FALSE(page->utabs_mc->visible());
    EXPECT_TRUE(markersShown());
}

// Two answers follow one another here: the list of maps, then the exhibits of the selected map.
// Sharing stays off until the second has arrived, so waiting for shareEnabled covers both.
TEST_F(GalleriesMapDemoTest, TheSeedAccountSharesAMapOnceItsExhibitsArrived) {
    IndexLX::TOKEN = login();
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    openRegular();
    fix();
    ASSERT_TRUE(markersShown());
    page->setSection(2);
    EXPECT_FALSE(page->utabs_mc->shareEnabled());
    ASSERT_TRUE(runUntil([&] { return page->utabs_mc->shareEnabled(); }));
    auto selected = page->utabs_mc->getSelectedData();
    ASSERT_TRUE(selected);
    // Ann's maps by title, letter case ignored, the first selected.
    EXPECT_EQ(stripLabels(*page->utabs_mc->tabs_mc),
              (std::vector<std::string>{"SCULPTURE", "WEEKEND PICKS", "WITH SAM"}));
    // The record keeps its own letter case; the upper case belongs to the label alone.
    EXPECT_EQ((*selected)["title"].asString(), "sculpture");
    EXPECT_FALSE(page->pageMarkers().empty());
    EXPECT_NE(demoLog().find("/maps/" + (*selected)["id"].asString() + "/"), std::string::npos);
    EXPECT_TRUE(page->utabs_mc->shareMap_btn->visible());
    EXPECT_EQ(demoLog().find(IndexLX::TOKEN), std::string::npos) << "the log never holds a token";

    tap(*page->utabs_mc->shareMap_btn);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().type, BMEvent::SHARE_CONTENT);
    EXPECT_EQ(reports.back().params.json("code").asString(), "share-map");
    EXPECT_EQ(reports.back().params.json("id"), (*selected)["id"]);
}

TEST_F(GalleriesMapDemoTest, ASharedMapShowsItsTitleOwnerAndExhibits) {
    openShared(10);
    fix();
    ASSERT_TRUE(markersShown());
    EXPECT_EQ(text("shared_mc/shareInfo1_mc/txt"), "WEEKEND PICKS");
    EXPECT_NE(text("shared_mc/shareInfo2_mc/label_mc/txt"), "");
    EXPECT_TRUE(visible("shared_mc/shareInfo1_mc/exhibits_btn"));
    EXPECT_FALSE(visible("shared_mc/shareInfo1_mc/preloader_mc"));
    // The id is used up once the map has loaded. If it stayed set, coming back would request the
    // map again.
    EXPECT_EQ(page->sharedMapId(), -1) << "back to this state keeps the markers";

    tap(*page->exhibits_btn);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("type").asString(), "exhibits-list");
    EXPECT_EQ(reports[0].params.json("id").asInt(), 10);

    tapInfoWindowOf(page->pageMarkers().front());
    EXPECT_EQ(reports.back().params.json("type").asString(), "exhibit-info");
    const std::size_t shown = page->pageMarkers().size();
    page->hideMe();
    const int requests = count(demoLog(), "/maps/10/");
    // Returns to the shared state without naming a map, so the markers must stay and the request
    // count must not grow.
    openShared(-1);
    runUntil([&] { return false; });
    EXPECT_EQ(count(demoLog(), "/maps/10/"), requests);
    EXPECT_EQ(page->pageMarkers().size(), shown);
}

// The first round asks for an id the server does not know, the second for an existing map whose
// connection is dropped. Both must end alike, with the id used up.
TEST_F(GalleriesMapDemoTest, AnUnknownOrFailingSharedMapShowsTheErrorSign) {
    for (const std::string fault : {"", R"({"route":"map/maps-list-map","kind":"drop"})"}) {
        SCOPED_TRACE(fault.empty() ? "unknown map" : fault);
        // The fault must be in place before the opening sends its request.
        if (!fault.empty()) inject(fault);
        openShared(fault.empty() ? 987654 : 10);
        fix();
        ASSERT_TRUE(runUntil([&] { return visible("shared_mc/shareInfo1_mc/error_mc"); }));
        EXPECT_EQ(text("shared_mc/shareInfo1_mc/txt"), "");
        EXPECT_FALSE(visible("shared_mc/shareInfo1_mc/exhibits_btn"));
        EXPECT_FALSE(visible("shared_mc/shareInfo1_mc/preloader_mc"));
        EXPECT_EQ(page->sharedMapId(), -1);
        page->hideMe();
    }
}

TEST_F(GalleriesMapDemoTest, FailedPointAnswersLeaveTheTabsUsable) {
    for (const char* kind : {"status", "notjson", "drop"}) {
        SCOPED_TRACE(kind);
        // Clears the previous round's fault, which would otherwise hit the Exhibits route while
        // this round is being set up.
        control().Delete("/__demo/inject");
        openRegular();
        // The page keeps its location between rounds, so a position is pushed in the first one
        // alone.
        if (!page->myLocation().inited) fix();
        // Moves to Galleries first, so that going back to Exhibits below is a real change and
        // sends a request that meets the fault.
        page->setSection(1);
        ASSERT_TRUE(runUntil([&] { return !page->loading(); }));
        inject(std::string(R"({"route":"map/exhibits/points-src","status":500,"kind":")") + kind +
               "\"}");
        page->setSection(0);
        ASSERT_TRUE(runUntil([&] { return !page->loading(); }));
        EXPECT_TRUE(page->gtabs_mc->visible());
        EXPECT_TRUE(page->gtabs_mc->touchable());
        // The galleries' markers must be gone as well, not left standing under the Exhibits tab.
        EXPECT_TRUE(page->pageMarkers().empty());
        page->hideMe();
    }
}

TEST_F(GalleriesMapDemoTest, ASharedLinkDuringASlowRegularLoadWins) {
    // The server holds back the answer to one request until release is called, which fixes the
    // order of the two answers.
    inject(R"({"route":"map/exhibits/points-src","kind":"hold","count":1})");
    openRegular();
    fix();
    EXPECT_TRUE(page->loading());
    page->hideMe();
    openShared(10);
    ASSERT_TRUE(markersShown());
    // The regular list's answer comes after the shared map's.
    platform::TestServerControl::release(demoServer().baseUrl(), "map/exhibits/points-src");
    EXPECT_EQ(text("shared_mc/shareInfo1_mc/txt"), "WEEKEND PICKS");
    EXPECT_FALSE(visible("shared_mc/shareInfo1_mc/preloader_mc")) << "the panels do not spin on";
    for (const auto& entry : page->pageMarkers())
        EXPECT_EQ(entry.conf["id"].isNull(), false);
    // Gives the released answer time to arrive; the title is then checked again, as a stale answer
    // must not replace the shared map.
    runUntil([&] { return false; });
    EXPECT_EQ(text("shared_mc/shareInfo1_mc/txt"), "WEEKEND PICKS");
}

TEST_F(GalleriesMapDemoTest, AnEmptyOrRefusedMapsListLeavesAnEmptyStrip) {
    IndexLX::TOKEN = login();
    // An empty list and a refusal must look the same to the user. With a count of 1 the fault is
    // spent on one request and does not reach the next round.
    for (const std::string fault :
         {R"({"route":"map/maps-list","kind":"body","body":{"data":[]},"count":1})",
          R"({"route":"map/maps-list","kind":"status","status":401,"count":1})"}) {
        SCOPED_TRACE(fault);
        inject(fault);
        openRegular();
        if (!page->myLocation().inited) fix();
        // The first round leaves the page on My maps, so it passes through Exhibits to make
        // choosing My maps a change again.
        page->setSection(0);
        page->setSection(2);
        ASSERT_TRUE(runUntil([&] { return !page->utabs_mc->isLoading(); }));
        EXPECT_TRUE(visible("regular_mc/utabs_mc/empty_mc"));
        EXPECT_FALSE(page->utabs_mc->shareMap_btn->visible());
        EXPECT_TRUE(page->gtabs_mc->touchable());
        page->hideMe();
    }
}

// The page as a user sees it, with the drawn map view, held against its references.
TEST_F(GalleriesMapDemoTest, SnapshotsOfExhibitsAndMyMaps) {
    // Takes the place of the headless view, and must do so before the page opens and asks for one.
    auto drawn = std::make_shared<platform::MapViewDesktop>(host->stagePointer());
    // The view draws the user's position from this call, while the page learns it from fix through
    // the geolocation service.
    drawn->setUserPosition(platform::GeoPosition{40.7465, -74.0014});
    platform::Services::setMapView(drawn);
    // Keeps open from firing the created event on the headless view, which this test does not use.
    created_ = true;
    IndexLX::TOKEN = login();
    openRegular();
    fix();
    ASSERT_TRUE(markersShown());
    host->advance(500);
    // Tiles arrive over time, so a frame compared before they are in would differ from run to run.
    ASSERT_TRUE(runUntil([&] { return !drawn->tilesLoading(); }));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/map-exhibits.png"));
    page->setSection(2);
    // Sharing is enabled once the selected map's exhibits are in, so the second picture is not
    // taken while they are still on the way.
    ASSERT_TRUE(runUntil([&] { return page->utabs_mc->shareEnabled(); }));
    host->advance(500);
    ASSERT_TRUE(runUntil([&] { return !drawn->tilesLoading(); }));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/map-my-maps.png"));
    EXPECT_TRUE(drawn->visible());
}

}  // namespace
