/*
 * Does the date picker's calendar arithmetic. Weekdays and day steps go through a running day
 * number, so month ends and leap years need no special cases; month steps count whole months and
 * then shorten the day to fit.
 */
#include "platform/device/DialogDate.h"

#include <algorithm>

#include "platform/time/WallClock.h"

namespace platform {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back (the civil-calendar algorithms
// on 400-year eras, valid for every int year the picker can reach).
long long toDays(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted to round down: -1 gives era
    // -1 and year 399 of it.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = static_cast<int>(y - era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so that day becomes 0.
    return era * 146097 + dayOfEra - 719468;
}

DialogDate fromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = static_cast<int>(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shifted = (5 * dayOfYear + 2) / 153;
    DialogDate date;
    date.day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    date.month = shifted < 10 ? shifted + 3 : shifted - 9;
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}
}  // namespace

DialogDate DialogDate::today() {
    const WallTime now = WallClock::now();
    return {now.year, now.month, now.day};
}

int DialogDate::daysInMonth(int year, int month) {
    static constexpr int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : LENGTHS[month - 1];
}

bool DialogDate::isValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Adding 7 keeps the remainder positive before 1970: 1969-12-31 is day -1, and (-1 + 7 + 4) % 7 =
// 3, a Wednesday.
int DialogDate::weekday() const {
    const long long days = toDays(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DialogDate DialogDate::addDays(int days) const {
    return fromDays(toDays(year, month, day) + days);
}

DialogDate DialogDate::addMonths(int months) const {
    // Months are counted from zero: 2024-01-31 plus one month is 24289, which gives year 2024,
    // month 2 and, after the cut to the month's length, day 29.
    const long long index = static_cast<long long>(year) * 12 + (month - 1) + months;
    const long long newYear = index >= 0 ? index / 12 : (index - 11) / 12;
    DialogDate date;
    date.year = static_cast<int>(newYear);
    date.month = static_cast<int>(index - newYear * 12) + 1;
    date.day = std::min(day, daysInMonth(date.year, date.month));
    return date;
}

}  // namespace platform
