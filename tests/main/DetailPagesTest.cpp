// The search result, feature and tour pages: what they fill from their records and what their
// taps report.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "main/lx/FeatureInfo.h"
#include "main/lx/SearchInfo.h"
#include "main/lx/TourInfo.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Shape.h"
#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

using platform::JsonValue;
using platform::TextField;

constexpr const char* kItemUrl = "http://demo.test/search-info/501/";
constexpr const char* kOtherItemUrl = "http://demo.test/search-info/502/";
constexpr const char* kFeatureUrl = "http://demo.test/features/4/";
constexpr const char* kTourUrl = "http://demo.test/tours/1/";

// One search record wrapped in a list, with no answer code around it. The tests add the code
// themselves, or leave it out, so the same record can arrive under different answers.
constexpr const char* kItem =
    R"([{"title":"Blue Interior","credits":"Mara Quell","description":"<p>Oil on <b>linen</b>.</p>","image":""}])";

class DetailPages : public DetailPageFixture {
protected:
    // Builds a page from its design symbol and brings it to the state a user would meet: on the
    // stage, laid out at 640 by 1136 with scale 1, and shown. No URL is loaded here, so a test can
    // first serve an answer and then call build. Recording starts last, after the page has
    // settled.
    template <typename T>
    std::shared_ptr<T> page(const char* symbol) {
        auto made = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_TRUE(made) << symbol;
        host.stage().addChild(made);
        made->init(640, 1136, 1136, 1);
        made->showMe();
        settle();
        record(*made);
        return made;
    }
    // A missing field gives "(no field)" instead of an empty string, so a test that expects an
    // empty text still fails when the design lacks the field.
    static std::string text(const std::shared_ptr<TextField>& field) {
        return field ? field->text() : "(no field)";
    }
};

// One answer to the search page: body is the full JSON sent, status the HTTP status it travels
// with, and filled tells whether the three texts should appear.
struct CodeCase {
    const char* name;
    std::string body;
    int status;
    bool filled;
};

std::ostream& operator<<(std::ostream& out, const CodeCase& c) {
    return out << c.name;
}

class SearchResultCodes : public DetailPages, public ::testing::WithParamInterface<CodeCase> {};

// The page judges an answer by the code inside its body, not by the HTTP status. When it accepts
// one, the title is upper-cased, the credits keep their case behind "BY ", and the description
// loses its tags: "<p>Oil on <b>linen</b>.</p>" reads "Oil on linen."
TEST_P(SearchResultCodes, OnlyTheAnswersOwnCode200FillsTheTexts) {
    const CodeCase& c = GetParam();
    auto shown = page<SearchInfo>("SearchInfo");
    serve(kItemUrl, c.body, c.status);
    shown->build(kItemUrl);
    settle();
    EXPECT_EQ(text(shown->title_txt), c.filled ? "BLUE INTERIOR" : "");
    EXPECT_EQ(text(shown->author_txt), c.filled ? "BY Mara Quell" : "");
    EXPECT_EQ(text(shown->info_txt), c.filled ? "Oil on linen." : "");
    if (c.filled) {
        // The background ends as far below the description as the title starts from the top. With
        // a title at y 20 and a description ending at 300, the height would be 320.
        EXPECT_EQ(shown->bg_mc->height(),
                  shown->info_txt->y() + shown->info_txt->height() + shown->title_txt->y());
    }
}

// Every case travels with HTTP status 200, so the difference comes from the body alone. A code
// written as the text "200" counts like the number, while a missing code counts as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchResultCodes,
    ::testing::Values(
        CodeCase{"code_200", std::string(R"({"code":200,"data":)") + kItem + "}", 200, true},
        CodeCase{"code_as_text", std::string(R"({"code":"200","data":)") + kItem + "}", 200, true},
        CodeCase{"http_200_alone", std::string(R"({"data":)") + kItem + "}", 200, false},
        CodeCase{"code_404", std::string(R"({"code":404,"data":)") + kItem + "}", 200, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailPages, BuildingTheSearchResultAgainEmptiesItsTextsBeforeTheNewLoad) {
    auto shown = page<SearchInfo>("SearchInfo");
    serve(kItemUrl, std::string(R"({"code":200,"data":)") + kItem + "}");
    shown->build(kItemUrl);
    settle();
    ASSERT_EQ(text(shown->title_txt), "BLUE INTERIOR");
    shown->build(kOtherItemUrl);
    // No settle stands between the second build and these checks. They see the page as build
    // itself leaves it: emptied, its background back at scale 1, and the new request already sent.
    EXPECT_EQ(text(shown->title_txt), "");
    EXPECT_EQ(text(shown->author_txt), "");
    EXPECT_EQ(text(shown->info_txt), "");
    EXPECT_EQ(shown->bg_mc->scaleY(), 1);
    EXPECT_EQ(shown->url(), kOtherItemUrl);
    EXPECT_EQ(requestsTo(kOtherItemUrl).size(), 1u);
}

TEST_F(DetailPages, TheSearchResultReportsNothing) {
    auto shown = page<SearchInfo>("SearchInfo");
    serve(kItemUrl, std::string(R"({"code":200,"data":)") + kItem + "}");
    shown->build(kItemUrl);
    settle();
    // Tries both a tap on the title and one on a plain point of the stage, since either could
    // reach a listener.
    tapPart(*shown->title_txt);
    tap(320, 200);
    EXPECT_TRUE(reports.empty());
}

struct FeatureCase {
    const char* name;
    const char* record;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const FeatureCase& c) {
    return out << c.name;
}

class FeatureTexts : public DetailPages, public ::testing::WithParamInterface<FeatureCase> {};

// The body text comes from the first usable key in the order info, text, description. The title,
// unlike on the search and tour pages, keeps its case, and its ampersand shows as written.
TEST_P(FeatureTexts, InfoThenTextThenDescription) {
    auto shown = page<FeatureInfo>("FeatureInfo");
    serve(kFeatureUrl, answerWith(json(GetParam().record)));
    shown->build(kFeatureUrl);
    settle();
    EXPECT_EQ(text(shown->title_txt), "Light & matter: a note") << "shown as it stands";
    EXPECT_EQ(text(shown->info_txt), GetParam().shown);
    EXPECT_EQ(shown->info_txt->y(),
              shown->title_txt->y() + shown->title_txt->height() + FeatureInfo::TEXT_GAP);
}

// A null info counts as absent, so the choice moves on to the description. Markup is removed
// whichever key supplies the text: "<b>From</b> text" shows as "From text".
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureTexts,
    ::testing::Values(
        FeatureCase{
            "info_and_description",
            R"({"title":"Light & matter: a note","info":"From info","description":"From description"})",
            "From info"},
        FeatureCase{
            "text_and_description",
            R"({"title":"Light & matter: a note","text":"<b>From</b> text","description":"x"})",
            "From text"},
        FeatureCase{"description_only",
                    R"({"title":"Light & matter: a note","description":"From description"})",
                    "From description"},
        FeatureCase{
            "a_null_info",
            R"({"title":"Light & matter: a note","info":null,"description":"From description"})",
            "From description"}),
    [](const auto& info) { return std::string(info.param.name); });

// The full tour that the cases below alter key by key. The exhibit ids 101 and 103 differ from the
// row positions 0 and 1, so a reported id cannot be mistaken for an index.
constexpr const char* kTourRecord = R"({"id":1,"title":"Harbour Galleries Walk",
    "address":"Meet at 12 Quay Street","date_range":"2026-12-27 - 2027-03-26",
    "time_range":"10:00 - 12:00","total_exhibits":2,
    "description":"<p>A guided walk.</p>",
    "exhibits":[{"id":101,"name":"Light and Matter","image":""},{"id":103,"name":"Paper Cities","image":""}],
    "galleries":[{"id":3,"title":"North Hall Gallery","image":{"src":""},"coords":{"lat":40.7465,"lng":-74.0052}}]})";

// changes is a JSON object laid over kTourRecord, type is what each resulting row must carry, and
// listTitle tells whether the list and its heading are visible.
struct TourCase {
    const char* name;
    const char* changes;
    const char* type;
    std::vector<std::string> rows;
    bool listTitle;
};

std::ostream& operator<<(std::ostream& out, const TourCase& c) {
    return out << c.name;
}

class TourPage : public DetailPages {
protected:
    // Opens the tour with some top-level keys replaced. A key is replaced whole, not merged:
    // {"exhibits":[]} empties that list and leaves the galleries alone. The long settle gives the
    // rows, which appear in turn, time to show.
    std::shared_ptr<TourInfo> tour(const std::string& changes = "{}") {
        auto shown = page<TourInfo>("TourInfo");
        JsonValue record = json(kTourRecord);
        for (const auto& [key, value] : json(changes).members())
            record.set(key, value);
        serve(kTourUrl, answerWith(record));
        shown->build(kTourUrl);
        settle(600);
        return shown;
    }
    std::shared_ptr<platform::Container> infoRow(const TourInfo& shown, int index) {
        return platform::child<platform::Container>(*shown.panel_mc,
                                                    "info" + std::to_string(index) + "_mc");
    }
};

class TourLists : public TourPage, public ::testing::WithParamInterface<TourCase> {};

// Exhibits win whenever there are some, and galleries are listed only in their absence. With
// neither, the loop over the rows has nothing to check, and the empty list and hidden heading
// carry the test.
TEST_P(TourLists, ExhibitsFirstElseGalleries) {
    const TourCase& c = GetParam();
    auto shown = tour(c.changes);
    std::vector<std::string> rows;
    for (const auto& row : shown->rows()) {
        EXPECT_EQ(row.type, c.type);
        rows.push_back(platform::child<TextField>(*row.view, "txt")->text());
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(shown->gtitle_mc->visible(), c.listTitle);
    EXPECT_EQ(shown->list_mc->visible(), c.listTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TourLists,
    ::testing::Values(
        TourCase{
            "exhibits_and_galleries", "{}", "exhibit", {"LIGHT AND MATTER", "PAPER CITIES"}, true},
        TourCase{"galleries_only", R"({"exhibits":[]})", "gallery", {"NORTH HALL GALLERY"}, true},
        TourCase{"neither", R"({"exhibits":[],"galleries":[]})", "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A row whose value is missing or of the wrong kind is hidden: the count "2" given as text hides
// row 3, although the number 2 would be valid. Row 2 still holds the time range with row 0 hidden,
// so the names do not shift.
TEST_F(TourPage, InfoRowsShowWhatTheRecordHas) {
    auto shown = tour(R"({"address":"","total_exhibits":"2"})");
    EXPECT_EQ(text(shown->title_txt), "HARBOUR GALLERIES WALK");
    EXPECT_FALSE(infoRow(*shown, 0)->visible()) << "an empty address";
    EXPECT_TRUE(infoRow(*shown, 1)->visible());
    EXPECT_EQ(text(platform::child<TextField>(*infoRow(*shown, 2), "txt")), "10:00 - 12:00");
    EXPECT_FALSE(infoRow(*shown, 3)->visible()) << "a count that is not a number";
    EXPECT_EQ(text(shown->info_txt), "A guided walk.");
    EXPECT_LT(infoRow(*shown, 1)->y(), infoRow(*shown, 2)->y());
}

TEST_F(TourPage, RowsAppearOneAfterAnother) {
    auto shown = page<TourInfo>("TourInfo");
    serve(kTourUrl, answerWith(json(kTourRecord)));
    shown->build(kTourUrl);
    // Steps frame by frame and stops at the first one that shows the panel, at most 60 steps of
    // 16. A plain settle could run past the moment when the last row is still hidden.
    for (int frame = 0; frame < 60 && !shown->panel_mc->visible(); ++frame)
        host.advance(16);
    ASSERT_TRUE(shown->panel_mc->visible());
    ASSERT_EQ(shown->rows().size(), 2u);
    EXPECT_FALSE(shown->rows().back().view->visible()) << "the last row waits its turn";
    settle(600);
    EXPECT_TRUE(shown->rows().back().view->visible());
    EXPECT_TRUE(shown->title_txt->visible());
}

TEST_F(TourPage, ARowReportsItsRecordAndTheMapButtonTheFirstGallerysPlace) {
    auto shown = tour();
    tapPart(*shown->rows()[1].view);
    ASSERT_EQ(reports.size(), 1u) << "the exhibit page's own tap reports nothing here";
    EXPECT_EQ(reports[0].params.json("exhibit")["id"].asInt(), 103);
    // Clears the row's report so that index 0 below belongs to the map button.
    reports.clear();
    tapPart(*shown->panelBtn0);
    ASSERT_EQ(reportsOf(BMEvent::POINTS_SELECT).size(), 1u)
        << "the map button leads to the map only";
    const JsonValue sent = reports[0].params.json("tour");
    EXPECT_EQ(sent["id"].asInt(), 1);
    EXPECT_DOUBLE_EQ(sent["lat"].asNumber(), 40.7465);
    EXPECT_DOUBLE_EQ(sent["lng"].asNumber(), -74.0052);
}

// With no gallery to take a place from, the report is still sent, with -1 for both coordinates. A
// receiver has to treat that pair as no place.
TEST_F(TourPage, WithoutGalleriesTheMapButtonReportsNoPlace) {
    auto shown = tour(R"({"galleries":[]})");
    tapPart(*shown->panelBtn0);
    ASSERT_EQ(reports.size(), 1u);
    const JsonValue sent = reports[0].params.json("tour");
    EXPECT_EQ(sent["lat"].asInt(), -1);
    EXPECT_EQ(sent["lng"].asInt(), -1);
}

// Building with the URL already shown sends no second request. A different URL takes effect inside
// build: the checks run without a settle and already find the rows gone, the panel hidden and the
// preloader showing.
TEST_F(TourPage, TheSameUrlIsNotLoadedAgainAndANewOneClearsTheList) {
    auto shown = tour();
    shown->build(kTourUrl);
    settle();
    EXPECT_EQ(requestsTo(kTourUrl).size(), 1u);
    shown->build("http://demo.test/tours/2/");
    EXPECT_TRUE(shown->rows().empty());
    EXPECT_FALSE(shown->panel_mc->visible());
    EXPECT_TRUE(shown->preloader_mc->visible());
}

TEST_F(TourPage, ThePictureAreaReachesThePageFootAtEveryScale) {
    auto shown = tour();
    // A picture area with something in it, as a design may give one.
    auto area = std::make_shared<platform::Shape>();
    area->beginFill(0xFFFFFF, 1);
    area->drawRect(0, 0, 640, 110);
    area->endFill();
    shown->back_mc->addChild(area);
    // The page is given its size already multiplied by the scale, while its children keep design
    // units. At 0.5625 it receives 360 by 639, yet the foot is still at 1136 inside. An area
    // starting at y 136 would be 1000 high, with the preloader at 636.
    for (const double scale : {1.0, 0.5625}) {
        SCOPED_TRACE(scale);
        shown->init(640 * scale, 1136 * scale, 1136 * scale, scale);
        EXPECT_DOUBLE_EQ(shown->back_mc->height(), 1136 - shown->back_mc->y());
        EXPECT_DOUBLE_EQ(shown->preloader_mc->y(),
                         shown->back_mc->y() + (1136 - shown->back_mc->y()) / 2);
    }
}

}  // namespace
}  // namespace detailtest
