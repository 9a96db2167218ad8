/*
 * Converts between epoch milliseconds and calendar fields in a chosen time zone, using GLib's date
 * functions. The zone name and an optional fixed "now" are process-wide state; the zone is opened
 * anew for each conversion, so a changed name counts from the next call. An override affects only
 * the current time, not the conversions.
 */
#include "platform/time/WallClock.h"

#include <glib.h>

#include <chrono>

namespace platform {

namespace {
std::string& zoneName() {
    static std::string name;
    return name;
}
std::optional<std::int64_t>& nowOverride() {
    static std::optional<std::int64_t> value;
    return value;
}
// An empty name means the system's zone, and an identifier GLib cannot resolve falls back to UTC.
// The caller owns the result and must unref it.
GTimeZone* openZone() {
    const std::string& name = zoneName();
    if (name.empty()) return g_time_zone_new_local();
    GTimeZone* zone = g_time_zone_new_identifier(name.c_str());
    return zone ? zone : g_time_zone_new_utc();
}
}  // namespace

std::int64_t WallClock::nowEpochMs() {
    if (nowOverride()) return *nowOverride();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

WallTime WallClock::now() {
    return toLocal(nowEpochMs());
}

WallTime WallClock::toLocal(std::int64_t epochMs) {
    GTimeZone* zone = openZone();
    std::int64_t seconds = epochMs / 1000;
    int millis = static_cast<int>(epochMs % 1000);
    // Division truncates towards zero, so times before 1970 need a borrow: -1 ms becomes second -1
    // with 999 ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    GDateTime* utc = g_date_time_new_from_unix_utc(seconds);
    GDateTime* local = utc ? g_date_time_to_timezone(utc, zone) : nullptr;
    WallTime out;
    // A time outside GLib's date range leaves the result at its defaults.
    if (local) {
        out.year = g_date_time_get_year(local);
        out.month = g_date_time_get_month(local);
        out.day = g_date_time_get_day_of_month(local);
        out.hour = g_date_time_get_hour(local);
        out.minute = g_date_time_get_minute(local);
        out.second = g_date_time_get_second(local);
        out.millisecond = millis;
        // The remainder turns Sunday into 0 and leaves Monday to Saturday as 1 to 6.
        out.weekday = g_date_time_get_day_of_week(local) % 7;  // GLib: Monday 1 .. Sunday 7
        g_date_time_unref(local);
    }
    if (utc) g_date_time_unref(utc);
    g_time_zone_unref(zone);
    return out;
}

std::int64_t WallClock::fromLocal(int year, int month, int day, int hour, int minute, int second) {
    // Overflowing time fields roll into days first, so the wall time is built directly in the zone
    // (adding hours as elapsed time would be an hour off on days the clocks change).
    std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    // Rounds down for negatives as well: hour -1 gives -3600 seconds, hence -1 day and 23:00,
    // while hour 25 gives one day and 01:00.
    std::int64_t extraDays = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    seconds -= extraDays * 86400;

    GTimeZone* zone = openZone();
    // Starting from the first of January, month steps never land on a day the target month lacks.
    // Month 13 runs into next January, and day 0 is the last day of the month before.
    GDateTime* base = g_date_time_new(zone, year, 1, 1, 12, 0, 0);
    // Stays 0 if GLib cannot build one of the dates, which is also the value of the epoch itself.
    std::int64_t result = 0;
    if (base) {
        GDateTime* a = g_date_time_add_months(base, month - 1);
        GDateTime* b = a ? g_date_time_add_days(a, static_cast<int>(day - 1 + extraDays)) : nullptr;
        GDateTime* c =
            b ? g_date_time_new(zone, g_date_time_get_year(b), g_date_time_get_month(b),
                                g_date_time_get_day_of_month(b), static_cast<int>(seconds / 3600),
                                static_cast<int>(seconds % 3600 / 60),
                                static_cast<double>(seconds % 60))
              : nullptr;
        if (c) result = g_date_time_to_unix(c) * 1000;
        // A failed step leaves the later pointers null, so each is checked before its release.
        for (GDateTime* d : {a, b, c})
            if (d) g_date_time_unref(d);
        g_date_time_unref(base);
    }
    g_time_zone_unref(zone);
    return result;
}

void WallClock::setTimeZone(const std::string& identifier) {
    zoneName() = identifier;
}

const std::string& WallClock::timeZone() {
    return zoneName();
}

void WallClock::setNowOverride(std::optional<std::int64_t> epochMs) {
    nowOverride() = epochMs;
}

}  // namespace platform
