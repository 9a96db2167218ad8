/*
 * Masks values in two ways: by the name of a form or query field, and by searching for the listed
 * secrets. A URL first loses its user part, then its query goes through the field check, and the
 * joined result is searched for secrets last.
 */
#include "platform/net/HttpLogRedactor.h"

#include <algorithm>

#include "platform/net/Url.h"

namespace platform {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return result;
}

void replaceAll(std::string& text, std::string_view needle) {
    // An empty needle matches at every position, so the loop below would grow the text without
    // end.
    if (needle.empty()) return;
    // The search resumes behind the inserted mask, so a secret such as "*" cannot match the mask
    // itself.
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + std::string_view(HttpLogRedactor::kMask).size()))
        text.replace(at, needle.size(), HttpLogRedactor::kMask);
}

}  // namespace

bool HttpLogRedactor::isSecretName(std::string_view name) {
    // Decoding first lets an escaped name such as "%74oken" count as "token".
    const std::string key = lower(Url::percentDecode(name));
    return key.find("token") != std::string::npos || key.find("password") != std::string::npos ||
           key.find("secret") != std::string::npos;
}

std::string HttpLogRedactor::text(std::string_view text, const std::vector<std::string>& secrets) {
    std::string result(text);
    // Longer secrets first, so a secret that holds a shorter one is hidden whole.
    std::vector<std::string> ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& secret : ordered) {
        replaceAll(result, secret);
        replaceAll(result, Url::percentEncode(secret));
    }
    return result;
}

std::string HttpLogRedactor::form(std::string_view encoded,
                                  const std::vector<std::string>& secrets) {
    std::string result;
    std::size_t start = 0;
    while (start <= encoded.size()) {
        const std::size_t end = std::min(encoded.find('&', start), encoded.size());
        const std::string_view pair = encoded.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // "a=1&token=xyz" becomes "a=1&token=***"; a piece without an equals sign has no value to
        // mask and is copied.
        if (equals != std::string_view::npos && isSecretName(pair.substr(0, equals))) {
            result.append(pair.substr(0, equals + 1));
            result += kMask;
        } else {
            result.append(pair);
        }
        if (end == encoded.size()) break;
        result += '&';
        start = end + 1;
    }
    return text(result, secrets);
}

std::string HttpLogRedactor::url(std::string_view url, const std::vector<std::string>& secrets) {
    std::string_view rest = url;
    std::string result;
    // A user and password written into the URL itself.
    const std::size_t scheme = rest.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t authorityStart = scheme + 3;
        const std::size_t authorityEnd =
            std::min(rest.find_first_of("/?#", authorityStart), rest.size());
        const std::size_t at = rest.substr(0, authorityEnd).rfind('@');
        if (at != std::string_view::npos && at >= authorityStart) {
            result.append(rest.substr(0, authorityStart));
            result += kMask;
            rest.remove_prefix(at);
        }
    }
    // The fragment is cut off first, so a question mark inside it does not start a query.
    const std::size_t hash = std::min(rest.find('#'), rest.size());
    const std::size_t question = rest.substr(0, hash).find('?');
    if (question == std::string_view::npos) {
        result.append(rest);
    } else {
        result.append(rest.substr(0, question + 1));
        // No secrets are passed here because the final text() call covers the whole URL.
        result += form(rest.substr(question + 1, hash - question - 1), {});
        result.append(rest.substr(hash));
    }
    return text(result, secrets);
}

}  // namespace platform
