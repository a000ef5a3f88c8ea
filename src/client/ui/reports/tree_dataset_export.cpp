/*
 * Collects tree nodes by a walk description, maps them to their data objects and writes those as
 * rows of a dataset document. The public export functions share this path: WalkExportNodes picks
 * the nodes, ExportObjects turns them into objects, and an append function adds the rows to a
 * fresh document.
 */
#include "client/ui/reports/tree_dataset_export.h"

#include <QItemSelectionModel>

namespace kx {

namespace {

// Builds the model index from the top down by recursion; the root maps to the invalid index, which
// Qt uses as the parent of top-level rows. The second child of the first top node becomes row 1
// under row 0.
QModelIndex ExportNodeIndex(TVirtualStringTree* tree, PVirtualNode node) {
    if (!node || node == tree->RootNode()) return {};
    return tree->model()->index(int(node->Index), 0, ExportNodeIndex(tree, node->Parent));
}

bool ExportNodeSelected(TVirtualStringTree* tree, PVirtualNode node) {
    return tree->selectionModel() && tree->selectionModel()->isSelected(ExportNodeIndex(tree, node));
}

// A node counts as inside itself.
bool InsideOf(PVirtualNode node, PVirtualNode ancestor) {
    for (PVirtualNode n = node; n; n = n->Parent)
        if (n == ancestor) return true;
    return false;
}

// Starts at the first node when given null, otherwise just after the given one, so repeated calls
// go through the selection in tree order.
PVirtualNode NextSelected(TVirtualStringTree* tree, PVirtualNode node) {
    for (PVirtualNode n = node ? tree->GetNext(node) : tree->GetFirst(); n; n = tree->GetNext(n))
        if (ExportNodeSelected(tree, n)) return n;
    return nullptr;
}

const TObjectData* DataObject(PVirtualNode node) { return reinterpret_cast<const TObjectData*>(node->Data); }

std::vector<const TObjectData*> ExportObjects(TVirtualStringTree* tree, const TTreeWalk& walk) {
    // The default reads the node's data as a TObjectData; trees that store something else must set
    // ObjectOf.
    TNodeObject objectOf = walk.ObjectOf ? walk.ObjectOf : TNodeObject(DataObject);
    std::vector<const TObjectData*> objects;
    for (PVirtualNode node : WalkExportNodes(tree, walk))
        if (const TObjectData* object = objectOf(node)) objects.push_back(object);
    return objects;
}

bool InBookmarksWindow(const QWidget* widget) {
    // Compares only the end of the class name because the meta-object's name includes the
    // namespace.
    for (const QObject* o = widget; o; o = o->parent())
        if (std::string(o->metaObject()->className()).ends_with("TfrmBookmarks")) return true;
    return false;
}

}  // namespace

std::vector<PVirtualNode> WalkExportNodes(TVirtualStringTree* tree, const TTreeWalk& walk) {
    std::vector<PVirtualNode> nodes;
    PVirtualNode scope = walk.ParentNode ? walk.ParentNode : tree->RootNode();
    // SelectedOnly takes precedence: such a walk covers the whole tree and ignores ParentNode.
    PVirtualNode node = walk.SelectedOnly ? NextSelected(tree, nullptr)
                        : walk.ParentNode ? tree->GetFirstChild(walk.ParentNode)
                                          : tree->GetFirst();
    while (node) {
        // An invisible node is left out of the result, but the walk still continues from it.
        if (!walk.VisibleOnly || tree->IsVisible(node)) nodes.push_back(node);
        if (walk.SelectedOnly) {
            node = NextSelected(tree, node);
        } else if (walk.TreeOrder) {
            // With children A1 and A2 below A and B after A, a walk that starts under A gets B
            // after A2, finds it outside A and ends.
            node = tree->GetNext(node);
            // The walk stays below the parent node it started from.
            if (node && !InsideOf(node, scope)) node = nullptr;
        } else {
            // Without TreeOrder the walk stays on the level of its first node and does not enter
            // children.
            node = tree->GetNextSibling(node);
        }
    }
    return nodes;
}

XmlDocument ExportFilterListToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias,
                                         bool shortForm, bool withCaptions) {
    XmlDocument doc = CreateDatasetDocument(alias);
    AppendFilterListRows(doc, ExportObjects(tree, walk), shortForm, withCaptions);
    return doc;
}

XmlDocument ExportViewTreeToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias) {
    XmlDocument doc = CreateDatasetDocument(alias);
    // The objects are the same kind as in the filter list export; the extra flag tells the row
    // writer whether the tree sits in a bookmarks window.
    AppendViewTreeRows(doc, ExportObjects(tree, walk), InBookmarksWindow(tree));
    return doc;
}

XmlDocument ExportTreeToDatasetXML(TVirtualStringTree* tree, const TTreeWalk& walk, const std::string& alias,
                                   bool shortForm, bool withCaptions) {
    return ExportFilterListToDatasetXML(tree, walk, alias, shortForm, withCaptions);
}

}  // namespace kx
