// The JSON parser every server answer goes through: any input parses or is refused, and what
// parses writes out to text that parses to the same value.

#include "fuzz/support/FuzzInput.h"
#include "platform/data/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto parsed = platform::JsonValue::parse(fuzz::text(data, size), &error);
    if (!parsed) return 0;
    auto again = platform::JsonValue::parse(parsed->dump());
    fuzz::check(again.has_value(), "a parsed document writes out as JSON");
    fuzz::check(*again == *parsed, "a written document parses to the same value");
    return 0;
}
