/*
 * Checks a link in steps, control characters first, then the scheme, then what that scheme needs
 * after it, and passes it to launch() unchanged only when all of them hold.
 */
#include "platform/device/UrlOpener.h"

#include <glib.h>

#include <cctype>
#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

namespace {

bool hasControlCharacters(std::string_view text) {
    for (char c : text) {
        // Where char is signed, the bytes of non-ASCII text are negative and would count as below
        // 0x20 without the cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool isWebLinkWithHost(const std::string& url) {
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* host = g_uri_get_host(uri);
    bool ok = host && *host;
    g_uri_unref(uri);
    return ok;
}

}  // namespace

std::string UrlOpener::schemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // A scheme starts with a letter; digits, plus, minus and dot may only follow. One other
        // character, as in "a/b:c", means there is no scheme.
        bool valid =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!valid) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool UrlOpener::isAllowed(std::string_view url) {
    if (hasControlCharacters(url)) return false;
    const std::string scheme = schemeOf(url);
    // Skips the scheme and its colon: "tel:123" leaves "123", while "mailto:" leaves nothing and
    // is refused.
    const std::string_view rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https") return isWebLinkWithHost(std::string(url));
    if (scheme == "mailto" || scheme == "tel") return !rest.empty();
    return false;
}

UrlOpener::Result UrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        // The scheme only: the rest of a link may carry a token or personal data.
        Log::warning("refused to open a link with the scheme \"" + schemeOf(url) + "\"");
        return Result::Refused;
    }
    return launch(url);
}

}  // namespace platform
