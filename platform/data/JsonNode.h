#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class JsonType;

// The tree behind JsonValue. Objects keep their members in document order and an index of
// them sorted by name, so a lookup is a binary search, not a scan.
struct JsonNode {
    enum class Number : std::uint8_t { Float, Signed, Unsigned };

    JsonType type;
    Number number = Number::Float;
    bool boolean = false;
    double real = 0;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    std::string text;
    // Array elements, or object member values; names holds the members' names alongside.
    std::vector<JsonNode> items;
    std::vector<std::string> names;
    std::vector<std::uint32_t> byName;

    explicit JsonNode(JsonType kind);

    const JsonNode* find(std::string_view name) const;
    // Sets a member, keeping the position of one already there.
    void setMember(std::string_view name, JsonNode value);
    bool eraseMember(std::string_view name);
    // Rebuilds the sorted index after members were appended in bulk.
    void indexMembers();

private:
    // The first index of byName whose member name is not less than name.
    std::size_t lowerBound(std::string_view name) const;
};

}  // namespace platform
