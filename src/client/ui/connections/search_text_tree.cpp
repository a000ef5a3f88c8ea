#include "client/ui/connections/search_text_tree.h"

#include <QApplication>
#include <QKeyEvent>

namespace kx {

TSearchTextVTree::TSearchTextVTree(QWidget* parent) : TEmptyTextVTree(parent) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] { EndIncrementalSearch(); });
}

bool TSearchTextVTree::IncrementalSearch(const QString& text) {
    if (text.isEmpty()) return false;
    PVirtualNode start = FocusedNode() ? FocusedNode() : GetFirst();
    PVirtualNode node = start;
    // Once round the list, from the focused row on.
    for (uint32_t steps = 0; node && steps < TotalCount(); ++steps) {
        if (IsVisible(node) && QString::fromStdString(Text(node, SearchColumn)).startsWith(text, Qt::CaseInsensitive)) {
            clearSelection();
            SetFocusedNode(node);
            SetSelected(node, true);
            scrollTo(currentIndex());
            return true;
        }
        node = GetNext(node) ? GetNext(node) : GetFirst();
    }
    return false;
}

void TSearchTextVTree::EndIncrementalSearch() {
    pause_.stop();
    if (!typed_.isEmpty()) SetSearchText({});
}

void TSearchTextVTree::SetSearchText(const QString& text) {
    typed_ = text;
    if (OnSearchTextChanged) OnSearchTextChanged(typed_);
}

void TSearchTextVTree::keyboardSearch(const QString& search) {
    if (search.isEmpty()) return;
    pause_.start(SearchTimeout > 0 ? SearchTimeout : QApplication::keyboardInputInterval());
    SetSearchText(typed_ + search);
    IncrementalSearch(typed_);
}

void TSearchTextVTree::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !typed_.isEmpty()) {
        EndIncrementalSearch();
        e->accept();
        return;
    }
    TEmptyTextVTree::keyPressEvent(e);
}

void TSearchTextVTree::focusOutEvent(QFocusEvent* e) {
    EndIncrementalSearch();
    TEmptyTextVTree::focusOutEvent(e);
}

}  // namespace kx
