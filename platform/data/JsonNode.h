#pragma once

#include <cstdint>

namespace platform {

enum class JsonType : std::uint8_t { Null, Bool, Number, String, Array, Object };

// One value of a JsonDocument, 24 bytes. Texts and member names are ranges of the document's
// text buffer; a container's elements (an object's members) are a run of consecutive nodes.
struct JsonNode {
    enum class Number : std::uint8_t { Float, Signed, Unsigned };

    // A range of the document's text buffer, or of its nodes for a container's elements.
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    // The member's name, when this is an object member.
    Span name{};
    union {
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger;
        double real;
        bool boolean;
        Span text;
        Span children;
    };
    JsonType type = JsonType::Null;
    Number number = Number::Float;
    // An object whose members are found through the document's sorted index, which starts at
    // `spare`; otherwise `spare` counts the free nodes after a built container's elements.
    bool indexed = false;
    std::uint32_t spare = 0;

    JsonNode() = default;
    explicit JsonNode(JsonType kind) : type(kind) {}
};

}  // namespace platform
