#include "platform/data/JsonValue.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

const Json& nullNode() {
    static const Json node;
    return node;
}

enum class Scan { Fine, TooDeep, NulByte };

// Counts bracket nesting outside strings. The parser builds the tree without recursing, but the
// answers come from outside, so a hostile depth is cut off before any allocation. A NUL byte is
// looked for too: the parser would take it for the end of the text and accept what precedes it.
Scan scan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return Scan::NulByte;
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return Scan::TooDeep;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return Scan::Fine;
}

std::optional<double> numberFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

JsonValue::JsonValue() : node_(&nullNode()) {}

JsonValue::JsonValue(std::shared_ptr<const Json> root, const Json* node)
    : root_(std::move(root)), node_(node) {}

JsonValue JsonValue::adopt(Json&& value) {
    auto root = std::make_shared<const Json>(std::move(value));
    const Json* node = root.get();
    return JsonValue(std::move(root), node);
}

JsonValue::JsonValue(bool value) : JsonValue(adopt(Json(value))) {}
JsonValue::JsonValue(double value) : JsonValue(adopt(Json(value))) {}
JsonValue::JsonValue(const char* value)
    : JsonValue(value ? adopt(Json(std::string(value))) : JsonValue()) {}
JsonValue::JsonValue(std::string_view value) : JsonValue(adopt(Json(std::string(value)))) {}

JsonValue JsonValue::fromInteger(std::int64_t value) {
    return adopt(Json(value));
}

JsonValue JsonValue::object() {
    return adopt(Json::object());
}

JsonValue JsonValue::array() {
    return adopt(Json::array());
}

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    switch (scan(text, kMaxDepth)) {
        case Scan::TooDeep:
            if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return std::nullopt;
        case Scan::NulByte:
            if (error) *error = "not a JSON document: NUL byte";
            return std::nullopt;
        case Scan::Fine:
            break;
    }
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) {
            if (error) *error = "not a JSON document";
            return std::nullopt;
        }
        return adopt(std::move(parsed));
    } catch (const std::exception& exception) {
        if (error) *error = exception.what();
        return std::nullopt;
    }
}

JsonType JsonValue::type() const {
    switch (node_->type()) {
        case Json::value_t::boolean:
            return JsonType::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return JsonType::Number;
        case Json::value_t::string:
            return JsonType::String;
        case Json::value_t::array:
            return JsonType::Array;
        case Json::value_t::object:
            return JsonType::Object;
        default:
            return JsonType::Null;
    }
}

JsonValue JsonValue::at(std::string_view key) const {
    if (!node_->is_object()) return {};
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return JsonValue(root_, &*it);
}

JsonValue JsonValue::at(std::size_t index) const {
    if (!node_->is_array() || index >= node_->size()) return {};
    return JsonValue(root_, &(*node_)[index]);
}

bool JsonValue::has(std::string_view key) const {
    return node_->is_object() && node_->find(key) != node_->end();
}

std::size_t JsonValue::size() const {
    return node_->is_array() || node_->is_object() ? node_->size() : 0;
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> names;
    if (!node_->is_object()) return names;
    names.reserve(node_->size());
    for (auto it = node_->begin(); it != node_->end(); ++it)
        names.push_back(it.key());
    return names;
}

std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> values;
    if (!node_->is_array() && !node_->is_object()) return values;
    values.reserve(node_->size());
    for (const Json& element : *node_)
        values.push_back(JsonValue(root_, &element));
    return values;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string, JsonValue>> result;
    if (!node_->is_object()) return result;
    result.reserve(node_->size());
    for (auto it = node_->begin(); it != node_->end(); ++it)
        result.emplace_back(it.key(), JsonValue(root_, &it.value()));
    return result;
}

std::string JsonValue::asString(std::string_view fallback) const {
    if (node_->is_string()) return node_->get_ref<const std::string&>();
    if (node_->is_number()) return node_->dump();
    return std::string(fallback);
}

double JsonValue::asNumber(double fallback) const {
    if (node_->is_number()) return node_->get<double>();
    if (node_->is_string()) {
        if (auto value = numberFromText(node_->get_ref<const std::string&>())) return *value;
    }
    return fallback;
}

std::int64_t JsonValue::asInt(std::int64_t fallback) const {
    if (node_->is_number_integer()) {
        if (node_->is_number_unsigned() &&
            node_->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return fallback;
        return node_->get<std::int64_t>();
    }
    if (node_->is_string()) {
        const std::string& text = node_->get_ref<const std::string&>();
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
    }
    if (!node_->is_number() && !node_->is_string()) return fallback;
    const double number = asNumber(NAN);
    // 2^63 is the first double past the range; the cast below is defined only inside it.
    if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
        number < -9223372036854775808.0)
        return fallback;
    return static_cast<std::int64_t>(number);
}

bool JsonValue::asBool(bool fallback) const {
    return node_->is_boolean() ? node_->get<bool>() : fallback;
}

Json& JsonValue::mutableNode() {
    // Shared with another copy, or a view into a larger document: take a private copy first.
    if (!root_ || root_.use_count() != 1 || root_.get() != node_) *this = adopt(Json(*node_));
    return const_cast<Json&>(*node_);
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    Json& node = mutableNode();
    if (!node.is_object()) node = Json::object();
    node[std::string(key)] = *value.node_;
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    Json& node = mutableNode();
    if (!node.is_array()) node = Json::array();
    node.push_back(*value.node_);
    return *this;
}

bool JsonValue::erase(std::string_view key) {
    if (!has(key)) return false;
    mutableNode().erase(std::string(key));
    return true;
}

std::string JsonValue::dump(int indent) const {
    return node_->dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool JsonValue::operator==(const JsonValue& other) const {
    return *node_ == *other.node_;
}

}  // namespace platform
