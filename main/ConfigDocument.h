#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/XmlDocument.h"
#include "platform/data/XmlNode.h"

// Preparing the configuration document and deriving sections from it. Outside values (ids, URLs
// taken from records) are only ever written into parsed trees, never pasted into XML text, so a
// value holding "&" or "<" cannot change the document's structure.
class ConfigDocument {
public:
    static constexpr const char* SERVER_PLACEHOLDER = "[server-url]";

    // Parses the document, takes the text of its `server` element (replaced first by
    // serverOverride when given) and puts it in place of every "[server-url]", in element text
    // and attribute values alike, in one left-to-right pass: a server text that itself holds the
    // placeholder is inserted as it is and not looked at again. Null when the text is not
    // well-formed; the reason goes to `error`.
    static std::optional<platform::XmlDocument> prepare(
        std::string_view text, const std::optional<std::string>& serverOverride = std::nullopt,
        std::string* error = nullptr);

    // Every occurrence of `placeholder`, replaced in one left-to-right pass.
    static std::string replaceAll(std::string_view text, std::string_view placeholder,
                                  std::string_view value);

    // A copy of the section with an extra child element holding `value` as its text.
    static platform::XmlNode copyWithChild(const platform::XmlNode& section,
                                           std::string_view childName, std::string_view value);
    // A copy of the section in which the first occurrence of `placeholder` in its element texts
    // (in document order) is replaced by `value`, inserted as text.
    static platform::XmlNode copyReplacingFirst(const platform::XmlNode& section,
                                                std::string_view placeholder,
                                                std::string_view value);
    // A new element `name` with one child element `childName` holding `value`.
    static platform::XmlNode newSection(std::string_view name, std::string_view childName,
                                        std::string_view value);
};
