#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace platform {

class XmlDocument;

// A handle on one element of a parsed document. Handles keep their document alive and see its
// changes: a section handed to a screen is the live element, not a copy. A missing element is a
// null handle; every read on it gives the empty text and every lookup gives another null handle,
// so `config.child("home").child("src").text()` never needs a test on the way.
class XmlNode {
public:
    XmlNode() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return !isNull(); }

    std::string name() const;
    // The text and CDATA directly inside this element, joined; "" for a null handle.
    std::string text() const;
    // The text of the first child element of that name: the usual way a key is read.
    std::string childText(std::string_view name) const { return child(name).text(); }

    XmlNode child(std::string_view name) const;
    std::vector<XmlNode> children(std::string_view name) const;
    std::vector<XmlNode> children() const;
    XmlNode parent() const;

    bool hasAttribute(std::string_view name) const;
    std::string attribute(std::string_view name) const;

    // Changes; each does nothing on a null handle and answers a null handle where it returns one.
    void setText(std::string_view text);
    void setAttribute(std::string_view name, std::string_view value);
    XmlNode appendChild(std::string_view name);
    // A deep copy of `other` (from any document) as the last child of this element.
    XmlNode appendCopy(const XmlNode& other);

    // This element in a new document of its own: later changes to either side stay apart.
    XmlNode copy() const;
    // The element and its content as XML text, markup characters escaped, without indentation.
    std::string toString() const;

    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
        : document_(std::move(document)), node_(node) {}

    // Elements are never removed, so a handle cannot outlive its element.
    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace platform
