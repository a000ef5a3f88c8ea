#pragma once
// The bookmarks window's list: a string tree that paints a text while it
// has no rows and finds a row by the leading letters typed into it.
#include <QElapsedTimer>

#include "client/ui/connections/empty_text_tree.h"

namespace kx {

class TBookmarksTree : public TEmptyTextVTree {
    Q_OBJECT
public:
    explicit TBookmarksTree(QWidget* parent = nullptr);
    // Focuses and selects the first shown row, from the focused one on,
    // whose column 0 starts with text (case-insensitive); false when none.
    bool IncrementalSearch(const QString& text);
    // Typed letters gather into one search text until a pause.
    void keyboardSearch(const QString& search) override;

private:
    QString typed_;
    QElapsedTimer lastKey_;
};

}  // namespace kx
