#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirel::platform {

/// An XML element as plain data.
struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; ///< the element's own text and CDATA, joined
    std::vector<XmlNode> children;

    /// Empty when absent.
    const std::string& attribute(std::string_view attributeName) const;

    /// The first child of that name, or null.
    const XmlNode* child(std::string_view childName) const;
    std::vector<const XmlNode*> childrenNamed(std::string_view childName) const;

    /// The elements of that name at any depth, in document order.
    std::vector<const XmlNode*> descendantsNamed(std::string_view descendantName) const;

    std::string toXmlString() const;
};

/// Gives the root element. Entities of a DTD are never expanded.
Result<XmlNode> parseXml(std::string_view text);

} // namespace mirel::platform
