/*
 * Hooks that scripts register by event name are run around Qt's own cell editing. createEditor
 * asks the CanEdit hooks before an editor opens, and setModelData passes the editor's text through
 * the Commit hooks before the model is written.
 */
#include "client/ui/scripting/bindings/script_edit_delegate.h"

#include <QLineEdit>

namespace kx {

TScriptEditDelegate& TScriptEditDelegate::Of(QAbstractItemView& view) {
    if (auto* d = dynamic_cast<TScriptEditDelegate*>(view.itemDelegate())) return *d;
    // setItemDelegate takes no ownership, so the view is made the parent and frees the delegate.
    auto* d = new TScriptEditDelegate(&view);
    view.setItemDelegate(d);
    return *d;
}

void TScriptEditDelegate::SetCanEdit(const std::string& event, QObject* context, TCanEdit canEdit) {
    CanEdit[event] = std::move(canEdit);
    connect(context, &QObject::destroyed, this, [this, event] { CanEdit.erase(event); });
}

void TScriptEditDelegate::SetCommit(const std::string& event, QObject* context, TCommit commit) {
    Commit[event] = std::move(commit);
    connect(context, &QObject::destroyed, this, [this, event] { Commit.erase(event); });
}

QWidget* TScriptEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    for (const auto& [event, canEdit] : CanEdit)
        if (canEdit && !canEdit(index)) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TScriptEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (Commit.empty() || !line) return QStyledItemDelegate::setModelData(editor, model, index);
    QString text = line->text();
    // Hooks run in the order of their event names and share one text, so a later hook sees what an
    // earlier one changed.
    for (const auto& [event, commit] : Commit)
        if (commit && !commit(index, text)) return;
    model->setData(index, text, Qt::EditRole);
}

}  // namespace kx
