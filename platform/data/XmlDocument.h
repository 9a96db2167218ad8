#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/XmlNode.h"

namespace pugi {
class xml_document;
}

namespace platform {

// A parsed XML document. Comments, processing instructions, the declaration and whitespace-only
// text are dropped on reading; CDATA is read as text. Copies of an XmlDocument share one tree.
class XmlDocument {
public:
    // Null when the text is not well-formed or has no root element; the reason goes to `error`.
    static std::optional<XmlDocument> parse(std::string_view text, std::string* error = nullptr);
    // A document holding one empty root element.
    static XmlDocument create(std::string_view rootName);

    XmlNode root() const;
    std::string toString() const { return root().toString(); }

    // Makes text safe to paste between tags or inside a quoted attribute of serialised XML.
    static std::string escape(std::string_view text);

private:
    explicit XmlDocument(std::shared_ptr<pugi::xml_document> document)
        : document_(std::move(document)) {}

    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace platform
