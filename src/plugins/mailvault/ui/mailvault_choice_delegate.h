#pragma once
// The in-place editors of the contact lists: a combo of choices, or a
// button that opens a picker. What a cell offers and what a choice does
// come from the window.
#include <QStyledItemDelegate>

#include <functional>

namespace mailvault {

class TChoiceDelegate : public QStyledItemDelegate {
public:
    // The choices of a cell; none means the cell is not edited. A cell
    // whose only choice is empty gets the picker button.
    std::function<QStringList(const QModelIndex&)> Choices;
    std::function<int(const QModelIndex&)> Current;
    std::function<void(const QModelIndex&, int)> Chosen;
    std::function<void(const QModelIndex&)> Pick;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace mailvault
