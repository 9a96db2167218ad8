/*
 * Reads, queries, builds and writes JSON values, each of which is a share in a document and the
 * position of one node in it. parse fills a document from simdjson's result, or from nlohmann's
 * when simdjson stops at a number. Lookups hand out children as further shares in the same
 * document, without copying. set, push and erase go through mutableDocument first, so a change is
 * not seen by other holders. dump and comparison rebuild the value as an nlohmann tree, and a
 * value with no document counts as null.
 */
#include "platform/data/JsonValue.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

// Static, so that the reference node() returns for a value without a document stays valid.
const JsonNode& nullNode() {
    static const JsonNode node(JsonType::Null);
    return node;
}

// The whole text must be a number: "1e3" gives 1000, while "12 " and "+5" give nothing. from_chars
// ignores the locale, and it also accepts "inf" and "nan", so the result need not be finite.
std::optional<double> numberFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `number` tells which union member was written, and only that one may be read. Integers beyond
// 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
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

JsonNode signedNumber(std::int64_t value) {
    JsonNode node(JsonType::Number);
    node.number = JsonNode::Number::Signed;
    node.integer = value;
    return node;
}

JsonNode unsignedNumber(std::uint64_t value) {
    JsonNode node(JsonType::Number);
    node.number = JsonNode::Number::Unsigned;
    node.unsignedInteger = value;
    return node;
}

// A new node's `number` is already Float, so it needs no setting here.
JsonNode realNumber(double value) {
    JsonNode node(JsonType::Number);
    node.real = value;
    return node;
}

JsonNode booleanNode(bool value) {
    JsonNode node(JsonType::Bool);
    node.boolean = value;
    return node;
}

// simdjson's document into our own, which outlives the parser's buffers: a container's
// elements take consecutive nodes, filled as each is read. The parser counts a scalar inside the
// deepest container as one more level; our limit counts containers only, so the depth is
// checked here as well.
class Conversion {
public:
    explicit Conversion(JsonDocument& document) : document_(document) {}
    bool tooDeep = false;

    // Returns the node by value and unnamed; the caller stores it in a reserved slot. The root
    // comes in at depth 1, and each container passes its depth plus one to its elements.
    JsonNode convert(simdjson::dom::element element, int depth) {
        using Type = simdjson::dom::element_type;
        const Type type = element.type();
        // Containers at exactly kMaxDepth still pass. One level more leaves a null in its place
        // and raises the flag, on which parse throws the whole result away.
        if ((type == Type::ARRAY || type == Type::OBJECT) && depth > JsonValue::kMaxDepth) {
            tooDeep = true;
            return JsonNode(JsonType::Null);
        }
        switch (type) {
            case Type::ARRAY: {
                // The switch has settled the type, so the unchecked access cannot meet an error.
                simdjson::dom::array array = element.get_array().value_unsafe();
                JsonNode node(JsonType::Array);
                node.children = reserve(array.size());
                std::uint32_t at = node.children.offset;
                // The right side of an assignment is evaluated before the left, so the slot is
                // looked up after the recursion, which may have moved the array.
                for (simdjson::dom::element item : array)
                    document_.nodes[at++] = convert(item, depth + 1);
                return node;
            }
            case Type::OBJECT: {
                simdjson::dom::object object = element.get_object().value_unsafe();
                JsonNode node(JsonType::Object);
                node.children = reserve(object.size());
                std::uint32_t at = node.children.offset;
                for (simdjson::dom::key_value_pair member : object) {
                    // The name belongs to the slot in the parent, so it is added here, once the
                    // value has been converted.
                    JsonNode value = convert(member.value, depth + 1);
                    value.name = document_.addText(member.key);
                    document_.nodes[at++] = value;
                }
                // Has to wait until the members are stored and named. Nested objects have finished
                // by then, so this object's index run is the last one, as finishObject expects.
                document_.finishObject(node);
                return node;
            }
            case Type::STRING: {
                JsonNode node(JsonType::String);
                node.text = document_.addText(element.get_string().value_unsafe());
                return node;
            }
            case Type::INT64:
                return signedNumber(element.get_int64().value_unsafe());
            case Type::UINT64:
                return unsignedNumber(element.get_uint64().value_unsafe());
            case Type::DOUBLE:
                return realNumber(element.get_double().value_unsafe());
            case Type::BOOL:
                return booleanNode(element.get_bool().value_unsafe());
            default:
                return JsonNode(JsonType::Null);
        }
    }

    // The slow road, for documents with integers past 64 bits, which simdjson refuses: they
    // read as doubles, as they always have.
    JsonNode convert(const Json& json, int depth) {
        if (json.is_structured() && depth > JsonValue::kMaxDepth) {
            tooDeep = true;
            return JsonNode(JsonType::Null);
        }
        switch (json.type()) {
            case Json::value_t::boolean:
                return booleanNode(json.get<bool>());
            case Json::value_t::number_integer:
                return signedNumber(json.get<std::int64_t>());
            case Json::value_t::number_unsigned:
                return unsignedNumber(json.get<std::uint64_t>());
            case Json::value_t::number_float:
                return realNumber(json.get<double>());
            case Json::value_t::string: {
                JsonNode node(JsonType::String);
                node.text = document_.addText(json.get_ref<const std::string&>());
                return node;
            }
            case Json::value_t::array: {
                JsonNode node(JsonType::Array);
                node.children = reserve(json.size());
                std::uint32_t at = node.children.offset;
                for (const Json& item : json)
                    document_.nodes[at++] = convert(item, depth + 1);
                return node;
            }
            case Json::value_t::object: {
                // nlohmann has already kept the last of repeated names.
                JsonNode node(JsonType::Object);
                node.children = reserve(json.size());
                std::uint32_t at = node.children.offset;
                for (auto it = json.begin(); it != json.end(); ++it) {
                    JsonNode value = convert(it.value(), depth + 1);
                    value.name = document_.addText(it.key());
                    document_.nodes[at++] = value;
                }
                // With the names already distinct, this call matters for the index of a large
                // object.
                document_.finishObject(node);
                return node;
            }
            default:
                return JsonNode(JsonType::Null);
        }
    }

private:
    // Appends null nodes and returns their range. A range survives the array's growth, where a
    // pointer to the first slot would not.
    JsonNode::Span reserve(std::size_t count) {
        const auto first = static_cast<std::uint32_t>(document_.nodes.size());
        document_.nodes.resize(first + count);
        return {first, static_cast<std::uint32_t>(count)};
    }

    JsonDocument& document_;
};

// Recreates the subtree below `node`, keeping signed, unsigned and floating numbers apart so that
// large integers are written digit for digit.
Json toJson(const JsonDocument& document, const JsonNode& node) {
    switch (node.type) {
        case JsonType::Bool:
            return Json(node.boolean);
        case JsonType::Number:
            if (node.number == JsonNode::Number::Signed) return Json(node.integer);
            if (node.number == JsonNode::Number::Unsigned) return Json(node.unsignedInteger);
            return Json(node.real);
        case JsonType::String:
            return Json(std::string(document.textOf(node.text)));
        case JsonType::Array: {
            Json array = Json::array();
            for (std::uint32_t i = 0; i < node.children.length; ++i)
                array.push_back(toJson(document, document.nodes[node.children.offset + i]));
            return array;
        }
        case JsonType::Object: {
            Json object = Json::object();
            for (std::uint32_t i = 0; i < node.children.length; ++i) {
                const JsonNode& member = document.nodes[node.children.offset + i];
                // ordered_json keeps insertion order, so the output follows the order of the
                // nodes. Each insertion looks through the names before it, so the cost grows with
                // the square of the member count.
                object[std::string(document.nameOf(member))] = toJson(document, member);
            }
            return object;
        }
        default:
            return Json();
    }
}

Json toJson(const std::shared_ptr<const JsonDocument>& document, std::uint32_t at) {
    return document ? toJson(*document, document->nodes[at]) : Json();
}

// Answers come in on the UI thread one at a time; each thread keeps its parser's buffers.
simdjson::dom::parser& threadParser() {
    // A simdjson parser must not be used by two threads at once. Its next parse overwrites the
    // elements of the last one, so parse converts them before it returns.
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    return parser;
}

}  // namespace

JsonValue::JsonValue() = default;

// Wraps one node in a document of its own. The node must not refer to text or children, since its
// offsets would point into a different document; callers pass numbers, booleans and empty
// containers.
JsonValue JsonValue::adopt(JsonNode value) {
    auto document = std::make_shared<JsonDocument>();
    document->nodes.push_back(value);
    return JsonValue(std::move(document), 0);
}

// The reference lasts only as long as the document and its node array stay put, so it must not be
// held across a change.
const JsonNode& JsonValue::node() const {
    return document_ ? document_->nodes[at_] : nullNode();
}

JsonValue::JsonValue(bool value) : JsonValue(adopt(booleanNode(value))) {}

// NaN and infinity are stored as given, though dump writes them as null, having no JSON form for
// them.
JsonValue::JsonValue(double value) : JsonValue(adopt(realNumber(value))) {}

// A null pointer becomes a JSON null, not an empty string; a string_view must not be built from
// it.
JsonValue::JsonValue(const char* value) : JsonValue() {
    if (value) *this = JsonValue(std::string_view(value));
}

// The bytes are copied as they are, without a check of their encoding; dump deals with invalid
// UTF-8.
JsonValue::JsonValue(std::string_view value) {
    auto document = std::make_shared<JsonDocument>();
    JsonNode node(JsonType::String);
    node.text = document->addText(value);
    document->nodes.push_back(node);
    document_ = std::move(document);
}

// Stored as an integer, so values past 2^53 keep their last digits.
JsonValue JsonValue::fromInteger(std::int64_t value) {
    return adopt(signedNumber(value));
}

JsonValue JsonValue::object() {
    return adopt(JsonNode(JsonType::Object));
}

JsonValue JsonValue::array() {
    return adopt(JsonNode(JsonType::Array));
}

// The result owns copies of its texts, so `text` may go away afterwards. `error` is written on
// failure only and keeps its old content on success.
std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    // A NUL byte would be read as the end of the text elsewhere; refuse it outright.
    if (std::memchr(text.data(), '\0', text.size())) {
        if (error) *error = "not a JSON document: NUL byte";
        return std::nullopt;
    }
    // A UTF-8 byte order mark is three bytes long and not part of JSON's grammar.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    simdjson::dom::parser& parser = threadParser();
    // The answers come from outside: a hostile depth is cut off by the parser itself, which
    // refuses a document that reaches its limit.
    constexpr std::size_t depthLimit = kMaxDepth + 2;
    // Runs on a thread's first parse; later ones find the limit in place and reuse the buffers.
    // The limit leaves room for one scalar below the deepest container: were kMaxDepth 10, ten
    // containers and a scalar would count 11 and stay under 12.
    if (parser.max_depth() != depthLimit &&
        parser.allocate(std::max<std::size_t>(parser.capacity(), 4096), depthLimit) !=
            simdjson::SUCCESS) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
    simdjson::dom::element root;
    simdjson::error_code code = parser.parse(text.data(), text.size()).get(root);
    auto document = std::make_shared<JsonDocument>();
    Conversion conversion(*document);
    // Both the parser's own depth check and the conversion's end in this flag, so the caller gets
    // the same message from either.
    conversion.tooDeep = code == simdjson::DEPTH_ERROR;
    if (code == simdjson::SUCCESS) {
        // Texts and names together are never longer than the document; about one node comes
        // with every 12 bytes of a typical answer.
        document->text.reserve(text.size());
        document->nodes.reserve(text.size() / 12 + 1);
        // Node 0 is set aside before the children reserve theirs, because the returned value
        // points there.
        document->nodes.resize(1);
        document->nodes[0] = conversion.convert(root, 1);
    }
    // nlohmann keeps an integer that fits no 64-bit type as a double, so 18446744073709551616
    // reads as about 1.8e19. If it refuses the text as well, `code` still holds simdjson's number
    // error and is reported below.
    if (code == simdjson::NUMBER_ERROR || code == simdjson::NUMBER_OUT_OF_RANGE) {
        // The parser stopped at the number, before it saw the whole depth: nlohmann builds
        // the tree without recursing and the conversion checks the depth.
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded()) {
            code = simdjson::SUCCESS;
            document->nodes.resize(1);
            document->nodes[0] = conversion.convert(parsed, 1);
        }
    }
    // Comes before the general check because a depth error is also a failure code and would
    // otherwise get the general message.
    if (conversion.tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (code != simdjson::SUCCESS) {
        if (error) *error = std::string("not a JSON document: ") + simdjson::error_message(code);
        return std::nullopt;
    }
    return JsonValue(std::move(document), 0);
}

JsonType JsonValue::type() const {
    return node().type;
}

// A missing key, a member that is null and a value that is no object all give null; has() tells
// the first two apart. The type check also guards document_, as a value without one is of type
// Null.
JsonValue JsonValue::at(std::string_view key) const {
    if (node().type != JsonType::Object) return {};
    auto member = document_->find(at_, key);
    return member ? JsonValue(document_, *member) : JsonValue();
}

// The bound is checked at full width before the index is narrowed to 32 bits, so a huge index
// cannot wrap round to a valid one.
JsonValue JsonValue::at(std::size_t index) const {
    const JsonNode& array = node();
    if (array.type != JsonType::Array || index >= array.children.length) return {};
    return JsonValue(document_, array.children.offset + static_cast<std::uint32_t>(index));
}

// A member whose value is null counts as present.
bool JsonValue::has(std::string_view key) const {
    return node().type == JsonType::Object && document_->find(at_, key);
}

// Strings and other scalars have size 0, the same as an empty container.
std::size_t JsonValue::size() const {
    const JsonNode& own = node();
    return own.type == JsonType::Array || own.type == JsonType::Object ? own.children.length : 0;
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> names;
    const JsonNode& own = node();
    if (own.type != JsonType::Object) return names;
    names.reserve(own.children.length);
    for (std::uint32_t i = 0; i < own.children.length; ++i)
        names.emplace_back(document_->nameOf(document_->nodes[own.children.offset + i]));
    return names;
}

// For an object these are the member values in order, without their names. Each one holds a share
// in the document, so keeping a single element keeps the whole document in memory.
std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> values;
    const JsonNode& own = node();
    if (own.type != JsonType::Array && own.type != JsonType::Object) return values;
    // Views into the shared document: the elements themselves are not copied.
    values.reserve(own.children.length);
    for (std::uint32_t i = 0; i < own.children.length; ++i)
        values.push_back(JsonValue(document_, own.children.offset + i));
    return values;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string, JsonValue>> result;
    const JsonNode& own = node();
    if (own.type != JsonType::Object) return result;
    result.reserve(own.children.length);
    for (std::uint32_t i = 0; i < own.children.length; ++i) {
        const std::uint32_t at = own.children.offset + i;
        result.emplace_back(document_->nameOf(document_->nodes[at]), JsonValue(document_, at));
    }
    return result;
}

// Numbers are written out as text, while null, booleans and containers give the fallback. A stored
// 1.0 comes back as "1.0" and an integer 1 as "1".
std::string JsonValue::asString(std::string_view fallback) const {
    const JsonNode& own = node();
    if (own.type == JsonType::String) return std::string(document_->textOf(own.text));
    if (own.type == JsonType::Number) {
        if (own.number == JsonNode::Number::Signed) return std::to_string(own.integer);
        if (own.number == JsonNode::Number::Unsigned) return std::to_string(own.unsignedInteger);
        // The shortest text that reads back as the same double, as dump writes it.
        return Json(own.real).dump();
    }
    return std::string(fallback);
}

// Text that is not entirely a number gives the fallback, as do null, booleans and containers.
double JsonValue::asNumber(double fallback) const {
    const JsonNode& own = node();
    if (own.type == JsonType::Number) return realOf(own);
    if (own.type == JsonType::String) {
        if (auto value = numberFromText(document_->textOf(own.text))) return *value;
    }
    return fallback;
}

// Tries the exact forms first and goes through a double only when they do not fit. Thus the text
// "9007199254740993" keeps its last digit, "1e3" gives 1000 and 2.9 gives 2.
std::int64_t JsonValue::asInt(std::int64_t fallback) const {
    const JsonNode& own = node();
    const bool numeric = own.type == JsonType::Number;
    if (numeric && own.number == JsonNode::Number::Signed) return own.integer;
    // An unsigned value above INT64_MAX, such as 2^63, gives the fallback instead of turning
    // negative.
    if (numeric && own.number == JsonNode::Number::Unsigned)
        return own.unsignedInteger > static_cast<std::uint64_t>(INT64_MAX)
                   ? fallback
                   : static_cast<std::int64_t>(own.unsignedInteger);
    if (own.type == JsonType::String) {
        const std::string_view text = document_->textOf(own.text);
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
    }
    if (!numeric && own.type != JsonType::String) return fallback;
    // NaN marks text that is no number, and the check for a finite value then turns it into the
    // caller's fallback.
    const double number = asNumber(NAN);
    // 2^63 is the first double past the range; the cast below is defined only inside it.
    if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
        number < -9223372036854775808.0)
        return fallback;
    // The cast drops the fraction towards zero, so -2.9 gives -2.
    return static_cast<std::int64_t>(number);
}

// Nothing is converted: the number 1 and the text "true" both give the fallback.
bool JsonValue::asBool(bool fallback) const {
    const JsonNode& own = node();
    return own.type == JsonType::Bool ? own.boolean : fallback;
}

// Returns a document that this value alone holds, with the value at node 0. set, push and erase
// rely on both. The first change to a shared value copies its subtree; later ones work in place
// until it is shared again.
JsonDocument& JsonValue::mutableDocument() {
    // Shared with another copy, or a view into a larger document: take a private copy first.
    if (!document_ || document_.use_count() != 1 || at_ != 0) {
        auto own = std::make_shared<JsonDocument>();
        // The root's slot must exist before copyIn appends the children. Without an earlier
        // document it simply stays null.
        own->nodes.resize(1);
        if (document_) own->nodes[0] = own->copyIn(*document_, at_);
        document_ = std::move(own);
        at_ = 0;
    }
    // The documents made in this class are created non-const and only held through a const
    // pointer, so writing through the cast is defined.
    return const_cast<JsonDocument&>(*document_);
}

namespace {

// Turns the document into an empty container of `type` unless its root is one already.
void becomeContainer(JsonDocument& document, JsonType type) {
    // An existing container of the right type keeps its content; anything else is discarded. Text
    // and index can be cleared because the one node left refers to neither.
    if (document.nodes[0].type == type) return;
    document.nodes.assign(1, JsonNode(type));
    document.text.clear();
    document.index.clear();
}

// The value's node, its texts and elements copied into `document`.
JsonNode copyOf(JsonDocument& document, const std::shared_ptr<const JsonDocument>& source,
                std::uint32_t at) {
    return source ? document.copyIn(*source, at) : JsonNode(JsonType::Null);
}

}  // namespace

// `value` is taken by copy, so a value can be set into itself: the parameter's share makes
// mutableDocument take a private copy first, and the parameter still holds the old state.
JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    JsonDocument& document = mutableDocument();
    becomeContainer(document, JsonType::Object);
    JsonNode member = copyOf(document, value.document_, value.at_);
    if (auto at = document.find(0, key)) {
        // A replaced member keeps its name and its place, so a sorted index over the object stays
        // valid.
        member.name = document.nodes[*at].name;
        document.nodes[*at] = member;
    } else {
        member.name = document.addText(key);
        // Adding a member drops the object's index, so from then on its members are searched in
        // order. The slot may still hold a node left by an earlier remove, so it is overwritten
        // whole.
        const std::uint32_t slot = document.grow(0);
        document.nodes[slot] = member;
    }
    return *this;
}

// A value that is not an array loses its content first: pushing true onto {"a":1} leaves [true].
// As in set, the value may be pushed into itself.
JsonValue& JsonValue::push(JsonValue value) {
    JsonDocument& document = mutableDocument();
    becomeContainer(document, JsonType::Array);
    JsonNode element = copyOf(document, value.document_, value.at_);
    const std::uint32_t slot = document.grow(0);
    document.nodes[slot] = element;
    return *this;
}

bool JsonValue::erase(std::string_view key) {
    // Looking first means a missing key costs no private copy.
    if (!has(key)) return false;
    JsonDocument& document = mutableDocument();
    // The member is looked up again because a private copy puts it at a different position.
    document.remove(0, *document.find(0, key));
    return true;
}

// A negative indent gives one compact line. Invalid UTF-8 in a string is written as the
// replacement character, where the default handler would throw, and other non-ASCII text is left
// unescaped.
std::string JsonValue::dump(int indent) const {
    return toJson(document_, at_).dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Compares content, so equal values in different documents match. Member order counts, so
// {"a":1,"b":2} differs from {"b":2,"a":1}, while 1 and 1.0 are equal. Both trees are built in
// full first, which is costly for large values.
bool JsonValue::operator==(const JsonValue& other) const {
    return toJson(document_, at_) == toJson(other.document_, other.at_);
}

}  // namespace platform
