/*
 * Checks how DateInfo turns server texts and Unix seconds into instants and display strings.
 * Results depend on the time zone and, for the today flag and the Unix shift, on the current time,
 * so tests that rely on them pin a clock first. Instants are milliseconds since the epoch in UTC,
 * and the tests read them back as local fields to compare them with what the text said. Tables
 * cover the edges: clock changes, noon and midnight, malformed texts, values out of range and the
 * ends of the name tables.
 */
#include "ui/DateInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/WallClock.h"
#include "tests/support/CaseName.h"
#include "tests/ui/PinnedClock.h"

using platform::WallClock;
using platform::WallTime;

namespace {

struct LocalReading {
    int year, month, day, hour, minute, second;
};

// Reads an instant in the local zone of the moment, so the clock pinned by the caller decides the
// result.
LocalReading read(std::int64_t date) {
    WallTime t = WallClock::toLocal(date);
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// The hour and minute are those of the resulting instant in local time. They are kept apart from
// the expected texts because the two can differ, as in the row for the skipped hour.
struct ServerDateCase {
    const char* name;
    const char* text;
    const char* string;
    const char* time;
    int hour;
    int minute;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the tested text.
void PrintTo(const ServerDateCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DateInfoServerDate : public testing::TestWithParam<ServerDateCase> {};

TEST_P(DateInfoServerDate, FillsStringTimeAndDate) {
    // Comes first because the text is read as local time, and the instant is turned back with the
    // same zone below.
    PinnedClock clock("Europe/Berlin", kWednesdayMorningUtcMs);
    const ServerDateCase& c = GetParam();
    FormattedDate record = DateInfo::formatDate(c.text);
    EXPECT_EQ(record.string, c.string);
    EXPECT_EQ(record.time, c.time);
    ASSERT_TRUE(record.date.has_value());
    LocalReading local = read(*record.date);
    EXPECT_EQ(local.hour, c.hour);
    EXPECT_EQ(local.minute, c.minute);
    // Seconds are dropped: 18:05:09 gives the instant 18:05:00.
    EXPECT_EQ(local.second, 0);
}

// The string repeats the time as the server wrote it, while the time field is in 24 hours: 06:30
// PM gives 18:30, 12:15 PM stays 12:15. In Berlin the clocks jump from 02:00 to 03:00 on 29 March
// 2020, so 02:30 becomes the instant 03:30 while both texts still say 02:30.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateInfoServerDate,
    testing::Values(
        ServerDateCase{"DateOnly", "2020-03-04", "Wed 4 Mar", "", 0, 0},
        ServerDateCase{"WithSeconds", "2020-03-04 18:05:09", "Wed 4 Mar 18:05", "18:05", 18, 5},
        ServerDateCase{"HoursAndMinutes", "2020-03-04 18:05", "Wed 4 Mar 18:05", "18:05", 18, 5},
        ServerDateCase{"AfternoonPm", "2020-03-05 06:30 PM", "Thur 5 Mar 06:30 PM", "18:30", 18,
                       30},
        ServerDateCase{"NoonPm", "2020-03-05 12:15 PM", "Thur 5 Mar 12:15 PM", "12:15", 12, 15},
        ServerDateCase{"MorningAm", "2020-03-05 07:00 AM", "Thur 5 Mar 07:00 AM", "07:00", 7, 0},
        // Twelve in the morning is midnight, not noon.
        ServerDateCase{"MidnightAm", "2020-03-05 12:30 AM", "Thur 5 Mar 12:30 AM", "0:30", 0, 30},
        // Any other marker is shown but changes nothing.
        ServerDateCase{"LowerCaseMarker", "2020-03-05 06:30 pm", "Thur 5 Mar 06:30 pm", "06:30", 6,
                       30},
        ServerDateCase{"SingleDigits", "2020-03-07 9:5", "Sat 7 Mar 9:5", "9:5", 9, 5},
        // The day the clocks go forward keeps the wall-clock hour.
        ServerDateCase{"ClocksForwardDay", "2020-03-29 18:05:00", "Sun 29 Mar 18:05", "18:05", 18,
                       5},
        ServerDateCase{"ClocksBackDay", "2020-10-25 18:05", "Sun 25 Oct 18:05", "18:05", 18, 5},
        // A time the clocks skip moves past the gap.
        ServerDateCase{"SkippedHour", "2020-03-29 02:30", "Sun 29 Mar 02:30", "02:30", 3, 30}),
    testsupport::CaseName{});

TEST(DateInfoFormatDate, FillsEveryDisplayString) {
    PinnedClock clock("Europe/Berlin", kWednesdayMorningUtcMs);
    FormattedDate record = DateInfo::formatDate("2020-03-04 18:05:09");
    EXPECT_EQ(record.shortString, "4 Mar, 2020");
    EXPECT_EQ(record.longString, "4 March 2020");
    EXPECT_EQ(record.monthDay, "March 4");
    EXPECT_EQ(record.monthDayShort, "Mar 4");
    EXPECT_EQ(record.monthShort, "Mar");
    EXPECT_EQ(record.monthFull, "March");
    LocalReading local = read(*record.date);
    EXPECT_EQ(local.year, 2020);
    EXPECT_EQ(local.month, 3);
    EXPECT_EQ(local.day, 4);
}

TEST(DateInfoFormatDate, TodayFollowsTheLocalCalendarDay) {
    // 23:30 UTC on the 3rd is already the 4th in Berlin.
    PinnedClock clock("Europe/Berlin", 1583278200000);
    struct Case {
        const char* text;
        bool today;
    };
    // The time of day plays no part, but year, month and day must all match: the last two rows are
    // the 4th of March in another year and the 4th of another month.
    for (Case c :
         {Case{"2020-03-04", true}, Case{"2020-03-04 23:59", true},
          Case{"2020-03-04 00:00:00", true}, Case{"2020-03-03 23:59", false},
          Case{"2020-03-05", false}, Case{"2019-03-04", false}, Case{"2020-04-04", false}}) {
        EXPECT_EQ(DateInfo::formatDate(c.text).today, c.today) << c.text;
    }
}

TEST(DateInfoFormatDate, TextsOutsideTheFormGiveTheEmptyRecord) {
    PinnedClock clock("Europe/Berlin", kWednesdayMorningUtcMs);
    // Besides impossible dates such as 30 February, the form refuses a T between date and time, a
    // second space, an hour without minutes and anything after the AM or PM marker. The whole text
    // is then dropped; a valid date in front is not kept.
    for (const char* text :
         {"", "2020-13-01", "2020-00-10", "2020-02-30", "2020-03", "2020-03-04T18:05:09",
          "2020-03-04  18:05", "2020-03-04 18", "2020-03-04 25:00", "2020-03-04 18:05 PM extra",
          "soon", "2020-03-04 18:xx"}) {
        FormattedDate record = DateInfo::formatDate(text);
        EXPECT_EQ(record.string, "") << text;
        EXPECT_EQ(record.shortString, "") << text;
        EXPECT_FALSE(record.date.has_value()) << text;
        EXPECT_FALSE(record.today) << text;
    }
}

TEST(DateInfoUnix, EpochTwoHoursEastOfGreenwich) {
    // The sign in Etc zone names is reversed: GMT-2 is two hours ahead of UTC.
    PinnedClock clock("Etc/GMT-2", kWednesdayMorningUtcMs);
    // By default the local offset is taken off the instant, so that reading it as local time shows
    // the UTC clock, 0:0. The Local reading leaves the instant alone and shows 2:0. Hours and
    // minutes are not padded here.
    FormattedDate shifted = DateInfo::formatDateFromUnixString(0);
    EXPECT_EQ(shifted.string, "Thur 1 Jan 0:0");
    EXPECT_EQ(shifted.time, "0:0");
    FormattedDate local = DateInfo::formatDateFromUnixString(0, DateInfo::UnixReading::Local);
    EXPECT_EQ(local.string, "Thur 1 Jan 2:0");
    EXPECT_EQ(local.shortString, "1 Jan, 1970");
}

TEST(DateInfoUnix, ShiftUsesTheOffsetOfTheCallNotOfTheInstant) {
    // Summer in Berlin (+2) while the instant, 2020-01-15 12:00 UTC, lies in winter (+1).
    PinnedClock clock("Europe/Berlin", 1593597600000);
    // Taking off the summer offset of 2 hours turns 12:00 UTC into 10:00 UTC, which winter time
    // then shows as 11:00. With the offset of the instant itself the result would be 12:0.
    FormattedDate record = DateInfo::formatDateFromUnixString(1579089600);
    EXPECT_EQ(record.string, "Wed 15 Jan 11:0");
    EXPECT_EQ(DateInfo::getTimeFromUnixString(1579089600), "11:0");
}

TEST(DateInfoUnix, DateObjectIsTheShiftedInstant) {
    PinnedClock clock("Etc/GMT-2", kWednesdayMorningUtcMs);
    // The input is in seconds and the result in milliseconds; 7200000 is the two-hour offset.
    EXPECT_EQ(DateInfo::getDateObjFromUnixString(1583301909), 1583301909000 - 7200000);
    EXPECT_EQ(DateInfo::getDateObjFromUnixString(1583301909, DateInfo::UnixReading::Local),
              1583301909000);
    // Fractions of a second survive: 1.5 seconds are 1500 milliseconds.
    EXPECT_EQ(DateInfo::getDateObjFromUnixString(1.5, DateInfo::UnixReading::Local), 1500);
    // 1e300 is finite but far beyond what 64-bit milliseconds can hold, so it is refused like NaN
    // and infinity. The text functions then answer with empty strings.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_FALSE(DateInfo::getDateObjFromUnixString(bad).has_value()) << bad;
        EXPECT_EQ(DateInfo::formatDateFromUnixString(bad).string, "");
        EXPECT_EQ(DateInfo::getTimeFromUnixString(bad), "");
    }
}

TEST(DateInfoUnix, TimeAndDateTextsReadTheUtcWallClock) {
    PinnedClock clock("Etc/GMT-2", kWednesdayMorningUtcMs);
    // 2020-03-04 06:05:09 UTC.
    EXPECT_EQ(DateInfo::getTimeFromUnixString(1583301909), "6:5");
    // The date pads day and month to two digits, unlike the time just above.
    EXPECT_EQ(DateInfo::getDateFromUnixString(1583301909), "04.03.2020");
    // 23:30 UTC stays on its UTC day although it is 01:30 the next day locally.
    EXPECT_EQ(DateInfo::getDateFromUnixString(1583278200), "03.03.2020");
}

TEST(DateInfoTexts, DateAndTimeStrings) {
    PinnedClock clock("Europe/Berlin", kWednesdayMorningUtcMs);
    // Months count from 1 here, so 3 is March; the name tables tested further down count from 0.
    std::int64_t date = DateInfo::makeLocalDate(2020, 3, 4, 8, 5, 9);
    EXPECT_EQ(DateInfo::getDateString(date), "04-03-2020");
    EXPECT_EQ(DateInfo::getDateString(date, "/"), "04/03/2020");
    EXPECT_EQ(DateInfo::getDateString(date, "-", DateInfo::DateOrder::YearFirst), "2020-03-04");
    EXPECT_EQ(DateInfo::getTimeString(date), "08:05:09");
    EXPECT_EQ(DateInfo::getTimeString(date, ".", DateInfo::Seconds::Hidden), "08.05");
    std::int64_t copy = DateInfo::cloneDate(date);
    EXPECT_EQ(copy, date);
    // Moves the copy on by one second; the original must still read 08:05:09.
    copy += 1000;
    EXPECT_EQ(DateInfo::getTimeString(date), "08:05:09");
    std::int64_t late = DateInfo::makeLocalDate(2020, 12, 31, 23, 59, 59);
    EXPECT_EQ(DateInfo::getDateString(late), "31-12-2020");
    EXPECT_EQ(DateInfo::getTimeString(late), "23:59:59");
}

TEST(DateInfoTexts, DurationsInWords) {
    struct Case {
        int minutes;
        const char* text;
    };
    // Whole hours have no decimals, others are rounded to one: 100 / 60 = 1.67 gives 1.7. The
    // singular is for exactly 60 minutes, so 61 gives "1.0 hours" although it rounds to one.
    for (Case c :
         {Case{0, "0 minutes"}, Case{1, "1 minute"}, Case{45, "45 minutes"}, Case{59, "59 minutes"},
          Case{60, "1 hour"}, Case{61, "1.0 hours"}, Case{90, "1.5 hours"}, Case{100, "1.7 hours"},
          Case{120, "2 hours"}, Case{150, "2.5 hours"}, Case{1440, "24 hours"}}) {
        EXPECT_EQ(DateInfo::getDurationString(c.minutes), c.text) << c.minutes;
    }
}

TEST(DateInfoNames, TablesAndTheirEnds) {
    struct Case {
        unsigned index;
        const char* day;
        const char* month;
        const char* fullMonth;
    };
    // Indexes start at 0, with Sunday and January first. Past the end, from 7 for days and 12 for
    // months, the name is empty. The last row is too large for a signed 32-bit number, where it
    // would turn negative and slip under a check of the upper end alone.
    for (Case c :
         {Case{0, "Sun", "Jan", "January"}, Case{4, "Thur", "May", "May"},
          Case{6, "Sat", "Jul", "July"}, Case{7, "", "Aug", "August"},
          Case{11, "", "Dec", "December"}, Case{12, "", "", ""}, Case{4000000000u, "", "", ""}}) {
        EXPECT_EQ(DateInfo::getDay(c.index), c.day) << c.index;
        EXPECT_EQ(DateInfo::getMonth(c.index), c.month) << c.index;
        EXPECT_EQ(DateInfo::getFullMonth(c.index), c.fullMonth) << c.index;
    }
}

TEST(DateInfoLocalDate, ReadsBackAsWrittenAcrossClockChanges) {
    PinnedClock clock("America/New_York", kWednesdayMorningUtcMs);
    // On 8 March and 1 November 2020 New York changes its clocks at 02:00, so noon has another
    // offset than midnight of the same day. 01:30 on 1 November happens twice; both instants read
    // back as 01:30, so the test does not settle which one is chosen.
    for (LocalReading c : {LocalReading{2020, 3, 8, 12, 0, 0}, LocalReading{2020, 11, 1, 12, 0, 0},
                           LocalReading{2020, 11, 1, 1, 30, 0}, LocalReading{2020, 1, 1, 0, 0, 0},
                           LocalReading{2020, 2, 29, 23, 59, 59}}) {
        LocalReading back =
            read(DateInfo::makeLocalDate(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(back.hour, c.hour) << c.month << "/" << c.day;
        EXPECT_EQ(back.minute, c.minute);
        EXPECT_EQ(back.second, c.second);
    }
}

}  // namespace
