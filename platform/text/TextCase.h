#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Case mapping of UTF-8 text by the Unicode rules, including the ones that change the length
// ("ß" upper-cases to "SS").
class TextCase {
public:
    static std::string upper(std::string_view text);
    static std::string lower(std::string_view text);
    // The case-folded form: two texts that differ only in letter case fold to the same bytes
    // ("École" and "ÉCOLE", "Straße" and "STRASSE").
    static std::string fold(std::string_view text);
};

}  // namespace platform::text
