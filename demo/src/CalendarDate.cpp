/*
 * Converts calendar days between text, year-month-day fields and a running day number. Arithmetic
 * goes through the day number, so month ends and leap years are left to std::chrono. The
 * constructor checks nothing; only parsing validates its input.
 */
#include "demo/src/CalendarDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace demo {

CalendarDate::CalendarDate(int year, int month, int day) : year_(year), month_(month), day_(day) {}

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Gives -1 on a non-digit, which the range tests below then reject, as real values are never
    // negative.
    auto digits = [&](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                    std::chrono::day(day)};
    // Catches days the month lacks: 2023-02-29 passes the tests above and fails here.
    if (!ymd.ok()) return std::nullopt;
    return CalendarDate(year, month, day);
}

CalendarDate CalendarDate::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a caller-owned struct, unlike localtime with its shared buffer. Its years count from
    // 1900 and its months from 0.
    localtime_r(&now, &local);
    return CalendarDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

CalendarDate CalendarDate::fromDayNumber(std::int64_t days) {
    std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(days))};
    return CalendarDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::int64_t CalendarDate::dayNumber() const {
    std::chrono::year_month_day ymd{std::chrono::year(year_), std::chrono::month(month_),
                                    std::chrono::day(day_)};
    return std::chrono::sys_days(ymd).time_since_epoch().count();
}

CalendarDate CalendarDate::plusDays(std::int64_t days) const {
    // For example, 2024-02-28 plus 2 goes through the day number and comes back as 2024-03-01.
    return fromDayNumber(dayNumber() + days);
}

std::string CalendarDate::text() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year_, month_, day_);
    return buffer;
}

}  // namespace demo
