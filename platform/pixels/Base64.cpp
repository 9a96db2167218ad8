/*
 * Converts between bytes and Base64 text through GLib, whose buffers are copied into standard
 * containers and then freed. Decoding first builds a copy without white space, checks its alphabet
 * and padding, completes missing padding, and only then calls GLib.
 */
#include "platform/pixels/Base64.h"

#include <glib.h>

namespace platform {

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    gchar* text = g_base64_encode(bytes.data(), bytes.size());
    std::string result(text);
    g_free(text);
    return result;
}

std::string Base64::encode(std::string_view text) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    // GLib skips characters it does not know, so the text is checked here first.
    std::string clean;
    clean.reserve(text.size() + 2);
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            // Once a '=' has been seen, only more '=' or white space may follow.
            ++padding;
        } else if (!inAlphabet(c) || padding > 0) {
            return std::nullopt;
        }
        clean.push_back(c);
    }
    if (padding > 2) return std::nullopt;
    std::size_t data = clean.size() - padding;
    if (padding > 0 && clean.size() % 4 != 0) return std::nullopt;
    // Unpadded text is accepted when its length can only mean one thing.
    if (padding == 0) {
        // One leftover character carries just 6 bits, too few for a byte. Two leftovers get "==",
        // three get "=", and the outer % 4 adds nothing to a full group.
        if (data % 4 == 1) return std::nullopt;
        clean.append((4 - data % 4) % 4, '=');
    } else if (data % 4 == 1 || (data % 4) + padding != 4) {
        return std::nullopt;
    }
    // Empty or all-blank text is valid and gives an empty vector, not nullopt.
    if (clean.empty()) return std::vector<std::uint8_t>{};
    gsize length = 0;
    guchar* bytes = g_base64_decode(clean.c_str(), &length);
    std::vector<std::uint8_t> result(bytes, bytes + length);
    g_free(bytes);
    return result;
}

}  // namespace platform
