#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo/src/CalendarDate.h"
#include "demo/src/Json.h"

namespace demo {

struct DemoOptions {
    std::string dataDirectory;
    int port = 0;  // 0 = any free port
    // Shows are dated relative to this day; today's local date when not set.
    std::optional<CalendarDate> startDay;
    // Local "YYYY-MM-DD HH:MM:SS" for notes and inquiries; the wall clock when not set.
    std::function<std::string()> clock;
    // The image search's service token; when empty, any token is accepted.
    std::string searchToken;
    // Faults in place from the start, as the control interface takes them.
    std::vector<Json> injections;
};

}  // namespace demo
