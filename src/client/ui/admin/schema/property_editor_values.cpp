// The property editor's values page: the allowed values with their order,
// edited in place, added, removed, moved and sorted.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <tuple>

#include "client/core/records/typed_values.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "client/ui/pickers/picker_layout.h"

namespace kx {

namespace property_editor_values {

// Shows the allowed values in a tree, with the binary text of the focused one beside it, and turns
// edits, moves, sorts and drops into changes of State.Values. Each tree item carries the index of
// its row in State.Values, and the handlers go back through that index. FillValues sorts the rows
// by order and rebuilds the tree, so an index taken before it may mean another row afterwards.
// Changes of structure or order refill the tree, while typed changes update the row in place. The
// same page also holds the code-list tree, and the value actions serve whichever is shown.
QString ValQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace property_editor_values

using namespace property_editor_values;

void TfrmProperty::CreateValuesPage() {
    QVBoxLayout* layout = EditorPage(pgValues, "pgValues");
    auto* top = new QHBoxLayout;
    cbRegListType = new QComboBox(pgValues);
    cbRegListType->setObjectName("cbRegListType");
    cbFixedValues = EditorCheck(pgValues, "cbFixedValues", "Pevné hodnoty");
    top->addWidget(cbRegListType, 1);
    top->addWidget(cbFixedValues);
    layout->addLayout(top);
    const std::vector<QToolButton*> buttons = AddActionButtons(
        layout, pgValues, {acAddValue, acEditValue, acDelValue, acSortAll, acSortItemUp, acSortItemDown});
    // Sorting all asks how.
    QToolButton* sortAll = buttons[3];
    auto* menu = new QMenu(sortAll);
    const char* entries[] = {"Podle hodnoty vzestupně", "Podle hodnoty sestupně", "Podle druhé části vzestupně",
                             "Podle druhé části sestupně"};
    // The tag is the entry's position and goes to SortAll as it is: 0 and 1 sort by the value up
    // and down, 2 and 3 by its second part up and down.
    for (int tag = 0; tag < 4; ++tag) {
        QAction* entry = menu->addAction(QString::fromUtf8(entries[tag]));
        entry->setObjectName(QString("miSortPropValues_%1").arg(tag));
        connect(entry, &QAction::triggered, this, [this, tag] { SortAll(tag); });
    }
    sortAll->setMenu(menu);
    // A click opens the menu at once instead of triggering acSortAll.
    sortAll->setPopupMode(QToolButton::InstantPopup);
    pValues = new QWidget(pgValues);
    pValues->setObjectName("pValues");
    auto* values = new QVBoxLayout(pValues);
    values->setContentsMargins(0, 0, 0, 0);
    auto* Splitter1 = new QSplitter(Qt::Horizontal, pValues);
    Splitter1->setObjectName("Splitter1");
    vstValues = new TSchemaRowsTree(Splitter1);
    vstValues->setObjectName("vstValues");
    vstValues->setHeaderLabels({"", "", "", "dokument", "special"});
    vstValues->setRootIsDecorated(false);
    vstValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    vstValues->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstValues->addActions({acAddValue, acEditValue, acDelValue});
    // Typing finds a value by its stored data, failing that by its data-to.
    const auto storedValue = [this](auto part) {
        return [this, part](const QTreeWidgetItem* item) {
            const int row = SchemaRowOf(item);
            if (row < 0 || static_cast<size_t>(row) >= State.Values.size()) return QString();
            return QString::fromStdString(State.Values[row].Data.*part);
        };
    };
    new TListTypeSearch(vstValues, {storedValue(&TEditedPropValue::Data), storedValue(&TEditedPropValue::DataTo)});
    mValueBinary = new QPlainTextEdit(Splitter1);
    mValueBinary->setObjectName("mValueBinary");
    mValueBinary->setEnabled(false);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    values->addWidget(Splitter1);
    layout->addWidget(pValues, 1);
    vstRegList = new QTreeWidget(pgValues);
    vstRegList->setObjectName("vstRegList");
    vstRegList->setHeaderLabels({QString::fromUtf8("Zkratka"), QString::fromUtf8("Název"),
                                 QString::fromUtf8("Dlouhý název"), QString::fromUtf8("Podtyp"),
                                 QString::fromUtf8("Poznámka")});
    vstRegList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstRegList->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstRegList->addActions({acAddValue, acEditValue, acDelValue});
    vstRegList->hide();
    // Typing finds a value by its short name, failing that by its name.
    new TListTypeSearch(vstRegList, {ColumnSearchKey(0), ColumnSearchKey(1)});
    layout->addWidget(vstRegList, 1);
    Notebook->addTab(pgValues, QString::fromUtf8("Hodnoty"));
}

void TfrmProperty::ConnectValues() {
    // The value actions work on the code list while it is shown instead.
    connect(acAddValue, &QAction::triggered, this, [this] { RegListShown() ? AddCodeListValue() : AddValue(); });
    connect(acDelValue, &QAction::triggered, this,
            [this] { RegListShown() ? DeleteCodeListValues() : DeleteSelectedValues(); });
    connect(acSortItemUp, &QAction::triggered, this, [this] { MoveSelectedValues(true); });
    connect(acSortItemDown, &QAction::triggered, this, [this] { MoveSelectedValues(false); });
    connect(acEditValue, &QAction::triggered, this, [this] {
        if (RegListShown()) return EditCodeListValue();
        const auto selected = vstValues->selectedItems();
        // currentColumn is -1 when no cell is current; the first column is edited then.
        if (!selected.isEmpty()) vstValues->editItem(selected.front(), std::max(0, vstValues->currentColumn()));
    });
    connect(vstValues, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        ValueEdited(item, column);
    });
    connect(vstValues, &QTreeWidget::itemSelectionChanged, this, [this] {
        ShowValueBinary();
        UpdateActions();
    });
    connect(vstValues, &QTreeWidget::currentItemChanged, this, [this] { ShowValueBinary(); });
    connect(mValueBinary, &QPlainTextEdit::textChanged, this, [this] { ValueBinaryTyped(); });
    // Special travels in Note and the binary text in ExprData, as a property record has no fields
    // of those names. The Dropped handler below reads the same fields back, so the two must change
    // together.
    vstValues->MakeDrag = [this]() -> TSchemaRowsMime* {
        // Values travel as property records: Data, DataTo, Extension and the order in LinkId.
        auto* rows = new TSchemaRowsMime(0, vstValues, ClassName());
        for (size_t row : SelectedValueRows()) {
            const TEditedPropValue& v = State.Values[row].Data;
            TPropertyData p;
            p.Data = v.Data;
            p.DataTo = v.DataTo;
            p.Extension = v.Extension;
            p.LinkId = v.OrderId;
            p.Note = v.Special;
            p.ExprData = v.DataBinary;
            rows->Properties.push_back(p);
        }
        return rows;
    };
    vstValues->Accepts = [this](const TSchemaRowsMime& rows) {
        // Values are taken from another window of the same class only, never from this list
        // itself.
        return rows.SourceList != vstValues && rows.SourceClass == ClassName() && rows.Tag == 0;
    };
    vstValues->Dropped = [this](const TSchemaRowsMime& rows) {
        for (const TPropertyData& p : rows.Properties) {
            // The copy gets this property's key and leaves its own key at the default, so the
            // source value's key is not carried over. It keeps the source's order number, by which
            // FillValues then places it.
            TEditedPropValue v;
            v.PropertyKey = State.Key;
            v.Data = p.Data;
            v.DataTo = p.DataTo;
            v.Extension = p.Extension;
            v.OrderId = p.LinkId;
            v.Special = p.Note;
            v.DataBinary = p.ExprData;
            State.Values.Append(v);
        }
        State.ValuesChanged = true;
        FillValues();
        UpdateActions();
    };
}

std::vector<size_t> TfrmProperty::SelectedValueRows() const {
    std::vector<size_t> rows;
    for (QTreeWidgetItem* item : vstValues->selectedItems()) rows.push_back(static_cast<size_t>(SchemaRowOf(item)));
    // The selection does not come in row order. Sorted, the front is the topmost selected row,
    // which AddValue uses.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rebuilds the tree from State.Values after sorting them. Focus and selection are remembered by
// content because row numbers do not survive the sort; rows alike in all compared parts are
// therefore selected together.
void TfrmProperty::FillValues() {
    // The focused and selected values stay so across the refill (and its sort).
    const auto signature = [this](int row) {
        const TEditedPropValue& v = State.Values[row].Data;
        return std::tuple(v.Key.DbID, v.Key.ID, v.OrderId, v.Data, v.DataTo, State.Values[row].Mark);
    };
    using TSignature = decltype(signature(0));
    std::optional<TSignature> focused;
    std::vector<TSignature> selected;
    // Must be read before the sort below, while the items' indexes still belong to the rows they
    // were made from.
    if (const int row = SchemaRowOf(vstValues->currentItem()); row >= 0 && static_cast<size_t>(row) < State.Values.size())
        focused = signature(row);
    for (QTreeWidgetItem* item : vstValues->selectedItems())
        if (const int row = SchemaRowOf(item); row >= 0 && static_cast<size_t>(row) < State.Values.size())
            selected.push_back(signature(row));
    fillingValues_ = true;
    SortValuesByOrder(State.Values);
    const QSignalBlocker quiet(vstValues);
    vstValues->clear();
    // The kinds whose values are aligned to the right. With special kind 3 the first column stays
    // on the left: kind 2 then shows column 0 left and column 1 right.
    const bool numeric = (State.Kind >= 1 && State.Kind <= 5) || State.Kind == 14;
    for (size_t i = 0; i < State.Values.size(); ++i) {
        const auto& row = State.Values[i];
        auto* item = new QTreeWidgetItem(vstValues);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, ValQ(FormatValueText(row.Data.Data, State.Kind, State.SpecialKind, false)));
        item->setText(1, ValQ(FormatValueText(row.Data.DataTo, State.Kind, State.SpecialKind, false)));
        item->setText(2, ValQ(row.Data.Extension));
        item->setText(3, ValQ(row.Data.DataBinary));
        item->setText(4, ValQ(row.Data.Special));
        for (int c : {0, 1})
            item->setTextAlignment(c, numeric && !(c == 0 && State.SpecialKind == 3) ? Qt::AlignRight : Qt::AlignLeft);
        // The index counts hidden rows too, so it can be used on State.Values directly.
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
        item->setHidden(row.Hidden);
        // A hidden row keeps its item but is given neither focus nor selection again.
        if (row.Hidden) continue;
        const TSignature mine = signature(static_cast<int>(i));
        // NoUpdate moves the focus without touching the selection, which the next line restores
        // row by row.
        if (focused && *focused == mine) vstValues->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        if (std::find(selected.begin(), selected.end(), mine) != selected.end()) item->setSelected(true);
    }
    fillingValues_ = false;
    ShowEmptyListText(vstValues, EmptyListText(PendingReplies > 0, Connection != nullptr));
    // The tree's signals are blocked during the refill, so the binary text has to be brought up to
    // date by hand.
    ShowValueBinary();
}

void TfrmProperty::ShowValueBinary() {
    const int row = SchemaRowOf(vstValues->currentItem());
    // Two or more selected rows leave the field empty and disabled, so that typing cannot change
    // one of them unnoticed.
    const bool one = row >= 0 && static_cast<size_t>(row) < State.Values.size() && vstValues->selectedItems().size() < 2;
    const QSignalBlocker quiet(mValueBinary);  // showing is no change
    mValueBinary->setPlainText(one ? ValQ(State.Values[row].Data.DataBinary) : QString());
    mValueBinary->setEnabled(one);
}

// Writes the typed text into the focused row at each change. The tree is not refilled, because
// that would set the field's text again and move the cursor to its start.
void TfrmProperty::ValueBinaryTyped() {
    const int row = SchemaRowOf(vstValues->currentItem());
    if (row < 0 || static_cast<size_t>(row) >= State.Values.size()) return;  // no focused value: nothing to change
    State.Values[row].Data.DataBinary = mValueBinary->toPlainText().toStdString();
    State.Values.MarkChanged(row);
    State.ValuesChanged = true;
    {
        // Without this the new cell text would come back through itemChanged and run ValueEdited
        // for the same change.
        const QSignalBlocker quiet(vstValues);
        vstValues->currentItem()->setText(3, mValueBinary->toPlainText());
    }
    UpdateActions();
}

void TfrmProperty::ValueEdited(QTreeWidgetItem* item, int column) {
    // Texts set by a refill are not edits.
    if (fillingValues_) return;
    const int row = SchemaRowOf(item);
    if (row < 0 || static_cast<size_t>(row) >= State.Values.size()) return;
    TEditedPropValue& v = State.Values[row].Data;
    const std::string text = item->text(column).toStdString();
    // Columns 0 and 1 are converted from the shown form to the stored one, the reverse of
    // FormatValueText in FillValues. The others are stored as typed, with the extension limited to
    // 16 bytes and the special text to 255.
    switch (column) {
        case 0: v.Data = ValueTextToStorage(text, State.Kind, State.SpecialKind, false); break;
        case 1: v.DataTo = ValueTextToStorage(text, State.Kind, State.SpecialKind, true); break;
        case 2: v.Extension = text.substr(0, 16); break;
        case 3: v.DataBinary = text; break;
        default: v.Special = text.substr(0, 255); break;
    }
    State.Values.MarkChanged(row);
    State.ValuesChanged = true;
    UpdateActions();
}

void TfrmProperty::AddValue() {
    const std::vector<size_t> selected = SelectedValueRows();
    // -1 tells the function below that no row is selected; otherwise it gets the topmost one.
    const std::ptrdiff_t first = selected.empty() ? -1 : static_cast<std::ptrdiff_t>(selected.front());
    // The kx:: is needed, since the member of the same name hides the free function here.
    const size_t row = kx::AddValue(State.Values, State.Key, edExtension->text().toStdString(), first);
    // Read before FillValues, whose sort can move the new row and make its index stale.
    const int32_t order = State.Values[row].Data.OrderId;
    State.ValuesChanged = true;
    FillValues();
    vstValues->clearSelection();
    for (int i = 0; i < vstValues->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstValues->topLevelItem(i);
        // The order number together with the added mark finds the new row again; the order alone
        // could also fit a stored one.
        if (State.Values[SchemaRowOf(item)].Data.OrderId == order && State.Values[SchemaRowOf(item)].Mark == cmAdded) {
            vstValues->setCurrentItem(item, 0);
            vstValues->editItem(item, 0);
            break;
        }
    }
    UpdateActions();
}

void TfrmProperty::DeleteSelectedValues() {
    if (!RemoveSelectedSchemaRows(vstValues, State.Values)) return;
    // Asked anew instead of set to true, so the flag can also fall back when the removal leaves
    // nothing to save.
    State.ValuesChanged = State.Values.HasChanges();
    FillValues();
    UpdateActions();
}

void TfrmProperty::MoveSelectedValues(bool up) {
    const std::vector<size_t> selected = SelectedValueRows();
    if (selected.empty()) return;
    std::vector<int32_t> orders;
    // The order numbers before the move, needed to find the moved rows after the refill.
    for (size_t row : selected) orders.push_back(State.Values[row].Data.OrderId);
    // When nothing could move, the values are not marked as changed.
    if (!(up ? MoveValuesUp(State.Values, selected) : MoveValuesDown(State.Values, selected))) return;
    State.ValuesChanged = true;
    FillValues();
    for (int i = 0; i < vstValues->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstValues->topLevelItem(i);
        const int32_t order = State.Values[SchemaRowOf(item)].Data.OrderId;
        // A move shifts a value by one place: orders 3 and 4 moved up are looked for at 2 and 3,
        // moved down at 4 and 5.
        for (int32_t before : orders)
            if (order == before + (up ? -1 : 1)) item->setSelected(true);
    }
    UpdateActions();
}

void TfrmProperty::SortAll(int tag) {
    if (State.Values.empty()) return;
    // The sort gets the text formatted as in the cells, not the stored form. It asks for the value
    // or its second part through dataTo.
    SortAllValues(State.Values, tag, [this](const TEditedPropValue& v, bool dataTo) {
        return FormatValueText(dataTo ? v.DataTo : v.Data, State.Kind, State.SpecialKind, false);
    });
    State.ValuesChanged = true;
    FillValues();
    UpdateActions();
}

}  // namespace kx
