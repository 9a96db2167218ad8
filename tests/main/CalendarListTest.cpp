// The calendar's rows: exhibitions and events mixed by opening date; unreadable dates last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "main/lx/CalendarList.h"

namespace {

using platform::JsonValue;

// The ids in the cases are unique across both groups, and the kind is written before the id so
// that a row with the wrong event flag also fails.
struct SortCase {
    const char* name;
    const char* answer;
    std::vector<std::string> order;  // "exhibit 1" / "event 2"
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const SortCase& test, std::ostream* out) {
    *out << test.name;
}

class CalendarRows : public testing::TestWithParam<SortCase> {};

TEST_P(CalendarRows, SortByOpeningDate) {
    auto answer = JsonValue::parse(GetParam().answer);
    ASSERT_TRUE(answer);
    std::vector<std::string> order;
    // Every row is turned into a short text, so one vector comparison covers the order, the kinds
    // and the number of rows.
    for (const JsonValue& row : CalendarList::rowRecords(*answer)) {
        order.push_back(std::string(row["event"].asBool() ? "event " : "exhibit ") +
                        row["id"].asString());
        EXPECT_TRUE(row["locked"].asBool()) << "the base's own report never fires";
        EXPECT_EQ(row["curX"].asNumber(), CalendarList::ROW_X);
        EXPECT_EQ(row["type"].asString(), row["event"].asBool() ? CalendarList::CALENDAR_EVENT
                                                                : CalendarList::CALENDAR_EXHIBIT);
    }
    EXPECT_EQ(order, GetParam().order);
}

// In the third case event 4 (May 9) precedes exhibit 2 (May 10). The rest have no readable date
// and keep the answer's order, exhibitions before events: 1, 3, 5. In the last case "exhibitions"
// is a bare list, "events" has no "data", and the outer "data" is not a group, so no row results.
// The case names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calendar, CalendarRows,
    testing::Values(
        SortCase{
            "an_event_on_the_1st_before_an_exhibition_on_the_3rd",
            R"({"exhibitions": {"data": [{"id": 1, "title": "a", "opening_date": "2025-05-03"}]},
                     "events": {"data": [{"id": 2, "title": "b", "opening_date": "2025-05-01"}]}})",
            {"event 2", "exhibit 1"}},
        SortCase{"the_time_of_day_orders_one_day",
                 R"({"exhibitions": {"data": [{"id": 1, "opening_date": "2025-05-15 19:00:00"}]},
                     "events": {"data": [{"id": 2, "opening_date": "2025-05-15 18:30"}]}})",
                 {"event 2", "exhibit 1"}},
        SortCase{"unreadable_dates_go_last_in_answer_order",
                 R"({"exhibitions": {"data": [{"id": 1, "opening_date": "soon"},
                                              {"id": 2, "opening_date": "2025-05-10"},
                                              {"id": 3}]},
                     "events": {"data": [{"id": 4, "opening_date": "2025-05-09"},
                                         {"id": 5, "opening_date": null}]}})",
                 {"event 4", "exhibit 2", "exhibit 1", "exhibit 3", "event 5"}},
        SortCase{"missing_groups_and_groups_without_data_are_empty",
                 R"({"exhibitions": [{"id": 1}], "events": {}, "data": [{"id": 9}]})",
                 {}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// The answer has no "exhibitions" at all, so this also shows that one group is enough. The closing
// date stays the text that came in, while the opening date also yields the number used for
// sorting.
TEST(CalendarRowRecord, CarriesTheUpperCasedTitleAndTheDatesOfItsElement) {
    auto answer = JsonValue::parse(
        R"({"events": {"data": [{"id": 701, "title": "Artist Talk: Mara Quell",
            "opening_date": "2025-05-15 18:30:00", "closing_date": "2025-05-15 20:00:00"}]}})");
    ASSERT_TRUE(answer);
    const auto rows = CalendarList::rowRecords(*answer);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["title"].asString(), "ARTIST TALK: MARA QUELL");
    EXPECT_EQ(rows[0]["closing_date"].asString(), "2025-05-15 20:00:00");
    EXPECT_TRUE(rows[0]["dateNumber"].isNumber());
    EXPECT_TRUE(rows[0]["event"].asBool());
}

}  // namespace
