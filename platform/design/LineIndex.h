#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// Where each line of a text starts, found in one pass, so that the line of any byte offset is a
// binary search instead of a count from the start.
class LineIndex {
public:
    LineIndex() = default;
    explicit LineIndex(std::string_view text);

    // The 1-based line of a byte offset; 0 for a negative offset.
    int lineOf(std::ptrdiff_t offset) const;

private:
    std::vector<std::size_t> starts_;  // the offsets just after each newline
};

}  // namespace platform
