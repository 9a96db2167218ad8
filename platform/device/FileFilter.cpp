/*
 * Tests a file name against a semicolon-separated pattern list by comparing its ending, not by
 * general wildcard matching.
 */
#include "platform/device/FileFilter.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // Keeps text.end() - suffix.size() inside the text.
    if (suffix.size() > text.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        // The cast matters because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool FileFilter::matches(std::string_view fileName) const {
    std::string_view rest = patterns;
    while (!rest.empty()) {
        auto end = rest.find(';');
        std::string_view pattern = rest.substr(0, end);
        // The last pattern has no semicolon and leaves rest empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.remove_suffix(1);
        if (pattern == "*" || pattern == "*.*") return true;
        if (pattern.size() < 2 || pattern[0] != '*') continue;
        std::string_view suffix = pattern.substr(1);  // ".jpg"
        // Something must precede the suffix: "a.JPG" matches "*.jpg", but a file named just ".jpg"
        // does not.
        if (fileName.size() > suffix.size() && endsWithIgnoringCase(fileName, suffix)) return true;
    }
    return false;
}

}  // namespace platform
