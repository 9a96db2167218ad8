#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// A day of the proleptic Gregorian calendar, as local dates are written on the wire.
class CalendarDate {
public:
    CalendarDate() = default;
    CalendarDate(int year, int month, int day);

    // Reads "YYYY-MM-DD" and ignores anything after the day (a time, say).
    static std::optional<CalendarDate> parse(std::string_view text);
    static CalendarDate today();
    static CalendarDate fromDayNumber(std::int64_t days);

    // Days since 1970-01-01.
    std::int64_t dayNumber() const;
    CalendarDate plusDays(std::int64_t days) const;
    std::string text() const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    auto operator<=>(const CalendarDate&) const = default;

private:
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};

}  // namespace demo
