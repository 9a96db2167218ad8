#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The display strings of one server date, as the date helpers make them. Dates are epoch
// milliseconds read in the wall clock's local time zone. A missing or empty text gives only an
// empty `string`, no date and `today` false.
struct FormattedDate {
    std::string string;                // "Wed 4 Mar", then the time and the marker as written
    std::string shortString;           // "4 Mar, 2020"
    std::string longString;            // "4 March 2020"
    std::string monthDay;              // "March 4"
    std::string monthDayShort;         // "Mar 4"
    std::string monthShort;            // "Mar"
    std::string monthFull;             // "March"
    std::string time;                  // "18:05", empty for a date without a time
    std::optional<std::int64_t> date;  // local date and time, seconds 0
    bool today = false;                // the date falls on the current local day
};
