// The gallery home: its tiles from the record, the visit button and its answers, the logo cover
// and the camera button's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "main/lx/GalleryHome.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/TextField.h"
#include "platform/net/FakeHttpResponse.h"
#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

using platform::JsonValue;

constexpr const char* kHomeUrl = "http://demo.test/galleries/3/";
constexpr const char* kVisitUrl = "http://demo.test/galleries/3/visit/";
// Has to match the logo's src in homeAnswer(), or the fake server would have no picture for the
// cover.
constexpr const char* kLogoUrl = "http://demo.test/img/logo3.png";

// Builds the default record and lays the changes over it by top-level key. A changed key replaces
// the whole value and is not merged: {"exhibition":null} takes the artists away too, and a case
// that changes one field of the exhibition has to repeat the others it needs.
std::string homeAnswer(const std::string& changes = "{}") {
    JsonValue record = json(R"({"id":3,"title":"North Hall Gallery",
        "logo":{"src":"http://demo.test/img/logo3.png"},"visited":0,
        "exhibition":{"id":101,"title":"Light and Matter",
          "image":{"src":"http://demo.test/img/ex101.jpg"},
          "opening_date":"2026-12-01","closing_date":"2027-01-31 18:00",
          "artists":[{"id":201,"name":"Mara Quell","image":{"src":"http://demo.test/img/ar201.jpg"}}]}})");
    for (const auto& [key, value] : json(changes).members())
        record.set(key, value);
    return answerWith(record);
}

// Fixture that builds the page against a fake server and keeps the page's events in reports, in
// the order they came.
class GalleryHomePage : public DetailPageFixture {
protected:
    // The answers and the listeners are set up before build(), which starts the load; otherwise
    // the first INFO_LOADED would be missed. It returns with the page loaded and, when there is a
    // logo, the cover still up, so a test that taps a tile must first wait for the cover to go.
    std::shared_ptr<GalleryHome> showing(const std::string& changes = "{}") {
        serve(kHomeUrl, homeAnswer(changes));
        servePicture(kLogoUrl, 300, 120);
        servePicture("http://demo.test/img/ex101.jpg", 64, 48);
        servePicture("http://demo.test/img/ar201.jpg", 64, 48);
        auto page = makePage<GalleryHome>("GalleryHome");
        listen(*page);
        page->build(opening());
        settle(400);
        return page;
    }
    // The short record the page is opened with. The title, pictures and visited value come from
    // the answer at kHomeUrl.
    static JsonValue opening() {
        JsonValue conf = JsonValue::object();
        conf.set("id", 3);
        conf.set("config", kHomeUrl);
        return conf;
    }
    // The visit is posted to the address given here, so a test for another gallery has to pass its
    // own path.
    static JsonValue visitOptions() {
        JsonValue options = JsonValue::object();
        options.set("visitedPath", kVisitUrl);
        return options;
    }
    // The three types share one list, so reports[0] is the earliest event of any of them. Tests
    // clear the list before the step they check.
    void listen(GalleryHome& page) {
        for (const char* type : {BMEvent::INFO_LOADED, BMEvent::WIN_CLOSE, BMEvent::POINTS_SELECT})
            page.addEventListener(type, [this](platform::Event& event) {
                auto& report = static_cast<BMEvent&>(event);
                // The type and parameters are kept, not the event, which need not outlive its
                // dispatch.
                reports.push_back({report.type(), report.params});
            });
    }
    // A missing field and a hidden one both give "", so an expected "" means that nothing is to be
    // read on the tile.
    static std::string text(Image& tile, const char* name) {
        auto field = platform::child<platform::TextField>(tile, name);
        return field && field->visible() ? field->text() : "";
    }
    // A missing part counts as not shown.
    static bool shown(Image& tile, const char* name) {
        auto part = platform::findChild(tile, name);
        return part && part->visible();
    }
    // An empty tile gives a null value, whose type reads as "". That is what lets the cases write
    // "" for a tile without a record.
    static JsonValue recordOf(const Image& tile) {
        const auto* record = std::any_cast<JsonValue>(&tile.conf);
        return record ? *record : JsonValue();
    }
};

// Changes to the default record and what both tiles make of them. The dates belong to the first
// tile; "" means no date line.
struct TilesCase {
    const char* name;
    friend void PrintTo(const TilesCase& c, std::ostream* os) { *os << c.name; }
    const char* changes;
    // The type each tile's record has, "" for an empty tile.
    const char* first;
    const char* second;
    const char* dates;
};

class GalleryHomeTiles : public GalleryHomePage, public ::testing::WithParamInterface<TilesCase> {};

TEST_P(GalleryHomeTiles, EachTileShowsItsRecordOrItsEmptyMark) {
    auto page = showing(GetParam().changes);
    Image& first = *page->img1_mc;
    Image& second = *page->img2_mc;
    EXPECT_EQ(recordOf(first)["type"].asString(), GetParam().first);
    EXPECT_EQ(recordOf(second)["type"].asString(), GetParam().second);
    // The empty mark is the exact opposite of having a record, so a tile never shows both or
    // neither.
    EXPECT_EQ(shown(first, "nodata_mc"), std::string(GetParam().first).empty());
    EXPECT_EQ(shown(second, "nodata_mc"), std::string(GetParam().second).empty());
    EXPECT_EQ(text(first, "date_txt"), GetParam().dates);
    // The names are fixed because the cases decide whether a tile has a record, not which one.
    if (*GetParam().first) {
        EXPECT_EQ(text(first, "name_txt"), "LIGHT AND MATTER");
    }
    if (*GetParam().second) {
        EXPECT_EQ(text(second, "name_txt"), "MARA QUELL");
    }
    EXPECT_TRUE(page->panel_mc->visible());
    ASSERT_FALSE(reports.empty());
    // The load is reported before any other event the fixture listens to.
    EXPECT_EQ(reports[0].type, BMEvent::INFO_LOADED);
    ASSERT_FALSE(services.analytics->calls().empty());
    // The visit has to be the first analytics call, and it carries the title as the server wrote
    // it, not in the capitals used on screen.
    const auto& visit = services.analytics->calls().front();
    EXPECT_EQ(visit.text, "gallery-home-visit");
    ASSERT_TRUE(visit.parameters);
    EXPECT_EQ((*visit.parameters)["id"].asInt(), 3);
    EXPECT_EQ((*visit.parameters)["name"].asString(), "North Hall Gallery");
}

// The artist is read from inside the exhibition, so a null exhibition empties both tiles, while an
// exhibition without a picture empties the first alone. The date line needs both dates and drops
// year and time: 2026-12-01 and 2027-01-31 18:00 give DECEMBER 1 - JANUARY 31.
INSTANTIATE_TEST_SUITE_P(
    Records, GalleryHomeTiles,
    ::testing::Values(TilesCase{"exhibitionAndArtist", "{}", "exhibit", "artist",
                                "DECEMBER 1 - JANUARY 31"},
                      TilesCase{"noExhibition", R"({"exhibition":null})", "", "", ""},
                      TilesCase{"noArtists",
                                R"({"exhibition":{"id":101,"title":"Light and Matter",
                      "image":{"src":"http://demo.test/img/ex101.jpg"},
                      "opening_date":"2026-12-01","closing_date":"2027-01-31","artists":[]}})",
                                "exhibit", "", "DECEMBER 1 - JANUARY 31"},
                      TilesCase{"onlyTheOpeningDate",
                                R"({"exhibition":{"id":101,"title":"Light and Matter",
                      "image":{"src":"http://demo.test/img/ex101.jpg"},
                      "opening_date":"2026-12-01"}})",
                                "exhibit", "", ""},
                      TilesCase{"exhibitionWithoutPicture",
                                R"({"exhibition":{"id":101,"title":"Light and Matter",
                      "artists":[{"id":201,"name":"Mara Quell",
                        "image":{"src":"http://demo.test/img/ar201.jpg"}}]}})",
                                "", "artist", ""}),
    [](const ::testing::TestParamInfo<TilesCase>& info) { return std::string(info.param.name); });

TEST_F(GalleryHomePage, AGalleryWithoutAnExhibitionAfterOneWithLeavesBothTilesEmpty) {
    auto page = showing();
    // The same page is built again with a poorer record, so anything left over from the first one
    // would show.
    serve(kHomeUrl, homeAnswer(R"({"exhibition":null})"));
    page->build(opening());
    settle(400);
    EXPECT_FALSE(page->img1_mc->conf.has_value());
    EXPECT_FALSE(page->img2_mc->conf.has_value());
    EXPECT_EQ(text(*page->img1_mc, "date_txt"), "");
    // Outlasts the cover's four seconds. While the cover is up it would take the tap meant for the
    // tile.
    settle(4200);
    reports.clear();
    tapPart(*page->img1_mc->bg_mc);
    ASSERT_EQ(reportsOf(BMEvent::POINTS_SELECT).size(), 1u);
    EXPECT_EQ(reports[0].params.string("id").value_or(""), "1_mc") << "a name the router ignores";
}

TEST_F(GalleryHomePage, APictureTheCacheHoldsStillShowsTheDateLine) {
    auto page = showing();
    // The first build fetched the pictures, so this one finds them already held. The date and name
    // must not depend on a picture arriving over the network.
    page->build(opening());
    settle(400);
    EXPECT_EQ(text(*page->img1_mc, "date_txt"), "DECEMBER 1 - JANUARY 31");
    EXPECT_EQ(text(*page->img1_mc, "name_txt"), "LIGHT AND MATTER");
}

TEST_F(GalleryHomePage, ATileWithARecordReportsIt) {
    auto page = showing();
    settle(4200);
    // Drops the events of the load and of the cover's closing, so the tap's own report is the
    // single one left.
    reports.clear();
    tapPart(*page->img2_mc->bg_mc);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("info")["id"].asInt(), 201);
    EXPECT_EQ(reports[0].params.json("info")["type"].asString(), "artist");
    EXPECT_TRUE(reports[0].params.isTrue("fromHome"));
}

// The visited value is written as raw JSON, quotes included, so that number, text, boolean and
// null can each be tried.
struct VisitedCase {
    const char* name;
    friend void PrintTo(const VisitedCase& c, std::ostream* os) { *os << c.name; }
    const char* visited;
    bool red;
};

class GalleryHomeVisited : public GalleryHomePage,
                           public ::testing::WithParamInterface<VisitedCase> {};

TEST_P(GalleryHomeVisited, TheVisitIconFollowsTheLooseTest) {
    // The value is spliced into the changes: the text case becomes {"visited":"1"} and the null
    // case {"visited":null}.
    auto page = showing(std::string(R"({"visited":)") + GetParam().visited + "}");
    EXPECT_EQ(page->likedShown(), GetParam().red);
    // The cast is needed because the icons are looked up inside the button, and that takes a
    // container.
    auto button = std::dynamic_pointer_cast<platform::Container>(
        platform::findChild(*page->panel_mc, "btn1"));
    ASSERT_TRUE(button);
    EXPECT_EQ(platform::findChild(*button, "red_mc")->visible(), GetParam().red);
    EXPECT_EQ(platform::findChild(*button, "white_mc")->visible(), !GetParam().red);
    // A null record stands for the gallery on the page. One already visited sends no request, so
    // the red cases expect none.
    page->visitGallery(JsonValue(), visitOptions());
    EXPECT_EQ(requestsTo(kVisitUrl).size(), GetParam().red ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GalleryHomeVisited,
    ::testing::Values(VisitedCase{"number1", "1", true}, VisitedCase{"text1", R"("1")", true},
                      VisitedCase{"jsonTrue", "true", true}, VisitedCase{"number0", "0", false},
                      VisitedCase{"jsonFalse", "false", false}, VisitedCase{"null", "null", false}),
    [](const ::testing::TestParamInfo<VisitedCase>& info) { return std::string(info.param.name); });

// An answer to the visit and whether it confirms it. The null body selects the branch that fails
// the connection.
struct VisitAnswerCase {
    const char* name;
    friend void PrintTo(const VisitAnswerCase& c, std::ostream* os) { *os << c.name; }
    // The answer's body, or null for a lost connection.
    const char* body;
    bool confirmed;
};

class GalleryHomeVisitAnswers : public GalleryHomePage,
                                public ::testing::WithParamInterface<VisitAnswerCase> {};

TEST_P(GalleryHomeVisitAnswers, OnlyOkKeepsTheVisit) {
    auto page = showing();
    if (GetParam().body) {
        serve(kVisitUrl, GetParam().body);
    } else {
        fake.on(kVisitUrl,
                platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "closed"));
    }
    // Removes the INFO_LOADED of the page's own load, so that the one counted below can come from
    // the visit alone.
    reports.clear();
    page->visitGallery(JsonValue(), visitOptions());
    EXPECT_TRUE(page->likedShown()) << "at the tap";
    settle();
    EXPECT_EQ(page->likedShown(), GetParam().confirmed);
    // The held record changes only with a confirmed visit, although the icon has already changed
    // at the tap. After a refusal both say not visited.
    EXPECT_EQ(GalleryHome::isVisited(page->galleryData()["visited"]), GetParam().confirmed);
    const auto loaded = reportsOf(BMEvent::INFO_LOADED);
    EXPECT_EQ(loaded.size(), GetParam().confirmed ? 1u : 0u);
    const auto events = loggedEvents();
    // The event is logged for the confirmed visit and not for the tap.
    EXPECT_EQ(std::count(events.begin(), events.end(), "like-gallery"),
              GetParam().confirmed ? 1 : 0);
}

// The answer's data is compared without regard to case. Other text, missing data, a body that is
// not JSON and a lost connection all take the mark back.
INSTANTIATE_TEST_SUITE_P(
    Answers, GalleryHomeVisitAnswers,
    ::testing::Values(VisitAnswerCase{"upperOk", R"({"data":"OK"})", true},
                      VisitAnswerCase{"lowerOk", R"({"data":"ok"})", true},
                      VisitAnswerCase{"otherText", R"({"data":"error"})", false},
                      VisitAnswerCase{"noData", R"({"code":500})", false},
                      VisitAnswerCase{"notJson", "<html>Bad Gateway</html>", false},
                      VisitAnswerCase{"lostConnection", nullptr, false}),
    [](const ::testing::TestParamInfo<VisitAnswerCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(GalleryHomePage, ASecondVisitTapWhileTheFirstIsOutSendsNothing) {
    auto page = showing();
    // The answer never comes, so the first visit is still in flight during both later calls.
    fake.on(kVisitUrl, platform::FakeHttpResponse::hang());
    page->visitGallery(JsonValue(), visitOptions());
    page->visitGallery(JsonValue(), visitOptions());
    // The information page's button reports the same gallery's record.
    page->visitGallery(json(R"({"id":3,"visited":0})"), visitOptions());
    settle();
    // The third call carries its own record with visited at 0, yet it is held back too: the visit
    // in flight counts, not what the passed record says.
    EXPECT_EQ(requestsTo(kVisitUrl).size(), 1u);
    EXPECT_TRUE(page->visitInFlight());
    EXPECT_TRUE(page->likedShown());
}

TEST_F(GalleryHomePage, AVisitForAnotherGalleryLeavesTheShownRecordAndIcon) {
    auto page = showing();
    serve("http://demo.test/galleries/4/visit/", R"({"data":"OK"})");
    reports.clear();
    // A record of its own makes the visit belong to gallery 4, while the page goes on showing
    // gallery 3.
    JsonValue other = json(R"({"id":4,"title":"Atelier Verde","visited":0})");
    JsonValue options = JsonValue::object();
    options.set("visitedPath", "http://demo.test/galleries/4/visit/");
    page->visitGallery(other, options);
    EXPECT_FALSE(page->likedShown()) << "not the gallery shown";
    settle();
    EXPECT_EQ(page->galleryID(), 3);
    EXPECT_FALSE(page->likedShown());
    EXPECT_EQ(page->galleryData()["title"].asString(), "North Hall Gallery");
    // The confirmed visit is still reported although nothing on this page changes. The id in the
    // report tells listeners which gallery to mark.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("id").asInt(), 4) << "the information page marks gallery 4";
}

TEST_F(GalleryHomePage, ARefusedVisitForAnotherGalleryLeavesTheShownIconAsItIs) {
    // Starts from a visited gallery, because a refusal applied to the wrong gallery would turn
    // this icon off. From an unvisited one the mistake would not show.
    auto page = showing(R"({"visited":1})");
    serve("http://demo.test/galleries/4/visit/", R"({"data":"error"})");
    JsonValue options = JsonValue::object();
    options.set("visitedPath", "http://demo.test/galleries/4/visit/");
    page->visitGallery(json(R"({"id":4,"visited":0})"), options);
    settle();
    EXPECT_TRUE(page->likedShown());
}

TEST_F(GalleryHomePage, TheCoverShowsForFourSecondsOrUntilATap) {
    auto page = showing();
    GalleryCover& cover = *page->cover();
    EXPECT_TRUE(cover.visible());
    ASSERT_TRUE(cover.logo()) << "the logo arrived";
    // The logo is kept within the width of its bounds.
    EXPECT_LE(cover.logo()->width(), cover.lbounds_mc->width());
    auto name = platform::child<platform::TextField>(*cover.info1, "gname_txt");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "NORTH HALL GALLERY");
    reports.clear();
    // showing() has already run 400 ms, so this reaches 3400 ms, still short of four seconds. The
    // next 700 ms reach 4100 ms and pass it.
    settle(3000);
    EXPECT_TRUE(cover.visible());
    settle(700);
    EXPECT_FALSE(cover.visible());
    ASSERT_EQ(reportsOf(BMEvent::WIN_CLOSE).size(), 1u);
    // The closing by timer and the closing by tap report the same delay, so a listener need not
    // tell them apart.
    EXPECT_DOUBLE_EQ(reports[0].params.number("delay").value_or(0), 0.1);

    page->build(opening());
    settle(400);
    EXPECT_TRUE(cover.visible()) << "every load shows it again";
    reports.clear();
    // A tap in the middle of the cover, well before its time is up.
    tap(320, 300);
    EXPECT_FALSE(cover.visible());
    ASSERT_EQ(reportsOf(BMEvent::WIN_CLOSE).size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].params.number("delay").value_or(0), 0.1);
    // The tap has to stop the timer, or it would run out on a cover that is already closed.
    EXPECT_FALSE(cover.timerRunning());
}

TEST_F(GalleryHomePage, AGalleryWithoutALogoHasNoCover) {
    // A logo with an empty src counts as no logo, even though the logo object is there.
    auto page = showing(R"({"logo":{"src":""}})");
    EXPECT_FALSE(page->cover()->visible());
}

TEST_F(GalleryHomePage, OnATallScreenTheCoverIsCutAtTheSidesAndItsLabelsStayCentred) {
    auto page = showing();
    GalleryCover& cover = *page->cover();
    // The height of 1600 is well above the design's 1136, while the width stays at 640.
    cover.resizeMe(640, 1600, 1);
    ASSERT_TRUE(cover.bg_mc);
    EXPECT_DOUBLE_EQ(cover.bg_mc->height(), 1600);
    // The background grows with the height and keeps its shape: 640 * 1600 / 1136 is about 901.4,
    // some 261 wider than the screen. The negative x below puts part of that surplus off the left
    // edge.
    EXPECT_NEAR(cover.bg_mc->width(), 640.0 * 1600 / 1136, 0.01);
    EXPECT_LT(cover.bg_mc->x(), 0);
    // The blocks are centred on 320, half the screen's width, and not on the wider background's
    // own left edge.
    for (const auto& block : {cover.info1, cover.lbounds_mc, cover.info2})
        EXPECT_NEAR(block->x() + block->width() / 2, 320, 1) << block->name();
    // The lower block follows the bottom edge and keeps 160 units below it.
    EXPECT_NEAR(cover.info2->y(), 1600 - cover.info2->height() - 160, 0.01);
}

TEST_F(GalleryHomePage, TheCameraPositionIsTheButtonsPlaceInDesignUnits) {
    auto page = showing();
    const platform::Point camera = page->getCameraPosition();
    auto button = platform::findChild(*page->panel_mc, "btn12");
    ASSERT_TRUE(button);
    // The button's place is relative to the panel and the panel's to the page, so the offsets are
    // added up to the page's parent.
    EXPECT_DOUBLE_EQ(camera.x, button->x() + page->panel_mc->x() + page->x());
    EXPECT_DOUBLE_EQ(camera.y, button->y() + page->panel_mc->y() + page->y());
    // The same height in plain numbers, 1018, so that an error shared by the sum above and the
    // page would still be noticed.
    EXPECT_DOUBLE_EQ(camera.y, 1136 - 236 + 118);
}

TEST_F(GalleryHomePage, WithoutACameraButtonTheCameraPositionIsTheOrigin) {
    // Loads a symbol of the same class whose panel holds just a background, so the search for the
    // camera button finds nothing. It has to be loaded before makePage() asks for it by name.
    platform::DesignLibrary::instance().loadText(
        R"(<design><symbol name="GalleryHomeNoCamera" class="GalleryHome">
             <container name="panel_mc"><shape name="bg_mc"><rect width="640" height="200"/></shape>
             </container></symbol></design>)",
        "a panel without a camera", {});
    auto page = makePage<GalleryHome>("GalleryHomeNoCamera");
    const platform::Point camera = page->getCameraPosition();
    EXPECT_DOUBLE_EQ(camera.x, 0);
    EXPECT_DOUBLE_EQ(camera.y, 0);
}

TEST_F(GalleryHomePage, AnAnswerWithoutDataShowsNothing) {
    // The data is a text where a record is expected, in an answer that otherwise reports success.
    serve(kHomeUrl, R"({"code":200,"data":"nothing"})");
    auto page = makePage<GalleryHome>("GalleryHome");
    listen(*page);
    page->build(opening());
    settle();
    EXPECT_TRUE(page->galleryData().isNull());
    // The two ids differ on purpose: galleryID() stays at -1 until a record is held, while getID()
    // already gives the 3 the page was opened with.
    EXPECT_EQ(page->galleryID(), -1);
    EXPECT_EQ(page->getID(), 3);
    // With no record to show, the page stays in its waiting state, and no INFO_LOADED goes out
    // that would let listeners use empty data.
    EXPECT_TRUE(page->preloader_mc->visible());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace detailtest
