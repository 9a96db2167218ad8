#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A calendar reading of an instant in the wall clock's time zone.
struct WallTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
};

// Wall-clock time. Tests pin "now" and the time zone; the app reads both from here only.
class WallClock {
public:
    static std::int64_t nowEpochMs();
    static WallTime now();
    static WallTime toLocal(std::int64_t epochMs);
    // Epoch milliseconds of a local calendar time (fields out of range are normalised).
    static std::int64_t fromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                  int second = 0);

    // An IANA name such as "Europe/Berlin"; empty means the system's zone.
    static void setTimeZone(const std::string& identifier);
    static const std::string& timeZone();
    // Pins now for tests; std::nullopt returns to the system clock.
    static void setNowOverride(std::optional<std::int64_t> epochMs);
};

}  // namespace platform
