/*
 * Turns XML text into a tree of plain nodes and back, with pugixml to parse and print. `parseXml`
 * copies pugixml's document through `read` into nodes that own their strings, so nothing points
 * into the document once it goes. `toXmlString` builds a new document through `write` and prints
 * it. The searches return pointers into the tree, which hold while the tree lives and its
 * `children` are left alone.
 */
#include "platform/Xml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace mirel::platform {
namespace {

/// Keeps the recursion of copying, searching and destroying a tree well inside the stack.
constexpr int MAX_DEPTH = 200;

bool read(pugi::xml_node element, XmlNode& node, int depth) {
    // The root counts as 1, so 200 levels pass and the 201st fails. The failure goes up through
    // each caller, and `parseXml` drops the half-filled tree.
    if (depth > MAX_DEPTH)
        return false;
    node.name = element.name();
    for (const auto attribute : element.attributes())
        node.attributes.emplace_back(attribute.name(), attribute.value());
    for (const auto child : element.children()) {
        if (child.type() != pugi::node_element)
            node.text += child.value();
        else if (!read(child, node.children.emplace_back(), depth + 1))
            return false;
    }
    return true;
}

void write(const XmlNode& node, pugi::xml_node parent) {
    auto element = parent.append_child(node.name.c_str());
    for (const auto& [name, value] : node.attributes)
        element.append_attribute(name.c_str()) = value.c_str();
    // Text goes in ahead of the children, for `read` does not keep where it stood: x, a child,
    // then y comes back as xy and then the child.
    if (!node.text.empty())
        element.text() = node.text.c_str();
    for (const auto& child : node.children)
        write(child, element);
}

void collect(const XmlNode& node, std::string_view name, std::vector<const XmlNode*>& found) {
    for (const auto& child : node.children) {
        // Adding a match before looking inside it gives document order.
        if (child.name == name)
            found.push_back(&child);
        collect(child, name, found);
    }
}

} // namespace

const std::string& XmlNode::attribute(std::string_view attributeName) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string ABSENT;
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return ABSENT;
}

const XmlNode* XmlNode::child(std::string_view childName) const {
    const auto found = std::ranges::find(children, childName, &XmlNode::name);
    return found == children.end() ? nullptr : &*found;
}

std::vector<const XmlNode*> XmlNode::childrenNamed(std::string_view childName) const {
    std::vector<const XmlNode*> found;
    for (const auto& candidate : children) {
        if (candidate.name == childName)
            found.push_back(&candidate);
    }
    return found;
}

std::vector<const XmlNode*> XmlNode::descendantsNamed(std::string_view descendantName) const {
    std::vector<const XmlNode*> found;
    collect(*this, descendantName, found);
    return found;
}

std::string XmlNode::toXmlString() const {
    pugi::xml_document document;
    write(*this, document);
    std::ostringstream output;
    document.save(output, "  ", pugi::format_indent | pugi::format_no_declaration);
    return output.str();
}

Result<XmlNode> parseXml(std::string_view text) {
    pugi::xml_document document;
    if (const auto parsed = document.load_buffer(text.data(), text.size()); !parsed)
        return Failure{fmt::format("malformed XML at byte {}: {}", parsed.offset, parsed.description())};

    XmlNode root;
    if (!read(document.document_element(), root, 1))
        return Failure{"the XML is nested too deeply"};
    return root;
}

} // namespace mirel::platform
