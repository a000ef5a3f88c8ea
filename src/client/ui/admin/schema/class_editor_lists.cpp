// The class editor's lists: properties and relations with their detail
// panels, the valid children and the themes. Every change goes into the
// window's edit state first; the lists are then filled again from it.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_copies.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/expression_tester_window.h"
#include "client/ui/admin/schema/property_value_dialog.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace class_editor_lists {

// Kind 0, the default, and every value outside 1 to 3 give an empty text, so the column stays
// blank unless the class sets a kind of its own.
const char* ArrayKindText(int kind) {
    switch (kind) {
        case 1: return "Pole";
        case 2: return "Hodnota";
        case 3: return "Nepovinná";
        default: return "";
    }
}

const char* YesText(bool yes) { return yes ? "Ano" : ""; }

// Fallback text for the warning in PropsDetailChange, handed to LangConst together with the key of
// the translated message.
const char* const kMixError = "Nelze kombinovat pole (0-n) s povinným vyplněním.";

}  // namespace class_editor_lists

using namespace class_editor_lists;

int TfrmClass::PropRowOf(const QTreeWidgetItem* item) const { return SchemaRowOf(item); }
int TfrmClass::RelRowOf(const QTreeWidgetItem* item) const { return SchemaRowOf(item); }

// The list is sorted by name, so a row number in State.Props is not a position in the widget. The
// key is first turned into a row, then the items are searched for the one that stores that row;
// for instance row 0 may sit in the third item. If the key is not found, the negative row keeps
// the loop from starting.
QTreeWidgetItem* TfrmClass::PropItemOfKey(const TRPL_KEY& key) const {
    const std::ptrdiff_t row = State.Props.Find(key);
    for (int i = 0; row >= 0 && i < vstProperties->topLevelItemCount(); ++i)
        if (SchemaRowOf(vstProperties->topLevelItem(i)) == row) return vstProperties->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* TfrmClass::RelItemOfKey(const TRPL_KEY& key) const {
    const std::ptrdiff_t row = State.Rels.Find(key);
    for (int i = 0; row >= 0 && i < vstRelations->topLevelItemCount(); ++i)
        if (SchemaRowOf(vstRelations->topLevelItem(i)) == row) return vstRelations->topLevelItem(i);
    return nullptr;
}

// Turns the current list item into a pointer to the record inside State.Props, so writing through
// it changes the edit state directly. The row number is handed out even when the result is null.
// No current item, a number beyond the rows and a hidden row all give null. Fetch the pointer
// again after adding or removing rows instead of keeping it.
TPropertyData* TfrmClass::FocusedProperty(int* row) {
    const int r = SchemaRowOf(vstProperties->currentItem());
    if (row) *row = r;
    if (r < 0 || static_cast<size_t>(r) >= State.Props.size() || State.Props[r].Hidden) return nullptr;
    return &State.Props[r].Data;
}

// Works like FocusedProperty, but on State.Rels: the result points into the state, and row is set
// before the checks that may return null.
TRelationData* TfrmClass::FocusedRelation(int* row) {
    const int r = SchemaRowOf(vstRelations->currentItem());
    if (row) *row = r;
    if (r < 0 || static_cast<size_t>(r) >= State.Rels.size() || State.Rels[r].Hidden) return nullptr;
    return &State.Rels[r].Data;
}

void TfrmClass::ShowEmptyTexts() {
    // The text depends on whether replies are still awaited and whether there is a connection, so
    // a list that is still loading can be told from one that has nothing to show.
    const std::string text = EmptyListText(PendingReplies > 0, Connection != nullptr);
    for (QTreeView* list : {static_cast<QTreeView*>(vstProperties), static_cast<QTreeView*>(vstRelations),
                            static_cast<QTreeView*>(vstThemes)})
        ShowEmptyListText(list, text);
}

// --- Filling from the state ---

void TfrmClass::FillProperties() {
    // The focus is remembered by key and must be read before clear(), which removes the current
    // item. A row number would not do, since the rows may have changed since the last fill.
    const TRPL_KEY focused = FocusedProperty() ? FocusedProperty()->Key : TRPL_KEY{};
    // Clearing and adding items can move the current item. While the flag is set,
    // PropertyFocusChanged returns at once, so the detail panel is not loaded from a half-filled
    // list.
    filling_ = true;
    vstProperties->clear();
    QTreeWidgetItem* current = nullptr;
    // Items are created in name order, but each one stores its row in State.Props under
    // kSchemaRowRole. That number is the link back to the record for focus, selection and removal.
    for (size_t i : SchemaRowsByName(State.Props.rows())) {
        const auto& row = State.Props[i];
        const TPropertyData& p = row.Data;
        auto* item = new QTreeWidgetItem(vstProperties);
        item->setText(0, ToQString(p.Name));
        item->setText(1, ArrayKindText(ValidArrayKind(p.FlagArray)));
        item->setText(2, YesText(p.FlagEmpty));
        item->setText(3, YesText(!p.ExprData.empty() || !p.ExprDataTo.empty() || !p.ExprExtension.empty()));
        item->setText(4, ToQString(PropertyDefaultText(p)));
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
        // Hidden rows get an item too, so that rows and items stay complete; the item is merely
        // invisible and is passed over when a new focus is chosen. Hiding works here because the
        // item already belongs to the list.
        item->setHidden(row.Hidden);
        if (!row.Hidden && !IsEmptyKey(focused) && p.Key == focused) current = item;
    }
    filling_ = false;
    // When the earlier focus is gone, the first visible item takes over. If all rows are hidden or
    // the list is empty, current stays null.
    if (!current)
        for (int i = 0; i < vstProperties->topLevelItemCount() && !current; ++i)
            if (!vstProperties->topLevelItem(i)->isHidden()) current = vstProperties->topLevelItem(i);
    vstProperties->setCurrentItem(current);
    ShowEmptyTexts();
    // Called explicitly because setting a null item on a freshly cleared list changes nothing and
    // so emits no signal. Without the call the panel of the last property would stay enabled.
    PropertyFocusChanged();
}

void TfrmClass::FillRelations() {
    // The steps follow FillProperties: remember the focus by key, fill with the guard set, restore
    // the focus or take the first visible row, then load the detail panel.
    const TRPL_KEY focused = FocusedRelation() ? FocusedRelation()->Key : TRPL_KEY{};
    filling_ = true;
    vstRelations->clear();
    QTreeWidgetItem* current = nullptr;
    for (size_t i : SchemaRowsByName(State.Rels.rows())) {
        const auto& row = State.Rels[i];
        auto* item = new QTreeWidgetItem(vstRelations);
        item->setText(0, ToQString(row.Data.Name));
        item->setText(1, YesText(row.Data.Bidirectional != 0));
        item->setText(2, ArrayKindText(ValidArrayKind(row.Data.FlagArray)));
        item->setText(3, YesText(row.Data.FlagEmpty));
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
        item->setHidden(row.Hidden);
        if (!row.Hidden && !IsEmptyKey(focused) && row.Data.Key == focused) current = item;
    }
    filling_ = false;
    if (!current)
        for (int i = 0; i < vstRelations->topLevelItemCount() && !current; ++i)
            if (!vstRelations->topLevelItem(i)->isHidden()) current = vstRelations->topLevelItem(i);
    vstRelations->setCurrentItem(current);
    ShowEmptyTexts();
    // Needed for the empty list, where no change of the current item is signalled and the panel
    // still has to be disabled.
    RelationFocusChanged();
}

void TfrmClass::FillChildren() {
    vstValidChildren->clear();
    // Row numbers are sorted instead of the records, so State.Children keeps its order. The
    // comparison ignores case: with Beta in row 0 and alpha in row 1 the order becomes 1, 0. The
    // stable sort leaves equal names in the order of their rows.
    std::vector<size_t> order(State.Children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return LowerCaseUser(State.Children[a].Data.Name) < LowerCaseUser(State.Children[b].Data.Name);
    });
    for (size_t i : order) {
        const auto& row = State.Children[i];
        auto* item = new QTreeWidgetItem(vstValidChildren);
        // The text shows both parts of the key, the database number first: DbID 1 and ID 25 give
        // [1, 25].
        item->setText(0, ToQString("[" + std::to_string(row.Data.Key.DbID) + ", " + std::to_string(row.Data.Key.ID) + "]"));
        item->setText(1, ToQString(row.Data.Name));
        // The small image list belongs to the open database, so without one the class is listed by
        // name alone. The same goes for an empty key or a negative image index.
        if (OpenDatabase && !IsEmptyKey(row.Data.Key) && row.Data.ImageIndex >= 0)
            item->setIcon(1, PictureIcon(OpenDatabase->GetSmallImages(), row.Data.ImageIndex));
        if (row.Data.StateFlag == 1) item->setForeground(1, QBrush(Qt::gray));
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
        item->setHidden(row.Hidden);
    }
}

void TfrmClass::FillThemes() {
    FillThemeList(vstThemes, State.Themes, OpenDatabase ? &OpenDatabase->Themes : nullptr);
    // With no themes there is nothing to check or invert, so both actions follow the number of
    // rows at every refill.
    acCheckAll->setEnabled(!State.Themes.empty());
    acCheckInverse->setEnabled(!State.Themes.empty());
    ShowEmptyTexts();
}

// --- Property detail ---

void TfrmClass::PropertyFocusChanged() {
    if (filling_) return;
    // Filling the fields below makes the message and expression editors emit textChanged, which
    // ends in ExprChange. The guard makes it return early; otherwise merely moving the focus would
    // mark the property as changed.
    propGuard_ = true;
    const TPropertyData* p = FocusedProperty();
    pPropDetail->setEnabled(p != nullptr);
    acDefValues->setEnabled(p != nullptr);
    if (p) {
        // The sentence is put together from language keys that end in the number of the kind. Kind
        // 5 with special kind 2 reads STR_PROPKIND_5, then a comma and STR_PROPSPECIAL_2; with
        // special kind 0 a full stop ends it instead.
        std::string info = LangFormat("STR_PROPTYPEINFO", {LangConst("STR_PROPKIND_" + std::to_string(p->Kind))},
                                      "Vlastnost je typu %s");
        info += p->SpecialKind != 0 ? ", " + LangConst("STR_PROPSPECIAL_" + std::to_string(p->SpecialKind)) : ".";
        lbDataInfo->setText(ToQString(info));
        const std::string special = std::to_string(p->SpecialKind);
        lbDefData->setText(ToQString(LangConst("STR_SKLBL_DATA_" + special) + ":"));
        lbDefDataTo->setText(ToQString(LangConst("STR_SKLBL_DATATO_" + special) + ":"));
        // Special kinds 2 and 3 carry a second value, so the upper field and its expression tab
        // are enabled for them alone.
        const bool range = p->SpecialKind == 2 || p->SpecialKind == 3;
        const bool extension = !ValueKindHidesExtension(p->Kind);
        for (QWidget* w : {static_cast<QWidget*>(lbDefDataTo), static_cast<QWidget*>(edDefDataTo)})
            w->setEnabled(range);
        lbDefExtension->setEnabled(extension);
        edDefExtension->setEnabled(extension);
        // For kind 13 the extension is chosen from the combo box, which replaces the text field in
        // the same row. A stored extension that the combo box does not contain shows its first
        // entry, while the record keeps its value until the user picks one.
        const bool barcode = p->Kind == 13;
        edDefExtension->setVisible(!barcode);
        cbDefExtBarcode->setVisible(barcode);
        if (barcode) {
            const int index = cbDefExtBarcode->findText(ToQString(p->Extension));
            cbDefExtBarcode->setCurrentIndex(index >= 0 ? index : 0);
        }
        // A stored kind outside 0..3 shows as the default.
        arrayGroup_->button(ValidArrayKind(p->FlagArray))->setChecked(true);
        cbFlagEmpty->setChecked(p->FlagEmpty);
        edDefData->setText(ToQString(p->Data));
        edDefDataTo->setText(ToQString(p->DataTo));
        edDefExtension->setText(ToQString(p->Extension));
        mDataExpr->setPlainText(ToQString(p->ExprData));
        edDataExprMsg->setText(ToQString(p->MsgData));
        mDataToExpr->setPlainText(ToQString(p->ExprDataTo));
        edDataToExprMsg->setText(ToQString(p->MsgDataTo));
        mExtensionExpr->setPlainText(ToQString(p->ExprExtension));
        edExtensionExprMsg->setText(ToQString(p->MsgExtension));
        pgExpr->widget(1)->setEnabled(range);
        pgExpr->widget(2)->setEnabled(extension);
    }
    propGuard_ = false;
    UpdateActions();
}

// Stores the one detail field that the user changed in the focused property and refreshes that
// row's texts in place. The list is not refilled, so the focus and the text cursor stay where they
// are while typing. Calls made while the panel is being loaded are ignored through propGuard_.
void TfrmClass::PropsDetailChange(QObject* sender) {
    int row = -1;
    TPropertyData* p = FocusedProperty(&row);
    if (propGuard_ || !p) return;
    // A property cannot be both an array and required. If FlagArray is 1 and the user ticks the
    // required box, the warning appears, the box is unticked and the record stays as it was. If
    // the box is ticked and the user chooses the array button, the default button is checked
    // instead.
    if (sender == rbArrayArray || sender == rbSingleNull || sender == cbFlagEmpty) {
        const bool mixes = sender == cbFlagEmpty ? cbFlagEmpty->isChecked() && (p->FlagArray == 1 || p->FlagArray == 3)
                                                 : sender == rbArrayArray && cbFlagEmpty->isChecked();
        if (mixes) {
            MsgDlg(mtWarning, LangConst("STR_ARRAY_REQUIRED_MIX", kMixError));
            propGuard_ = true;
            if (sender == cbFlagEmpty)
                cbFlagEmpty->setChecked(false);
            else
                rbArrayDefault->setChecked(true);
            propGuard_ = false;
            // The refused choice has already moved the radio button away from the stored kind, so
            // the record is set to the default, 0, to agree with the button now checked. This
            // counts as a change of the property.
            if (sender == rbArrayArray) {
                p->FlagArray = 0;
                State.PropsModified = true;
                State.Props.MarkChanged(row);
            }
            return;
        }
    }
    // Reached only for accepted input, so a refused tick of the required box does not mark the
    // class as modified.
    State.PropsModified = true;
    State.Props.MarkChanged(row);
    if (sender == edDefData)
        p->Data = edDefData->text().toStdString();
    else if (sender == edDefDataTo)
        p->DataTo = edDefDataTo->text().toStdString();
    else if (sender == edDefExtension)
        p->Extension = edDefExtension->text().toStdString();
    else if (sender == cbFlagEmpty)
        p->FlagEmpty = cbFlagEmpty->isChecked();
    else if (auto* radio = qobject_cast<QAbstractButton*>(sender); radio && arrayGroup_->id(radio) >= 0)
        p->FlagArray = static_cast<uint8_t>(arrayGroup_->id(radio));
    if (auto* item = vstProperties->currentItem()) {
        item->setText(1, ArrayKindText(ValidArrayKind(p->FlagArray)));
        item->setText(2, YesText(p->FlagEmpty));
        item->setText(4, ToQString(PropertyDefaultText(*p)));
    }
    UpdateActions();
}

namespace class_editor_lists {

// Removes spaces and tabs at the end; line breaks and leading blanks stay. A text made up of
// blanks alone becomes empty.
std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

}  // namespace class_editor_lists

// The counterpart of PropsDetailChange for the checks. Messages lose their trailing blanks on the
// way into the record, while the field itself keeps them, so a space typed between two words does
// not vanish. Expressions are stored exactly as typed. The checks column then shows whether at
// least one of the three expressions is filled; messages alone do not count.
void TfrmClass::ExprChange(QObject* sender) {
    int row = -1;
    TPropertyData* p = FocusedProperty(&row);
    if (propGuard_ || !p) return;
    State.Props.MarkChanged(row);
    State.PropsModified = true;
    if (sender == edDataExprMsg) p->MsgData = TrimRight(edDataExprMsg->text().toStdString());
    else if (sender == edDataToExprMsg) p->MsgDataTo = TrimRight(edDataToExprMsg->text().toStdString());
    else if (sender == edExtensionExprMsg) p->MsgExtension = TrimRight(edExtensionExprMsg->text().toStdString());
    else if (sender == mDataExpr) p->ExprData = mDataExpr->toPlainText().toStdString();
    else if (sender == mDataToExpr) p->ExprDataTo = mDataToExpr->toPlainText().toStdString();
    else if (sender == mExtensionExpr) p->ExprExtension = mExtensionExpr->toPlainText().toStdString();
    if (auto* item = vstProperties->currentItem())
        item->setText(3, YesText(!p->ExprData.empty() || !p->ExprDataTo.empty() || !p->ExprExtension.empty()));
    UpdateActions();
}

// The tester works on a copy of the expression, and the memo is touched only when it returns true.
// Putting the text back emits textChanged, so ExprChange stores it in the property and marks the
// change; nothing more has to be done here.
void TfrmClass::OpenExpressionEditor(QPlainTextEdit* memo) {
    if (!FocusedProperty()) return;
    std::string expression = memo->toPlainText().toStdString();
    TfrmExpressionEval tester(this);
    if (tester.Execute(expression, {}, false, false, true)) memo->setPlainText(ToQString(expression));
}

void TfrmClass::EditDefaultValues() {
    int row = -1;
    TPropertyData* p = FocusedProperty(&row);
    if (!p) return;
    // The dialog is placed at the lower left corner of the focused row. The rectangle is relative
    // to the viewport and has to be mapped to screen coordinates.
    const QRect rect = vstProperties->visualItemRect(vstProperties->currentItem());
    const QPoint point = vstProperties->viewport()->mapToGlobal(rect.bottomLeft());
    // The dialog is given the strings of the record itself. A false result ends the method before
    // the property is marked as changed.
    if (!EditPropValue(p->Data, p->DataTo, p->Extension, point, p->SpecialKind, p->Kind)) return;
    State.Props.MarkChanged(row);
    State.PropsModified = true;
    // A refill also reloads the detail panel, so the list and the fields both show the new values.
    FillProperties();
    UpdateActions();
}

// --- Relation detail ---

void TfrmClass::RelationFocusChanged() {
    if (filling_) return;
    // Keeps RelsDetailChange from treating the values loaded below as input of the user. With no
    // relation focused, the panel is disabled and its old marks are left alone.
    relGuard_ = true;
    const TRelationData* r = FocusedRelation();
    pRelDetail->setEnabled(r != nullptr);
    if (r) {
        relArrayGroup_->button(ValidArrayKind(r->FlagArray))->setChecked(true);
        cbRelFlagEmpty->setChecked(r->FlagEmpty);
    }
    relGuard_ = false;
    UpdateActions();
}

// Stores the changed array kind or required mark in the focused relation, marks the row and the
// relation list as changed, and rewrites the two columns concerned without refilling the list.
void TfrmClass::RelsDetailChange(QObject* sender) {
    int row = -1;
    TRelationData* r = FocusedRelation(&row);
    if (relGuard_ || !r) return;
    State.RelsModified = true;
    State.Rels.MarkChanged(row);
    if (sender == cbRelFlagEmpty)
        r->FlagEmpty = cbRelFlagEmpty->isChecked();
    else if (auto* radio = qobject_cast<QAbstractButton*>(sender); radio && relArrayGroup_->id(radio) >= 0)
        r->FlagArray = static_cast<uint8_t>(relArrayGroup_->id(radio));
    if (auto* item = vstRelations->currentItem()) {
        item->setText(2, ArrayKindText(ValidArrayKind(r->FlagArray)));
        item->setText(3, YesText(r->FlagEmpty));
    }
    UpdateActions();
}

void TfrmClass::ConnectDetails() {
    connect(vstProperties, &QTreeWidget::currentItemChanged, this, [this] { PropertyFocusChanged(); });
    connect(vstProperties, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // A double click obeys the state of the action, so it opens nothing where the menu entry is
    // disabled.
    connect(vstProperties, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (acDefValues->isEnabled()) EditDefaultValues();
    });
    connect(vstRelations, &QTreeWidget::currentItemChanged, this, [this] { RelationFocusChanged(); });
    connect(vstRelations, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstValidChildren, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // The signal textEdited reports typing only, not setText, so loading a property into these
    // fields does not call the handler.
    for (QLineEdit* edit : {edDefData, edDefDataTo, edDefExtension})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { PropsDetailChange(edit); });
    // Setting the hidden text field from code emits no textEdited, so the handler is called by
    // hand. It is given the text field as sender because the extension is read from there.
    connect(cbDefExtBarcode, &QComboBox::activated, this, [this] {
        if (propGuard_ || !cbDefExtBarcode->isVisible()) return;
        edDefExtension->setText(cbDefExtBarcode->currentText());
        PropsDetailChange(edDefExtension);
    });
    connect(arrayGroup_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) { PropsDetailChange(b); });
    // The signal clicked is not emitted by setChecked, so showing another property does not count
    // as input. The button groups use buttonClicked for the same reason.
    connect(cbFlagEmpty, &QCheckBox::clicked, this, [this] { PropsDetailChange(cbFlagEmpty); });
    // The signal textChanged also fires when code sets the text. OpenExpressionEditor depends on
    // that to get its result stored, and PropertyFocusChanged has to block it with propGuard_.
    for (QLineEdit* edit : {edDataExprMsg, edDataToExprMsg, edExtensionExprMsg})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ExprChange(edit); });
    for (QPlainTextEdit* memo : {mDataExpr, mDataToExpr, mExtensionExpr})
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { ExprChange(memo); });
    connect(sbDataExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mDataExpr); });
    connect(sbDataToExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mDataToExpr); });
    connect(sbExtensionExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mExtensionExpr); });
    connect(relArrayGroup_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) { RelsDetailChange(b); });
    connect(cbRelFlagEmpty, &QCheckBox::clicked, this, [this] { RelsDetailChange(cbRelFlagEmpty); });
    connect(vstThemes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ThemeChecked(item); });

    // A drag out of the list carries the selected properties as records, and a drop passes the
    // received records to DropProperties. The tag identifies the kind of rows, so that properties
    // and relations are not mixed up.
    LinkSchemaDrags(vstProperties, kListTagProperties, &TSchemaRowsMime::Properties, [this] { return SelectedProperties(); },
                    [this](const std::vector<TPropertyData>& rows) { DropProperties(rows); });
    LinkSchemaDrags(vstRelations, kListTagRelations, &TSchemaRowsMime::Relations, [this] { return SelectedRelations(); },
                    [this](const std::vector<TRelationData>& rows) { DropRelations(rows); });
    // Rows are taken when they are themes of another list. Dropping the list onto itself would
    // only check its own rows.
    vstThemes->Accepts = [this](const TSchemaRowsMime& rows) {
        return rows.Tag == kListTagThemes && rows.SourceList != vstThemes;
    };
    vstThemes->Dropped = [this](const TSchemaRowsMime& rows) {
        // Every dropped key is looked up among the class's themes. Matches are checked, and a key
        // without a match is passed over.
        for (const TRPL_KEY& key : rows.Keys)
            for (size_t i = 0; i < State.Themes.size(); ++i)
                if (SameKey(State.Themes[i].Key, key)) CheckTheme(State, i, true);
        FillThemes();
        UpdateActions();
    };
}

// --- Adding, removing, dropping ---

std::vector<TPropertyData> TfrmClass::SelectedProperties() const {
    return SelectedSchemaRows(vstProperties, State.Props);
}

std::vector<TRelationData> TfrmClass::SelectedRelations() const {
    return SelectedSchemaRows(vstRelations, State.Rels);
}

// The picked record is copied before it enters the state. The flags are computed before the
// refill, and the focus is set after it because the refill replaces all items. The row returned by
// Add leads to the key, and the key to the new item.
void TfrmClass::AddProperty(const TPropertyData& picked) {
    TPropertyData copy;
    CopyPropertyData(copy, picked, false, false);
    const size_t row = State.Props.Add(copy);
    RecomputeListFlags(State);
    FillProperties();
    FocusSchemaItem(vstProperties, PropItemOfKey(State.Props[row].Data.Key));
    UpdateActions();
}

void TfrmClass::DropProperties(const std::vector<TPropertyData>& rows) {
    // All rows are added first, so the flags and the list are brought up to date once for the
    // whole drop.
    AddDroppedProperties(State.Props, rows, true);
    RecomputeListFlags(State);
    FillProperties();
    UpdateActions();
}

void TfrmClass::AddRelation(const TRelationData& picked) {
    TRelationData copy;
    CopyRelationData(copy, picked, false);
    const size_t row = State.Rels.Add(copy);
    RecomputeListFlags(State);
    FillRelations();
    // Several rows can be selected here, so the old selection is dropped first. The new relation
    // then stands alone, and a following removal does not take other rows with it.
    vstRelations->clearSelection();
    if (QTreeWidgetItem* item = RelItemOfKey(State.Rels[row].Data.Key)) {
        vstRelations->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateActions();
}

void TfrmClass::DropRelations(const std::vector<TRelationData>& rows) {
    // Each source is copied into a fresh record, so nothing carries over from one relation to the
    // next.
    for (const TRelationData& source : rows) {
        TRelationData copy;
        CopyRelationData(copy, source, false);
        State.Rels.Add(copy);
    }
    RecomputeListFlags(State);
    FillRelations();
    UpdateActions();
}


void TfrmClass::RemoveSelectedProperties() {
    // When nothing was removed the method stops here, which spares a refill and leaves the flags
    // untouched.
    if (!RemoveSelectedSchemaRows(vstProperties, State.Props)) return;
    RecomputeListFlags(State);
    FillProperties();
    UpdateActions();
}

void TfrmClass::RemoveSelectedRelations() {
    if (!RemoveSelectedSchemaRows(vstRelations, State.Rels)) return;
    RecomputeListFlags(State);
    FillRelations();
    UpdateActions();
}

void TfrmClass::PickProperty() {
    if (!Connection) return;
    TPropertyData picked;
    SelectPropertyOfClass(Connection, vstProperties->viewport()->mapToGlobal(QPoint(0, 0)), nullptr, nullptr, {},
                          picked);
    // The picker reports its choice through picked. If the key is still empty nothing was chosen,
    // and the class stays unchanged.
    if (!IsEmptyKey(picked.Key)) AddProperty(picked);
}

void TfrmClass::PickRelation() {
    if (!Connection) return;
    const QPoint topLeft = vstRelations->viewport()->mapToGlobal(QPoint(0, 0));
    const int rowHeight = vstRelations->fontMetrics().height() + 4;
    const int iconWidth = vstRelations->iconSize().width();
    const int margin = 4;
    // The picker covers the list from its second row on, with an icon's width and a margin left
    // free on both sides. With the list at 100, 200, a width of 400, rows of 20 and icons of 16
    // pixels, it spans 120 to 480 across and 220 to 412 down.
    TPickerRect rect{topLeft.x() + iconWidth + margin, topLeft.y() + rowHeight,
                     topLeft.x() + vstRelations->viewport()->width() - margin - iconWidth,
                     topLeft.y() + rowHeight + 192};
    TRelationData picked;
    SelectRelation(Connection, rect, nullptr, false, picked);
    if (!IsEmptyKey(picked.Key)) AddRelation(picked);
}

// --- Valid children and tree display ---

void TfrmClass::AddValidChild(const TClassData& picked) {
    const size_t row = State.Children.Add(picked);
    RecomputeListFlags(State);
    FillChildren();
    // FillChildren does not restore the focus, so the new class is found by its stored row and
    // made current.
    for (int i = 0; i < vstValidChildren->topLevelItemCount(); ++i)
        if (SchemaRowOf(vstValidChildren->topLevelItem(i)) == static_cast<int>(row))
            vstValidChildren->setCurrentItem(vstValidChildren->topLevelItem(i));
    // A listed class contradicts both the setting that allows any class and the single class
    // display, so the first is unchecked and the second goes back to general.
    cbAnyValidChildren->setChecked(false);
    if (rbTreeSingle->isChecked()) ChooseTreeDisplay(false);
    UpdateActions();
}

void TfrmClass::PickValidChild() {
    if (!Connection) return;
    TfrmClassPopup4 picker;
    picker.SetConnection(Connection);
    TClassData picked;
    // The picker opens directly below the add button, at its lower left corner in screen
    // coordinates.
    const QPoint point = tbAddClass->mapToGlobal(QPoint(0, tbAddClass->height()));
    if (picker.ExecuteForClass(GetSolId(), LangConst("STR_SELECT_VALID_CHILD", "Vyberte povolenou podřízenou třídu"),
                               point, picked) &&
        !IsEmptyKey(picked.Key))
        AddValidChild(picked);
}

void TfrmClass::RemoveSelectedChildren() {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : vstValidChildren->selectedItems()) rows.push_back(SchemaRowOf(item));
    // Rows are removed from the highest number down, so that a removal cannot shift the numbers
    // still to be handled. For rows 1 and 3 the order is 3, then 1.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) State.Children.Remove(row);
    RecomputeListFlags(State);
    FillChildren();
    // An empty list of allowed classes is shown as any class being allowed.
    if (State.Children.empty() && !cbAnyValidChildren->isChecked()) cbAnyValidChildren->setChecked(true);
    UpdateActions();
}

// Switching the setting on removes the listed classes and gives up the single class display, which
// needs a class in the list. Switching it off shows the rows again through ShowAll. Both
// directions mark the children as modified and rebuild the list.
void TfrmClass::SetAnyValidChildren(bool any) {
    cbAnyValidChildren->setChecked(any);
    if (any) {
        State.Children.RemoveAll();
        if (rbTreeSingle->isChecked()) {
            rbTreeGeneral->setChecked(true);
            State.TreeSingle = false;
        }
    } else {
        State.Children.ShowAll();
    }
    State.ChildrenModified = true;
    RecomputeListFlags(State);
    FillChildren();
    UpdateActions();
}

// Marks the display as touched by the user and keeps it consistent with the list of classes. The
// single display excludes the any class setting, while the general display turns that setting on
// when no visible class is left. The flags are recomputed after State has its final values.
void TfrmClass::ChooseTreeDisplay(bool single) {
    State.TreeTouched = true;
    (single ? rbTreeSingle : rbTreeGeneral)->setChecked(true);
    if (single) {
        ChooseTreeSingle(State);
        cbAnyValidChildren->setChecked(false);
    } else {
        State.TreeSingle = false;
        // Hidden rows do not count here, so a list whose classes were all hidden is treated as
        // empty.
        if (State.Children.VisibleCount() == 0) cbAnyValidChildren->setChecked(true);
    }
    RecomputeListFlags(State);
    FillChildren();
    UpdateActions();
}

// --- Themes ---

void TfrmClass::ThemeChecked(QTreeWidgetItem* item) {
    if (filling_) return;
    const int row = SchemaRowOf(item);
    // The item's row is checked against the themes before use, because an item without a valid row
    // would index outside State.Themes.
    if (row < 0 || static_cast<size_t>(row) >= State.Themes.size()) return;
    CheckTheme(State, row, item->checkState(0) == Qt::Checked);
    UpdateActions();
}

void TfrmClass::LoadThemes() {
    // The rows of the class are first matched with the themes of the open database. Without an
    // open database the existing rows are shown as they are.
    if (OpenDatabase) SyncThemeRows(State.Themes, OpenDatabase->Themes);
    FillThemes();
}

}  // namespace kx
