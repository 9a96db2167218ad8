#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "platform/display/Container.h"

// A plain container on which its host keeps named values of its own choosing (the parts it
// made for it, say), so that whoever holds the container finds them again by name.
class BMDynamicSprite : public platform::Container {
public:
    bool hasField(const std::string& name) const { return fields_.count(name) > 0; }
    // Empty when nothing was set under the name.
    const std::any& field(const std::string& name) const {
        static const std::any none;
        auto found = fields_.find(name);
        return found == fields_.end() ? none : found->second;
    }
    void setField(const std::string& name, std::any value) { fields_[name] = std::move(value); }
    // The value under the name when it is a shared T; null otherwise.
    template <typename T>
    std::shared_ptr<T> fieldAs(const std::string& name) const {
        const auto* value = std::any_cast<std::shared_ptr<T>>(&field(name));
        return value ? *value : nullptr;
    }

private:
    std::map<std::string, std::any> fields_;
};
