/*
 * Keeps header lines in one flat vector, matched front to back with sameName. Adding never looks
 * for an existing line, so repeated names survive, while setting and removing act on all lines of
 * a name.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>

namespace platform {

bool HttpHeaders::sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void HttpHeaders::add(std::string name, std::string value) {
    entries_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(std::string_view name, std::string value) {
    auto first = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return sameName(entry.first, name); });
    if (first == entries_.end()) {
        entries_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // Nothing is inserted on this path, so the iterator is still good. Lines A, B, a become A, B
    // with the new value in A.
    first->second = std::move(value);
    entries_.erase(std::remove_if(first + 1, entries_.end(),
                                  [&](const Entry& entry) { return sameName(entry.first, name); }),
                   entries_.end());
}

void HttpHeaders::remove(std::string_view name) {
    std::erase_if(entries_, [&](const Entry& entry) { return sameName(entry.first, name); });
}

std::optional<std::string> HttpHeaders::find(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

}  // namespace platform
