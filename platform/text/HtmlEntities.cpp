/*
 * Replaces HTML character references in text with the UTF-8 characters they stand for. decode()
 * walks the text once and calls decodeAt() at each '&', which handles named references itself and
 * passes "&#" forms to decodeNumeric(). Both return the number of bytes used, or 0 with the output
 * untouched, and on 0 decode() copies the '&' as plain text.
 */
#include "platform/text/HtmlEntities.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

constexpr std::array NAMED{
    NamedEntity{"amp", '&'},  NamedEntity{"lt", '<'},    NamedEntity{"gt", '>'},
    NamedEntity{"quot", '"'}, NamedEntity{"apos", '\''}, NamedEntity{"nbsp", 0x00A0},
};

// The length of the longest names in NAMED; a longer entry there would not be found unless this
// grows too.
constexpr std::size_t MAX_NAME_LENGTH = 4;

// Longer digit strings than this are out of range whatever they say.
constexpr std::size_t MAX_DIGITS = 8;

// Only the first argument is lowered, so the second must already be in lower case, as the names in
// NAMED are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t decodeNumeric(std::string_view text, std::size_t position, std::string& out) {
    // text[position] is '&', text[position + 1] is '#'.
    std::size_t cursor = position + 2;
    int base = 10;
    if (cursor < text.size() && (text[cursor] == 'x' || text[cursor] == 'X')) {
        base = 16;
        ++cursor;
    }
    const std::size_t digitsStart = cursor;
    std::uint64_t value = 0;
    while (cursor < text.size() && digitValue(text[cursor], base) >= 0) {
        // Further digits are skipped but not added, which keeps value from overflowing; the cursor
        // still moves on to find the ';'.
        if (cursor - digitsStart < MAX_DIGITS)
            value = value * static_cast<std::uint64_t>(base) +
                    static_cast<std::uint64_t>(digitValue(text[cursor], base));
        ++cursor;
    }
    // Without a digit or the closing ';' this is not a reference, so nothing has been written yet.
    if (cursor == digitsStart || cursor >= text.size() || text[cursor] != ';') return 0;
    const bool tooLong = cursor - digitsStart > MAX_DIGITS;
    const char32_t codePoint = static_cast<char32_t>(value);
    if (tooLong || value > 0x10FFFF || !Utf8::isMarkupSafe(codePoint))
        Utf8::append(out, Utf8::REPLACEMENT);
    else
        Utf8::append(out, codePoint);
    // For "&#x41;" at position 0 the digits give 4 * 16 + 1 = 65, 'A', and the cursor stops at 5,
    // so 6 bytes are used.
    return cursor + 1 - position;
}

}  // namespace

std::size_t HtmlEntities::decodeAt(std::string_view text, std::size_t position, std::string& out) {
    if (position + 1 >= text.size() || text[position] != '&') return 0;
    if (text[position + 1] == '#') return decodeNumeric(text, position, out);
    // Only short names are known, so the search for the ';' stays near.
    const std::string_view window = text.substr(position + 1, MAX_NAME_LENGTH + 1);
    const std::size_t length = window.find(';');
    if (length == std::string_view::npos) return 0;
    const std::string_view name = window.substr(0, length);
    // For "&lt;" at position 0 the window is "lt;", length is 2 and the semicolon is at 3, so 4
    // bytes are used.
    const std::size_t semicolon = position + 1 + length;
    for (const NamedEntity& entity : NAMED) {
        if (equalsIgnoringCase(name, entity.name)) {
            Utf8::append(out, entity.codePoint);
            return semicolon + 1 - position;
        }
    }
    return 0;
}

std::string HtmlEntities::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '&') {
            const std::size_t used = decodeAt(text, position, out);
            if (used > 0) {
                // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
                position += used;
                continue;
            }
        }
        out += text[position++];
    }
    return out;
}

}  // namespace platform::text
