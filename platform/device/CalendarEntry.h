#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An event handed to the device calendar's editor. Times are epoch milliseconds; either may be
// missing.
struct CalendarEntry {
    std::string id;
    std::string title;
    std::string location;
    std::string notes;
    std::optional<std::int64_t> startMs;
    std::optional<std::int64_t> endMs;

    bool operator==(const CalendarEntry&) const = default;
};

}  // namespace platform
