#include "client/ui/bookmarks/bookmarks_tree.h"

#include <QApplication>

namespace kx {

TBookmarksTree::TBookmarksTree(QWidget* parent) : TEmptyTextVTree(parent) {}

bool TBookmarksTree::IncrementalSearch(const QString& text) {
    if (text.isEmpty()) return false;
    PVirtualNode start = FocusedNode() ? FocusedNode() : GetFirst();
    PVirtualNode node = start;
    // Once round the list, from the focused row on.
    for (uint32_t steps = 0; node && steps < TotalCount(); ++steps) {
        if (IsVisible(node) && QString::fromStdString(Text(node, 0)).startsWith(text, Qt::CaseInsensitive)) {
            clearSelection();
            SetFocusedNode(node);
            SetSelected(node, true);
            return true;
        }
        node = GetNext(node) ? GetNext(node) : GetFirst();
    }
    return false;
}

void TBookmarksTree::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
    lastKey_.start();
    typed_ += search;
    IncrementalSearch(typed_);
}

}  // namespace kx
