/*
 * Builds URLs out of text pieces and takes them apart again, holding no state between calls.
 * Encoding feeds the filling of placeholders, while joining a query expects text that is already
 * encoded and adds no escapes of its own. Host lookup hands the text to libcurl's URL parser, and
 * the http check relies on that lookup; the other functions only search for characters, which is
 * why they also work on relative URLs and unfinished templates.
 */
#include "platform/net/Url.h"

#include <curl/curl.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace platform {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case or it cannot match.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string Url::percentEncode(std::string_view text) {
    static const char* const digits = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // A plain char may be signed; without the cast, a UTF-8 byte such as 0xC3 could turn
        // negative and index outside `digits`. As a byte it gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            result += c;
        } else {
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0xF];
        }
    }
    return result;
}

std::string Url::percentDecode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            // When either digit is bad, the '%' is copied and the scan moves on by one character
            // only, so "%%41" becomes "%A".
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

std::string Url::appendQuery(std::string_view url, std::string_view encodedQuery) {
    if (encodedQuery.empty()) return std::string(url);
    const std::size_t hash = url.find('#');
    // Without a '#', `hash` is npos and the base is the whole URL. Joining "y=2" to "a?x=1#top"
    // gives "a?x=1&y=2#top".
    const std::string_view base = url.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? "" : url.substr(hash);
    std::string result(base);
    if (base.find('?') == std::string_view::npos) {
        result += '?';
    } else if (!base.ends_with('?') && !base.ends_with('&')) {
        result += '&';
    }
    result += encodedQuery;
    result += fragment;
    return result;
}

std::string Url::fill(std::string_view urlTemplate, std::string_view placeholder,
                      std::string_view value) {
    // Encoding also covers separators, so the value "a/b" goes in as "a%2Fb" and cannot add a path
    // segment.
    return replaceFirst(urlTemplate, placeholder, percentEncode(value));
}

std::string Url::decimal(double value) {
    if (!std::isfinite(value)) return {};
    // Negative zero compares equal to 0 as well, and would otherwise be written as "-0".
    if (value == 0) return "0";
    // Fixed notation at the shortest precision that round-trips: at most 17 significant digits
    // plus the zeros of a tiny or huge value.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

std::string Url::replaceFirst(std::string_view text, std::string_view placeholder,
                              std::string_view value) {
    // An empty placeholder would be found at position 0 and put the value in front of the text, so
    // it counts as absent.
    const std::size_t at = placeholder.empty() ? std::string_view::npos : text.find(placeholder);
    if (at == std::string_view::npos) return std::string(text);
    std::string result;
    result.reserve(text.size() + value.size());
    result += text.substr(0, at);
    result += value;
    result += text.substr(at + placeholder.size());
    return result;
}

std::string Url::host(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return {};
    // libcurl reads up to a terminating zero, which a string_view does not promise.
    const std::string text(url);
    // The flag admits schemes that libcurl cannot transfer. No flag asks it to guess a scheme, so
    // a relative URL fails here and gives "".
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK)
        return {};
    char* part = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK || !part) return {};
    std::string result(part);
    // The host text is libcurl's allocation: it is copied first and released with curl_free.
    curl_free(part);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return result;
}

bool Url::isHttp(std::string_view url) {
    const bool scheme = startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
    return scheme && !host(url).empty();
}

}  // namespace platform
