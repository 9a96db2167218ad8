#pragma once

#include <string>
#include <string_view>

#include "platform/net/UrlVariables.h"

namespace platform {

// Text helpers for URLs and URL templates. Templates are plain text until they are sent (they
// may be relative or hold placeholders), so these work on text and keep every byte they do not
// have to change.
class Url {
public:
    // UTF-8 bytes, everything but A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
    static std::string percentEncode(std::string_view text);
    // %XX back to bytes; a '%' without two hex digits after it stays as it is.
    static std::string percentDecode(std::string_view text);

    // Joins an encoded query onto a URL: "?" when the URL has none, nothing when it ends in "?"
    // or "&", "&" otherwise; a fragment stays at the end. An empty query changes nothing.
    static std::string appendQuery(std::string_view url, std::string_view encodedQuery);
    static std::string appendVariables(std::string_view url, const UrlVariables& variables) {
        return appendQuery(url, variables.encode());
    }

    // Replaces the first occurrence of `placeholder` (such as "[id]") by the percent-encoded
    // value; a template without the placeholder comes back unchanged.
    static std::string fill(std::string_view urlTemplate, std::string_view placeholder,
                            std::string_view value);
    // The same without encoding, for values that are whole URLs themselves ("[server-url]").
    static std::string replaceFirst(std::string_view text, std::string_view placeholder,
                                    std::string_view value);
    static bool holds(std::string_view text, std::string_view placeholder) {
        return text.find(placeholder) != std::string_view::npos;
    }
    // A number as a URL value: a point as the decimal separator whatever the locale, no
    // exponent, and as many digits as it takes to read back the very same double ("52.5200081",
    // "-0.1278", "40"). Not-a-number and infinities give "".
    static std::string decimal(double value);

    // The lower-case host of an absolute URL, "" when it has none or does not parse.
    static std::string host(std::string_view url);
    // True for absolute http and https URLs: the only ones the client sends.
    static bool isHttp(std::string_view url);
};

}  // namespace platform
