#pragma once

#include <any>
#include <map>
#include <string>

#include "platform/display/Button.h"

// A push button that carries one value for its owner, and any further named values its owner
// attaches at run time.
class BMSimpleButton : public platform::Button {
public:
    const std::any& data() const { return data_; }
    void setData(std::any data) { data_ = std::move(data); }

    // A value attached under a name; empty when none was.
    std::any field(const std::string& name) const {
        auto found = fields_.find(name);
        return found == fields_.end() ? std::any() : found->second;
    }
    void setField(const std::string& name, std::any value) { fields_[name] = std::move(value); }

private:
    std::any data_;
    std::map<std::string, std::any> fields_;
};
