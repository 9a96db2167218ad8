#pragma once

#include <any>

#include "platform/display/Container.h"

// A plain container that carries one value of any kind for its owner.
class BMSprite : public platform::Container {
public:
    const std::any& data() const { return data_; }
    void setData(std::any data) { data_ = std::move(data); }

private:
    std::any data_;
};
