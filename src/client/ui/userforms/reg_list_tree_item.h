#pragma once
// A code-list tree of a user form: the tree control that shows a code list
// with the checked code values and their nodes in two parallel lists.
#include <QPointer>

#include <vector>

#include "common/logging/errors.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

class TRegListValue;

// The tree's property that holds the code list (TRegList*) it shows.
inline constexpr const char* kUfdRegListProperty = "kxUfdRegList";

class TRegListTreeItem {
public:
    explicit TRegListTreeItem(TVirtualStringTree* tree) : Tree(tree) {}

    // Raise EKxError "TRegListTreeItem.Add - out of index" when the two lists
    // are out of step.
    void Add(TRegListValue* value, PVirtualNode node);
    void Remove(TRegListValue* value, PVirtualNode node);
    void Clear();

    QPointer<TVirtualStringTree> Tree;
    std::vector<TRegListValue*> Values;  // not owned
    std::vector<PVirtualNode> Nodes;
};

}  // namespace kx
