#pragma once
// A string tree of the lists that finds a row by the leading letters typed
// into it: the letters gather into one search text until a pause, Escape or
// the loss of focus ends the search. The window hears the text to show it.
#include <QString>
#include <QTimer>

#include <functional>

#include "client/ui/connections/empty_text_tree.h"

namespace kx {

class TSearchTextVTree : public TEmptyTextVTree {
    Q_OBJECT
public:
    explicit TSearchTextVTree(QWidget* parent = nullptr);
    // Focuses and selects the first shown row, from the focused one on,
    // whose SearchColumn starts with text (case-insensitive); false when none.
    bool IncrementalSearch(const QString& text);
    // The text typed so far; empty while no search runs.
    const QString& SearchText() const { return typed_; }
    void EndIncrementalSearch();
    // The column whose texts the search compares, and the pause that ends
    // a search (0: the application's keyboard input interval).
    int SearchColumn = 0;
    int SearchTimeout = 0;
    // The search text changed; empty when the search ended.
    std::function<void(const QString&)> OnSearchTextChanged;

protected:
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void SetSearchText(const QString& text);
    QString typed_;
    QTimer pause_;
};

}  // namespace kx
