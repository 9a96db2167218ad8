#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::text {

// One tag of an HTML source, as the reader found it. Names are lower case; attribute values
// have their character references decoded.
struct HtmlTag {
    enum class Kind {
        Open,
        Close,
        // A comment, a doctype or a processing instruction: dropped with its content.
        Ignored,
        // Starts like a tag but the source ends before its '>' (a source cut short).
        Unterminated,
    };

    Kind kind = Kind::Open;
    std::string name;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Bytes of the source the tag spans, from its '<'.
    std::size_t length = 0;

    const std::string* attribute(std::string_view attributeName) const;
};

// Reads the tag that starts at a '<' of an HTML source. Attribute values may be quoted with
// either quote or not at all; a '<' that does not start a tag (a lone "<", "a < b") is text.
class HtmlTagReader {
public:
    static std::optional<HtmlTag> readAt(std::string_view source, std::size_t position);
};

}  // namespace platform::text
