#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/time/WallClock.h"

// Pins the wall clock's zone and "now" for one test and gives both back afterwards.
class PinnedClock {
public:
    PinnedClock(const std::string& zone, std::int64_t nowEpochMs) {
        platform::WallClock::setTimeZone(zone);
        platform::WallClock::setNowOverride(nowEpochMs);
    }
    ~PinnedClock() {
        platform::WallClock::setTimeZone("");
        platform::WallClock::setNowOverride(std::nullopt);
    }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
};

// 2020-03-04 10:00 UTC, a Wednesday.
inline constexpr std::int64_t kWednesdayMorningUtcMs = 1583316000000;
