// The home cover and the windows over Home: the cover's timing and its one report, the featured
// record's success test, the picks of the selected-for-you window on an injected random source,
// its Sunday rule on an injected clock, and its answers.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/FeaturedExhibits.h"
#include "main/lx/HomeCover.h"
#include "main/lx/IndexLX.h"
#include "main/lx/SelectedForYou2.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/TextField.h"
#include "platform/time/Random.h"
#include "platform/time/WallClock.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Failure messages name a table's row rather than dumping its bytes.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the case structs. The constraint keeps it off types without a name member.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

using detailtest::DetailPageFixture;
using platform::JsonValue;

// The window adds its own token query, and the fake still matches the request to this bare
// address, so the constant carries no query.
constexpr const char* kFeaturedUrl = "http://demo.test/v2/featured-exhibit";
constexpr const char* kPoolUrl = "http://demo.test/v2/home/popup";

// 2024-06-02 was a Sunday, 2024-06-03 a Monday.
std::int64_t noonOf(int day) {
    return platform::WallClock::fromLocal(2024, 6, day, 12);
}

// Base of all the suites here. It pins zone, clock and random source, puts a window on the stage,
// and collects the window's reports in heard.
class ArrivalWindows : public DetailPageFixture {
protected:
    void SetUp() override {
        DetailPageFixture::SetUp();
        platform::WallClock::setTimeZone("UTC");
        // The zone is set first, because noonOf turns a local date into an instant. The day is a
        // Monday, so the Sunday rule does not stop the window in tests about something else.
        platform::WallClock::setNowOverride(noonOf(3));
    }
    void TearDown() override {
        // Random and WallClock hold their overrides in static state, so a source or a date left in
        // place would reach the next test.
        platform::Random::setSource({});
        platform::WallClock::setNowOverride(std::nullopt);
        platform::WallClock::setTimeZone("");
        DetailPageFixture::TearDown();
    }
    // Builds the symbol, puts it on the stage and gives it its size. A failed build is recorded
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    template <typename T>
    std::shared_ptr<T> make(const char* symbol) {
        auto made = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_TRUE(made) << symbol;
        if (!made) return made;
        host.stage().addChild(made);
        // The cover is sized through resizeMe with three arguments, the windows through init with
        // four. The branch is chosen at compile time, so T needs just the one it uses.
        if constexpr (std::is_same_v<T, HomeCover>) {
            made->resizeMe(640, 1136, 1);
        } else {
            made->init(640, 1136, 1136, 1);
        }
        return made;
    }
    // Every report of the object, by type, in order.
    void listen(platform::EventDispatcher& object) {
        // Events sent before this call are not in heard. Several tests therefore call it after the
        // load, to keep "info-loaded" out of the expected list.
        for (const char* type : {BMEvent::CLOSE_POPUP, BMEvent::WIN_CLOSE, BMEvent::POINTS_SELECT,
                                 BMEvent::INFO_LOADED}) {
            object.addEventListener(type, [this, type](platform::Event& event) {
                auto* report = dynamic_cast<BMEvent*>(&event);
                // A report that carries a type parameter is written as "point-select exhibit", one
                // without it as plain "win-close". An event that is not a BMEvent gives a null
                // cast and also keeps its bare type.
                heard.push_back(std::string(type) +
                                (report && report->params.has("type")
                                     ? " " + report->params.json("type").asString()
                                     : ""));
            });
        }
    }
    // The random source answers these, in order, then 0.
    static void randoms(std::vector<double> values) {
        // The queue is shared because std::function may copy the lambda. All copies then take from
        // one queue, and no value is served twice.
        auto queue = std::make_shared<std::deque<double>>(values.begin(), values.end());
        platform::Random::setSource([queue] {
            if (queue->empty()) return 0.0;
            const double next = queue->front();
            queue->pop_front();
            return next;
        });
    }
    // The text is returned as displayed, so the tests compare it in capitals. A tile without the
    // field gives an empty string and a failed comparison, not a null access.
    static std::string caption(const Image& tile) {
        auto field = platform::child<platform::TextField>(tile, "info_mc/title_txt");
        return field ? field->text() : "";
    }
    std::vector<std::string> heard;
};

// The cover.

TEST_F(ArrivalWindows, TheCoverStaysFiveAndAnEighthSecondsAndReportsOnce) {
    auto cover = make<HomeCover>("HomeCover");
    listen(*cover);
    ASSERT_TRUE(cover->showMe());
    settle(10);
    EXPECT_TRUE(cover->visible());
    EXPECT_TRUE(cover->round_mc->running());
    // This brings the total to 5105 ms, 20 short of the end at 5125. The 40 that follow take it to
    // 5145, so the end is held between those two moments.
    settle(5125 - 10 - 20);
    EXPECT_TRUE(cover->visible());
    EXPECT_TRUE(heard.empty());
    settle(40);
    EXPECT_FALSE(cover->visible());
    EXPECT_FALSE(cover->round_mc->running());
    // heard stores the event type as sent, so this text must match the constant letter for letter.
    EXPECT_EQ(heard, std::vector<std::string>{"close-poopup"});

    EXPECT_FALSE(cover->showMe()) << "shown since the last reset";
    // Longer than a full showing, so a second run started by the refused call would have reported
    // by now.
    settle(6000);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ArrivalWindows, ASecondShowDuringTheShowingAnswersFalseAndAddsNoReport) {
    auto cover = make<HomeCover>("HomeCover");
    listen(*cover);
    ASSERT_TRUE(cover->showMe());
    settle(2000);
    EXPECT_FALSE(cover->showMe());
    // 6000 ms have passed since the first call. Had the second call restarted the timing, the end
    // would fall at 2000 + 5125 = 7125 and heard would still be empty, so the single report also
    // proves that the first timing went on.
    settle(4000);
    EXPECT_EQ(heard, std::vector<std::string>{"close-poopup"});
}

TEST_F(ArrivalWindows, AfterAResetTheCoverShowsAgainWithItsPercentFromZero) {
    auto cover = make<HomeCover>("HomeCover");
    ASSERT_TRUE(cover->showMe());
    settle(6000);
    // Asserted before the reset, since a zero afterwards means something only if the percent had
    // moved.
    ASSERT_GT(cover->round_mc->percentage(), 0);
    cover->reset();
    EXPECT_EQ(cover->round_mc->percentage(), 0);
    EXPECT_TRUE(cover->showMe());
    settle(10);
    EXPECT_TRUE(cover->visible());
}

// A reset or a hide comes with a log-out or a rejected version: the cover goes without a report,
// so nothing slides a logged-out user to Home.
struct ForcedEndCase {
    const char* name;
    // Chooses between reset() and hideMe(). It is also the expected answer of a later showMe(),
    // because hideMe() leaves the cover counted as shown.
    bool reset;
};

class CoverForcedEnd : public ArrivalWindows,
                       public ::testing::WithParamInterface<ForcedEndCase> {};

TEST_P(CoverForcedEnd, TheCoverGoesAtOnceAndNeverReports) {
    auto cover = make<HomeCover>("HomeCover");
    listen(*cover);
    ASSERT_TRUE(cover->showMe());
    // One second in, the cover is still up and its report is 4125 ms away. The 6000 ms waited
    // later go well past that moment.
    settle(1000);
    if (GetParam().reset) {
        cover->reset();
    } else {
        cover->hideMe();
    }
    EXPECT_FALSE(cover->visible());
    EXPECT_FALSE(cover->round_mc->running());
    settle(6000);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(cover->showMe(), GetParam().reset) << "only a reset lets it show again";
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverForcedEnd,
                         ::testing::Values(ForcedEndCase{"Reset", true},
                                           ForcedEndCase{"Hide", false}),
                         testsupport::CaseName());

// The featured record.

struct FeaturedCase {
    const char* name;
    int status;
    const char* body;
    // Drives every expectation of the test: a valid record gives the footer, the caption and one
    // "info-loaded"; an invalid one gives the error sign and no report.
    bool valid;
};

class FeaturedRecord : public ArrivalWindows, public ::testing::WithParamInterface<FeaturedCase> {};

// Listening starts before build so that "info-loaded" is caught, and the launch mark is set
// beforehand so that its clearing by an invalid answer can be seen.
TEST_P(FeaturedRecord, OnlyARecordWithIdTitleAndPictureCounts) {
    const FeaturedCase& c = GetParam();
    serve(kFeaturedUrl, c.body, c.status);
    auto window = make<FeaturedExhibits>("FeaturedExhibits");
    listen(*window);
    window->setWasLaunched(true);
    window->build(kFeaturedUrl);
    settle();
    EXPECT_EQ(window->dataLoaded(), c.valid);
    EXPECT_EQ(window->lastAnswerFailed(), !c.valid);
    EXPECT_EQ(window->error_mc->visible(), !c.valid);
    EXPECT_FALSE(window->preloader_mc->visible());
    EXPECT_EQ(window->footer_mc->visible(), c.valid);
    EXPECT_EQ(window->wasLaunched(), c.valid) << "an invalid answer clears the mark";
    EXPECT_EQ(heard,
              c.valid ? std::vector<std::string>{"info-loaded"} : std::vector<std::string>{});
    if (c.valid) {
        EXPECT_EQ(caption(*window->image_mc), "LIGHT AND MATTER");
    }
}

const char* const kValidRecord =
    R"({"data":{"id":101,"title":"Light and Matter","image":{"src":"http://demo.test/img/ex101.jpg"}}})";

// The four rows from IdZero to NotJson and the NullData row each fail in a different place. The
// last row shows that the body decides and not the HTTP status: a complete record sent with status
// 500 is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeaturedRecord,
    ::testing::Values(
        FeaturedCase{"Valid", 200, kValidRecord, true},
        FeaturedCase{"IdZero", 200,
                     R"({"data":{"id":0,"title":"T","image":{"src":"http://demo.test/a.jpg"}}})",
                     false},
        FeaturedCase{"EmptyTitle", 200,
                     R"({"data":{"id":1,"title":"","image":{"src":"http://demo.test/a.jpg"}}})",
                     false},
        FeaturedCase{"ImageWithoutSrc", 200, R"({"data":{"id":1,"title":"T","image":{}}})", false},
        FeaturedCase{"NotJson", 200, "<html><body>Bad Gateway</body></html>", false},
        FeaturedCase{"NullData", 200, R"({"data":null})", false},
        FeaturedCase{"Status500WithAValidBody", 500, kValidRecord, true}),
    testsupport::CaseName());

TEST_F(ArrivalWindows, ABuildWhileTheFeaturedRequestRunsIsIgnored) {
    platform::FakeHttpResponse slow = platform::FakeHttpResponse::answer(200, kValidRecord);
    // The delay keeps the first request open while build is called again. Waiting 800 ms then
    // leaves time for the answer at 500 and for any second request to show.
    slow.delayMs = 500;
    fake.on(kFeaturedUrl, slow);
    auto window = make<FeaturedExhibits>("FeaturedExhibits");
    window->build(kFeaturedUrl);
    window->build(kFeaturedUrl);
    settle(800);
    EXPECT_EQ(requestsTo(kFeaturedUrl).size(), 1u);
    EXPECT_TRUE(window->dataLoaded());
    // Without a token the parameter is still sent, with an empty value.
    EXPECT_EQ(requestsTo(kFeaturedUrl)[0].url, std::string(kFeaturedUrl) + "?token=");
}

TEST_F(ArrivalWindows, TheFeaturedPictureClosesTheWindowBeforeItReportsTheExhibit) {
    // Has to be set before build, which puts the token into the request's query.
    IndexLX::TOKEN = "tok-1";
    serve(kFeaturedUrl, kValidRecord);
    auto window = make<FeaturedExhibits>("FeaturedExhibits");
    window->build(kFeaturedUrl);
    settle();
    EXPECT_EQ(requestsTo(kFeaturedUrl)[0].url, std::string(kFeaturedUrl) + "?token=tok-1");
    listen(*window);
    window->showMe();
    settle(300);
    tapPart(*window->image_mc);
    // The order is the point here: the window has already reported its close when the listener
    // hears which exhibit to open.
    EXPECT_EQ(heard, (std::vector<std::string>{"win-close", "point-select exhibit"}));
    EXPECT_FALSE(window->visible());
}

TEST_F(ArrivalWindows, TheDimLayerClosesTheWindowAtEveryShowingAndHideAlwaysReports) {
    serve(kFeaturedUrl, kValidRecord);
    auto window = make<FeaturedExhibits>("FeaturedExhibits");
    listen(*window);
    // The window has not been shown yet, so hideMe reports the close without checking whether
    // there was anything to hide.
    window->hideMe();
    EXPECT_EQ(heard, std::vector<std::string>{"win-close"}) << "also when not on screen";
    // The second round would show a tap listener lost at the first close, as an empty list, or one
    // added twice, as two reports.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        heard.clear();
        window->showMe();
        settle(300);
        // Near the corner of the 640 by 1136 stage, where the tap lands on the dim layer and not
        // on the window's own content.
        tap(20, 20);
        EXPECT_FALSE(window->visible());
        EXPECT_EQ(heard, std::vector<std::string>{"win-close"});
    }
}

// The selected-for-you picks.

struct PickCase {
    const char* name;
    int items;
    // The draws in the order they are used up, including those thrown away because they repeat the
    // previous pick. There can be more of them than picks.
    std::vector<double> randoms;
    // The pick after the answer, then after each "more".
    std::vector<int> picks;
    bool moreEnabled;
};

class SelectedPicks : public ArrivalWindows, public ::testing::WithParamInterface<PickCase> {};

// Serves a pool of numbered artworks and compares the index picked after the answer, and after
// each moreClick, with the row. The caption then ties the last index to the picture on display.
TEST_P(SelectedPicks, APickNeverRepeatsThePreviousOne) {
    const PickCase& c = GetParam();
    JsonValue artworks = JsonValue::array();
    for (int i = 0; i < c.items; ++i) {
        JsonValue item = JsonValue::object();
        item.set("id", 500 + i);
        // The title carries the index, so the caption "WORK 2" proves that item 2 is shown.
        item.set("title", "Work " + std::to_string(i));
        JsonValue image = JsonValue::object();
        image.set("src", "http://demo.test/img/a" + std::to_string(500 + i) + ".jpg");
        item.set("image", image);
        artworks.push(item);
    }
    JsonValue answer = JsonValue::object();
    answer.set("artworks", artworks);
    serve(kPoolUrl, answer.dump());
    // Must come before build, because the first pick is drawn as soon as the answer arrives.
    randoms(c.randoms);
    auto window = make<SelectedForYou2>("SelectedForYou2");
    window->build(kPoolUrl);
    settle();
    std::vector<int> picks{window->picked()};
    // Starts at 1, since the pick at index 0 was made by the answer itself. Three expected picks
    // mean two calls of moreClick.
    for (std::size_t more = 1; more < c.picks.size(); ++more) {
        window->moreClick();
        picks.push_back(window->picked());
    }
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(caption(*window->image_mc), "WORK " + std::to_string(picks.back()));
    EXPECT_EQ(window->more_btn->alpha(), c.moreEnabled ? 1.0 : 0.4);
    EXPECT_EQ(window->more_btn->touchable(), c.moreEnabled);
}

// The index is the draw times the number of items less one, rounded. With two items 0.7 gives 1,
// 0.2 gives 0 and 0.9 gives 1. In the three-item row the last "more" first draws 0.99, which is
// 1.98 and rounds to 2 again, so 0.1 decides: 0.2 rounds to 0. One item gives 0 for any draw, and
// its button is disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectedPicks,
    ::testing::Values(
        PickCase{"OneItemAlwaysTheSame", 1, {0.9, 0.9}, {0, 0, 0}, false},
        // Two items: each "more" switches to the other.
        PickCase{"TwoItemsAlternate", 2, {0.7, 0.2, 0.9}, {1, 0, 1}, true},
        // Three: 0.5 gives 1, 0.6 gives 1 again and is drawn anew, 0.9 gives 2.
        PickCase{"ThreeItemsDrawAgainOnARepeat", 3, {0.5, 0.6, 0.9, 0.99, 0.1}, {1, 2, 0}, true},
        // Halves go up: 0.25 of two steps is 0.5, index 1.
        PickCase{"HalvesRoundUp", 3, {0.25}, {1}, true}),
    testsupport::CaseName());

// The Sunday rule, by the device's local day.

struct DayCase {
    const char* name;
    const char* zone;
    std::int64_t now;
    // What checkPass() should answer. True means that the window is passed over: no request is
    // sent and it stays hidden.
    bool passes;
};

class SelectedSundays : public ArrivalWindows, public ::testing::WithParamInterface<DayCase> {};

TEST_P(SelectedSundays, OnASundayTheWindowNeitherLoadsNorShows) {
    const DayCase& c = GetParam();
    // Replaces the zone and the Monday set by SetUp, and has to happen before the window is made
    // and asked.
    platform::WallClock::setTimeZone(c.zone);
    platform::WallClock::setNowOverride(c.now);
    // An empty pool is enough, as the test looks at whether a request was sent and whether the
    // window shows, not at a picture.
    serve(kPoolUrl, R"({"exhibits":[],"artworks":[]})");
    auto window = make<SelectedForYou2>("SelectedForYou2");
    EXPECT_EQ(window->checkPass(), c.passes);
    window->build(kPoolUrl);
    window->showMe();
    settle();
    EXPECT_EQ(requestsTo(kPoolUrl).size(), c.passes ? 0u : 1u);
    EXPECT_EQ(window->visible(), !c.passes);
}

// Saturday and Monday hold the rule to the one day between them. Tokyo is nine hours ahead of UTC,
// so 20:00 on Sunday there reads 05:00 on Monday, and the local day wins.
INSTANTIATE_TEST_SUITE_P(Cases, SelectedSundays,
                         ::testing::Values(DayCase{"Sunday", "UTC", noonOf(2), true},
                                           DayCase{"Monday", "UTC", noonOf(3), false},
                                           DayCase{"Saturday", "UTC", noonOf(1), false},
                                           // Sunday 20:00 in UTC is already Monday in Tokyo.
                                           DayCase{"SundayInUtcButMondayLocally", "Asia/Tokyo",
                                                   noonOf(2) + 8 * 3600 * 1000LL, false}),
                         testsupport::CaseName());

// The selected-for-you answers.

struct PoolCase {
    const char* name;
    int status;
    const char* body;
    // Exactly one of the three flags is set in each row: error sign, empty sign and picture
    // exclude one another.
    bool error;
    bool empty;
    bool picture;
};

class SelectedAnswers : public ArrivalWindows, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SelectedAnswers, EveryAnswerShowsTheDateAndTheButtons) {
    const PoolCase& c = GetParam();
    serve(kPoolUrl, c.body, c.status);
    auto window = make<SelectedForYou2>("SelectedForYou2");
    window->build(kPoolUrl);
    settle();
    EXPECT_EQ(window->error_mc->visible(), c.error);
    EXPECT_EQ(window->empty_mc->visible(), c.empty);
    EXPECT_EQ(window->image_mc->visible(), c.picture);
    EXPECT_FALSE(window->preloader_mc->visible());
    EXPECT_TRUE(window->info1_mc->visible());
    EXPECT_TRUE(window->info2_mc->visible());
    // Month and day come from the pinned clock, 3 June, and not from the answer. The day has no
    // leading zero.
    EXPECT_EQ(platform::child<platform::TextField>(*window->info1_mc, "month_txt")->text(), "JUN");
    EXPECT_EQ(platform::child<platform::TextField>(*window->info1_mc, "day_txt")->text(), "3");
    // Holds for every row, because no answer here has more than one item to switch to.
    EXPECT_EQ(window->more_btn->alpha(), 0.4);
}

// Status 500 is an error here even with a usable exhibit in the body, unlike the featured window.
// A missing artworks list counts as an empty one, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectedAnswers,
    ::testing::Values(
        PoolCase{"Status500", 500,
                 R"({"exhibits":[{"id":1,"title":"A","image":{"src":"http://demo.test/1.jpg"}}]})",
                 true, false, false},
        PoolCase{"ExhibitsEmptyArtworksMissing", 200, R"({"exhibits":[]})", false, true, false},
        PoolCase{"NotJson", 200, "<html></html>", true, false, false},
        PoolCase{"OneExhibit", 200,
                 R"({"exhibits":[{"id":1,"title":"A","image":{"src":"http://demo.test/1.jpg"}}]})",
                 false, false, true}),
    testsupport::CaseName());

TEST_F(ArrivalWindows, ATransportFailureShowsTheErrorAndKeepsTheDateAndButtonsHidden) {
    // No HTTP answer arrives at all. That is the difference from the status 500 row above, where
    // the date and the buttons do appear.
    fake.on(kPoolUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Io, "down"));
    auto window = make<SelectedForYou2>("SelectedForYou2");
    window->build(kPoolUrl);
    settle();
    EXPECT_TRUE(window->error_mc->visible());
    EXPECT_FALSE(window->info1_mc->visible());
    EXPECT_FALSE(window->info2_mc->visible());
}

TEST_F(ArrivalWindows, TheSelectedPictureReportsItsItemsTypeAfterTheClose) {
    serve(
        kPoolUrl,
        R"({"exhibits":[],"artworks":[{"id":501,"title":"Blue","image":{"src":"http://demo.test/a.jpg"}}]})");
    auto window = make<SelectedForYou2>("SelectedForYou2");
    window->build(kPoolUrl);
    settle();
    listen(*window);
    window->showMe();
    settle(300);
    tapPart(*window->image_mc);
    // The item's JSON names no type. "artwork" follows from the list it was in, and the close is
    // again reported first.
    EXPECT_EQ(heard, (std::vector<std::string>{"win-close", "point-select artwork"}));
}

}  // namespace
