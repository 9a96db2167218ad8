#pragma once

#include <compare>

namespace platform {

// A calendar day, as the date picker shows and answers it.
struct DialogDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Today in the wall clock's time zone.
    static DialogDate today();
    static int daysInMonth(int year, int month);

    bool isValid() const;
    // 0 = Sunday .. 6 = Saturday.
    int weekday() const;
    DialogDate addDays(int days) const;
    // Keeps the day, or the month's last day when the month is shorter.
    DialogDate addMonths(int months) const;

    bool operator==(const DialogDate&) const = default;
    auto operator<=>(const DialogDate&) const = default;
};

}  // namespace platform
