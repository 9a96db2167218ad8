// The art calendar page: the month's rows from both answer shapes, the month layout, month
// changes without a request, day taps, the pull-to-refresh and the change of day at midnight.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "main/lx/ArtCalendar.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Clip.h"
#include "platform/time/WallClock.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/ImageCompare.h"
#include "tests/ui/PinnedClock.h"
#include "ui/DateInfo.h"
#include "ui/calendar/BMCalendar.h"

namespace detailtest {
namespace {

using platform::JsonValue;
using platform::TextField;
using platform::WallClock;

// The page fills [month] and [year] from the month on display and sends gallery-id as the
// gallery_id parameter. XML needs the ampersand escaped; after parsing it is a plain one, as in
// the two addresses below.
constexpr const char* kNode = R"(<calendar>
  <src>http://demo.test/art-calendar/?month=[month]&amp;year=[year]</src>
  <gallery-id>3</gallery-id>
</calendar>)";
constexpr const char* kDecember = "http://demo.test/art-calendar/?month=12&year=2026";
// The month is written without a leading zero, so January is month=1.
constexpr const char* kJanuary = "http://demo.test/art-calendar/?month=1&year=2027";

// The page with its pull-to-refresh reachable from the test.
class PullableCalendar : public ArtCalendar {
public:
    // Enters where the pull arrives in the page, so the tests need no drag gesture.
    void pull() { topReached(); }
};

// One item in the newer shape, with dates as text, used for exhibitions and events alike. The
// title goes in unescaped, so it must not contain a quote or a backslash.
std::string current(int id, const std::string& title, const std::string& opens,
                    const std::string& closes = "2027-03-01") {
    return R"({"id":)" + std::to_string(id) + R"(,"title":")" + title + R"(","opening_date":")" +
           opens + R"(","closing_date":")" + closes + R"("})";
}

// Wraps ready-made JSON items in a successful answer. Each list sits under its own data key, and
// an empty vector gives "[]", so both lists are present in every answer made here.
std::string answerOf(const std::vector<std::string>& exhibitions,
                     const std::vector<std::string>& events = {}) {
    auto list = [](const std::vector<std::string>& items) {
        std::string joined;
        for (const auto& item : items)
            joined += (joined.empty() ? "" : ",") + item;
        return "[" + joined + "]";
    };
    return R"({"code":200,"exhibitions":{"data":)" + list(exhibitions) + R"(},"events":{"data":)" +
           list(events) + "}}";
}

class ArtCalendarPage : public DetailPageFixture {
protected:
    void SetUp() override {
        DetailPageFixture::SetUp();
        // The library now builds the subclass for this symbol. Without it the page made by page()
        // would not have pull().
        platform::DesignLibrary::instance().registerClass(
            "ArtCalendar", [] { return std::make_shared<PullableCalendar>(); });
        node = platform::XmlDocument::parse(kNode);
        // A failed ASSERT in SetUp skips the test body, so the tests can use node without checking
        // it.
        ASSERT_TRUE(node);
    }

    // Returns a page that is on the stage and shown but has asked for nothing yet. Recording
    // begins after the page has settled, so reports holds what the test itself causes.
    std::shared_ptr<PullableCalendar> page() {
        auto made = platform::DesignLibrary::instance().build<PullableCalendar>("ArtCalendar");
        EXPECT_TRUE(made && made->calendar_mc);
        host.stage().addChild(made);
        made->init(640, 1136, 1136, 1);
        made->showMe();
        settle();
        record(*made);
        return made;
    }
    std::shared_ptr<PullableCalendar> loaded(const std::string& body, const char* url = kDecember) {
        auto made = page();
        // The answer must be in place before build, which sends the request.
        serve(url, body);
        made->build(node->root());
        settle();
        return made;
    }
    // The titles of the rows on the page, top to bottom.
    static std::vector<std::string> listed(const ArtCalendar& shown) {
        // rows() may also hold rows that are not on the page, and those have no parent. The rest
        // are sorted by their y, so the result is the order a visitor sees, not the order in the
        // answer.
        std::vector<std::pair<double, std::string>> placed;
        for (const auto& row : shown.rows())
            if (row.view->parent())
                placed.emplace_back(row.view->y(),
                                    platform::child<TextField>(*row.view, "title_txt")->text());
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> titles;
        for (const auto& [y, title] : placed)
            titles.push_back(title);
        return titles;
    }
    // Looks the day up among the cells of the month on display. A day without a cell there counts
    // as not marked.
    static bool marked(const ArtCalendar& shown, int year, int month, int day) {
        auto cell =
            shown.calendar_mc->activePoint()->cellOf(DateInfo::makeLocalDate(year, month, day, 12));
        return cell && cell->isMarked();
    }
    // Unpadded, so January 2027 reads "2027-1".
    static std::string shownMonth(const ArtCalendar& shown) {
        const auto t = WallClock::toLocal(shown.calendar_mc->currentDate());
        return std::to_string(t.year) + "-" + std::to_string(t.month);
    }
    void tapButton(const std::shared_ptr<platform::DisplayObject>& button) {
        // In a helper ASSERT leaves just the helper. The test goes on, already marked as failed.
        ASSERT_TRUE(button);
        tapPart(*button);
        // Gives the month change time to finish, so that the next tap or check meets the new
        // month.
        settle(400);
    }
    void tapDay(const ArtCalendar& shown, int year, int month, int day) {
        auto cell =
            shown.calendar_mc->activePoint()->cellOf(DateInfo::makeLocalDate(year, month, day, 12));
        ASSERT_TRUE(cell);
        tapPart(*cell);
    }

    // A member is constructed before SetUp runs, so the page already finds December 2026 when it
    // is made. That is why kDecember is the usual address.
    PinnedClock clock{"UTC", DateInfo::makeLocalDate(2026, 12, 26, 12)};
    std::optional<platform::XmlDocument> node;
};

TEST_F(ArtCalendarPage, BuildAsksForTheShownMonthWithTheGalleryAndOnlyOnce) {
    auto shown = loaded(answerOf({}));
    auto sent = requestsTo("http://demo.test/art-calendar/");
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 tests for a prefix: the address must begin with the filled-in
    // template, and further parameters such as gallery_id may follow.
    EXPECT_EQ(sent[0].url.rfind(kDecember, 0), 0u) << sent[0].url;
    EXPECT_NE(sent[0].url.find("gallery_id=3"), std::string::npos) << sent[0].url;
    shown->build(node->root());
    settle();
    EXPECT_EQ(requestsTo("http://demo.test/art-calendar/").size(), 1u) << "the node already held";
}

// One answer and what December 2026 should make of it. listed holds titles from top to bottom;
// events do not appear there, they show up as markedDays.
struct MonthCase {
    const char* name;
    std::vector<std::string> exhibitions;
    std::vector<std::string> events;
    std::vector<std::string> listed;
    bool empty;
    std::vector<int> markedDays;
};

// GoogleTest prints a parameter through this operator, so a failure names the row.
std::ostream& operator<<(std::ostream& out, const MonthCase& c) {
    return out << c.name;
}

class ArtCalendarMonths : public ArtCalendarPage,
                          public ::testing::WithParamInterface<MonthCase> {};

TEST_P(ArtCalendarMonths, TheShownMonthListsTheExhibitionsOpeningInItInDayOrder) {
    const MonthCase& c = GetParam();
    auto shown = loaded(answerOf(c.exhibitions, c.events));
    EXPECT_EQ(listed(*shown), c.listed);
    // The empty sign and the title exclude each other, and only exhibitions count: events_only
    // marks two days and still shows the empty sign.
    EXPECT_EQ(shown->empty_mc->visible(), c.empty);
    EXPECT_EQ(shown->title_mc->visible(), !c.empty);
    for (int day : c.markedDays)
        EXPECT_TRUE(marked(*shown, 2026, 12, day)) << "event day " << day;
    // No row has an event on the first, so this catches a page that marks too much.
    EXPECT_FALSE(marked(*shown, 2026, 12, 1)) << "a day without an event";
}

// What counts is the month of opening: "Running" opened on 20 November and lasts until 31 January,
// yet December leaves it out. The older shape gives seconds since 1970; 1796083200 is 1 December
// 2026, 00:00 UTC. An item with a null opening_date and no start-date is dropped. An event time
// such as 19:00 does not disturb its day.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtCalendarMonths,
    ::testing::Values(
        MonthCase{"by_day",
                  {current(1, "Late", "2026-12-20"), current(2, "Early", "2026-12-03")},
                  {},
                  {"Early", "Late"},
                  false,
                  {}},
        MonthCase{"events_only",
                  {},
                  {current(7, "Talk", "2026-12-10"), current(8, "Night", "2026-12-18 19:00")},
                  {},
                  true,
                  {10, 18}},
        MonthCase{"opened_an_earlier_month",
                  {current(3, "Running", "2026-11-20", "2027-01-31"),
                   current(4, "Opening", "2026-12-12")},
                  {},
                  {"Opening"},
                  false,
                  {}},
        MonthCase{"older_shape",
                  {R"({"id":5,"title":"Unix","start-date":1796083200,"end-date":1798675200,
                       "date":1796083200})"},
                  {},
                  {"Unix"},
                  false,
                  {}},
        MonthCase{"neither_shape",
                  {R"({"id":6,"title":"Nothing","opening_date":null,"closing_date":"2026-12-30"})"},
                  {},
                  {},
                  true,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtCalendarPage, RowsOfOneDayFollowEachOtherFourUnitsApart) {
    auto shown =
        loaded(answerOf({current(1, "First", "2026-12-05"), current(2, "Second", "2026-12-05")}));
    ASSERT_EQ(shown->rows().size(), 2u);
    const auto& first = *shown->rows()[0].view;
    const auto& second = *shown->rows()[1].view;
    // Rows are placed relative to the panel, so moving the panel in the design moves them along.
    EXPECT_EQ(first.y(), shown->panel_mc->y() + ArtCalendar::ROWS_TOP);
    EXPECT_EQ(first.x(), ArtCalendar::ROWS_X);
    // The second row's place depends on the real height of the first, so a taller row pushes the
    // next one down and the gap stays the same.
    EXPECT_EQ(second.y(), first.y() + first.height() + ArtCalendar::DY);
    auto num = platform::child<TextField>(first, "num_txt");
    auto month = platform::child<TextField>(first, "month_txt");
    auto dates = platform::child<TextField>(first, "date_txt");
    EXPECT_EQ(num->text(), "5");
    EXPECT_EQ(month->text(), "DEC");
    // Both days are unpadded. The closing date is the default of current(), so changing that
    // default breaks this line.
    EXPECT_EQ(dates->text(), "5 Dec, 2026 - 1 Mar, 2027");
}

TEST_F(ArtCalendarPage, AnotherMonthLaysOutTheHeldAnswerWithoutARequest) {
    // The December answer already contains a January exhibition and a January event. Both are held
    // from the start and come out when that month is shown.
    auto shown =
        loaded(answerOf({current(1, "December", "2026-12-05"), current(2, "January", "2027-01-09")},
                        {current(9, "New Year", "2027-01-02")}));
    EXPECT_EQ(listed(*shown), std::vector<std::string>{"December"});
    auto next = std::dynamic_pointer_cast<platform::Clip>(shown->calendar_mc->next_mc);
    ASSERT_TRUE(next);
    const platform::Point button = centreOf(*next);
    // Pressed and released by hand, because tapPart would leave no moment between the two in which
    // to see the pressed frame.
    host.pointerDown(button.x, button.y);
    host.advance(16);
    EXPECT_EQ(next->currentFrame(), 2) << "the pressed look";
    host.pointerUp(button.x, button.y);
    settle(400);
    EXPECT_EQ(next->currentFrame(), 1);
    EXPECT_EQ(shownMonth(*shown), "2027-1");
    EXPECT_EQ(listed(*shown), std::vector<std::string>{"January"});
    EXPECT_TRUE(marked(*shown, 2027, 1, 2));
    // Still the one request made by build: changing the month does not load.
    EXPECT_EQ(requestsTo("http://demo.test/art-calendar/").size(), 1u);
    // Two steps back from January, over December to November, where nothing opens and the empty
    // sign appears.
    tapButton(shown->calendar_mc->prev_mc);
    tapButton(shown->calendar_mc->prev_mc);
    EXPECT_EQ(shownMonth(*shown), "2026-11");
    EXPECT_TRUE(listed(*shown).empty());
    EXPECT_TRUE(shown->empty_mc->visible());
}

TEST_F(ArtCalendarPage, ARowTapReportsItsItem) {
    auto shown = loaded(answerOf({current(12, "Light and Matter", "2026-12-05")}));
    ASSERT_EQ(shown->rows().size(), 1u);
    tapPart(*shown->rows()[0].view);
    ASSERT_EQ(reports.size(), 1u);
    // The tapped item itself travels under "conf". A row's report has no "event" parameter, which
    // is how a listener tells it from the report of a tapped day.
    const auto* item = reports[0].params.get<ArtCalendarItem>("conf");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id.asInt(), 12);
    EXPECT_TRUE(item->exhibit);
    EXPECT_FALSE(reports[0].params.has("event"));
}

TEST_F(ArtCalendarPage, AnEventDayTappedTwiceReportsOnceAndAPlainDayNothing) {
    auto shown = loaded(answerOf({}, {current(7, "Talk", "2026-12-10")}));
    tapDay(*shown, 2026, 12, 10);
    // The day is already chosen, so the second tap adds no report.
    tapDay(*shown, 2026, 12, 10);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].params.isTrue("event"));
    EXPECT_EQ(reports[0].params.get<ArtCalendarItem>("conf")->title, "Talk");
    // The eleventh has no event. Its tap must not report the talk of the day before either.
    tapDay(*shown, 2026, 12, 11);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ArtCalendarPage, APullLoadsTheShownMonthAndANewAnswerStaysOnIt) {
    auto shown = loaded(answerOf({current(1, "December", "2026-12-05")}));
    // Moves to January before the pull, so the request must follow the month on display and not
    // the pinned date in December.
    tapButton(shown->calendar_mc->next_mc);
    serve(kJanuary, answerOf({current(2, "January", "2027-01-09")}));
    shown->pull();
    // Checked before any time passes: the sign has to appear within the pull itself.
    EXPECT_TRUE(shown->ntpreloader_mc->visible());
    settle();
    auto sent = requestsTo(kJanuary);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(shown->ntpreloader_mc->visible());
    // The new answer replaces the held one without sending the page back to December, the current
    // month.
    EXPECT_EQ(shownMonth(*shown), "2027-1") << "the month asked for stays";
    EXPECT_EQ(listed(*shown), std::vector<std::string>{"January"});
}

TEST_F(ArtCalendarPage, APullWithTheSameAnswerChangesNothing) {
    const std::string body = answerOf({current(1, "December", "2026-12-05")});
    auto shown = loaded(body);
    // Kept to compare identity. Rows made anew from the same data would have the same titles but
    // other views.
    const auto before = shown->rows()[0].view;
    shown->pull();
    settle();
    // One request from build and one from the pull, so the answer did arrive and was found to be
    // the same.
    EXPECT_EQ(requestsTo(kDecember).size(), 2u);
    ASSERT_EQ(shown->rows().size(), 1u);
    EXPECT_EQ(shown->rows()[0].view, before);
    EXPECT_FALSE(shown->ntpreloader_mc->visible());
}

TEST_F(ArtCalendarPage, AfterMidnightTheCalendarReturnsToTheNewMonthWithinASecond) {
    // Set before the page is made, so the last second of 31 December is the day it starts from.
    WallClock::setNowOverride(DateInfo::makeLocalDate(2026, 12, 31, 23, 59, 59));
    auto shown = loaded(
        answerOf({current(1, "December", "2026-12-05"), current(2, "January", "2027-01-09")}));
    // Two months ahead, to February. Returning to January then shows that the page goes to the
    // current month, not simply one month on.
    tapButton(shown->calendar_mc->next_mc);
    tapButton(shown->calendar_mc->next_mc);
    EXPECT_EQ(shownMonth(*shown), "2027-2");
    WallClock::setNowOverride(DateInfo::makeLocalDate(2027, 1, 1, 0, 0, 0));
    // The page has to notice the new day by itself within this second; nothing is tapped or
    // pulled.
    settle(1000);
    EXPECT_EQ(shownMonth(*shown), "2027-1");
    EXPECT_EQ(listed(*shown), std::vector<std::string>{"January"});
}

TEST_F(ArtCalendarPage, AFailedAnswerMakesNoRows) {
    // The body reports the failure in its own code field, where answerOf writes 200, and brings no
    // lists.
    auto shown = loaded(R"({"code":500,"message":"down"})");
    serve(kDecember, R"({"code":500})", 500);
    settle();
    EXPECT_TRUE(shown->rows().empty());
    EXPECT_FALSE(shown->preloader_mc->visible());
    // The loading state has to end after a failure too, as it does after a good answer.
    EXPECT_FALSE(shown->listLoading());
}

TEST_F(ArtCalendarPage, APullThatNeverArrivesLetsTheNextPullAskAgain) {
    auto shown = loaded(answerOf({current(1, "December", "2026-12-05")}));
    fake.on(kDecember,
            platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "unreachable"));
    shown->pull();
    settle(600);
    // One request from build, one from the pull, and then LOAD_MAX_ATTEMPTS repeats of the pull.
    // All of them fit into the 600 ms.
    EXPECT_EQ(requestsTo(kDecember).size(), 1u + 1u + Home::LOAD_MAX_ATTEMPTS);
    EXPECT_FALSE(shown->ntpreloader_mc->visible());
    // The page gives up its loading state after the last repeat, and the second pull below depends
    // on that.
    EXPECT_FALSE(shown->listLoading());
    serve(kDecember, answerOf({current(2, "Later", "2026-12-07")}));
    shown->pull();
    settle();
    // The recovered answer replaces the old rows: "December" is gone although it came from the
    // last good load.
    EXPECT_EQ(listed(*shown), std::vector<std::string>{"Later"});
}

TEST_F(ArtCalendarPage, DrawsAMarkedMonth) {
    // Covers what a month can show at once: two rows on one day, one on a later day, and two
    // marked days. Any change to these texts or dates changes the picture and needs a new
    // reference.
    auto shown = loaded(answerOf({current(1, "Light and Matter", "2026-12-05"),
                                  current(2, "Tidal Forms", "2026-12-05", "2027-02-14"),
                                  current(3, "Paper Cities", "2026-12-19")},
                                 {current(7, "Artist talk", "2026-12-10"),
                                  current(8, "Night at the gallery", "2026-12-18")}));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/art-calendar.png"));
    // The mask drops the top byte, so just the three colour bytes are compared. The point lies
    // close to the left edge.
    EXPECT_EQ(host.frame().pixel(8, 700) & 0xFFFFFF, 0xFFFFFFu) << "the page is white";
}

}  // namespace
}  // namespace detailtest
