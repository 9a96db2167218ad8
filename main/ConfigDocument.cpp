/*
 * Fills the server text into a configuration document and derives altered sections from parsed
 * trees. prepare parses, replaces on the serialised form and parses again, so a single text pass
 * reaches element texts and attribute values alike. The section functions build a new tree or
 * change a copy, and leave the section passed in as it was.
 */
#include "main/ConfigDocument.h"

#include <functional>

using platform::XmlDocument;
using platform::XmlNode;

std::string ConfigDocument::replaceAll(std::string_view text, std::string_view placeholder,
                                       std::string_view value) {
    // An empty placeholder would be found at start each time without moving it on, and the loop
    // would never end.
    if (placeholder.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(placeholder, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        result.append(value);
        // The search goes on in the source text, behind the placeholder, so inserted text is not
        // searched: "a" replaced by "aa" turns "aba" into "aabaa".
        start = found + placeholder.size();
    }
    result.append(text.substr(start));
    return result;
}

std::optional<XmlDocument> ConfigDocument::prepare(std::string_view text,
                                                   const std::optional<std::string>& serverOverride,
                                                   std::string* error) {
    std::optional<XmlDocument> parsed = XmlDocument::parse(text, error);
    if (!parsed) return std::nullopt;
    XmlNode server = parsed->root().child("server");
    if (serverOverride) server.setText(*serverOverride);
    // The serialised document holds the server text escaped, so escaping it alike keeps the
    // document well-formed whatever the text holds, in element text and in attribute values.
    const std::string serverText = XmlDocument::escape(server.text());
    const std::string substituted = replaceAll(parsed->toString(), SERVER_PLACEHOLDER, serverText);
    return XmlDocument::parse(substituted, error);
}

XmlNode ConfigDocument::copyWithChild(const XmlNode& section, std::string_view childName,
                                      std::string_view value) {
    // A null section is replaced by an empty element, so the caller still gets a node that carries
    // the child.
    XmlNode copy = section.isNull() ? XmlDocument::create("section").root() : section.copy();
    copy.appendChild(childName).setText(value);
    return copy;
}

XmlNode ConfigDocument::copyReplacingFirst(const XmlNode& section, std::string_view placeholder,
                                           std::string_view value) {
    if (section.isNull()) return XmlNode();
    XmlNode copy = section.copy();
    // A node is tested before its children, and true ends the loops on all levels above, so at
    // most one text changes. Without a match the copy comes back unaltered. The lambda calls
    // itself, which is why it is held in a std::function.
    std::function<bool(XmlNode)> visit = [&](XmlNode node) {
        const std::string own = node.text();
        const std::size_t found = own.find(placeholder);
        if (found != std::string::npos) {
            std::string replaced = own;
            replaced.replace(found, placeholder.size(), value);
            node.setText(replaced);
            return true;
        }
        for (const XmlNode& child : node.children()) {
            if (visit(child)) return true;
        }
        return false;
    };
    visit(copy);
    return copy;
}

XmlNode ConfigDocument::newSection(std::string_view name, std::string_view childName,
                                   std::string_view value) {
    XmlNode section = XmlDocument::create(name).root();
    section.appendChild(childName).setText(value);
    return section;
}
