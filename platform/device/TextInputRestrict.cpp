/*
 * Parses the pattern once into allowed and refused ranges, then tests characters against both
 * lists. A character passes when an allowed range holds it, or the pattern began with ^, and no
 * refused range does; a refusal therefore wins wherever it stands in the pattern.
 */
#include "platform/device/TextInputRestrict.h"

#include <algorithm>

#include "platform/device/TextInputText.h"

namespace platform {

TextInputRestrict::TextInputRestrict(std::string_view pattern) {
    const std::u32string characters = TextInputText::decode(pattern);
    if (characters.empty()) return;
    open_ = false;
    // A pattern that starts by refusing allows everything else.
    allowsAllFirst_ = characters.front() == U'^';
    bool refusing = false;
    std::size_t i = 0;
    while (i < characters.size()) {
        char32_t first = characters[i];
        // Each plain ^ flips the target list, so "a-z^q^0-9" allows digits again after refusing q.
        // This is tested before the backslash is resolved, which keeps an escaped ^ an ordinary
        // character.
        if (first == U'^') {
            refusing = !refusing;
            ++i;
            continue;
        }
        // A backslash at the very end has nothing to escape and stands for itself.
        if (first == U'\\' && i + 1 < characters.size()) first = characters[++i];
        ++i;
        char32_t last = first;
        // A dash between two characters makes a range; at either end it is a plain dash.
        if (i + 1 < characters.size() && characters[i] == U'-') {
            // For "a-z" i is on the dash, end on the z, and reading resumes after it.
            std::size_t end = i + 1;
            char32_t candidate = characters[end];
            if (candidate == U'\\' && end + 1 < characters.size()) candidate = characters[++end];
            last = candidate;
            i = end + 1;
        }
        // A reversed range such as "z-a" works like "a-z"; unswapped it would match nothing.
        if (last < first) std::swap(first, last);
        (refusing ? refused_ : allowed_).push_back({first, last});
    }
}

bool TextInputRestrict::allows(char32_t character) const {
    if (open_) return true;
    auto inside = [character](const Range& range) {
        return character >= range.first && character <= range.last;
    };
    const bool allowed = allowsAllFirst_ || std::any_of(allowed_.begin(), allowed_.end(), inside);
    return allowed && std::none_of(refused_.begin(), refused_.end(), inside);
}

std::u32string TextInputRestrict::filter(const std::u32string& text) const {
    if (open_) return text;
    std::u32string kept;
    for (char32_t character : text)
        if (allows(character)) kept.push_back(character);
    return kept;
}

}  // namespace platform
