#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/JsonDocument.h"

namespace platform {

// One JSON value of a server answer or of something we build. Member order is kept as written.
// Copies are cheap: they share the parsed document until one of them is changed (then that one
// takes its own copy), so a record handed from a list to a page costs nothing.
//
// Every read is safe: a missing key, an index past the end or a value of another type gives the
// null value or the default the caller passes, never an exception. Ids and numbers arrive both as
// JSON numbers and as numeric text, so the number reads accept numeric text and the text read
// accepts numbers.
class JsonValue {
public:
    // Documents nested deeper than this are refused by parse(); `[]` is one level.
    static constexpr int kMaxDepth = 64;

    JsonValue();
    JsonValue(std::nullptr_t) : JsonValue() {}
    JsonValue(bool value);
    JsonValue(double value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonValue(T value)
        : JsonValue(fromInteger(static_cast<std::int64_t>(value))) {}
    JsonValue(const char* value);
    JsonValue(std::string_view value);
    JsonValue(const std::string& value) : JsonValue(std::string_view(value)) {}

    static JsonValue object();
    static JsonValue array();

    // Null when the text is not one whole JSON value or is nested deeper than kMaxDepth; the
    // reason goes to `error` when given. Never throws.
    static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);

    JsonType type() const;
    bool isNull() const { return type() == JsonType::Null; }
    bool isBool() const { return type() == JsonType::Bool; }
    bool isNumber() const { return type() == JsonType::Number; }
    bool isString() const { return type() == JsonType::String; }
    bool isArray() const { return type() == JsonType::Array; }
    bool isObject() const { return type() == JsonType::Object; }

    // A member of an object, or null when this is not an object or has no such key.
    JsonValue at(std::string_view key) const;
    // An element of an array, or null when this is not an array or the index is past the end.
    JsonValue at(std::size_t index) const;
    JsonValue operator[](std::string_view key) const { return at(key); }
    JsonValue operator[](std::size_t index) const { return at(index); }
    bool has(std::string_view key) const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Member names in document order; empty for anything but an object.
    std::vector<std::string> keys() const;
    // Elements of an array, or the values of an object's members in order; empty otherwise.
    std::vector<JsonValue> elements() const;
    std::vector<std::pair<std::string, JsonValue>> members() const;

    // Text as is; a number as its decimal text (101, 40.7465); otherwise the fallback.
    std::string asString(std::string_view fallback = {}) const;
    // A number, or text that is wholly a decimal number ("12", "-3.5", "1e3"); else the fallback.
    double asNumber(double fallback = 0) const;
    // As asNumber, cut toward zero; the fallback when not finite or out of the 64-bit range.
    std::int64_t asInt(std::int64_t fallback = 0) const;
    // Only a JSON true or false; the truthiness rules of single fields belong to their readers.
    bool asBool(bool fallback = false) const;

    // Changes turn this value into an object or an array when it is not one already.
    JsonValue& set(std::string_view key, JsonValue value);
    JsonValue& push(JsonValue value);
    bool erase(std::string_view key);

    // Compact text, or indented by `indent` spaces per level. Invalid UTF-8 in a text comes out
    // as U+FFFD instead of failing.
    std::string dump(int indent = -1) const;

    bool operator==(const JsonValue& other) const;

private:
    JsonValue(std::shared_ptr<const JsonDocument> document, std::uint32_t at)
        : document_(std::move(document)), at_(at) {}
    static JsonValue fromInteger(std::int64_t value);
    static JsonValue adopt(JsonNode value);
    const JsonNode& node() const;
    // This value's own document, with this value at its root: copied out first when shared.
    JsonDocument& mutableDocument();

    // Null only for the shared null value.
    std::shared_ptr<const JsonDocument> document_;
    std::uint32_t at_ = 0;
};

}  // namespace platform
