/*
 * Turns date texts and unix seconds into instants and display strings, answering malformed text
 * with an empty record. Text is checked field by field before any string is built; unix seconds
 * become an instant first, and the full record is then made by writing its local fields as text
 * and sending them through the same parser. Local times are converted by reading calendar fields
 * as if they were UTC and correcting by the zone offset. Nothing is stored between calls, but
 * results depend on the device's time zone and, for the today flag and the UTC shift, on the
 * current time.
 */
#include "ui/DateInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/time/WallClock.h"
#include "ui/BMUtils.h"
#include "ui/TextSplit.h"

using platform::WallClock;
using platform::WallTime;

namespace {

// Indexed by the chrono weekday encoding, where Sunday is 0, so the order must not change.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kFullMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Beyond this the calendar of the wall clock no longer answers.
constexpr double kLargestUnixSeconds = 8.64e12;

// A run of decimal digits only: no sign, no spaces.
std::optional<int> parseNumber(std::string_view text) {
    // Nine characters at most keep the value inside an int: 999999999 fits, while ten digits might
    // not.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" would yield 12; comparing
    // end with the end of the text rejects it.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Seconds may carry a fraction ("09.123"), which the strings never show.
bool isSeconds(std::string_view text) {
    // Without a dot, substr(0, npos) takes the whole text. "09.123" is checked as 9 and 123; "09."
    // fails because the fraction is empty.
    std::size_t dot = text.find('.');
    std::optional<int> whole = parseNumber(text.substr(0, dot));
    if (!whole || *whole > 59) return false;
    return dot == std::string_view::npos || parseNumber(text.substr(dot + 1)).has_value();
}

std::chrono::sys_days civilDay(int year, int month, int day) {
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) /
                                 std::chrono::day(day));
}

bool isRealDay(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // ok() applies month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return std::chrono::year_month_day(std::chrono::year(year) / std::chrono::month(month) /
                                       std::chrono::day(day))
        .ok();
}

// Milliseconds of a calendar reading taken as if it were UTC. Months and days may run over
// their ranges; they roll into the next year or month.
std::int64_t readingAsUtc(int year, int month, int day, int hour, int minute, int second,
                          int millisecond) {
    int monthIndex = month - 1;
    // Division rounded down, since plain integer division would round negative months towards
    // zero. Month 14 has index 13, shift 1 and becomes February of the next year; month 0 has
    // index -1, shift -1 and becomes December of the year before.
    int yearShift = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    monthIndex -= yearShift * 12;
    std::chrono::sys_days base = civilDay(year + yearShift, monthIndex + 1, 1);
    // Counting days from the first of the month lets them roll over: 30 February 2023 is the 1st
    // plus 29 days, which is 2 March.
    base += std::chrono::days(day - 1);
    std::int64_t dayMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(base.time_since_epoch()).count();
    // Widening the hour first makes the whole sum 64-bit, so large hour counts do not overflow an
    // int.
    return dayMs + ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 +
           millisecond;
}

std::int64_t readingAsUtc(const WallTime& t) {
    return readingAsUtc(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

// How far local time runs ahead of UTC at an instant, in milliseconds (east positive).
std::int64_t localOffsetAt(std::int64_t epochMs) {
    // At UTC+2 the local fields read two hours later than the instant, so the difference is
    // 7200000.
    return readingAsUtc(WallClock::toLocal(epochMs)) - epochMs;
}

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return value >= 0 && value < 10 ? "0" + text : text;
}

}  // namespace

// Example for a zone going from UTC+1 to UTC+2 at 01:00 UTC. For 01:30 local, the first offset is
// +2 and the guess 23:30 UTC the day before; the offset there is +1, so the refined result is
// 00:30 UTC, which reads back as 01:30. For the skipped 02:30, the two candidates are 00:30 and
// 01:30 UTC; neither reads back as 02:30, and the later one shows 03:30.
std::int64_t DateInfo::makeLocalDate(int year, int month, int day, int hour, int minute,
                                     int second) {
    std::int64_t reading = readingAsUtc(year, month, day, hour, minute, second, 0);
    // The offset at the reading taken as UTC may belong to the other side of a clock change;
    // looking again at the offset of the first guess settles it.
    std::int64_t guess = reading - localOffsetAt(reading);
    std::int64_t refined = reading - localOffsetAt(guess);
    if (readingAsUtc(WallClock::toLocal(refined)) == reading) return refined;
    if (readingAsUtc(WallClock::toLocal(guess)) == reading) return guess;
    // The reading falls in a gap the clocks skip: take the later guess, past the gap.
    return std::max(guess, refined);
}

// Each early return hands back the untouched record, so callers never get a partly filled one.
// "2020-03-04 03:07 PM" gives the string "Wed 4 Mar 03:07 PM", the time "15:07" and the short
// string "4 Mar, 2020".
FormattedDate DateInfo::formatDate(std::string_view text) {
    FormattedDate record;
    if (text.empty()) return record;
    std::vector<std::string_view> segments = splitText(text, ' ');
    if (segments.size() > 3) return record;

    std::vector<std::string_view> dateParts = splitText(segments[0], '-');
    if (dateParts.size() != 3) return record;
    std::optional<int> year = parseNumber(dateParts[0]);
    std::optional<int> month = parseNumber(dateParts[1]);
    std::optional<int> day = parseNumber(dateParts[2]);
    if (!year || !month || !day || !isRealDay(*year, *month, *day)) return record;

    int hour = 0;
    int minute = 0;
    std::string shownTime;
    std::string time;
    if (segments.size() >= 2) {
        std::vector<std::string_view> timeParts = splitText(segments[1], ':');
        if (timeParts.size() != 2 && timeParts.size() != 3) return record;
        std::optional<int> hourWritten = parseNumber(timeParts[0]);
        std::optional<int> minuteWritten = parseNumber(timeParts[1]);
        if (!hourWritten || *hourWritten > 23 || !minuteWritten || *minuteWritten > 59)
            return record;
        // Seconds are only validated: neither the strings nor the resulting date carries them.
        if (timeParts.size() == 3 && !isSeconds(timeParts[2])) return record;
        hour = *hourWritten;
        minute = *minuteWritten;
        // Kept as written, before the marker changes the hour, because the display string repeats
        // the marker after it.
        shownTime = std::string(timeParts[0]) + ":" + std::string(timeParts[1]);

        std::string hourText(timeParts[0]);
        std::string_view marker = segments.size() == 3 ? segments[2] : std::string_view();
        // 12 PM is already noon and stays 12. Markers other than "AM" and "PM" leave the hour
        // alone but still appear in the display string.
        if (marker == "PM" && hour < 12) {
            hour += 12;
            hourText = std::to_string(hour);
        } else if (marker == "AM" && hour == 12) {
            // Twelve in the morning is midnight.
            hour = 0;
            hourText = "0";
        }
        time = hourText + ":" + std::string(timeParts[1]);
    }

    // The weekday comes from the calendar date itself, so the device's time zone cannot move it to
    // a neighbouring day.
    std::chrono::weekday weekday{civilDay(*year, *month, *day)};
    std::string dayOfMonth = std::to_string(*day);
    std::string monthShort = getMonth(*month - 1);
    std::string monthFull = getFullMonth(*month - 1);
    std::string yearText = std::to_string(*year);

    record.string = getDay(weekday.c_encoding()) + " " + dayOfMonth + " " + monthShort;
    if (!shownTime.empty()) record.string += " " + shownTime;
    if (segments.size() == 3) record.string += " " + std::string(segments[2]);
    record.shortString = dayOfMonth + " " + monthShort + ", " + yearText;
    record.longString = dayOfMonth + " " + monthFull + " " + yearText;
    record.monthDay = monthFull + " " + dayOfMonth;
    record.monthDayShort = monthShort + " " + dayOfMonth;
    record.monthShort = monthShort;
    record.monthFull = monthFull;
    record.time = time;
    record.date = makeLocalDate(*year, *month, *day, hour, minute, 0);
    WallTime now = WallClock::now();
    // Compares the written date with the device's current local date, whatever the time of day.
    record.today = now.year == *year && now.month == *month && now.day == *day;
    return record;
}

// The fields are written without padding, so five past nine appears as "9:5" in the record.
// Seconds are dropped here, which leaves the record's date on a whole minute.
FormattedDate DateInfo::formatDateFromUnixString(double seconds, UnixReading reading) {
    std::optional<std::int64_t> date = getDateObjFromUnixString(seconds, reading);
    if (!date) return FormattedDate();
    WallTime t = WallClock::toLocal(*date);
    std::string text = std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                       std::to_string(t.day) + " " + std::to_string(t.hour) + ":" +
                       std::to_string(t.minute);
    return formatDate(text);
}

std::optional<std::int64_t> DateInfo::getDateObjFromUnixString(double seconds,
                                                               UnixReading reading) {
    // Checked before the cast below, because converting NaN or an out-of-range double to an
    // integer is undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestUnixSeconds) return std::nullopt;
    if (reading == UnixReading::Utc) {
        // Today's offset, not the instant's: the server's wall clock reads as the local fields.
        std::int64_t offsetMinutes = static_cast<std::int64_t>(
            std::llround(static_cast<double>(localOffsetAt(WallClock::nowEpochMs())) / 60000.0));
        // With a device at UTC+2 now, 7200 seconds are taken off: 10:00 UTC becomes 08:00 UTC,
        // which local fields at that same offset read as 10:00.
        seconds -= static_cast<double>(offsetMinutes * 60);
    }
    return static_cast<std::int64_t>(std::trunc(seconds * 1000.0));
}

std::string DateInfo::getTimeFromUnixString(double seconds) {
    std::optional<std::int64_t> date = getDateObjFromUnixString(seconds, UnixReading::Utc);
    if (!date) return "";
    WallTime t = WallClock::toLocal(*date);
    return std::to_string(t.hour) + ":" + std::to_string(t.minute);
}

std::string DateInfo::getDateFromUnixString(double seconds) {
    std::optional<std::int64_t> date = getDateObjFromUnixString(seconds, UnixReading::Utc);
    if (!date) return "";
    WallTime t = WallClock::toLocal(*date);
    return twoDigits(t.day) + "." + twoDigits(t.month) + "." + std::to_string(t.year);
}

std::string DateInfo::getDurationString(int minutes) {
    if (minutes < 60) return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    double hours = minutes / 60.0;
    // Integer division keeps whole hours free of decimals: 120 gives "2 hours", while 90 goes
    // through toFixed and gives "1.5 hours".
    std::string amount =
        minutes % 60 == 0 ? std::to_string(minutes / 60) : BMUtils::toFixed(hours, 1);
    return amount + (hours == 1.0 ? " hour" : " hours");
}

std::string DateInfo::getDateString(std::int64_t date, std::string_view separator,
                                    DateOrder order) {
    WallTime t = WallClock::toLocal(date);
    std::string sep(separator);
    if (order == DateOrder::YearFirst)
        return std::to_string(t.year) + sep + twoDigits(t.month) + sep + twoDigits(t.day);
    return twoDigits(t.day) + sep + twoDigits(t.month) + sep + std::to_string(t.year);
}

std::string DateInfo::getTimeString(std::int64_t date, std::string_view separator,
                                    Seconds seconds) {
    WallTime t = WallClock::toLocal(date);
    std::string sep(separator);
    std::string text = twoDigits(t.hour) + sep + twoDigits(t.minute);
    if (seconds == Seconds::Shown) text += sep + twoDigits(t.second);
    return text;
}

// The index is unsigned, so a negative argument wraps to a huge value, fails the bound test and
// also gives "".
std::string DateInfo::getDay(unsigned index) {
    return index < kDays.size() ? kDays[index] : "";
}

std::string DateInfo::getMonth(unsigned index) {
    return index < kMonths.size() ? kMonths[index] : "";
}

std::string DateInfo::getFullMonth(unsigned index) {
    return index < kFullMonths.size() ? kFullMonths[index] : "";
}

std::int64_t DateInfo::cloneDate(std::int64_t date) {
    return date;
}
