/*
 * Keeps request variables as an ordered list of pairs and converts them to and from query text.
 * The constructor and the decoder both add through set(), so a name occurs at most once and the
 * last value given wins. Names are held unescaped; Url does the escaping of each name and value on
 * its own.
 */
#include "platform/net/UrlVariables.h"

#include <algorithm>

#include "platform/net/Url.h"

namespace platform {

UrlVariables::UrlVariables(std::initializer_list<Entry> entries) {
    for (const auto& [name, value] : entries)
        set(name, value);
}

void UrlVariables::set(std::string_view name, std::string value) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(name), std::move(value));
}

void UrlVariables::remove(std::string_view name) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.first == name; });
}

std::optional<std::string> UrlVariables::find(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (key == name) return value;
    return std::nullopt;
}

std::string UrlVariables::encode() const {
    std::string result;
    for (const auto& [name, value] : entries_) {
        // Each pair adds at least its '=', so after the first one the result is not empty, even if
        // that name was.
        if (!result.empty()) result += '&';
        result += Url::percentEncode(name);
        result += '=';
        result += Url::percentEncode(value);
    }
    return result;
}

UrlVariables UrlVariables::decode(std::string_view encoded) {
    UrlVariables variables;
    while (!encoded.empty()) {
        const std::size_t end = std::min(encoded.find('&'), encoded.size());
        const std::string_view pair = encoded.substr(0, end);
        // Steps over the '&' too; the clamp keeps the last pair from removing more than is left.
        encoded.remove_prefix(std::min(end + 1, encoded.size()));
        if (pair.empty()) continue;
        // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its value.
        // Only the first '=' counts: "a=b=c" gives "a" the value "b=c".
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            variables.set(Url::percentDecode(pair), "");
        } else {
            variables.set(Url::percentDecode(pair.substr(0, equals)),
                          Url::percentDecode(pair.substr(equals + 1)));
        }
    }
    return variables;
}

}  // namespace platform
