#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text inputs edit by character (code point); these convert to and from UTF-8.
class TextInputText {
public:
    // Invalid UTF-8 becomes U+FFFD.
    static std::u32string decode(std::string_view utf8);
    static std::string encode(std::u32string_view characters);
    // The byte offset in the UTF-8 form of the character at index.
    static std::size_t byteOffset(std::u32string_view characters, std::size_t index);
    // The character index of a byte offset into the UTF-8 form (rounded down).
    static std::size_t characterIndex(std::u32string_view characters, std::size_t byteOffset);
};

}  // namespace platform
