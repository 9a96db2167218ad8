#pragma once

#include <string_view>
#include <vector>

// Every segment between separators, empty ones included, so "a--b" gives "a", "", "b".
inline std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            segments.push_back(text.substr(start));
            return segments;
        }
        segments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
