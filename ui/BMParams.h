#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"

// The payload of a BMEvent: a map from key to any value. Copies share one map, so a relayed
// event carries the very map its sender made and a key written by one listener is seen by the
// next. Server records and plain values travel as platform::JsonValue (text, numbers, flags,
// objects); configuration nodes as platform::XmlNode; anything else as itself.
//
// Reads never fail: a missing key, or a value of another kind, gives the empty answer.
class BMParams {
public:
    BMParams();

    bool has(const std::string& key) const;
    bool empty() const;
    std::size_t size() const;
    std::vector<std::string> keys() const;
    // "{id: 7, conf: <node>}": JSON values as JSON, other values by kind.
    std::string describe() const;

    void set(const std::string& key, platform::JsonValue value);
    void set(const std::string& key, const char* value) { set(key, platform::JsonValue(value)); }
    void set(const std::string& key, const std::string& value) {
        set(key, platform::JsonValue(value));
    }
    void set(const std::string& key, platform::XmlNode node);
    void setAny(const std::string& key, std::any value);
    void erase(const std::string& key);

    // A JSON value as stored; null when absent or not JSON.
    platform::JsonValue json(const std::string& key) const;
    // Only a value that is text: a numeric id never reads as a code.
    std::optional<std::string> string(const std::string& key) const;
    // Only a value that is a JSON number (not numeric text).
    std::optional<double> number(const std::string& key) const;
    // Only a JSON true.
    bool isTrue(const std::string& key) const;
    platform::XmlNode node(const std::string& key) const;
    // Anything stored under the key, for values that are neither JSON nor nodes.
    const std::any* any(const std::string& key) const;
    template <typename T>
    const T* get(const std::string& key) const {
        const std::any* value = any(key);
        return value ? std::any_cast<T>(value) : nullptr;
    }

    // The component that sent the report, under the key "from".
    void setFrom(const platform::EventDispatcher* sender);
    bool isFrom(const platform::EventDispatcher* sender) const;

    // True when both share one map.
    bool sameMap(const BMParams& other) const { return values_ == other.values_; }

private:
    std::shared_ptr<std::map<std::string, std::any>> values_;
};
