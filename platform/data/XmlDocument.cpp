/*
 * Reads XML text into a pugixml tree, or starts a new tree with one element, and hands out the
 * root as a handle. Both ways end in the private constructor, so callers get a document only after
 * parse() has found a root element or create() has appended one. root() passes on the shared
 * pointer to the tree, so handles and document work on the same nodes.
 */
#include "platform/data/XmlDocument.h"

#include <pugixml.hpp>

namespace platform {

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
    auto document = std::make_shared<pugi::xml_document>();
    // The default mode already skips comments, processing instructions, the declaration and
    // whitespace-only text; CDATA stays a node of its own and is read as text.
    pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error)
            *error =
                std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return std::nullopt;
    }
    if (!document->document_element()) {
        if (error) *error = "no root element";
        return std::nullopt;
    }
    return XmlDocument(std::move(document));
}

XmlDocument XmlDocument::create(std::string_view rootName) {
    auto document = std::make_shared<pugi::xml_document>();
    // pugixml takes zero-terminated names, which a string_view does not promise, hence the copy.
    const std::string name(rootName);
    document->append_child(name.c_str());
    return XmlDocument(std::move(document));
}

XmlNode XmlDocument::root() const {
    return XmlNode(document_, document_->document_element().internal_object());
}

// Looks at each source character once, so the ampersands it writes are not escaped again. Calling
// it twice on the same text does escape them again.
std::string XmlDocument::escape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\'':
                result += "&apos;";
                break;
            default:
                result += c;
        }
    }
    return result;
}

}  // namespace platform
