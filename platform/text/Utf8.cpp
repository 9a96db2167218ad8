/*
 * Checks and rebuilds strings with GLib's UTF-8 functions. makeValid and makeMarkupSafe share one
 * decoding loop and differ only in the test that decides which decoded characters may stay.
 */
#include "platform/text/Utf8.h"

#include <glib.h>

namespace platform::text {

namespace {

// Copies accepted characters byte for byte and puts U+FFFD in place of the rest, so valid,
// accepted text comes back unchanged.
template <typename Accept>
std::string repaired(std::string_view text, Accept accept) {
    std::string out;
    out.reserve(text.size());
    const char* position = text.data();
    const char* end = text.data() + text.size();
    while (position < end) {
        const gunichar c = g_utf8_get_char_validated(position, static_cast<gssize>(end - position));
        // GLib reports an invalid sequence as -1 and an incomplete one as -2. Only one byte is
        // skipped, so decoding can pick up again at the next one: a text ending in the cut-off
        // bytes E2 82 gets two replacements.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            Utf8::append(out, Utf8::REPLACEMENT);
            ++position;
            continue;
        }
        const char* next = g_utf8_next_char(position);
        if (accept(c))
            out.append(position, next);
        else
            Utf8::append(out, Utf8::REPLACEMENT);
        position = next;
    }
    return out;
}

}  // namespace

bool Utf8::isValid(std::string_view text) {
    // With a length given, GLib counts a NUL as invalid.
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string Utf8::makeValid(std::string_view text) {
    return repaired(text, [](gunichar c) { return c != 0; });
}

std::string Utf8::makeMarkupSafe(std::string_view text) {
    return repaired(text, [](gunichar c) { return isMarkupSafe(c); });
}

bool Utf8::isMarkupSafe(char32_t c) {
    if (c == '\t' || c == '\n' || c == '\r') return true;
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

void Utf8::append(std::string& out, char32_t codePoint) {
    // GLib writes at most six bytes and no terminator, so the returned size sets how much is
    // appended.
    char buffer[6];
    const gint size = g_unichar_to_utf8(static_cast<gunichar>(codePoint), buffer);
    out.append(buffer, static_cast<std::size_t>(size));
}

std::size_t Utf8::length(std::string_view text) {
    return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace platform::text
