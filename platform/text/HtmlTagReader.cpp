/*
 * Reads the tag at a given '<' with one cursor that only moves forward. There are three outcomes:
 * nothing, when the '<' is plain text; a tag with its length in bytes; or an unterminated tag that
 * covers the rest of the source. Length counts from the '<', so a caller steps past the tag by
 * adding it to the position.
 */
#include "platform/text/HtmlTagReader.h"

#include <cctype>

#include "platform/text/HtmlEntities.h"

namespace platform::text {

namespace {

bool isLetter(char c) {
    // The cast is needed here and in the helpers below: the cctype functions are undefined for
    // negative values, which bytes of multi-byte UTF-8 can be where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':';
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Starts from a fresh tag, so a name or attributes read before the source ran out are not passed
// on.
HtmlTag unterminated(std::string_view source, std::size_t position) {
    HtmlTag tag;
    tag.kind = HtmlTag::Kind::Unterminated;
    tag.length = source.size() - position;
    return tag;
}

// "<!-- ... -->", "<!DOCTYPE ...>", "<?xml ...?>".
HtmlTag readIgnored(std::string_view source, std::size_t position) {
    const bool comment = source.substr(position, 4) == "<!--";
    // A comment runs to its "-->", so a '>' inside it does not end it; the other forms end at the
    // first '>'.
    const std::string_view terminator = comment ? "-->" : ">";
    const std::size_t end = source.find(terminator, position + (comment ? 4 : 2));
    if (end == std::string_view::npos) return unterminated(source, position);
    HtmlTag tag;
    tag.kind = HtmlTag::Kind::Ignored;
    // For a comment holding just "x" at position 0, the terminator is found at 5 and the length is
    // 5 + 3 = 8.
    tag.length = end + terminator.size() - position;
    return tag;
}

}  // namespace

// Names are stored in lower case, so the argument must be too. Null means the attribute is absent,
// while one written without a value gives an empty string. The pointer is into this tag.
const std::string* HtmlTag::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

std::optional<HtmlTag> HtmlTagReader::readAt(std::string_view source, std::size_t position) {
    std::size_t cursor = position + 1;
    if (cursor >= source.size()) return std::nullopt;
    if (source[cursor] == '!' || source[cursor] == '?') return readIgnored(source, position);

    HtmlTag tag;
    if (source[cursor] == '/') {
        tag.kind = HtmlTag::Kind::Close;
        ++cursor;
    }
    // A name must start with a letter directly after '<' or "</"; otherwise the '<' is left to the
    // caller as text.
    if (cursor >= source.size() || !isLetter(source[cursor])) return std::nullopt;
    const std::size_t nameStart = cursor;
    while (cursor < source.size() && isNameCharacter(source[cursor]))
        ++cursor;
    tag.name = lowered(source.substr(nameStart, cursor - nameStart));

    while (true) {
        while (cursor < source.size() && isBlank(source[cursor]))
            ++cursor;
        if (cursor >= source.size()) return unterminated(source, position);
        const char c = source[cursor];
        if (c == '>') {
            tag.length = cursor + 1 - position;
            return tag;
        }
        if (c == '/') {
            // "<br/>"; a '/' anywhere else in a tag is noise.
            if (cursor + 1 < source.size() && source[cursor + 1] == '>') tag.selfClosing = true;
            ++cursor;
            continue;
        }
        const std::size_t keyStart = cursor;
        while (cursor < source.size() && !isBlank(source[cursor]) && source[cursor] != '=' &&
               source[cursor] != '>' && source[cursor] != '/')
            ++cursor;
        std::string key = lowered(source.substr(keyStart, cursor - keyStart));
        if (key.empty()) {
            // A stray '=' or quote where a name should be.
            ++cursor;
            continue;
        }
        while (cursor < source.size() && isBlank(source[cursor]))
            ++cursor;
        std::string value;
        if (cursor < source.size() && source[cursor] == '=') {
            ++cursor;
            while (cursor < source.size() && isBlank(source[cursor]))
                ++cursor;
            if (cursor >= source.size()) return unterminated(source, position);
            const char quote = source[cursor];
            std::size_t valueStart = cursor;
            std::size_t valueEnd = cursor;
            // Only the same quote ends a quoted value, so it may hold blanks, '>' and the other
            // quote.
            if (quote == '\'' || quote == '"') {
                valueStart = cursor + 1;
                valueEnd = source.find(quote, valueStart);
                if (valueEnd == std::string_view::npos) return unterminated(source, position);
                cursor = valueEnd + 1;
            } else {
                // Without quotes a '/' belongs to the value, so a path stays whole.
                while (valueEnd < source.size() && !isBlank(source[valueEnd]) &&
                       source[valueEnd] != '>')
                    ++valueEnd;
                cursor = valueEnd;
            }
            // Decoded only after its bounds are known, so a reference to a quote or '>' cannot end
            // the value early.
            value = HtmlEntities::decode(source.substr(valueStart, valueEnd - valueStart));
        }
        // Attributes of a closing tag are parsed only to find its '>'. For duplicates the first
        // one wins.
        if (tag.kind == HtmlTag::Kind::Open && tag.attribute(key) == nullptr)
            tag.attributes.emplace_back(std::move(key), std::move(value));
    }
}

}  // namespace platform::text
