#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace platform {

// The named part under parent, or null. A path "panel_mc/title_txt" walks one name per step.
// A clip answers for every part of its timeline, shown in the current frame or not.
std::shared_ptr<DisplayObject> findChild(const DisplayObject& parent, std::string_view path);

// As findChild, and null too when the part is not a T.
template <typename T>
std::shared_ptr<T> child(const DisplayObject& parent, std::string_view path) {
    return std::dynamic_pointer_cast<T>(findChild(parent, path));
}

}  // namespace platform
