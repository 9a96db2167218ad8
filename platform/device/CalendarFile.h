#pragma once

#include <cstdint>
#include <string>

#include "platform/device/CalendarEntry.h"

namespace platform {

// An entry as an RFC 5545 calendar with one event, written with libical. Times go out in UTC;
// an end that is not after the start is left out, as the standard requires. Empty when libical
// cannot be opened.
class CalendarFile {
public:
    static constexpr const char* PRODUCT_ID = "-//Easelry//Easelry//EN";
    static std::string toIcs(const CalendarEntry& entry, std::int64_t stampMs);
};

}  // namespace platform
