/*
 * Checks a calendar's month page and its single day cells with the wall clock pinned to a Berlin
 * day. Each test pins the clock, builds a page or a cell from the toolkit design, and calls init
 * with the date to show and the date that counts as today. It then reads back dates, captions,
 * colours and marks. Init must come first, because it gives the cells the days that the mark calls
 * search by.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/time/WallClock.h"
#include "tests/ui/PinnedClock.h"
#include "tests/ui/ToolkitDesign.h"
#include "ui/DateInfo.h"
#include "ui/calendar/BMCalendarPoint.h"
#include "ui/calendar/BMDayPoint.h"
#include "ui/calendar/BMDayPointCustom.h"

using platform::WallClock;
using platform::WallTime;

namespace {

// Berlin changes its clocks inside some of these grids, which a plain 24-hour step gets wrong.
constexpr const char* kZone = "Europe/Berlin";

// Noon lies far from both midnights, so a one-hour clock change cannot push the instant into a
// neighbouring day. The grid test also relies on this hour coming back unchanged from each cell.
std::int64_t localNoon(int year, int month, int day) {
    return DateInfo::makeLocalDate(year, month, day, 12);
}

// Fields are not padded, so 1 June 2020 reads "2020-6-1". Expected dates in the table must be
// written the same way.
std::string dayText(const BMDayPoint& cell) {
    const WallTime t = WallClock::toLocal(cell.day());
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
}

class CalendarPageTest : public ToolkitDesignTest {
protected:
    // The 42 cells are six weeks of seven days. The check is an EXPECT because gtest's ASSERT
    // macros return without a value and cannot be used in a function that returns one.
    std::shared_ptr<BMCalendarPoint> page() {
        auto built = build<BMCalendarPoint>("bmCalendarPage");
        EXPECT_EQ(built->points.size(), 42u);
        return built;
    }
};

// The rows cover each weekday a month can start on, three lengths of February and a December. With
// Monday as column 0, firstCell is the number of days borrowed from the month before: 1 March 2020
// is a Sunday, so six cells come first and the grid opens on 24 February.
TEST_F(CalendarPageTest, TheGridStartsOnTheMondayOnOrBeforeTheFirst) {
    struct Case {
        const char* month;
        int year;
        int monthNumber;
        int firstCell;      // index of the cell that shows the 1st
        int daysInMonth;    // the cell after the last day shows the next month's 1st
        const char* start;  // the first cell's date
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"starts on a Monday", 2020, 6, 0, 30, "2020-6-1", "JUNE, 2020"},
        {"starts on a Tuesday", 2020, 9, 1, 30, "2020-8-31", "SEPTEMBER, 2020"},
        {"starts on a Wednesday", 2020, 4, 2, 30, "2020-3-30", "APRIL, 2020"},
        {"starts on a Thursday", 2020, 10, 3, 31, "2020-9-28", "OCTOBER, 2020"},
        {"starts on a Friday", 2020, 5, 4, 31, "2020-4-27", "MAY, 2020"},
        {"starts on a Saturday", 2020, 2, 5, 29, "2020-1-27", "FEBRUARY, 2020"},
        {"starts on a Sunday, clocks change on the 29th", 2020, 3, 6, 31, "2020-2-24",
         "MARCH, 2020"},
        {"leap February", 2024, 2, 3, 29, "2024-1-29", "FEBRUARY, 2024"},
        {"plain February", 2023, 2, 2, 28, "2023-1-30", "FEBRUARY, 2023"},
        {"December runs into the next year", 2021, 12, 2, 31, "2021-11-29", "DECEMBER, 2021"},
    };
    PinnedClock clock(kZone, localNoon(2020, 3, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        auto shown = page();
        // The page gets the 17th, not the 1st, so it has to find the start of the month by itself;
        // currentDate() must then give the 1st.
        shown->init(localNoon(c.year, c.monthNumber, 17), localNoon(2020, 3, 4));
        EXPECT_EQ(dayText(*shown->points[0]), c.start);
        const auto first = static_cast<std::size_t>(c.firstCell);
        const WallTime firstDay = WallClock::toLocal(shown->points[first]->day());
        EXPECT_EQ(firstDay.day, 1);
        EXPECT_EQ(firstDay.month, c.monthNumber);
        const WallTime monthStart = WallClock::toLocal(shown->currentDate());
        EXPECT_EQ(monthStart.day, 1);
        EXPECT_EQ(monthStart.month, c.monthNumber);
        // Every cell is one calendar day after the one before, whatever the clocks do.
        for (std::size_t index = 1; index < shown->points.size(); ++index) {
            const WallTime before = WallClock::toLocal(shown->points[index - 1]->day());
            const WallTime after = WallClock::toLocal(shown->points[index]->day());
            // A cell either continues the day count or starts a month at 1.
            EXPECT_TRUE(after.day == before.day + 1 || after.day == 1) << index;
            // Stepping 24 hours from noon on 28 March 2020 would land at 13:00 on the 29th, when
            // Berlin moves its clocks forward, and the hour would give it away.
            EXPECT_EQ(after.hour, 12) << index;
        }
        // For December 2021 this is 2 + 31 = 33, and 12 % 12 + 1 turns the expected month into
        // January. The largest index in the table, 6 + 31 = 37 for March 2020, still lies inside
        // the 42 cells.
        const std::size_t next = first + static_cast<std::size_t>(c.daysInMonth);
        const WallTime nextMonth = WallClock::toLocal(shown->points[next]->day());
        EXPECT_EQ(nextMonth.day, 1);
        EXPECT_EQ(nextMonth.month, c.monthNumber % 12 + 1);
        auto caption = platform::child<platform::TextField>(*shown, "month_txt");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), c.caption);
        EXPECT_EQ(platform::child<platform::TextField>(*shown->points[next], "txt")->text(), "1");
    }
}

// A cell takes one of three colours: today's, that of the other days in today's month, or that of
// days outside it. The year counts too, so 4 March 2019 gets the outside colour although its day
// and month equal today's. A mark overrides all three until it is removed.
TEST_F(CalendarPageTest, NumbersAreColouredByTodayAndItsMonth) {
    PinnedClock clock(kZone, localNoon(2020, 3, 4));
    const std::int64_t today = localNoon(2020, 3, 4);
    struct Case {
        const char* symbol;
        std::uint32_t other;
        std::uint32_t present;
        std::uint32_t todayColor;
        std::uint32_t marked;
    };
    const std::vector<Case> cases = {
        {"bmDayPoint", 0x585858, 0xFFFFFF, 0xF15B29, 0xFFFFFF},
        {"bmDayPointCustom", 0x8E8E93, 0x131416, 0xF15B29, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        struct Day {
            std::int64_t date;
            std::uint32_t expected;
            bool underlined;
        };
        const std::vector<Day> days = {
            {today, c.todayColor, true},
            {localNoon(2020, 3, 31), c.present, false},
            {localNoon(2020, 4, 4), c.other, false},
            {localNoon(2019, 3, 4), c.other, false},
        };
        for (const Day& day : days) {
            auto cell = build<BMDayPoint>(c.symbol);
            ASSERT_NE(cell, nullptr);
            cell->premark();
            cell->init(day.date, today);
            EXPECT_EQ(cell->numberColor(), day.expected);
            EXPECT_EQ(cell->isUnderlined(), day.underlined);
            EXPECT_FALSE(cell->isMarked());
            EXPECT_TRUE(cell->isPremarked()) << "drawing a cell afresh keeps its pre-mark";

            cell->mark();
            EXPECT_TRUE(cell->isMarked());
            EXPECT_EQ(cell->numberColor(), c.marked);
            cell->unmark();
            EXPECT_EQ(cell->numberColor(), day.expected) << "unmarking restores the colour";
            EXPECT_TRUE(cell->isPremarked());
            // Plain unmark() above left the pre-mark in place; only the Remove argument clears
            // both.
            cell->mark();
            cell->unmark(BMDayPoint::Premark::Remove);
            EXPECT_FALSE(cell->isPremarked());
            EXPECT_FALSE(cell->isMarked());
        }
    }
}

TEST_F(CalendarPageTest, TodaysUnderlineLiesAboveTheCellsOtherParts) {
    PinnedClock clock(kZone, localNoon(2020, 3, 4));
    auto cell = build<BMDayPoint>("bmDayPoint");
    cell->init(localNoon(2020, 3, 4), localNoon(2020, 3, 4));
    ASSERT_TRUE(cell->isUnderlined());
    // The last child is drawn on top, so the underline has to be at the end of the child list.
    EXPECT_EQ(cell->childAt(cell->numChildren() - 1)->name(), "uline_mc");
    // Drawing the same cell again for another day must take the underline away.
    cell->init(localNoon(2020, 3, 5), localNoon(2020, 3, 4));
    EXPECT_FALSE(cell->isUnderlined());
}

TEST_F(CalendarPageTest, MarksActOnTheFirstCellShowingTheDay) {
    PinnedClock clock(kZone, localNoon(2020, 3, 4));
    auto shown = page();
    shown->init(localNoon(2020, 3, 1), localNoon(2020, 3, 4));
    // 2 March 2020 is the cell after the Sunday the 1st, index 7; the day of another year at
    // the same place matches nothing.
    shown->markDate(DateInfo::makeLocalDate(2020, 3, 2, 23, 30));
    // The mark was asked for at 23:30 while the cell stands at another hour, so days are matched
    // by calendar date and not by instant.
    EXPECT_TRUE(shown->points[7]->isMarked());
    // Cell 8 shows 3 March 2020. Comparing only day and month would mark it here.
    shown->markDate(localNoon(2019, 3, 3));
    EXPECT_FALSE(shown->points[8]->isMarked());
    // 31 March is cell 36, so 5 April is cell 41, the last one in the grid.
    shown->premarkDate(localNoon(2020, 4, 5));
    EXPECT_TRUE(shown->points[41]->isPremarked()) << "a day of the next month in the grid";
    shown->unmarkDate(localNoon(2020, 3, 2));
    EXPECT_FALSE(shown->points[7]->isMarked());
    shown->clearPremarks();
    EXPECT_FALSE(shown->points[41]->isPremarked());
}

}  // namespace
