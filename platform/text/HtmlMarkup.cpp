/*
 * Turns forgiving HTML into pango markup, the plain text that markup shows, and the byte ranges of
 * its links, in one left-to-right pass. Text and decoded references gather in a buffer; when a tag
 * is read the buffer is escaped and written first, then the tag changes a stack of open elements.
 * Each stacked element stands for exactly one span in the markup, so closing is the same for all
 * of them and the output stays balanced. Markup and plain text grow together, so link offsets are
 * simply the plain text's length at that moment.
 */
#include "platform/text/HtmlMarkup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/text/FontAliases.h"
#include "platform/text/HtmlEntities.h"
#include "platform/text/HtmlTagReader.h"
#include "platform/text/PangoUnits.h"
#include "platform/text/TextFormat.h"
#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

// Bounds the stack of open elements: with 64 open, a further formatting tag opens nothing and its
// text keeps the look of the element around it.
constexpr std::size_t MAX_DEPTH = 64;

// The tags that get a span and a place on the stack. handleTag deals with br and p before asking,
// and drops other names.
bool isFormattingTag(std::string_view name) {
    return name == "b" || name == "i" || name == "u" || name == "font" || name == "a";
}

// Quotes are escaped as well as the markup characters because fontSpan also uses this for a value
// inside a quoted attribute.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
}

// "\r\n" and a lone "\r" become "\n", as pango's markup parser makes them: the plain text and
// the link offsets must count the characters the layout shows.
std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the second half of a pair, so "\r\n" counts as one break while "\r\r" counts as
        // two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank input has to leave here, since substr throws when it is given npos as a start.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "N", "+N" or "-N"; a fraction is allowed. Nothing when the value is not a number.
std::optional<double> resolvedSize(std::string_view value, double current) {
    const std::string text = trimmed(value);
    if (text.empty()) return std::nullopt;
    const char sign = text[0];
    const bool relative = sign == '+' || sign == '-';
    const std::string_view digits = std::string_view(text).substr(relative ? 1 : 0);
    // The first character after the sign must be a digit, because from_chars would also take
    // "inf", "nan" or a second minus. A value such as ".5" is refused too.
    if (digits.empty() || !(digits[0] >= '0' && digits[0] <= '9')) return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number has to use up the whole value, so "12px" is refused rather than read as 12.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number))
        return std::nullopt;
    // With a current size of 12, "14" gives 14, "+3" gives 15, and "-20" gives -8, which the clamp
    // raises to 1.
    double size = number;
    if (sign == '+') size = current + number;
    if (sign == '-') size = current - number;
    return std::clamp(size, HtmlMarkup::MIN_FONT_SIZE, HtmlMarkup::MAX_FONT_SIZE);
}

// "#rrggbb" only; the result is lower case.
std::optional<std::string> parsedColor(std::string_view value) {
    // " #FF8800 " gives "#ff8800". Only '#' and hex digits get through, which is why fontSpan can
    // write the result into an attribute without escaping it.
    const std::string text = trimmed(value);
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::string out = "#";
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
        out += c;
    }
    return out;
}

// The tag-to-span state of one translation.
class Translator {
public:
    // NaN would pass through clamp unchanged, so a base size that is not finite is replaced by the
    // default before any relative size is counted from it.
    Translator(double baseSize, LineBreaks lineBreaks)
        : baseSize_(std::isfinite(baseSize)
                        ? std::clamp(baseSize, HtmlMarkup::MIN_FONT_SIZE, HtmlMarkup::MAX_FONT_SIZE)
                        : TextFormat::DEFAULT_SIZE),
          lineBreaks_(lineBreaks) {}

    // Good for one call per translator, since the result is moved out at the end.
    MarkupTranslation run(std::string_view html) {
        const std::string source = Utf8::makeMarkupSafe(html);
        std::string text;
        std::size_t position = 0;
        while (position < source.size()) {
            const char c = source[position];
            if (c == '&') {
                // The decoded character goes straight into the text buffer and is not scanned
                // again, so a reference to '<' shows that character and cannot start a tag.
                const std::size_t used = HtmlEntities::decodeAt(source, position, text);
                if (used > 0) {
                    position += used;
                    continue;
                }
            }
            if (c == '<') {
                if (auto tag = HtmlTagReader::readAt(source, position)) {
                    // Text before the tag belongs to the elements open so far, so it must be
                    // written before handleTag changes the stack.
                    appendText(text);
                    text.clear();
                    position += tag->length;
                    handleTag(*tag);
                    continue;
                }
            }
            // An '&' or '<' that starts nothing readable ends up here as ordinary text and is
            // escaped later.
            text += c;
            ++position;
        }
        appendText(text);
        // Closes what the source left open, which balances the markup and records links that had
        // no closing tag.
        while (!open_.empty())
            closeTop();
        return std::move(result_);
    }

private:
    struct Element {
        std::string name;
        // The opening span as written, kept so that close can open the element again with the same
        // look.
        std::string span;
        // Font size in force inside the element: the enclosing size unless a font tag changed it.
        // Nested relative sizes count from it.
        double size;
        std::optional<std::string> href;
        // Length of the plain text when the element was opened; set anew by open each time the
        // element is reopened.
        std::size_t linkStart = 0;
    };

    double currentSize() const { return open_.empty() ? baseSize_ : open_.back().size; }

    void appendText(std::string_view text) {
        // Empty text must not flush the pending break, or two adjacent tags would be enough to
        // write it.
        if (text.empty()) return;
        flushBreak();
        // Entities may have produced code points that markup cannot carry.
        const std::string safe = withLineFeeds(Utf8::makeMarkupSafe(text));
        appendEscaped(result_.markup, safe);
        result_.plainText += safe;
    }

    void appendBreak() {
        result_.markup += '\n';
        result_.plainText += '\n';
    }

    void flushBreak() {
        if (!pendingBreak_) return;
        pendingBreak_ = false;
        appendBreak();
    }

    // Looks only at what has been written, not at a pending break. Empty output counts as a line
    // start, so a leading paragraph adds no blank line.
    bool atLineStart() const {
        return result_.plainText.empty() || result_.plainText.back() == '\n';
    }

    void handleTag(const HtmlTag& tag) {
        if (tag.kind == HtmlTag::Kind::Ignored || tag.kind == HtmlTag::Kind::Unterminated) return;
        if (tag.name == "br") {
            if (tag.kind == HtmlTag::Kind::Open && lineBreaks_ == LineBreaks::Kept) {
                // A waiting paragraph break comes out first: "a", a paragraph end, a br and "b"
                // give "a\n\nb".
                flushBreak();
                appendBreak();
            }
            return;
        }
        if (tag.name == "p") {
            // A paragraph starts on a line of its own; the break is written only when text
            // follows, so the last paragraph adds no empty line.
            if (lineBreaks_ == LineBreaks::Kept) pendingBreak_ = pendingBreak_ || !atLineStart();
            return;
        }
        if (!isFormattingTag(tag.name)) return;
        if (tag.kind == HtmlTag::Kind::Close) {
            close(tag.name);
            return;
        }
        // Deeper nesting is ignored: each misnested close reopens the whole depth.
        if (tag.selfClosing || open_.size() >= MAX_DEPTH) return;
        open(elementFor(tag));
    }

    Element elementFor(const HtmlTag& tag) const {
        // Starts from a bare span, so an anchor, which adds no look of its own, still has a span
        // for closeTop to end.
        Element element{tag.name, "<span>", currentSize(), std::nullopt};
        if (tag.name == "b") element.span = "<span font_weight=\"bold\">";
        if (tag.name == "i") element.span = "<span font_style=\"italic\">";
        if (tag.name == "u") element.span = "<span underline=\"single\">";
        if (tag.name == "a") {
            if (const std::string* href = tag.attribute("href"))
                element.href = Utf8::makeValid(*href);
        }
        if (tag.name == "font") element.span = fontSpan(tag, element.size);
        return element;
    }

    // size comes in as the enclosing size and leaves as the element's own. A size or colour that
    // cannot be read writes no attribute, so the enclosing value stays in force.
    std::string fontSpan(const HtmlTag& tag, double& size) const {
        std::string span = "<span";
        if (const std::string* value = tag.attribute("size")) {
            if (auto resolved = resolvedSize(*value, size)) {
                size = *resolved;
                span += " size=\"" + std::to_string(PangoUnits::fromPixels(size)) + "\"";
            }
        }
        if (const std::string* value = tag.attribute("color")) {
            if (auto color = parsedColor(*value)) span += " foreground=\"" + *color + "\"";
        }
        if (const std::string* value = tag.attribute("face")) {
            const FontFace face = FontAliases::resolve(*value);
            span += " font_family=\"";
            appendEscaped(span, face.families);
            span += "\"";
            // Weight and style are written only when the face asks for them, so a regular face
            // inside a bold or italic element does not cancel that look.
            if (face.weight != PANGO_WEIGHT_NORMAL)
                span += " font_weight=\"" + std::to_string(static_cast<int>(face.weight)) + "\"";
            if (face.style == PANGO_STYLE_ITALIC) span += " font_style=\"italic\"";
        }
        return span + ">";
    }

    void open(Element element) {
        result_.markup += element.span;
        element.linkStart = result_.plainText.size();
        open_.push_back(std::move(element));
    }

    // Records a link only if text was added since the element was opened, so an empty anchor
    // leaves no entry.
    void closeTop() {
        Element& element = open_.back();
        result_.markup += "</span>";
        if (element.href && result_.plainText.size() > element.linkStart)
            result_.links.push_back({element.linkStart, result_.plainText.size(), *element.href});
        open_.pop_back();
    }

    // Closes the innermost open element of that name; the ones inside it are closed with it
    // and opened again, so "<b><i>x</b>y</i>" keeps "y" italic.
    void close(const std::string& name) {
        auto found = std::find_if(open_.rbegin(), open_.rend(),
                                  [&](const Element& element) { return element.name == name; });
        // A closing tag with no open element of its name changes nothing.
        if (found == open_.rend()) return;
        // Turns the reverse position into a stack index: with b, i, u open and i closing, the
        // distance to rend is 2 and the index is 1, so u alone is reopened.
        const std::size_t index = static_cast<std::size_t>(open_.rend() - found) - 1;
        // Copied before closing, because closeTop pops these elements. A link reopened this way
        // yields two adjacent entries with the same href, one for each stretch of text.
        std::vector<Element> reopened(open_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                      open_.end());
        while (open_.size() > index)
            closeTop();
        for (Element& element : reopened)
            open(std::move(element));
    }

    double baseSize_;
    LineBreaks lineBreaks_;
    // Set by a paragraph tag and written by the next text or br; one still waiting at the end is
    // dropped.
    bool pendingBreak_ = false;
    std::vector<Element> open_;
    MarkupTranslation result_;
};

}  // namespace

MarkupTranslation HtmlMarkup::translate(std::string_view html, double baseSize,
                                        LineBreaks lineBreaks) {
    return Translator(baseSize, lineBreaks).run(html);
}

std::string HtmlMarkup::plainText(std::string_view html) {
    // The base size only affects size attributes in the markup, so any value gives the same plain
    // text.
    return translate(html, TextFormat::DEFAULT_SIZE).plainText;
}

// Reads no tags or references: an '&' is escaped even when it already starts a reference, so the
// source characters are what shows.
std::string HtmlMarkup::escapeText(std::string_view text) {
    std::string out;
    appendEscaped(out, Utf8::makeMarkupSafe(text));
    return out;
}

}  // namespace platform::text
