/*
 * Checks the list pages' rules as tables over canned answers: how a request is built, how an
 * element becomes a record, where tiles go, which taps count, and what a chosen area or a response
 * header sets off. A page test registers an answer where it needs content, builds the page from
 * section XML, calls answer() to take the reply in, and then compares. Addresses are compared
 * whole, so the order of their parameters matters. The token is static and shared, and the request
 * cases set their own before building.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/FlurryAnalytics.h"
#include "main/lx/Home2.h"
#include "main/lx/IndexLX.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "main/lx/PointData.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/ListTableFixture.h"
#include "ui/ImagesLoader.h"

namespace {

using platform::FakeHttpResponse;
using platform::JsonValue;

using listtable::json;
using listtable::ListTable;

// url and body are compared whole, so they also fix a trailing ampersand and which of the two
// carries the token.
struct RequestCase {
    const char* name;
    const char* section;
    const char* token;
    const char* method;
    const char* url;
    const char* body;
};

class RequestRule : public ListTable, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestRule, BuildsTheFirstPageRequest) {
    const RequestCase& c = GetParam();
    IndexLX::TOKEN = c.token;
    auto list = make<ObjectsList>("ObjectsList");
    const platform::XmlNode node = section(c.section);
    // The method is an argument of loadList, so the POST case calls it directly, with the template
    // read from the same section XML.
    if (std::string(c.method) == "POST") {
        list->loadList(node.childText("src"), {}, {}, false, ObjectsList::TOP_ALIGN, "POST");
    } else {
        list->build(node, ObjectsList::EXHIBITS);
    }
    answer();
    ASSERT_EQ(transport.requests().size(), 1u);
    const platform::HttpExchange& sent = transport.requests()[0];
    EXPECT_EQ(sent.url, c.url);
    EXPECT_EQ(sent.method == platform::HttpMethod::Post, std::string(c.method) == "POST");
    EXPECT_EQ(sent.body, c.body);
}

// A template without [token] gets the token appended, even when it is empty; one with [token] has
// the encoded value put in its place and nothing appended, so t k/1 becomes t%20k%2F1. One id is
// sent, gallery before artist before exhibit, whatever their order in the XML. A template without
// a query gets its question mark first. A POST carries the token in its body and not in the
// address.
INSTANTIATE_TEST_SUITE_P(
    ObjectsList, RequestRule,
    ::testing::Values(RequestCase{"guestSendsAnEmptyToken",
                                  "<s><src>http://s/l/?page=[page]&amp;</src></s>", "", "GET",
                                  "http://s/l/?page=1&token=", ""},
                      RequestCase{"tokenFillsItsPlaceEncoded",
                                  "<s><src>http://s/[token]/l/?page=[page]&amp;</src></s>", "t k/1",
                                  "GET", "http://s/t%20k%2F1/l/?page=1&", ""},
                      RequestCase{"galleryBeforeArtist",
                                  "<s><src>http://s/l/?</src><artist-id>7</artist-id>"
                                  "<gallery-id>5</gallery-id><exhibit-id>9</exhibit-id></s>",
                                  "tk", "GET", "http://s/l/?token=tk&gallery_id=5", ""},
                      RequestCase{"artistBeforeExhibit",
                                  "<s><src>http://s/l/?</src><exhibit-id>9</exhibit-id>"
                                  "<artist-id>7 8</artist-id></s>",
                                  "", "GET", "http://s/l/?token=&artist_id=7%208", ""},
                      RequestCase{"noPageIsOnePage", "<s><src>http://s/one/</src></s>", "", "GET",
                                  "http://s/one/?token=", ""},
                      RequestCase{"postSendsAForm",
                                  "<s><src>http://s/find/?page=[page]&amp;</src></s>", "a", "POST",
                                  "http://s/find/?page=1&", "token=a"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ElementCase {
    const char* name;
    const char* element;
    const char* expected;
};

class ElementRule : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementRule, MakesTheRecord) {
    JsonValue element = json(GetParam().element);
    JsonValue record = PointData::fromElement(element, "exhibits");
    // fullData is taken out so that the expected records stay short. The rest is compared whole,
    // so a key too many fails the case just as a missing one does.
    record.erase("fullData");
    EXPECT_EQ(record, json(GetParam().expected)) << record.dump();
}

// An empty title falls through to name, and a null description to bio. Titles are upper-cased.
// Each line-break character becomes one space, so a CR LF pair leaves two. locked holds for true
// and the text 1, but not for 0, 2 or yes. A null image or an empty updated_at leaves its key out,
// while title is always there, if need be as empty text. The id keeps its type: the text 102 does
// not become a number.
INSTANTIATE_TEST_SUITE_P(
    PointData, ElementRule,
    ::testing::Values(
        ElementCase{"titleAndObjectPicture",
                    R"({"id":101,"title":"Light and Matter","excerpt":"Ten painters.",
                        "image":{"src":"http://i/1.jpg"},"locked":0})",
                    R"({"id":101,"type":"exhibits","title":"LIGHT AND MATTER",
                        "info":"Ten painters.","locked":false,"src":"http://i/1.jpg"})"},
        ElementCase{"nameLockedTextOneTextPicture",
                    R"({"id":"102","name":"Tidal Forms","description":"Sculpture\r\nand sound.",
                        "image":"http://i/2.jpg","locked":"1"})",
                    R"({"id":"102","type":"exhibits","title":"TIDAL FORMS",
                        "info":"Sculpture  and sound.","locked":true,"src":"http://i/2.jpg"})"},
        ElementCase{"emptyTitleFallsToNameAndBio",
                    R"({"id":3,"title":"","name":"Mara Quell","description":null,
                        "bio":"Painter.\nCoast.","image":null,"locked":true})",
                    R"({"id":3,"type":"exhibits","title":"MARA QUELL","info":"Painter. Coast.",
                        "locked":true})"},
        ElementCase{"lockedTwoAndYesAreOpen",
                    R"({"id":4,"locked":2,"address":"1 Quay","message":"Hi","status":"waiting",
                        "artwork":{"title":"Blue"}})",
                    R"({"id":4,"type":"exhibits","title":"","message":"Hi","status":"waiting",
                        "artwork_title":"Blue","locked":false,"address":"1 Quay"})"},
        ElementCase{"yesIsNotLocked", R"({"id":5,"locked":"yes","updated_at":""})",
                    R"({"id":5,"type":"exhibits","title":"","locked":false})"}),
    [](const auto& info) { return std::string(info.param.name); });

// html-title keeps the name in its own case, unlike the record's upper-cased title. Without a name
// the key is missing, not empty.
TEST(PointDataTitle, TheElementCarriesItsTitleForTheGalleryHome) {
    JsonValue named = json(R"({"id":1,"name":"Atelier Verde"})");
    EXPECT_EQ(PointData::fromElement(named, "galleries2")["fullData"]["html-title"].asString(),
              "Atelier Verde");
    JsonValue bare = json(R"({"id":2})");
    EXPECT_FALSE(PointData::fromElement(bare, "galleries2")["fullData"].has("html-title"));
}

// first and second are the item counts of pages 1 and 2; places holds the x and y of the cards in
// list order across both.
struct GridCase {
    const char* name;
    int first;
    int second;
    std::vector<std::pair<double, double>> places;
};

class WorksGrid : public ListTable, public ::testing::WithParamInterface<GridCase> {};

TEST_P(WorksGrid, ContinuesTheGridAcrossPages) {
    const GridCase& c = GetParam();
    transport.on("http://s/w/?page=1&", FakeHttpResponse::answer(200, page(items(1, c.first))));
    transport.on("http://s/w/?page=2&", FakeHttpResponse::answer(200, page(items(50, c.second))));
    auto list = make<ObjectsList>("ObjectsList");
    list->build(section("<s><src>http://s/w/?page=[page]&amp;</src></s>"), ObjectsList::WORKS);
    answer();
    // The true makes this load add to the cards shown, and the list fills in page 2 itself. The
    // first answer has to be in by now, since the grid goes on from the cards already placed.
    list->loadList("http://s/w/?page=[page]&", {}, {}, true);
    answer();
    ASSERT_EQ(list->cards().size(), c.places.size());
    for (std::size_t i = 0; i < c.places.size(); ++i) {
        EXPECT_DOUBLE_EQ(list->cards()[i]->x(), c.places[i].first) << i;
        EXPECT_DOUBLE_EQ(list->cards()[i]->y(), c.places[i].second) << i;
    }
}

// The design's artwork tile is 308 units square; the grid adds 2 units between columns and rows.
constexpr double kCol1 = 308 + 2;
// 122 is the y of the first row, so the next rows start at 432, 742 and 1052.
constexpr double kRow1 = 122 + 308 + 2;
constexpr double kRow2 = kRow1 + 308 + 2;
constexpr double kRow3 = kRow2 + 308 + 2;

// An odd first page leaves a row half full, and the next page has to fill it: after five cards the
// sixth goes to x 310, y 742, beside the fifth, and not to a new row.
INSTANTIATE_TEST_SUITE_P(
    ObjectsList, WorksGrid,
    ::testing::Values(GridCase{"fiveThenThree",
                               5,
                               3,
                               {{0, 122},
                                {kCol1, 122},
                                {0, kRow1},
                                {kCol1, kRow1},
                                {0, kRow2},
                                {kCol1, kRow2},
                                {0, kRow3},
                                {kCol1, kRow3}}},
                      GridCase{"oneThenTwo", 1, 2, {{0, 122}, {kCol1, 122}, {0, kRow1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// otherCard ends the drag 200 further down and overrides moveY. reports is about the POINTS_SELECT
// event and selects about selection(); they are kept apart because a locked card changes just the
// second.
struct TapCase {
    const char* name;
    double moveX;
    double moveY;
    bool otherCard;
    const char* locked;
    bool reports;
    bool selects;
};

class TapRule : public ListTable, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapRule, ReportsOnlyATapOnTheCardPressed) {
    const TapCase& c = GetParam();
    transport.on("http://s/a/", FakeHttpResponse::answer(
                                    200, page(std::string(R"({"id":7,"name":"Mara","locked":)") +
                                              c.locked + R"(},{"id":8,"name":"Ivo"})")));
    auto list = make<ObjectsList>("ObjectsList");
    list->build(section("<s><src>http://s/a/</src><point-src>http://s/a/[id]/</point-src></s>"),
                ObjectsList::ARTISTS);
    answer();
    ASSERT_EQ(list->cards().size(), 2u);
    int reports = 0;
    list->addEventListener(BMEvent::POINTS_SELECT, [&](platform::Event&) { ++reports; });
    // 100 below the top of the first card, which is the one with id 7.
    const double y = 122 + 100;
    const double endY = c.otherCard ? y + 200 : y + c.moveY;
    host.drag({320, y}, {320 + c.moveX, endY}, 200, 4);
    host.advance(50);
    EXPECT_EQ(reports, c.reports ? 1 : 0);
    EXPECT_EQ(list->selection().asInt(0), c.selects ? 7 : 0);
}

// A move of 30 each way is still a tap, while 50 sideways is not. Letting go over another card
// selects neither of the two.
INSTANTIATE_TEST_SUITE_P(
    ObjectsList, TapRule,
    ::testing::Values(TapCase{"stillTap", 0, 0, false, "0", true, true},
                      TapCase{"smallMove", 30, 30, false, "0", true, true},
                      TapCase{"sidewaysFifty", 50, 0, false, "0", false, false},
                      // A short list moves half the pull, so 50 px down is 25 of content.
                      TapCase{"dampedPullOfFifty", 0, 50, false, "0", true, true},
                      TapCase{"releasedOverAnotherCard", 0, 0, true, "0", false, false},
                      TapCase{"lockedSelectsWithoutReport", 0, 0, false, "1", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AreaCase {
    const char* name;
    const char* type;
    int tab;
    const char* url;
    const char* event;
};

class AreaRule : public ListTable, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaRule, AppendsTheAreaAndLogsIt) {
    const AreaCase& c = GetParam();
    transport.on("http://s/g/",
                 FakeHttpResponse::answer(200, page(items(1, 2), R"(,"meta":{"areas":[
                                        {"id":1,"title":"Harbour District"},
                                        {"id":2,"title":"Old Town"}]})")));
    auto list = make<ObjectsListWithTabs>("ObjectsListWithTabs");
    list->build(section("<s><src>http://s/g/?page=[page]&amp;</src></s>"), c.type);
    answer();
    // Two areas make three tabs, because tab 0 stands for no area. Tab 2 is therefore the area
    // with id 2.
    ASSERT_EQ(list->tabs_mc->tabCount(), 3u);
    // Drops what was logged while the list was built, so the counts below belong to the click
    // alone.
    services.analytics->clear();
    auto points = list->tabs_mc->getPoints();
    auto button = platform::child<platform::Button>(*points[c.tab], "btn_btn");
    ASSERT_TRUE(button);
    list->tabs_mc->forceTabClick(*button);
    // No answer() follows the click: the request is already out and the old cards are gone before
    // the new page is in.
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.requests()[1].url, c.url);
    EXPECT_TRUE(list->cards().empty()) << "the previous tab's cards went";
    if (std::string(c.event).empty()) {
        EXPECT_TRUE(services.analytics->calls().empty());
    } else {
        ASSERT_EQ(services.analytics->calls().size(), 1u);
        EXPECT_EQ(services.analytics->calls()[0].text, c.event);
        EXPECT_EQ(services.analytics->calls()[0].parameters, json(R"({"id":2,"name":"Old Town"})"));
    }
}

// The area goes between the page and the token. Tab 0 sends no area parameter at all and logs
// nothing.
INSTANTIATE_TEST_SUITE_P(
    ObjectsListWithTabs, AreaRule,
    ::testing::Values(AreaCase{"exhibitsArea", ObjectsList::EXHIBITS, 2,
                               "http://s/g/?page=1&area=2&token=", "exhibits-area-click"},
                      AreaCase{"galleriesArea", ObjectsList::GALLERIES, 2,
                               "http://s/g/?page=1&area=2&token=", "galleries-area-click"},
                      AreaCase{"allLogsNothing", ObjectsList::GALLERIES, 0,
                               "http://s/g/?page=1&token=", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
    const char* name;
    const char* header;
    bool reported;
};

class VersionHeader : public ListTable, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionHeader, IsReportedWhateverTheCaseOfItsName) {
    platform::HttpHeaders headers;
    // An empty name stands for an answer without the header, so nothing is added.
    if (*GetParam().header) headers.add(GetParam().header, "1.0.8");
    transport.on("http://s/h/", FakeHttpResponse::answer(200, page(items(1, 1)), headers));
    auto home = make<Home2>("Home2");
    std::vector<std::string> versions;
    // Listening starts before buildHome so that no report is missed, and collecting into a vector
    // also shows a version reported twice.
    home->addEventListener(BMEvent::VERSION_CONTROL, [&](platform::Event& event) {
        versions.push_back(static_cast<BMEvent&>(event).params.json("version").asString());
    });
    home->buildHome(section("<home><tabs><tab>http://s/h/?page=[page]&amp;</tab></tabs></home>"));
    answer();
    EXPECT_EQ(versions,
              GetParam().reported ? std::vector<std::string>{"1.0.8"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Home2, VersionHeader,
                         ::testing::Values(VersionCase{"lowerCase", "application-version", true},
                                           VersionCase{"mixedCase", "Application-Version", true},
                                           VersionCase{"absent", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Latitude 0 is a real position, on the equator, so a choice made by testing for non-zero values
// would fall back to the plain tab. With both kinds of template given, just the position one is
// requested.
TEST_F(ListTable, HomeUsesThePositionTemplatesForAnyKnownPosition) {
    auto home = make<Home2>("Home2");
    home->buildHome(section("<home><tabs><tab>http://s/plain/</tab></tabs><tabs-gps>"
                            "<tab>http://s/near/?lat=[lat]&amp;lng=[lng]&amp;</tab></tabs-gps>"
                            "</home>"),
                    0, -74.25);
    answer();
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].url, "http://s/near/?lat=0&lng=-74.25&token=");
}

}  // namespace
