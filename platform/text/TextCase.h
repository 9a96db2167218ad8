#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Case mapping of UTF-8 text by the Unicode rules, including the ones that change the length
// ("ß" upper-cases to "SS").
class TextCase {
public:
    static std::string upper(std::string_view text);
};

}  // namespace platform::text
