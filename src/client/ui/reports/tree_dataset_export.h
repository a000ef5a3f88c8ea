#pragma once
// Object lists of the list windows as DATASET documents: the walk over a
// window's tree (selected nodes, tree order or siblings, visible ones), the
// rows by the window's kind. The caller owns the returned document.
#include <functional>
#include <string>

#include "client/core/exports/kartex_export.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// The object a node shows; by default its data points to a TObjectData.
using TNodeObject = std::function<const TObjectData*(PVirtualNode)>;

struct TTreeWalk {
    PVirtualNode ParentNode = nullptr;  // nullptr: from the first top-level node
    bool TreeOrder = false;             // into children, then siblings, then up
    bool SelectedOnly = false;
    bool VisibleOnly = false;
    TNodeObject ObjectOf;
};

// The nodes the walk visits, in order.
std::vector<PVirtualNode> WalkExportNodes(TVirtualStringTree* tree, const TTreeWalk& walk);

XmlDocument ExportFilterListToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias,
                                         bool shortForm, bool withCaptions);
// Bookmarks (a tree inside a TfrmBookmarks window) give their short rows.
XmlDocument ExportViewTreeToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias);
// The generic entry of the object, search, bookmarks and selection windows:
// the filter list's rows.
XmlDocument ExportTreeToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias,
                                   bool shortForm, bool withCaptions);

}  // namespace kx
