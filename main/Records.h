#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

// Readings of server records that the routers share, so that every router reads a field alike.
class Records {
public:
    // A record's `locked`: true, 1 and "1" all lock it.
    static bool isLocked(const platform::JsonValue& record);
    // An id that is a number, or text that is wholly an integer; none for anything else.
    static std::optional<std::int64_t> numericId(const platform::JsonValue& value);
    // An id as text for a URL: numbers in decimal, text as it is.
    static std::string idText(const platform::JsonValue& value);
};
