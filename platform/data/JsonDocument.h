#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonNode.h"

namespace platform {

// A JSON value as one flat array of nodes, the root first, with every text and member name in
// one buffer. A parsed document is never changed once shared; a value being built changes its
// own, which keeps the space of the parts it replaced until it is copied.
struct JsonDocument {
    // Objects with more members than this get a sorted index at parse time; smaller ones are
    // searched in order, which is faster at their size.
    static constexpr std::uint32_t kIndexedFrom = 16;

    std::vector<JsonNode> nodes;
    std::string text;
    // The sorted member positions of indexed objects, one run per object.
    std::vector<std::uint32_t> index;

    std::string_view textOf(JsonNode::Span span) const {
        return {text.data() + span.offset, span.length};
    }
    std::string_view nameOf(const JsonNode& member) const { return textOf(member.name); }
    JsonNode::Span addText(std::string_view value);

    // The node of the member named `name` of the object at `object`.
    std::optional<std::uint32_t> find(std::uint32_t object, std::string_view name) const;

    // A parsed object's members: repeated names merged (the last value wins, in the first
    // one's place) and the index built when the object is large.
    void finishObject(JsonNode& object);

    // The node at `at` of `source`, its texts and elements copied into this document; the
    // caller places it (and names it).
    JsonNode copyIn(const JsonDocument& source, std::uint32_t at);
    // A new last element slot of the container at `container`, for the caller to fill.
    std::uint32_t grow(std::uint32_t container);
    // Removes the element at `member` from the container at `container`.
    void remove(std::uint32_t container, std::uint32_t member);

private:
    bool hasRepeatedNames(std::uint32_t first, std::uint32_t count) const;
    void mergeRepeatedNames(JsonNode& object);
    void buildIndex(JsonNode& object);
};

}  // namespace platform
