#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// A link of translated text: bytes [start, end) of the plain text lead to href.
struct TextLink {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string href;

    bool operator==(const TextLink&) const = default;
};

struct MarkupTranslation {
    // Well-formed pango markup whose text is exactly plainText.
    std::string markup;
    std::string plainText;
    std::vector<TextLink> links;
};

enum class LineBreaks { Kept, Dropped };

// Translates the HTML subset of text fields to pango markup: <br>, <p>, <b>, <i>, <u>,
// <font size='N'|'+N'|'-N' color='#rrggbb' face='...'> and <a href>. The source is forgiving:
// tags close themselves at the end, a misnested close reopens what it had to close, unknown tags
// vanish and leave their text, and every character of text is escaped, so that text from the
// server can neither break the markup nor add to it.
class HtmlMarkup {
public:
    static constexpr double MIN_FONT_SIZE = 1;
    static constexpr double MAX_FONT_SIZE = 1000;

    // baseSize is the size that relative font sizes start from. A field that is not multiline
    // drops the line breaks of <br> and <p>.
    static MarkupTranslation translate(std::string_view html, double baseSize,
                                       LineBreaks lineBreaks = LineBreaks::Kept);
    // The text the HTML shows, with its line breaks.
    static std::string plainText(std::string_view html);
    // Plain text as markup that shows it unchanged.
    static std::string escapeText(std::string_view text);
};

}  // namespace platform::text
