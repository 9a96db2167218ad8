/*
 * Stores and reads event parameters in one string-keyed map of std::any behind a shared pointer.
 * The setters wrap a JsonValue, an XmlNode or a value of another kind; the typed readers go
 * through get, which finds the entry with any and casts it to the exact stored type, so a mismatch
 * reads as absent.
 */
#include "ui/BMParams.h"

using platform::JsonValue;
using platform::XmlNode;

// Allocated up front so that the other methods can dereference values_ unchecked; a moved-from
// BMParams has no map left.
BMParams::BMParams() : values_(std::make_shared<std::map<std::string, std::any>>()) {}

bool BMParams::has(const std::string& key) const {
    return values_->count(key) > 0;
}

bool BMParams::empty() const {
    return values_->empty();
}

std::size_t BMParams::size() const {
    return values_->size();
}

std::vector<std::string> BMParams::keys() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : *values_)
        names.push_back(name);
    return names;
}

std::string BMParams::describe() const {
    std::string text = "{";
    for (const auto& [name, value] : *values_) {
        // Text longer than the opening brace means an entry was written before this one.
        if (text.size() > 1) text += ", ";
        text += name + ": ";
        if (const auto* json = std::any_cast<JsonValue>(&value)) {
            text += json->dump();
        } else if (const auto* node = std::any_cast<XmlNode>(&value)) {
            text += "<" + node->name() + ">";
        } else {
            text += "(object)";
        }
    }
    return text + "}";
}

void BMParams::set(const std::string& key, JsonValue value) {
    (*values_)[key] = std::move(value);
}

void BMParams::set(const std::string& key, XmlNode node) {
    (*values_)[key] = std::move(node);
}

void BMParams::setAny(const std::string& key, std::any value) {
    (*values_)[key] = std::move(value);
}

void BMParams::erase(const std::string& key) {
    values_->erase(key);
}

// The pointer leads into the map itself: it dies when the key is erased, and a later set changes
// what it shows.
const std::any* BMParams::any(const std::string& key) const {
    auto found = values_->find(key);
    return found == values_->end() ? nullptr : &found->second;
}

JsonValue BMParams::json(const std::string& key) const {
    const JsonValue* value = get<JsonValue>(key);
    return value ? *value : JsonValue();
}

std::optional<std::string> BMParams::string(const std::string& key) const {
    const JsonValue* value = get<JsonValue>(key);
    if (!value || !value->isString()) return std::nullopt;
    return value->asString();
}

std::optional<double> BMParams::number(const std::string& key) const {
    const JsonValue* value = get<JsonValue>(key);
    if (!value || !value->isNumber()) return std::nullopt;
    return value->asNumber();
}

bool BMParams::isTrue(const std::string& key) const {
    const JsonValue* value = get<JsonValue>(key);
    return value && value->isBool() && value->asBool();
}

XmlNode BMParams::node(const std::string& key) const {
    const XmlNode* value = get<XmlNode>(key);
    return value ? *value : XmlNode();
}

void BMParams::setFrom(const platform::EventDispatcher* sender) {
    // any_cast matches exact types, so the sender goes in as the base pointer type that isFrom
    // asks for.
    setAny("from", sender);
}

bool BMParams::isFrom(const platform::EventDispatcher* sender) const {
    const auto* stored = get<const platform::EventDispatcher*>("from");
    // A null sender matches nothing, not even a stored null.
    return stored && sender && *stored == sender;
}
