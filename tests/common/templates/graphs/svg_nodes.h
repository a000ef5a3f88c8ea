#pragma once
// Finding the shapes of a drawn chart in its SVG document: by the class that
// names their kind ("bar", "mark") and by the id of a part ("plot-area").
#include <string>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx::test {

// Appends every element under node whose class is className, in document order.
inline void CollectByClass(const XmlNode& node, const std::string& className, std::vector<XmlNode>& found) {
    for (const XmlNode& child : node.children()) {
        if (child.attr("class") == className) found.push_back(child);
        CollectByClass(child, className, found);
    }
}

// The first element under node with that id; a null node when there is none.
inline XmlNode FindById(const XmlNode& node, const std::string& id) {
    for (const XmlNode& child : node.children()) {
        if (child.attr("id") == id) return child;
        if (XmlNode deeper = FindById(child, id)) return deeper;
    }
    return {};
}

}  // namespace kx::test
