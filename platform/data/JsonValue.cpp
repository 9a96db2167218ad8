#include "platform/data/JsonValue.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

const JsonNode& nullNode() {
    static const JsonNode node(JsonType::Null);
    return node;
}

std::optional<double> numberFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool numeric(const JsonNode& node) {
    return node.type == JsonType::Number;
}

double realOf(const JsonNode& node) {
    switch (node.number) {
        case JsonNode::Number::Signed:
            return static_cast<double>(node.integer);
        case JsonNode::Number::Unsigned:
            return static_cast<double>(node.unsignedInteger);
        default:
            return node.real;
    }
}

// Member names repeated in a document: the last value wins, in the first one's place.
void mergeRepeatedNames(JsonNode& node) {
    bool repeated = false;
    for (std::size_t i = 1; i < node.byName.size() && !repeated; ++i)
        repeated = node.names[node.byName[i]] == node.names[node.byName[i - 1]];
    if (!repeated) return;
    JsonNode merged(JsonType::Object);
    for (std::size_t i = 0; i < node.items.size(); ++i)
        merged.setMember(node.names[i], std::move(node.items[i]));
    node = std::move(merged);
}

// simdjson's document into our own tree, which outlives the parser's buffers. The parser
// counts a scalar inside the deepest container as one more level; our limit counts containers
// only, so the depth is checked here as well.
JsonNode convert(simdjson::dom::element element, int depth, bool& tooDeep) {
    auto type = element.type();
    if ((type == simdjson::dom::element_type::ARRAY ||
         type == simdjson::dom::element_type::OBJECT) &&
        depth > JsonValue::kMaxDepth) {
        tooDeep = true;
        return JsonNode(JsonType::Null);
    }
    switch (type) {
        case simdjson::dom::element_type::ARRAY: {
            JsonNode node(JsonType::Array);
            simdjson::dom::array array = element.get_array().value_unsafe();
            node.items.reserve(array.size());
            for (simdjson::dom::element item : array)
                node.items.push_back(convert(item, depth + 1, tooDeep));
            return node;
        }
        case simdjson::dom::element_type::OBJECT: {
            JsonNode node(JsonType::Object);
            simdjson::dom::object object = element.get_object().value_unsafe();
            node.items.reserve(object.size());
            node.names.reserve(object.size());
            for (simdjson::dom::key_value_pair member : object) {
                node.names.emplace_back(member.key);
                node.items.push_back(convert(member.value, depth + 1, tooDeep));
            }
            node.indexMembers();
            mergeRepeatedNames(node);
            return node;
        }
        case simdjson::dom::element_type::STRING: {
            JsonNode node(JsonType::String);
            node.text = std::string(element.get_string().value_unsafe());
            return node;
        }
        case simdjson::dom::element_type::INT64: {
            JsonNode node(JsonType::Number);
            node.number = JsonNode::Number::Signed;
            node.integer = element.get_int64().value_unsafe();
            return node;
        }
        case simdjson::dom::element_type::UINT64: {
            JsonNode node(JsonType::Number);
            node.number = JsonNode::Number::Unsigned;
            node.unsignedInteger = element.get_uint64().value_unsafe();
            return node;
        }
        case simdjson::dom::element_type::DOUBLE: {
            JsonNode node(JsonType::Number);
            node.real = element.get_double().value_unsafe();
            return node;
        }
        case simdjson::dom::element_type::BOOL: {
            JsonNode node(JsonType::Bool);
            node.boolean = element.get_bool().value_unsafe();
            return node;
        }
        default:
            return JsonNode(JsonType::Null);
    }
}

// The slow road, for documents with integers past 64 bits, which simdjson refuses: they read
// as doubles, as they always have.
JsonNode fromJson(const Json& json, int depth, bool& tooDeep) {
    if (json.is_structured() && depth > JsonValue::kMaxDepth) {
        tooDeep = true;
        return JsonNode(JsonType::Null);
    }
    switch (json.type()) {
        case Json::value_t::boolean: {
            JsonNode node(JsonType::Bool);
            node.boolean = json.get<bool>();
            return node;
        }
        case Json::value_t::number_integer: {
            JsonNode node(JsonType::Number);
            node.number = JsonNode::Number::Signed;
            node.integer = json.get<std::int64_t>();
            return node;
        }
        case Json::value_t::number_unsigned: {
            JsonNode node(JsonType::Number);
            node.number = JsonNode::Number::Unsigned;
            node.unsignedInteger = json.get<std::uint64_t>();
            return node;
        }
        case Json::value_t::number_float: {
            JsonNode node(JsonType::Number);
            node.real = json.get<double>();
            return node;
        }
        case Json::value_t::string: {
            JsonNode node(JsonType::String);
            node.text = json.get_ref<const std::string&>();
            return node;
        }
        case Json::value_t::array: {
            JsonNode node(JsonType::Array);
            for (const Json& item : json)
                node.items.push_back(fromJson(item, depth + 1, tooDeep));
            return node;
        }
        case Json::value_t::object: {
            JsonNode node(JsonType::Object);
            for (auto it = json.begin(); it != json.end(); ++it) {
                node.names.push_back(it.key());
                node.items.push_back(fromJson(it.value(), depth + 1, tooDeep));
            }
            node.indexMembers();
            return node;
        }
        default:
            return JsonNode(JsonType::Null);
    }
}

Json toJson(const JsonNode& node) {
    switch (node.type) {
        case JsonType::Bool:
            return Json(node.boolean);
        case JsonType::Number:
            if (node.number == JsonNode::Number::Signed) return Json(node.integer);
            if (node.number == JsonNode::Number::Unsigned) return Json(node.unsignedInteger);
            return Json(node.real);
        case JsonType::String:
            return Json(node.text);
        case JsonType::Array: {
            Json array = Json::array();
            for (const JsonNode& item : node.items)
                array.push_back(toJson(item));
            return array;
        }
        case JsonType::Object: {
            Json object = Json::object();
            for (std::size_t i = 0; i < node.items.size(); ++i)
                object[node.names[i]] = toJson(node.items[i]);
            return object;
        }
        default:
            return Json();
    }
}

// Answers come in on the UI thread one at a time; each thread keeps its parser's buffers.
simdjson::dom::parser& threadParser() {
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    return parser;
}

}  // namespace

JsonValue::JsonValue() : node_(&nullNode()) {}

JsonValue::JsonValue(std::shared_ptr<const JsonNode> root, const JsonNode* node)
    : root_(std::move(root)), node_(node) {}

JsonValue JsonValue::adopt(JsonNode&& value) {
    auto root = std::make_shared<const JsonNode>(std::move(value));
    const JsonNode* node = root.get();
    return JsonValue(std::move(root), node);
}

JsonValue::JsonValue(bool value) {
    JsonNode node(JsonType::Bool);
    node.boolean = value;
    *this = adopt(std::move(node));
}

JsonValue::JsonValue(double value) {
    JsonNode node(JsonType::Number);
    node.real = value;
    *this = adopt(std::move(node));
}

JsonValue::JsonValue(const char* value) : JsonValue() {
    if (value) *this = JsonValue(std::string_view(value));
}

JsonValue::JsonValue(std::string_view value) {
    JsonNode node(JsonType::String);
    node.text = std::string(value);
    *this = adopt(std::move(node));
}

JsonValue JsonValue::fromInteger(std::int64_t value) {
    JsonNode node(JsonType::Number);
    node.number = JsonNode::Number::Signed;
    node.integer = value;
    return adopt(std::move(node));
}

JsonValue JsonValue::object() {
    return adopt(JsonNode(JsonType::Object));
}

JsonValue JsonValue::array() {
    return adopt(JsonNode(JsonType::Array));
}

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    // A NUL byte would be read as the end of the text elsewhere; refuse it outright.
    if (std::memchr(text.data(), '\0', text.size())) {
        if (error) *error = "not a JSON document: NUL byte";
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    simdjson::dom::parser& parser = threadParser();
    // The answers come from outside: a hostile depth is cut off by the parser itself, which
    // refuses a document that reaches its limit.
    constexpr std::size_t depthLimit = kMaxDepth + 2;
    if (parser.max_depth() != depthLimit &&
        parser.allocate(std::max<std::size_t>(parser.capacity(), 4096), depthLimit) !=
            simdjson::SUCCESS) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
    simdjson::dom::element root;
    simdjson::error_code code = parser.parse(text.data(), text.size()).get(root);
    bool tooDeep = code == simdjson::DEPTH_ERROR;
    JsonNode tree(JsonType::Null);
    if (code == simdjson::SUCCESS) tree = convert(root, 1, tooDeep);
    if (code == simdjson::NUMBER_ERROR || code == simdjson::NUMBER_OUT_OF_RANGE) {
        // The parser stopped at the number, before it saw the whole depth: nlohmann builds
        // the tree without recursing and the conversion checks the depth.
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded()) {
            code = simdjson::SUCCESS;
            tree = fromJson(parsed, 1, tooDeep);
        }
    }
    if (tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (code != simdjson::SUCCESS) {
        if (error) *error = std::string("not a JSON document: ") + simdjson::error_message(code);
        return std::nullopt;
    }
    return adopt(std::move(tree));
}

JsonType JsonValue::type() const {
    return node_->type;
}

JsonValue JsonValue::at(std::string_view key) const {
    if (node_->type != JsonType::Object) return {};
    const JsonNode* member = node_->find(key);
    return member ? JsonValue(root_, member) : JsonValue();
}

JsonValue JsonValue::at(std::size_t index) const {
    if (node_->type != JsonType::Array || index >= node_->items.size()) return {};
    return JsonValue(root_, &node_->items[index]);
}

bool JsonValue::has(std::string_view key) const {
    return node_->type == JsonType::Object && node_->find(key);
}

std::size_t JsonValue::size() const {
    return node_->type == JsonType::Array || node_->type == JsonType::Object ? node_->items.size()
                                                                             : 0;
}

std::vector<std::string> JsonValue::keys() const {
    if (node_->type != JsonType::Object) return {};
    return node_->names;
}

std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> values;
    if (node_->type != JsonType::Array && node_->type != JsonType::Object) return values;
    // Views into the shared document: the elements themselves are not copied.
    values.reserve(node_->items.size());
    for (const JsonNode& element : node_->items)
        values.push_back(JsonValue(root_, &element));
    return values;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string, JsonValue>> result;
    if (node_->type != JsonType::Object) return result;
    result.reserve(node_->items.size());
    for (std::size_t i = 0; i < node_->items.size(); ++i)
        result.emplace_back(node_->names[i], JsonValue(root_, &node_->items[i]));
    return result;
}

std::string JsonValue::asString(std::string_view fallback) const {
    if (node_->type == JsonType::String) return node_->text;
    if (numeric(*node_)) {
        if (node_->number == JsonNode::Number::Signed) return std::to_string(node_->integer);
        if (node_->number == JsonNode::Number::Unsigned)
            return std::to_string(node_->unsignedInteger);
        // The shortest text that reads back as the same double, as dump writes it.
        return Json(node_->real).dump();
    }
    return std::string(fallback);
}

double JsonValue::asNumber(double fallback) const {
    if (numeric(*node_)) return realOf(*node_);
    if (node_->type == JsonType::String) {
        if (auto value = numberFromText(node_->text)) return *value;
    }
    return fallback;
}

std::int64_t JsonValue::asInt(std::int64_t fallback) const {
    if (numeric(*node_) && node_->number == JsonNode::Number::Signed) return node_->integer;
    if (numeric(*node_) && node_->number == JsonNode::Number::Unsigned)
        return node_->unsignedInteger > static_cast<std::uint64_t>(INT64_MAX)
                   ? fallback
                   : static_cast<std::int64_t>(node_->unsignedInteger);
    if (node_->type == JsonType::String) {
        const std::string& text = node_->text;
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
    }
    if (!numeric(*node_) && node_->type != JsonType::String) return fallback;
    const double number = asNumber(NAN);
    // 2^63 is the first double past the range; the cast below is defined only inside it.
    if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
        number < -9223372036854775808.0)
        return fallback;
    return static_cast<std::int64_t>(number);
}

bool JsonValue::asBool(bool fallback) const {
    return node_->type == JsonType::Bool ? node_->boolean : fallback;
}

JsonNode& JsonValue::mutableNode() {
    // Shared with another copy, or a view into a larger document: take a private copy first.
    if (!root_ || root_.use_count() != 1 || root_.get() != node_) *this = adopt(JsonNode(*node_));
    return const_cast<JsonNode&>(*node_);
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    JsonNode& node = mutableNode();
    if (node.type != JsonType::Object) node = JsonNode(JsonType::Object);
    node.setMember(key, *value.node_);
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    JsonNode& node = mutableNode();
    if (node.type != JsonType::Array) node = JsonNode(JsonType::Array);
    node.items.push_back(*value.node_);
    return *this;
}

bool JsonValue::erase(std::string_view key) {
    if (!has(key)) return false;
    return mutableNode().eraseMember(key);
}

std::string JsonValue::dump(int indent) const {
    return toJson(*node_).dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool JsonValue::operator==(const JsonValue& other) const {
    return toJson(*node_) == toJson(*other.node_);
}

}  // namespace platform
