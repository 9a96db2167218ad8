/*
 * Each reader tests the JSON value's kind before converting it, so a kind it has no rule for ends
 * in the default.
 */
#include "main/Records.h"

#include <cmath>

using platform::JsonValue;

bool Records::isLocked(const JsonValue& record) {
    const JsonValue locked = record["locked"];
    if (locked.isBool()) return locked.asBool();
    if (locked.isNumber()) return locked.asNumber() == 1;
    if (locked.isString()) return locked.asString() == "1";
    return false;
}

std::optional<std::int64_t> Records::numericId(const JsonValue& value) {
    if (!value.isNumber() && !value.isString()) return std::nullopt;
    if (value.isString() && value.asString().empty()) return std::nullopt;
    const double number = value.asNumber(NAN);
    // NAN as the fallback fails the finite test; 12.0 equals its floor and gives 12, while 12.5
    // does not and gives none.
    if (!std::isfinite(number) || number != std::floor(number)) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

std::string Records::idText(const JsonValue& value) {
    return value.asString();
}
