#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::text {

// The UTF-8 repairs every text goes through before pango or GLib sees it: both reject invalid
// sequences, and a NUL or a control character would end or break a markup string.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Well-formed UTF-8 without NULs: what makeValid leaves unchanged.
    static bool isValid(std::string_view text);
    // Invalid sequences and NULs become U+FFFD.
    static std::string makeValid(std::string_view text);
    // Also replaces the control characters that markup cannot carry; tab and line breaks stay.
    static std::string makeMarkupSafe(std::string_view text);
    // A code point that markup can carry: not a surrogate, in range, not NUL and not a control
    // character other than tab, line feed and carriage return.
    static bool isMarkupSafe(char32_t codePoint);
    static void append(std::string& out, char32_t codePoint);
    // Number of characters (code points) of valid UTF-8.
    static std::size_t length(std::string_view text);
};

}  // namespace platform::text
