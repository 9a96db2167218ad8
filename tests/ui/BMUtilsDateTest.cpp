/*
 * Checks three date helpers: one rewrites a date text through a format, one writes an instant as
 * local text, and one parses a text into an instant. The first works on the text's own fields and
 * runs without a pinned clock, while the other two depend on the local zone and use the Berlin
 * fixture. They also differ in strictness and padding, so a text accepted by one may be refused by
 * another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/WallClock.h"
#include "tests/ui/PinnedClock.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

namespace {

// Passed as the month names, this table makes [mon] write a two-digit number.
const std::vector<std::string> kMonthNumbers = {"01", "02", "03", "04", "05", "06",
                                                "07", "08", "09", "10", "11", "12"};

struct TextCase {
    const char* text;
    const char* format;
    const char* result;
};

// Fields are copied as they stand in the text, without padding: "8:5:9" stays "8:5:9". An empty
// format means month, day, year and time in that order.
TEST(BMUtilsFormatDate, FillsPlaceholdersAsWritten) {
    for (TextCase c : {
             TextCase{"2020-03-04", "", "Mar 04 2020 00:00:00"},
             TextCase{"2020-03-04 18:05:09", "", "Mar 04 2020 18:05:09"},
             TextCase{"2020-03-04 18:05:09.123", "[mon-num]/[day]", "03/04"},
             TextCase{"2020-03-04 18:05:09.123", "[hr]h[min]m[sec]s", "18h05m09s"},
             TextCase{"2020-3-4 8:5:9", "[mon] [day] [year] [hr]:[min]:[sec]", "Mar 4 2020 8:5:9"},
             TextCase{"2020-12-31", "[day] [mon] [year]", "31 Dec 2020"},
             TextCase{"2020-01-01", "[mon]", "Jan"},
             // Only the first occurrence of a placeholder is replaced.
             TextCase{"2020-03-04", "[day] [day]", "04 [day]"},
             TextCase{"2020-03-04", "no placeholders", "no placeholders"},
             // A shortened time reads its missing parts as zero.
             TextCase{"2020-03-04 18:05", "", "Mar 04 2020 18:05:00"},
             TextCase{"2020-03-04 ", "", "Mar 04 2020 00:00:00"},
         }) {
        EXPECT_EQ(BMUtils::formatDate(c.text, c.format), c.result) << c.text << " / " << c.format;
    }
}

// The month must be made of digits alone and fall inside the name table, so "+3", "xx" and an
// empty field all give empty text, even though the year and day could be read.
TEST(BMUtilsFormatDate, MonthOutsideTheTableGivesEmptyText) {
    for (const char* text : {"2020-13-04", "2020-00-04", "2020-xx-04", "2020-03", "", "soon",
                             "2020--04", "2020-+3-04"}) {
        EXPECT_EQ(BMUtils::formatDate(text), "") << text;
    }
    // The table's length sets the limit: with two names February works, while March, a real month,
    // gives empty text.
    std::vector<std::string> shortTable = {"one", "two"};
    EXPECT_EQ(BMUtils::formatDate("2020-02-04", "[mon]", shortTable), "two");
    EXPECT_EQ(BMUtils::formatDate("2020-03-04", "[mon]", shortTable), "");
}

TEST(BMUtilsFormatDate, GivenMonthNames) {
    EXPECT_EQ(BMUtils::formatDate("2020-03-04", "[year]-[mon]-[day]", kMonthNumbers), "2020-03-04");
}

class BMUtilsLocalDate : public testing::Test {
protected:
    PinnedClock clock{"Europe/Berlin", kWednesdayMorningUtcMs};
};

// Here the fields come from numbers and are padded, so 8:05:09 is written "08:05:09". The
// [mon-num] placeholder of formatDate is not known to this function and stays in the result.
TEST_F(BMUtilsLocalDate, FormatDateStringWritesTwoDigitLocalFields) {
    std::int64_t date = DateInfo::makeLocalDate(2020, 3, 4, 8, 5, 9);
    struct Case {
        const char* format;
        const std::vector<std::string>* months;
        const char* result;
    };
    for (Case c :
         {Case{"", nullptr, "Mar 04 2020 08:05:09"},
          Case{"[mon] [day], [year]", nullptr, "Mar 04, 2020"},
          Case{"[mon-num]", nullptr, "[mon-num]"},
          Case{"[year]-[mon]-[day]", &kMonthNumbers, "2020-03-04"},
          Case{"[year]-[mon]-[day] [hr]:[min]:[sec]", &kMonthNumbers, "2020-03-04 08:05:09"},
          Case{"[day] [day]", nullptr, "04 [day]"}}) {
        std::span<const std::string> months;
        // The span only views the table, which outlives the call. Left empty, it selects the
        // built-in month names.
        if (c.months) months = *c.months;
        EXPECT_EQ(BMUtils::formatDateString(date, c.format, months), c.result) << c.format;
    }
    std::int64_t evening = DateInfo::makeLocalDate(2020, 11, 30, 23, 59, 0);
    EXPECT_EQ(BMUtils::formatDateString(evening), "Nov 30 2020 23:59:00");
}

TEST_F(BMUtilsLocalDate, GetDateObjectReadsLocalTime) {
    struct Case {
        const char* text;
        int hour, minute, second;
    };
    // Berlin moves its clocks forward early on 29 March 2020. Adding 18:05:09 to that day's
    // midnight as elapsed time would read back as 19:05:09, so the time must be resolved as local
    // fields.
    for (Case c : {Case{"2020-03-04", 0, 0, 0}, Case{"2020-03-04 18:05:09", 18, 5, 9},
                   Case{"2020-03-29 18:05:09", 18, 5, 9}}) {
        std::optional<std::int64_t> date = BMUtils::getDateObject(c.text);
        ASSERT_TRUE(date.has_value()) << c.text;
        platform::WallTime local = platform::WallClock::toLocal(*date);
        EXPECT_EQ(local.hour, c.hour) << c.text;
        EXPECT_EQ(local.minute, c.minute) << c.text;
        EXPECT_EQ(local.second, c.second) << c.text;
    }
    platform::WallTime local = platform::WallClock::toLocal(*BMUtils::getDateObject("2020-03-04"));
    EXPECT_EQ(local.year, 2020);
    EXPECT_EQ(local.month, 3);
    EXPECT_EQ(local.day, 4);
    // Parsing is stricter than formatting: "2020-03-04 18:05" is refused here although formatDate
    // fills in the seconds. Month 13 is refused too, not carried into the next year.
    for (const char* text :
         {"", "2020-13-04", "2020-03-04 18:05", "2020-03-04 18:05:09 PM", "2020/03/04"}) {
        EXPECT_FALSE(BMUtils::getDateObject(text).has_value()) << text;
    }
}

}  // namespace
