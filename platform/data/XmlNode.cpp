/*
 * Wraps raw pugixml element pointers in handles that share ownership of the tree. A method
 * rebuilds a pugixml node from the stored pointer, works on it and pairs an element it returns
 * with the same document; only copy() starts a new one. Reads without a null test rely on
 * pugixml's empty node, which gives empty names, values and ranges.
 */
#include "platform/data/XmlNode.h"

#include <pugixml.hpp>
#include <sstream>

namespace platform {

namespace {

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

pugi::xml_node wrap(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

}  // namespace

std::string XmlNode::name() const {
    return wrap(node_).name();
}

std::string XmlNode::text() const {
    std::string result;
    for (pugi::xml_node part = wrap(node_).first_child(); part; part = part.next_sibling())
        if (isText(part)) result += part.value();
    return result;
}

XmlNode XmlNode::child(std::string_view name) const {
    if (isNull()) return {};
    const std::string key(name);
    pugi::xml_node found = wrap(node_).child(key.c_str());
    return found ? XmlNode(document_, found.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> result;
    const std::string key(name);
    for (pugi::xml_node found : wrap(node_).children(key.c_str()))
        if (found.type() == pugi::node_element)
            result.push_back(XmlNode(document_, found.internal_object()));
    return result;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> result;
    // Text and CDATA nodes are in this range too; the type test keeps them from becoming handles.
    for (pugi::xml_node found : wrap(node_).children())
        if (found.type() == pugi::node_element)
            result.push_back(XmlNode(document_, found.internal_object()));
    return result;
}

// The root element's parent is the document node, which is not an element, so walking up ends
// there with a null handle.
XmlNode XmlNode::parent() const {
    pugi::xml_node up = wrap(node_).parent();
    if (!up || up.type() != pugi::node_element) return {};
    return XmlNode(document_, up.internal_object());
}

bool XmlNode::hasAttribute(std::string_view name) const {
    const std::string key(name);
    // empty() asks whether the attribute is absent, not whether its value is blank: an attribute
    // set to "" still counts, though attribute() reads the same for both.
    return !wrap(node_).attribute(key.c_str()).empty();
}

std::string XmlNode::attribute(std::string_view name) const {
    const std::string key(name);
    return wrap(node_).attribute(key.c_str()).value();
}

void XmlNode::setText(std::string_view text) {
    if (isNull()) return;
    pugi::xml_node node = wrap(node_);
    // Text nodes are never handed out as XmlNodes, so removing them leaves no handle dangling.
    for (pugi::xml_node part = node.first_child(); part;) {
        // Taken before the removal, because remove_child() destroys the part and its link to the
        // next one.
        pugi::xml_node next = part.next_sibling();
        if (isText(part)) node.remove_child(part);
        part = next;
    }
    if (text.empty()) return;
    const std::string value(text);
    // Child elements stay in place, so the new text lands after them.
    node.append_child(pugi::node_pcdata).set_value(value.c_str());
}

void XmlNode::setAttribute(std::string_view name, std::string_view value) {
    if (isNull()) return;
    const std::string key(name);
    const std::string text(value);
    pugi::xml_node node = wrap(node_);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    // An existing attribute is changed where it stands; only a missing one is appended, so
    // repeated calls make no duplicates.
    if (!attribute) attribute = node.append_attribute(key.c_str());
    attribute.set_value(text.c_str());
}

XmlNode XmlNode::appendChild(std::string_view name) {
    if (isNull()) return {};
    const std::string key(name);
    pugi::xml_node added = wrap(node_).append_child(key.c_str());
    return added ? XmlNode(document_, added.internal_object()) : XmlNode();
}

XmlNode XmlNode::appendCopy(const XmlNode& other) {
    if (isNull() || other.isNull()) return {};
    pugi::xml_node added = wrap(node_).append_copy(pugi::xml_node(other.node_));
    return added ? XmlNode(document_, added.internal_object()) : XmlNode();
}

XmlNode XmlNode::copy() const {
    if (isNull()) return {};
    auto document = std::make_shared<pugi::xml_document>();
    // The copy sits directly under the new document, so its parent() is null even when this
    // element has a parent.
    pugi::xml_node root = document->append_copy(wrap(node_));
    return XmlNode(std::move(document), root.internal_object());
}

std::string XmlNode::toString() const {
    if (isNull()) return {};
    std::ostringstream out;
    wrap(node_).print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace platform
