// The near-me map under a test owner (the controller's page 14 is a placeholder), against the
// demo server over real HTTP on the virtual clock: rows after the first fix, pictures only for
// the rows in view, the gallery markers and the page record of a gallery's info window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/Main.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MapLX.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessGeolocation.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/MapViewHeadless.h"
#include "platform/device/Services.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "tests/main/SharedDemoServer.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"
#include "ui/ImagesLoader.h"

namespace {

// The default fix. Tests move away from it in latitude alone, where a degree is about 111 km, so
// 0.0005 makes about 55 m and 0.004 about 440 m.
constexpr double HOME_LAT = 40.7465, HOME_LNG = -74.0014;

// Answers come from the shared server, while the position and the map view are objects the test
// works by hand. SetUp stops short of making the page, so a test can queue a fault or put in
// another map view before it calls open().
class MapLXDemoTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        if (!library.hasSymbol("MapLX"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        // Cleared first, then given this test's own map view and geolocation. The fixture keeps
        // pointers to both, so fix() and the marker taps act on the same objects that Services
        // hands out.
        platform::Services::reset();
        map = std::make_shared<platform::MapViewHeadless>();
        geo = std::make_shared<platform::HeadlessGeolocation>();
        platform::Services::setMapView(map);
        platform::Services::setGeolocation(geo);
        platform::HttpClient::instance().setTransport(nullptr);
        // The server is shared between tests, so what an earlier one changed there has to be
        // undone before this one starts.
        control().Post("/__demo/reset");

        std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
        std::stringstream text;
        text << file.rdbuf();
        // The configuration is prepared with the base address of the running server, so the page's
        // requests go to it. The document stays a member beside the section taken from it.
        document = ConfigDocument::prepare(text.str(), demotest::sharedDemoServer().baseUrl());
        ASSERT_TRUE(document);
        section = document->root().child("map");
    }
    void TearDown() override {
        // The page goes before the services and the HTTP client are reset, so it is no longer on
        // the stage when they change.
        if (page && page->parent()) page->parent()->removeChild(*page);
        page.reset();
        IndexLX::TOKEN.clear();
        Index::resetSwitches();
        Main::SINGLETONE_GEO.reset();
        // These switches are static and outlive the page: open() leaves the marker flag set, and
        // one test sets MapLX::NO_MAP, which making a page copies into Map::NO_MAP. All three are
        // cleared so that the next test starts from the same state.
        MapLX::CUSTOM_MARKER_ADDED = false;
        MapLX::NO_MAP = false;
        Map::NO_MAP = false;
        ImagesLoader::reset();
        platform::Services::reset();
        platform::HttpClient::instance().reset();
        ToolkitWidgetsFixture::TearDown();
    }

    static httplib::Client& control() {
        // Made on the first call, when the port of the server is known, and then kept for the
        // later tests of the process.
        static httplib::Client client("127.0.0.1", demotest::sharedDemoServer().port());
        return client;
    }
    // The fault has to be queued before the request it is meant for, so tests call this ahead of
    // open().
    void inject(const std::string& json) {
        auto answer = control().Post("/__demo/inject", json, "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << json;
    }
    template <typename Done>
    bool runUntil(Done done) {
        // At most 1500 frames of 16 ms, which is 24 s of virtual time. The condition is asked
        // before each frame and once more at the end, so it must be free of side effects, and a
        // change made by the last frame still counts.
        for (int frame = 0; frame < 1500 && !done(); ++frame) {
            host->advance(16);
        }
        return done();
    }
    // As the owner of page 14 would: the page on screen, the build after 1/3 s, the view made.
    void open() {
        page = build<MapLX>("MapLX");
        ASSERT_TRUE(page);
        host->stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        record(*page, {BMEvent::POINTS_SELECT});
        page->showMe();
        page->build(section, 1.0 / 3);
        page->showGalleries(false);
        // 400 ms is past the build delay of 1/3 s, about 333 ms, so the build has run before the
        // view reports that it is made.
        host->advance(400);
        // The view is taken from Services and not from the member, since a test may have put
        // another one in. For a view of another type the cast gives null and the step is left out.
        if (auto headless =
                std::dynamic_pointer_cast<platform::MapViewHeadless>(platform::Services::mapView()))
            headless->fireCreated();
    }
    void fix(double lat = HOME_LAT, double lng = HOME_LNG) { geo->pushPosition({lat, lng}); }
    // Waits until there are rows and gallery markers and no gallery request is running. It doesn't
    // wait for pictures, and it can't be used where the galleries are meant to fail, as it would
    // run to the frame limit.
    bool rowsAndGalleries() {
        return runUntil([&] {
            return !page->images().empty() && !page->galleryMarkers().empty() &&
                   !page->galleriesLoading();
        });
    }
    std::string textOf(const MapLX::Row& row, const char* name) {
        auto field = platform::child<platform::TextField>(*row.mc, name);
        return field ? field->text() : "<none>";
    }

    std::shared_ptr<platform::MapViewHeadless> map;
    std::shared_ptr<platform::HeadlessGeolocation> geo;
    std::optional<platform::XmlDocument> document;
    platform::XmlNode section;
    std::shared_ptr<MapLX> page;
};

TEST_F(MapLXDemoTest, MakingThePageCopiesItsNoMapSwitch) {
    // Set before the page is made, because the copy is expected from making it; neither init nor
    // build is called here.
    MapLX::NO_MAP = true;
    auto made = build<MapLX>("MapLX");
    EXPECT_TRUE(Map::NO_MAP);
    EXPECT_TRUE(made->nomap_mc && made->nomap_mc->parent() == made.get())
        << "the sign stands on the page, not on the scrolling rows";
}

TEST_F(MapLXDemoTest, RowsAndGalleryMarkersComeAfterTheFirstFix) {
    open();
    EXPECT_TRUE(page->tabs_mc->visible());
    EXPECT_TRUE(MapLX::CUSTOM_MARKER_ADDED);
    // Half a second without a position: neither the rows nor the gallery request may start on time
    // alone.
    host->advance(500);
    EXPECT_TRUE(page->images().empty()) << "no place is known yet";
    EXPECT_FALSE(page->galleriesLoading());

    fix();
    ASSERT_TRUE(rowsAndGalleries());
    const auto& rows = page->images();
    ASSERT_EQ(rows.size(), 8u) << "every record gets a row, with or without a place";
    EXPECT_EQ(page->categoryMarkers().size(), 7u) << "a record without coords gets no marker";
    for (const auto& row : rows) {
        EXPECT_EQ(textOf(row, "title_txt"), row.data.title);
        EXPECT_EQ(textOf(row, "distance_txt"), row.data.distance + " MILES");
    }
    EXPECT_EQ(rows[0].data.title, "THE NET MENDERS") << "nearest first, upper-cased";
    EXPECT_EQ(textOf(rows[0], "address_txt"), "Fish Market Square");
    EXPECT_EQ(rows[1].mc->y() - rows[0].mc->y(), rows[0].mc->height() + MapLX::DY);
    // The sum is 696, the upper edge of the list on the stage; the picture test below counts from
    // it.
    EXPECT_EQ(rows[0].mc->y(), 96 + 520 + 80) << "under the map area and the bar's background";

    ASSERT_EQ(page->galleryMarkers().size(), 10u);
    const auto& gallery = page->galleryMarkers().front();
    // The prefix goes straight before the record's id, so a gallery with id 3 has the text id
    // "gallery3".
    EXPECT_EQ(gallery.marker.textId, "gallery" + gallery.conf["id"].asString());
    EXPECT_EQ(gallery.marker.icon, Map::ART_MARKER);
    EXPECT_EQ(gallery.marker.info, "");
    // open() asked for the galleries not to be shown. Their markers are loaded all the same, and
    // the flag stays off.
    EXPECT_TRUE(page->galleriesShowed() == false);
}

TEST_F(MapLXDemoTest, PicturesLoadOnlyForRowsScrolledIntoView) {
    open();
    fix();
    ASSERT_TRUE(rowsAndGalleries());
    const auto& rows = page->images();
    // The list shows from 696 down to 1136: rows of 152 units, so three of eight are in view.
    std::vector<bool> started;
    for (const auto& row : rows)
        started.push_back(row.started);
    // The visible part is 1136 - 696 = 440 units high. Rows begin at 0, 152, 304 and 456, so the
    // third is partly in view and the fourth begins below the edge.
    EXPECT_EQ(started, (std::vector<bool>{true, true, true, false, false, false, false, false}));
    ASSERT_TRUE(runUntil([&] { return rows[0].finished && rows[2].finished; }));
    EXPECT_FALSE(ImagesLoader::isLoaded(rows[0].data.src)) << "one taker: the cache lets it go";
    // The picture is the single child of its holder, and the preloader has been taken off the row.
    EXPECT_EQ(platform::child<platform::Container>(*rows[0].mc, "img")->numChildren(), 1u);
    EXPECT_FALSE(platform::findChild(*rows[0].mc, "preloader_mc"));

    // A slow drag of 300 units up: the fifth row comes into view, the last stays below.
    host->drag({320, 1100}, {320, 800}, 3000, 30);
    // Gives the list time to come to rest after the release.
    host->advance(1500);
    // Moved up by about 300, the list shows roughly 300 to 740 of its own length. The fifth row
    // begins at 4 * 152 = 608 and the last at 7 * 152 = 1064.
    EXPECT_TRUE(rows[4].started) << "scrolled into view";
    EXPECT_FALSE(rows[7].started) << "still below";
    EXPECT_TRUE(runUntil([&] { return rows[4].finished; }));
}

TEST_F(MapLXDemoTest, AGalleryInfoWindowReportsTheGalleryWithItsHomePage) {
    open();
    fix();
    ASSERT_TRUE(rowsAndGalleries());
    // A copy of the entry, so it doesn't depend on the page's marker list during the taps.
    const MarkerEntry gallery = page->galleryMarkers()[2];
    // The category marker comes first as the counterexample: with no report from it, the single
    // report counted later must come from the gallery.
    ASSERT_TRUE(map->tapMarker(page->categoryMarkers().front().id));
    ASSERT_TRUE(map->tapInfoWindow());
    EXPECT_TRUE(reports.empty()) << "a category marker's window does nothing";

    ASSERT_TRUE(map->tapMarker(gallery.id));
    ASSERT_TRUE(map->tapInfoWindow());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(map->openInfoWindow()) << "the window closes";
    const platform::JsonValue data = reports[0].params.json("data");
    EXPECT_EQ(reports[0].params.json("type").asString(), "gallery");
    const std::string id = gallery.conf["id"].asString();
    EXPECT_EQ(data["id"].asString(), id);
    EXPECT_EQ(data["html-title"].asString(), gallery.conf["title"].asString());
    // For a gallery with id 3 the address ends in "/galleries/3/". It is put together from the
    // server's base address and the id.
    EXPECT_EQ(data["fullData"]["config"].asString(),
              demotest::sharedDemoServer().baseUrl() + "/galleries/" + id + "/");
    EXPECT_EQ(data["fullData"]["name"], gallery.conf["name"]);
    EXPECT_TRUE(data["config"].isNull()) << "config goes into fullData only";
}

TEST_F(MapLXDemoTest, ShowingCentresOnTheLatestFixElseTheSavedOne) {
    open();
    fix();
    ASSERT_TRUE(rowsAndGalleries());
    page->hideMe();
    // The camera is sent far away while the page is hidden, so finding it at home again proves
    // that showMe moved it.
    map->setCenter(0, 0, 3);
    page->showMe();
    EXPECT_EQ(map->camera().latitude, HOME_LAT) << "only the saved place is known";
    EXPECT_EQ(map->camera().longitude, HOME_LNG);

    // Too small a move to load anything, yet it is remembered for centring, so the next showMe
    // uses it and not the place of the last load.
    fix(HOME_LAT + 0.0005, HOME_LNG);  // about 55 m: below the distance that reloads
    page->hideMe();
    map->setCenter(0, 0, 3);
    page->showMe();
    EXPECT_NEAR(map->camera().latitude, HOME_LAT + 0.0005, 1e-9);
    // The zoom had been set to 3, so showing the page sets the zoom as well as the centre.
    EXPECT_EQ(map->camera().zoom, 15);
}

TEST_F(MapLXDemoTest, AFailedGalleryRequestIsDroppedAndALaterMoveAsksAgain) {
    // Dropped after the headers: libcurl sends a GET dropped before any answer again on its own
    // when the connection was reused, and whether the tabs' connection is free by then is timing.
    inject(R"({"route":"map/galleries/galleries-src","kind":"drop-after-headers","count":1})");
    open();
    fix();
    // The markers stay empty after the failure, so the wait is for the rows and for the end of the
    // gallery request.
    ASSERT_TRUE(runUntil([&] { return !page->images().empty() && !page->galleriesLoading(); }));
    EXPECT_TRUE(page->galleryMarkers().empty());
    // The fault was queued with a count of 1 and is used up, so the request set off by this move
    // gets its ten galleries.
    fix(HOME_LAT + 0.004, HOME_LNG);  // about 440 m: beyond the distance that reloads
    EXPECT_TRUE(rowsAndGalleries());
    EXPECT_EQ(page->galleryMarkers().size(), 10u);
}

TEST_F(MapLXDemoTest, AReloadAfterAMoveRebuildsTheRowsAtTheTopOfTheList) {
    open();
    fix();
    ASSERT_TRUE(rowsAndGalleries());
    // Copied as text, because the reload replaces the row it is read from.
    const std::string firstDistance = page->images().front().data.distance;
    host->drag({320, 1100}, {320, 800}, 3000, 30);
    host->advance(1500);
    // The list must really have been scrolled, or finding it at 0 later would prove nothing.
    ASSERT_LT(page->points_mc->y(), 0);
    // The old row's clip is kept to tell a rebuilt row from the old one: the number of rows and
    // their data are the same before and after.
    const auto before = page->images().front().mc;

    fix(HOME_LAT + 0.004, HOME_LNG);  // beyond the distance that reloads
    ASSERT_TRUE(
        runUntil([&] { return !page->images().empty() && page->images().front().mc != before; }));
    EXPECT_EQ(page->images().size(), 8u);
    EXPECT_EQ(page->points_mc->y(), 0) << "the list jumps back to its top";
    // The same places, the one without coords included: nothing is new, so the rows come from
    // the answer kept before, and no alert says otherwise.
    EXPECT_EQ(page->images().front().data.distance, firstDistance);
    EXPECT_TRUE(platform::Services::dialogs()->alerts().empty());
}

TEST_F(MapLXDemoTest, RowTitlesAreUpperCasedInEveryScript) {
    inject(R"({"route":"map/tabs/tab","kind":"body","count":1,"body":{"code":200,"data":[
        {"id":1,"title":"Café Żółw","address":"Plac","distance":"0.1","image":""},
        {"id":2,"title":"Straße der Möwen","address":"Kai","distance":"0.2","image":""},
        {"id":3,"title":"Οδός Γλάρων","address":"Λιμάνι","distance":"0.3","image":""}]}})");
    open();
    fix();
    // Three rows in place of the usual eight show that the injected answer was used. The galleries
    // don't matter here, so they are not waited for.
    ASSERT_TRUE(runUntil([&] { return page->images().size() == 3; }));
    std::vector<std::string> titles;
    for (const auto& row : page->images())
        titles.push_back(row.data.title);
    // The cases go beyond plain letters: "ß" grows into two letters, the final "ς" and the plain
    // "σ" share one capital, and the accents stay on the Polish, French and Greek capitals.
    EXPECT_EQ(titles, (std::vector<std::string>{"CAFÉ ŻÓŁW", "STRASSE DER MÖWEN", "ΟΔΌΣ ΓΛΆΡΩΝ"}));
}

// The page as a user sees it, with the drawn map and its tiles, held against its reference.
TEST_F(MapLXDemoTest, SnapshotOfTheNearMeMap) {
    // The drawn view must be in Services before open(), which builds the page. Its user position
    // is set separately, because fix() feeds the geolocation and not the view.
    auto drawn = std::make_shared<platform::MapViewDesktop>(host->stagePointer());
    drawn->setUserPosition(platform::GeoPosition{HOME_LAT, HOME_LNG});
    platform::Services::setMapView(drawn);
    open();
    fix();
    ASSERT_TRUE(rowsAndGalleries());
    // Waits for the pictures that were started, not for all rows: a row below the edge doesn't
    // start loading, and waiting for it would run to the frame limit.
    ASSERT_TRUE(runUntil([&] {
        for (const auto& row : page->images())
            if (row.started && !row.finished) return false;
        return !drawn->tilesLoading();
    }));
    // Half a second more, so that short animations are over before the frame is compared.
    host->advance(500);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/map-near-me.png"));
}

}  // namespace
