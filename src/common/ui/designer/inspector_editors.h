#pragma once
// The value editors of the property inspector, one widget each so that
// Enter commits and Esc restores: a line edit for texts and numbers, a
// list of the stored identifiers for Booleans, enumerations and component
// references, an editable list of colour names with a colour dialog at its
// end, and line edits with a button for fonts, string lists and pictures.
#include <QPointer>
#include <QStyledItemDelegate>

namespace kx {

class TPropertyInspector;

class TInspectorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TInspectorDelegate(TPropertyInspector* inspector);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QWidget* OpenEditor() const { return open_; }

private:
    QWidget* ButtonEditor(QWidget* parent, int row) const;
    TPropertyInspector* inspector_;
    mutable QPointer<QWidget> open_;
};

// The text a colour editor list ends with: choosing it opens the dialog.
QString CustomColourItem();

}  // namespace kx
