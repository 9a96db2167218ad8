#include "platform/design/LineIndex.h"

#include <algorithm>

namespace platform {

LineIndex::LineIndex(std::string_view text) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        starts_.push_back(at + 1);
}

int LineIndex::lineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    // Lines before the offset: the newlines strictly before it.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
    return 1 + static_cast<int>(after - starts_.begin());
}

}  // namespace platform
