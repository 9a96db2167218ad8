/*
 * Checks the tour pager in two layers: how a JSON record becomes the lines on the page, and how
 * the page itself fetches, shows and reports tours over a fake transport. The record cases call
 * Tours::readRecord directly and need no stage. The page tests register an answer first, then
 * build the page and let frames pass so that the answer and the fades can finish. The list of
 * requested addresses shows what was fetched and how often.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/Tours.h"
#include "platform/data/JsonValue.h"
#include "tests/main/TourPagesFixture.h"

namespace {

using platform::FakeHttpResponse;
using platform::JsonValue;
using tourpages::kToursSection;
using tourpages::TourPages;

constexpr const char* kServer = "http://t.test";

// The extra text is pasted in as raw JSON right after the description, so it must be empty or
// begin with a comma. The closing braces end the data object and the record around it.
std::string tour(const std::string& extra) {
    return R"({"data":{"id":1,"title":"Harbour Galleries Walk","image":{"src":"http://t.test/t1.jpg"},)"
           R"("description":"<p>A walk.</p>")" +
           extra + "}}";
}

// For a record that is not readable, the test stops after the return value, so the remaining
// fields are just fillers.
struct LinesCase {
    const char* name;
    std::string record;
    bool readable;
    std::string price;
    std::string length;
    std::string address;
    bool previous;
    bool next;
};

class PagerLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PagerLines, ReadsEachLineAsThePagerShowsIt) {
    const LinesCase& c = GetParam();
    const auto answer = JsonValue::parse(c.record);
    ASSERT_TRUE(answer);
    Tours::Lines lines;
    // A record without "data" is still valid JSON and gets this far; it has to be turned down by
    // readRecord, not by the parser.
    ASSERT_EQ(Tours::readRecord((*answer)["data"], lines), c.readable);
    if (!c.readable) return;
    // The expected title is fixed because all the readable cases are made by tour(), which gives
    // them the same title.
    EXPECT_EQ(lines.title, "HARBOUR GALLERIES WALK");
    EXPECT_EQ(lines.price, c.price);
    EXPECT_EQ(lines.length, c.length);
    EXPECT_EQ(lines.address, c.address);
    EXPECT_EQ(lines.previous, c.previous);
    EXPECT_EQ(lines.next, c.next);
}

// A price may be a number or text: 25 and "30" both get the dollar line, while 0, empty text and a
// missing price all give "-". The length is stricter, as the number 2 makes the whole record
// unreadable. A null arrow counts the same as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Tours, PagerLines,
    ::testing::Values(
        LinesCase{"price_25", tour(R"(,"price":25,"length":"2 hours","address":"12 Quay St")"),
                  true, "$25 - UP TO FIVE PEOPLE", "2 HOURS", "12 QUAY ST", false, false},
        LinesCase{"price_zero", tour(R"(,"price":0)"), true, "-", "-", "-", false, false},
        LinesCase{"price_empty_text", tour(R"(,"price":"")"), true, "-", "-", "-", false, false},
        LinesCase{"price_absent", tour(""), true, "-", "-", "-", false, false},
        LinesCase{"price_as_text", tour(R"(,"price":"30")"), true, "$30 - UP TO FIVE PEOPLE", "-",
                  "-", false, false},
        LinesCase{"length_empty", tour(R"(,"length":"")"), true, "-", "-", "-", false, false},
        LinesCase{"length_a_number", tour(R"(,"length":2)"), false, "", "", "", false, false},
        LinesCase{"arrows_null", tour(R"(,"previous":null,"next":null)"), true, "-", "-", "-",
                  false, false},
        LinesCase{"only_next", tour(R"(,"previous":null,"next":2)"), true, "-", "-", "-", false,
                  true},
        LinesCase{"both_arrows", tour(R"(,"previous":1,"next":3)"), true, "-", "-", "-", true,
                  true},
        LinesCase{"no_title", R"({"data":{"id":1,"image":{"src":"x"},"description":"d"}})", false,
                  "", "", "", false, false},
        LinesCase{"no_image", R"({"data":{"id":1,"title":"T","description":"d"}})", false, "", "",
                  "", false, false},
        LinesCase{"no_description", R"({"data":{"id":1,"title":"T","image":{"src":"x"}}})", false,
                  "", "", "", false, false},
        LinesCase{"no_data", R"({"code":404,"message":"No such tour"})", false, "", "", "", false,
                  false}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

class Pager : public TourPages {
protected:
    std::shared_ptr<Tours> pager;
    void SetUp() override {
        TourPages::SetUp();
        // The space in the token makes the escaping visible: it has to appear as tok%201 in the
        // address.
        IndexLX::TOKEN = "tok 1";
        pager = page<Tours>("Tours");
        ASSERT_TRUE(pager);
    }
    void open() {
        pager->build(kServer, section(kToursSection));
        settleAnswers();
    }
    // Keeps the tour addresses and drops other requests, so the counts below are about the pager
    // alone.
    std::vector<std::string> urls() const {
        std::vector<std::string> sent;
        for (const auto& exchange : transport.requests())
            if (exchange.url.find("/tours/") != std::string::npos) sent.push_back(exchange.url);
        return sent;
    }
};

// The record names a next tour but no previous one, so the left side shows the disabled picture in
// place of its button. The first fetch uses the id -1.
TEST_F(Pager, TheFirstTourIsFetchedOnceWithTheTokenAndFadesInAgainOnEveryOpening) {
    transport.on("http://t.test/tours/-1/", {200, {}, tour(R"(,"price":25,"next":2)")});
    open();
    EXPECT_EQ(urls(), std::vector<std::string>{"http://t.test/tours/-1/?token=tok%201"});
    ASSERT_TRUE(pager->tourShown());
    EXPECT_TRUE(pager->requestEnabled());
    EXPECT_FALSE(pager->prev_btn->visible());
    EXPECT_TRUE(pager->prevDis_mc->visible());
    EXPECT_TRUE(pager->next_btn->visible());
    EXPECT_FALSE(pager->nextDis_mc->visible());
    EXPECT_DOUBLE_EQ(pager->info_txt->alpha(), 1);

    pager->build(kServer, section(kToursSection));
    // Read before any frame passes, since the fade would already have raised the alpha afterwards.
    EXPECT_DOUBLE_EQ(pager->image_mc->alpha(), 0) << "the fade-in runs again";
    settleAnswers();
    EXPECT_DOUBLE_EQ(pager->image_mc->alpha(), 1);
    EXPECT_EQ(urls().size(), 1u) << "no second request";
}

// The tap itself advances 66 ms. The checks right after it look at the page between two tours, so
// they must come before settleAnswers() lets the neighbour's answer in.
TEST_F(Pager, AnArrowClearsThePageAndLoadsTheNeighbourById) {
    transport.on("http://t.test/tours/-1/", {200, {}, tour(R"(,"next":2)")});
    transport.on("http://t.test/tours/2/",
                 {200, {}, tour(R"(,"previous":1,"next":3)"), 0, true, 200});
    open();
    tapPart(*pager->next_btn);
    EXPECT_FALSE(pager->tourShown());
    EXPECT_FALSE(pager->requestEnabled());
    EXPECT_TRUE(pager->title_txt->text().empty());
    EXPECT_EQ(pager->preloader_mc->currentFrame(), 1);
    settleAnswers();
    EXPECT_EQ(urls().back(), "http://t.test/tours/2/?token=tok%201");
    EXPECT_TRUE(pager->tourShown());
    EXPECT_TRUE(pager->prev_btn->visible());
}

// The values stand for a path, a fraction and a negative number. None may lead to a second
// request, and the tour already on the page has to stay.
TEST_F(Pager, ANeighbourThatIsNoWholeNumberNeverEntersAUrl) {
    for (const char* next : {R"("2/../../users")", "2.5", "-3"}) {
        SCOPED_TRACE(next);
        // Each pass starts with no routes and no recorded requests and builds a new page, so the
        // single address counted at the end is that pass's first fetch.
        transport.clearRoutes();
        transport.clearRequests();
        pager = page<Tours>("Tours");
        transport.on("http://t.test/tours/-1/", {200, {}, tour(std::string(R"(,"next":)") + next)});
        open();
        ASSERT_TRUE(pager->tourShown());
        // The arrow is made visible and touchable by hand, so the tap can land on it whatever the
        // page decided, and the check falls on what the tap does with the id.
        pager->next_btn->setVisible(true);
        pager->next_btn->setTouchable(true);
        tapPart(*pager->next_btn);
        settleAnswers();
        EXPECT_EQ(urls().size(), 1u);
        EXPECT_TRUE(pager->tourShown());
    }
}

struct FailureCase {
    const char* name;
    FakeHttpResponse answer;
};

class PagerFailures : public Pager, public ::testing::WithParamInterface<FailureCase> {};

// The second build after the failure must neither clear the error look nor fetch again, so the
// count stays at 1.
TEST_P(PagerFailures, EndInTheErrorLookWithNothingLive) {
    transport.on("http://t.test/tours/-1/", GetParam().answer);
    open();
    EXPECT_TRUE(pager->failed());
    EXPECT_FALSE(pager->tourShown());
    EXPECT_FALSE(pager->requestEnabled());
    EXPECT_FALSE(pager->prev_btn->visible());
    EXPECT_FALSE(pager->next_btn->visible());
    EXPECT_FALSE(pager->title_txt->visible());
    pager->build(kServer, section(kToursSection));
    settleAnswers();
    EXPECT_EQ(urls().size(), 1u) << "the error look stays for the run";
}

FakeHttpResponse dropped() {
    FakeHttpResponse answer;
    answer.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    return answer;
}

// The answers fail at different stages: no status at all, a body that is not JSON, JSON without
// "data", and a record that readRecord turns down because its length is a number.
INSTANTIATE_TEST_SUITE_P(
    Tours, PagerFailures,
    ::testing::Values(FailureCase{"dropped", dropped()},
                      FailureCase{"not_json", {200, {}, "<html><body>Bad Gateway</body></html>"}},
                      FailureCase{"no_data", {404, {}, R"({"code":404,"message":"No such tour"})"}},
                      FailureCase{"length_a_number", {200, {}, tour(R"(,"length":2)")}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The page shows the title in capitals, but the report has to carry it as the server wrote it. The
// parameters are copied into the vector, so they can be read after the event has ended.
TEST_F(Pager, TheRequestReportsTheIdAndTheTitleAsReceived) {
    transport.on("http://t.test/tours/-1/", {200, {}, tour("")});
    open();
    std::vector<BMParams> reports;
    pager->addEventListener(BMEvent::POINTS_SELECT, [&](platform::Event& event) {
        reports.push_back(static_cast<BMEvent&>(event).params);
    });
    tapPart(*pager->request_btn);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].json("code").asString(), "request-tour");
    EXPECT_EQ(reports[0].json("tourID").asInt(), 1);
    EXPECT_EQ(reports[0].json("tourName").asString(), "Harbour Galleries Walk");
}

}  // namespace
