/*
 * Walks the text from its start for every conversion, so each lookup costs time in proportion to
 * the length. byteOffset() and characterIndex() size characters by the same thresholds and must
 * keep doing so to stay each other's inverse.
 */
#include "platform/device/TextInputText.h"

#include <glib.h>

#include "platform/text/Utf8.h"

namespace platform {

std::u32string TextInputText::decode(std::string_view utf8) {
    // The GLib calls below do not check their input, so the bytes must be valid before the walk.
    const std::string valid = text::Utf8::makeValid(utf8);
    std::u32string characters;
    const char* cursor = valid.data();
    const char* end = valid.data() + valid.size();
    while (cursor < end) {
        characters.push_back(g_utf8_get_char(cursor));
        cursor = g_utf8_next_char(cursor);
    }
    return characters;
}

std::string TextInputText::encode(std::u32string_view characters) {
    std::string utf8;
    for (char32_t character : characters)
        text::Utf8::append(utf8, character);
    return utf8;
}

std::size_t TextInputText::byteOffset(std::u32string_view characters, std::size_t index) {
    std::size_t bytes = 0;
    // In "aé", index 2 gives 1 + 2 = 3 bytes; an index past the end gives the full length.
    for (std::size_t i = 0; i < index && i < characters.size(); ++i) {
        const char32_t c = characters[i];
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return bytes;
}

std::size_t TextInputText::characterIndex(std::u32string_view characters, std::size_t byteOffset) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // In "aé", byte 2 lies inside the é: the sum goes 1, then 3, so the answer is 1.
        if (bytes > byteOffset) return i;
    }
    return characters.size();
}

}  // namespace platform
