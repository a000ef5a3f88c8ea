#pragma once
// Trees that show a centred text while they have no rows, so that an empty
// list is told apart from one still loading or failed to draw.
#include <QTreeWidget>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// Paints text centred in the view's viewport (after the view drew itself).
void PaintEmptyText(QAbstractItemView* view, const QString& text);
// The language's "empty" text.
QString EmptyListText();

class TEmptyTextTree : public QTreeWidget {
    Q_OBJECT

public:
    // Starts with the language's "empty" text.
    explicit TEmptyTextTree(QWidget* parent = nullptr);
    QString EmptyText;
    // Takes the text of the current language again.
    void LanguageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The same for the string tree of the lists.
class TEmptyTextVTree : public TVirtualStringTree {
    Q_OBJECT

public:
    explicit TEmptyTextVTree(QWidget* parent = nullptr);
    QString EmptyText;
    void LanguageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kx
