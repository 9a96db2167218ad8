#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Character references of the HTML subset: &amp; &lt; &gt; &quot; &apos; &nbsp; (names in any
// case, since the app upper-cases whole HTML strings) and &#N; &#xN;. A numeric reference to a
// code point that text cannot carry (NUL, a surrogate, a control character, beyond U+10FFFF)
// decodes to U+FFFD; anything that is not a complete reference is not decoded at all.
class HtmlEntities {
public:
    // Decodes the reference that starts at text[position] ('&') into out and returns the number
    // of bytes it spans, or 0 when there is no reference there.
    static std::size_t decodeAt(std::string_view text, std::size_t position, std::string& out);
    // Decodes every reference of text; everything else is copied.
    static std::string decode(std::string_view text);
};

}  // namespace platform::text
