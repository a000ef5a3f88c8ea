// The property editor's value flags: colours and texts by which the client
// marks matching values of objects. They change in the session's table at
// once; the main window writes the table into the connection's flag file
// when the connection closes.
#include <QAction>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace property_editor_flags {

// The colour's place among the five columns; FlagText and FlagEdited use the other numbers
// directly, so moving a column means changing them too.
constexpr int kFlagColourColumn = 3;
// Holds, on column 0, the flag's index in the session's ValueFlags. The index is good until
// entries are removed or reordered, after which the list must be filled again.
constexpr int kFlagEntryRole = Qt::UserRole + 3;

// The colour column: a framed swatch of the flag's colour.
class TFlagColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints first, so the selection background stays visible around the swatch. A
    // 40 by 20 cell leaves a 32 by 14 swatch; the rectangle is drawn one pixel smaller because the
    // pen adds one to each dimension.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant colour = index.data(Qt::UserRole);
        if (!colour.isValid()) return;
        const QRect swatch = option.rect.adjusted(4, 3, -4, -3);
        painter->save();
        painter->setPen(Qt::black);
        painter->setBrush(ToQColor(static_cast<TColor>(colour.toUInt())));
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Gives -1 for no item. A row without the role would read as 0, the first flag, so FillFlagValues
// sets it on each row.
int FlagEntryOf(const QTreeWidgetItem* item) { return item ? item->data(0, kFlagEntryRole).toInt() : -1; }

// The longest text a column of a flag keeps.
std::string FlagText(const QString& text, int column) {
    // The limit counts UTF-16 units before the conversion to UTF-8, so the stored string can have
    // more bytes: 16 letters "č" become 32 bytes.
    const int limit = column == 2 ? 16 : column == 4 ? 64 : 255;
    return text.left(limit).toStdString();
}

}  // namespace property_editor_flags

using namespace property_editor_flags;

void TfrmProperty::CreateFlagsPage() {
    QVBoxLayout* layout = EditorPage(pgFlags, "pgFlags");
    AddActionButtons(layout, pgFlags, {acFlagAdd, acFlagDel});
    vstFlagValues = new QTreeWidget(pgFlags);
    vstFlagValues->setObjectName("vstFlagValues");
    vstFlagValues->setHeaderLabels({QString::fromUtf8("Hodnota"), QString::fromUtf8("Do"),
                                    QString::fromUtf8("Rozšíření"), QString(), QString::fromUtf8("Text")});
    vstFlagValues->setRootIsDecorated(false);
    vstFlagValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // The view does not own its delegate; the parent given here frees it.
    vstFlagValues->setItemDelegateForColumn(kFlagColourColumn, new TFlagColourDelegate(vstFlagValues));
    vstFlagValues->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Adding the actions to the tree gives it their context menu and also makes their widget
    // shortcuts work while it has the focus.
    vstFlagValues->addActions({acFlagAdd, acFlagDel, acFlagColor});
    layout->addWidget(vstFlagValues, 1);
    Notebook->addTab(pgFlags, QString::fromUtf8("Příznaky"));
}

void TfrmProperty::ConnectFlags() {
    connect(acFlagAdd, &QAction::triggered, this, [this] { AddFlagValue(); });
    connect(acFlagDel, &QAction::triggered, this, [this] { DeleteFlagValue(); });
    connect(acFlagColor, &QAction::triggered, this, [this] { PickFlagColor(vstFlagValues->currentItem()); });
    connect(vstFlagValues, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { FlagEdited(item, column); });
    connect(vstFlagValues, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == kFlagColourColumn && item == vstFlagValues->currentItem()) PickFlagColor(item);
    });
    connect(vstFlagValues, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
}

// Lists the flags of the whole session and hides those of other properties, so a row's index
// matches the table. With three flags of which the second is another property's, rows 0 and 2
// show. Clearing deletes the old items, so callers must not keep item pointers across this call.
void TfrmProperty::FillFlagValues() {
    if (!OpenDatabase) return;
    // Setting texts and data emits itemChanged; without this guard FlagEdited would take the
    // filling for user edits and set FlagsChanged.
    fillingFlags_ = true;
    vstFlagValues->clear();
    const TObjPropValueFlags& flags = OpenDatabase->ValueFlags;
    for (size_t i = 0; i < flags.size(); ++i) {
        const TObjPropValueFlag& flag = flags[i];
        auto* item = new QTreeWidgetItem(vstFlagValues);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, QString::fromStdString(flag.Data));
        item->setText(1, QString::fromStdString(flag.DataTo));
        item->setText(2, QString::fromStdString(flag.Extension));
        item->setData(kFlagColourColumn, Qt::UserRole, static_cast<uint>(flag.Color));
        item->setText(4, QString::fromStdString(flag.Text));
        item->setData(0, kFlagEntryRole, static_cast<int>(i));
        item->setHidden(!SameKey(flag.PropertyKey, State.Key));
    }
    fillingFlags_ = false;
    ShowEmptyListText(vstFlagValues, EmptyListText(PendingReplies > 0, Connection != nullptr));
    UpdateActions();
}

// Writes the edited cell straight into the session's table, cut to the column's limit. The colour
// column is left to PickFlagColor.
void TfrmProperty::FlagEdited(QTreeWidgetItem* item, int column) {
    if (fillingFlags_ || !OpenDatabase || column == kFlagColourColumn) return;
    const int entry = FlagEntryOf(item);
    if (entry < 0 || static_cast<size_t>(entry) >= OpenDatabase->ValueFlags.size()) return;
    TObjPropValueFlag& flag = OpenDatabase->ValueFlags[static_cast<size_t>(entry)];
    const std::string text = FlagText(item->text(column), column);
    switch (column) {
        case 0: flag.Data = text; break;
        case 1: flag.DataTo = text; break;
        case 2: flag.Extension = text; break;
        default: flag.Text = text; break;
    }
    // The mode is set again after a change to the value, its upper end or the extension; the text
    // in column 4 does not affect it.
    if (column <= 2) SetObjPropValueFlagMode(flag);
    FlagsChanged = true;
    UpdateActions();
}

// A null item yields entry -1 and returns here, so the item can be used below. Cancelling the
// dialog changes nothing.
void TfrmProperty::PickFlagColor(QTreeWidgetItem* item) {
    const int entry = FlagEntryOf(item);
    if (!OpenDatabase || entry < 0 || static_cast<size_t>(entry) >= OpenDatabase->ValueFlags.size()) return;
    TObjPropValueFlag& flag = OpenDatabase->ValueFlags[static_cast<size_t>(entry)];
    QColorDialog dlgColor(ToQColor(static_cast<TColor>(flag.Color)), this);
    dlgColor.setObjectName("dlgColor");
    if (dlgColor.exec() != QDialog::Accepted) return;
    flag.Color = static_cast<uint32_t>(FromQColor(dlgColor.selectedColor()));
    // Repaints the swatch; the itemChanged it emits is ignored by FlagEdited because of the
    // column.
    item->setData(kFlagColourColumn, Qt::UserRole, static_cast<uint>(flag.Color));
    FlagsChanged = true;
    UpdateActions();
}

// Searches from the bottom for the nearest shown row at or before the entry. With shown entries 0,
// 2 and 5, asking for 4 focuses 2; asking for -1 finds none and leaves the current row as it is.
void TfrmProperty::FocusFlagRow(int entry) {
    for (int i = vstFlagValues->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = vstFlagValues->topLevelItem(i);
        if (item->isHidden() || FlagEntryOf(item) > entry) continue;
        vstFlagValues->setCurrentItem(item);
        item->setSelected(true);
        vstFlagValues->scrollToItem(item);
        return;
    }
}

void TfrmProperty::AddFlagValue() {
    if (!OpenDatabase || State.Mode != 1) return;
    TObjPropValueFlag flag;
    flag.PropertyKey = State.Key;
    flag.Color = kDefaultFlagColor;
    OpenDatabase->ValueFlags.push_back(flag);
    // The new flag carries this property's key, so its row is shown, and being last in the table
    // it is the first one FocusFlagRow meets.
    FillFlagValues();
    const int entry = static_cast<int>(OpenDatabase->ValueFlags.size()) - 1;
    FocusFlagRow(entry);
    if (QTreeWidgetItem* item = vstFlagValues->currentItem()) vstFlagValues->editItem(item, 0);
    FlagsChanged = true;
    UpdateActions();
}

void TfrmProperty::DeleteFlagValue() {
    // Read before the refill, which deletes the current item. The refill then gives the remaining
    // rows their new indexes, and the focus goes to the nearest shown row before the deleted one.
    const int entry = FlagEntryOf(vstFlagValues->currentItem());
    if (!OpenDatabase || entry < 0) return;
    DeleteObjPropValueFlag(OpenDatabase->ValueFlags, entry);
    FillFlagValues();
    FocusFlagRow(entry - 1);
    FlagsChanged = true;
    UpdateActions();
}

}  // namespace kx
