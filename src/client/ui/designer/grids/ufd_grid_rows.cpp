/*
 * Builds caption and editor rows on a tree widget and passes what the user does in them to the
 * derived grid. AddRow stores the row's kind in its item and ties the editor's signal to that
 * kind, so RowEntryChosen and RowButtonClicked never depend on a row's position. After a change
 * the derived grid calls RebuildLater, which runs its Rebuild from the event loop.
 */
#include "client/ui/designer/grids/ufd_grid_rows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "client/ui/designer/grids/ufd_grid_accessible.h"

namespace kx {

namespace {

// Kept on the item of column 0, so rows can be found by kind although their positions vary with
// what is shown.
constexpr int kGridRowKindRole = Qt::UserRole + 1;

QString GridText(const std::string& text) { return QString::fromStdString(text); }

QComboBox* ListEditorOf(const TGridRowEditor& e, bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    for (const std::string& entry : e.entries) combo->addItem(GridText(entry));
    // An editable list may show text that is not among its entries; a fixed list needs an index,
    // where -1 shows nothing chosen.
    if (editable) combo->setEditText(GridText(e.text));
    else combo->setCurrentIndex(e.current);
    return combo;
}

}  // namespace

TComponentText* SingleSelectedComponent(const std::vector<TComponentText*>& selection, const TComponentText* form) {
    // The size test comes first, as front() on an empty selection is undefined.
    return selection.size() == 1 && selection.front() != form ? selection.front() : nullptr;
}

TDesignGridRows::TDesignGridRows(QWidget* parent) : QTreeWidget(parent) {
    InstallDesignGridAccessibility();
    setColumnCount(2);
    setRootIsDecorated(false);
    // Caption and value need no column titles; the captions keep the width they need.
    setHeaderHidden(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

std::vector<int> TDesignGridRows::RowKinds() const {
    std::vector<int> kinds;
    for (int i = 0; i < topLevelItemCount(); ++i) kinds.push_back(topLevelItem(i)->data(0, kGridRowKindRole).toInt());
    return kinds;
}

int TDesignGridRows::RowOfKind(int kind) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kGridRowKindRole).toInt() == kind) return i;
    return -1;
}

QWidget* TDesignGridRows::Editor(int kind) const {
    const int row = RowOfKind(kind);
    return row < 0 ? nullptr : itemWidget(topLevelItem(row), 1);
}

std::string TDesignGridRows::ValueText(int kind) const {
    QWidget* editor = Editor(kind);
    // For a row not shown the editor is null, each cast then gives null, and the result is the
    // empty text.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(editor)) return button->text().toStdString();
    return {};
}

// The cell widgets go with their items, so a pointer from Editor must not be kept across a
// rebuild.
void TDesignGridRows::ClearRows() { clear(); }

void TDesignGridRows::AddRow(int kind, const std::string& caption, const TGridRowEditor& e, bool bold) {
    // Constructing the item with the tree as parent appends it, so rows stand in the order of the
    // AddRow calls, and setItemWidget below finds the item in place.
    auto* item = new QTreeWidgetItem(this);
    item->setData(0, kGridRowKindRole, kind);
    // The caption is a label of the editor, which tells assistive tools what the editor is for.
    auto* label = new QLabel(GridText(caption), this);
    label->setContentsMargins(3, 0, 6, 0);
    QWidget* editor = nullptr;
    if (e.kind == TGridRowEditor::List || e.kind == TGridRowEditor::EditableList) {
        QComboBox* combo = ListEditorOf(e, e.kind == TGridRowEditor::EditableList, this);
        // An editable list reports typed text with entry -1. A fixed one reports its index through
        // activated, which Qt emits for user choices and not for setCurrentIndex, though also when
        // the same entry is chosen again; the receiver has to compare.
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                    [this, kind, combo] { RowEntryChosen(kind, -1, combo->currentText().toStdString()); });
        else
            connect(combo, &QComboBox::activated, this,
                    [this, kind, combo](int entry) { RowEntryChosen(kind, entry, combo->itemText(entry).toStdString()); });
        editor = combo;
    } else if (e.kind == TGridRowEditor::Button) {
        auto* button = new QPushButton(GridText(e.text), this);
        connect(button, &QPushButton::clicked, this, [this, kind] { RowButtonClicked(kind); });
        editor = button;
    } else {
        auto* edit = new QLineEdit(GridText(e.text), this);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, kind, edit] { RowEntryChosen(kind, -1, edit->text().toStdString()); });
        editor = edit;
    }
    // A button's name is its value; the label names the others too.
    if (e.kind != TGridRowEditor::Button) editor->setAccessibleName(GridText(caption));
    label->setBuddy(editor);
    if (bold) {
        QFont font = editor->font();
        font.setBold(true);
        editor->setFont(font);
        editor->setStyleSheet("color: navy");
        label->setFont(font);
    }
    setItemWidget(item, 0, label);
    setItemWidget(item, 1, editor);
}

void TDesignGridRows::RebuildLater() {
    // Several changes within one event share a single rebuild.
    if (rebuildPosted_) return;
    rebuildPosted_ = true;
    // With the grid as context object, the call is dropped if the grid is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Reset before Rebuild, so that a request made during the rebuild posts another one.
        rebuildPosted_ = false;
        Rebuild();
    });
}

}  // namespace kx
