#pragma once
// The cell editing of a list view or grid that scripts take part in: a
// script may refuse to edit a cell, and check or change the text its editor
// leaves before it is stored.
#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <functional>
#include <map>
#include <string>

namespace kx {

class TScriptEditDelegate : public QStyledItemDelegate {
public:
    using TCanEdit = std::function<bool(const QModelIndex&)>;
    using TCommit = std::function<bool(const QModelIndex&, QString& text)>;
    // By event: false from any, and the cell gets no editor.
    std::map<std::string, TCanEdit> CanEdit;
    // By event: the text the editor leaves, changed as the script says;
    // false from any, and the cell keeps its old text.
    std::map<std::string, TCommit> Commit;

    // Hooks of an event for as long as context lives.
    void SetCanEdit(const std::string& event, QObject* context, TCanEdit canEdit);
    void SetCommit(const std::string& event, QObject* context, TCommit commit);

    // The view's delegate of this kind, installed on first use.
    static TScriptEditDelegate& Of(QAbstractItemView& view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    using QStyledItemDelegate::QStyledItemDelegate;
};

}  // namespace kx
