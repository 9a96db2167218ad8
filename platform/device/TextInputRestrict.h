#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The characters a text input takes from the user, as a character-class text: single
// characters and ranges ("A-Za-z0-9 "); a ^ switches to characters that are refused ("^0-9"
// takes everything but digits, "a-z^q" the small letters but q); a backslash makes the next
// character plain ("\\-", "\\^", "\\\\"). An empty text takes everything.
class TextInputRestrict {
public:
    TextInputRestrict() = default;
    explicit TextInputRestrict(std::string_view pattern);

    bool isOpen() const { return open_; }
    bool allows(char32_t character) const;
    // The characters of the text that are allowed, in order.
    std::u32string filter(const std::u32string& text) const;

private:
    struct Range {
        char32_t first;
        char32_t last;
    };

    bool open_ = true;
    // Without any allowed range every character counts as allowed before the refusals.
    bool allowsAllFirst_ = true;
    std::vector<Range> allowed_;
    std::vector<Range> refused_;
};

}  // namespace platform
