#pragma once

#include <cstdint>
#include <optional>

#include "platform/data/JsonValue.h"
#include "platform/device/CalendarEntry.h"

// One request to put an exhibition into the device's calendar: asks for access when the app
// has none yet, then opens the system's event editor filled with the exhibition. Nothing comes
// back to the caller. While it waits for the answer on access, the listener it leaves on the
// calendar keeps the entry; the first change of authorisation ends the wait.
class UserCalendar {
public:
    static constexpr const char* ID_PREFIX = "easelry-exibit-";

    // Runs the whole request at once; start and end are epoch milliseconds.
    UserCalendar(std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                 const platform::JsonValue& record);

    // The entry handed to the editor: title upper-cased, id, description as notes, the dates.
    static platform::CalendarEntry entryFor(std::optional<std::int64_t> start,
                                            std::optional<std::int64_t> end,
                                            const platform::JsonValue& record);
};
