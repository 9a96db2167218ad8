#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/FormattedDate.h"

// Static helpers that turn the server's date texts and unix times into the strings screens show.
// A date is epoch milliseconds; its calendar fields are read in the wall clock's local time zone.
class DateInfo {
public:
    // How unix seconds are read. Utc shifts them by the device's current offset, so the date's
    // local fields show the UTC wall clock of the instant; Local shows the device's local time.
    enum class UnixReading { Utc, Local };
    enum class DateOrder { DayFirst, YearFirst };
    enum class Seconds { Shown, Hidden };

    DateInfo() = delete;

    // "YYYY-MM-DD", optionally " HH:MM" or " HH:MM:SS", optionally " PM" or another marker.
    // Texts outside that form give the empty record.
    static FormattedDate formatDate(std::string_view text);
    static FormattedDate formatDateFromUnixString(double seconds,
                                                  UnixReading reading = UnixReading::Utc);
    // Empty for seconds that are not finite.
    static std::optional<std::int64_t> getDateObjFromUnixString(
        double seconds, UnixReading reading = UnixReading::Utc);
    // "9:5" for five past nine, read with the Utc shift.
    static std::string getTimeFromUnixString(double seconds);
    // "04.03.2020", read with the Utc shift.
    static std::string getDateFromUnixString(double seconds);
    // "45 minutes", "1 hour", "1.5 hours".
    static std::string getDurationString(int minutes);
    static std::string getDateString(std::int64_t date, std::string_view separator = "-",
                                     DateOrder order = DateOrder::DayFirst);
    static std::string getTimeString(std::int64_t date, std::string_view separator = ":",
                                     Seconds seconds = Seconds::Shown);

    // Name tables; an index outside a table gives "".
    static std::string getDay(unsigned index);
    static std::string getMonth(unsigned index);
    static std::string getFullMonth(unsigned index);

    static std::int64_t cloneDate(std::int64_t date);

    // The date of a local calendar time. Unlike a plain offset from local midnight, it keeps the
    // wall-clock hour on days when the clocks change; a time the change skips moves past the gap.
    static std::int64_t makeLocalDate(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0);
};
