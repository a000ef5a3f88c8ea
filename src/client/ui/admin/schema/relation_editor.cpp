/*
 * Builds the window's pages and ties its controls to State, the in-memory copy of one relation
 * from which both the lists and the save are made. The constructor creates the actions first, then
 * the frame and pages, then the connections, because each step uses pointers set by the one
 * before. An edit in a list goes to State.Props or State.Themes first; the tree is then filled
 * again from there and the actions are updated. Tree items carry just the index of their row in
 * State, so a change to the rows has to be followed by a refill.
 */
#include "client/ui/admin/schema/relation_editor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_copies.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/property_value_dialog.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "common/ui/model/component_model.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "common/language/language_manager.h"
#include "common/ui/model/translate_form.h"

namespace kx {

TfrmRelation::TfrmRelation(QWidget* parent) : TSchemaEditorForm("TfrmRelation", 11, "Vazba", parent) {
    setMinimumSize(450, 300);
    CreatePropertyListActions();
    CreateCheckActions();
    EditActions = {acPost, acAddProp, acDelProp, acCheckAll, acCheckInverse, acDefValues};
    BuildEditorFrame();
    CreateGeneralPage();
    CreateListPages();
    ConnectControls();
    // The texts of the language file, the record fields' labels among them.
    AfterLanguageChange();
    // Comes last because it writes to the check boxes, the array buttons and the property list,
    // which must exist by then. With a null record the window starts as a blank new relation.
    LoadRelation(nullptr);
}

void TfrmRelation::CreateGeneralPage() {
    QFormLayout* form = BuildGeneralPage(tsGeneral);
    cbBidirectional = EditorCheck(tsGeneral, "cbBidirectional", "Obousměrná");
    cbFlagEmpty = EditorCheck(tsGeneral, "cbFlagEmpty", "Povinně vyplnit");
    form->addRow(cbBidirectional);
    form->addRow(cbFlagEmpty);
    form->addRow(BuildArrayKind(tsGeneral, true));
    AddRecordFields(form, tsGeneral);
    cbSystemFlag = EditorCheck(tsGeneral, "cbSystemFlag", "Systémová");
    // Display only: the user cannot click a disabled box, so this flag has no handler in
    // ConnectControls.
    cbSystemFlag->setEnabled(false);
    cbStateFlag = EditorCheck(tsGeneral, "cbStateFlag", "Smazáno");
    form->addRow(cbSystemFlag);
    form->addRow(cbStateFlag);
    mNote = new QPlainTextEdit(tsGeneral);
    mNote->setObjectName("mNote");
    form->addRow(QString::fromUtf8("Popis:"), mNote);
    Notebook->addTab(tsGeneral, QString::fromUtf8("Obecné"));
}

void TfrmRelation::CreateListPages() {
    QVBoxLayout* props = EditorPage(tsProperties, "tsProperties");
    vstProperties = new TSchemaRowsTree(tsProperties);
    vstProperties->setObjectName("vstProperties");
    vstProperties->setHeaderLabels({QString::fromUtf8("Název"), QString::fromUtf8("Implicitní hodnota")});
    vstProperties->setRootIsDecorated(false);
    vstProperties->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstProperties->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstProperties->addActions({acAddProp, acDelProp, acDefValues});
    new TListTypeSearch(vstProperties, {ColumnSearchKey(0)});
    props->addWidget(vstProperties, 1);
    auto* buttons = new QHBoxLayout;
    // The object names are paired with the actions here, so a further button needs just one more
    // pair.
    for (auto [name, action] : {std::pair{"sbAddProp", acAddProp}, std::pair{"Button3", acDelProp},
                                std::pair{"sbDefValues", acDefValues}}) {
        auto* button = new QPushButton(action->text(), tsProperties);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // QAction emits changed for its enabled and visible states too, so code such as
        // UpdateActions sets the action alone and the button follows.
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
            button->setVisible(action->isVisible());
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    props->addLayout(buttons);
    Notebook->addTab(tsProperties, QString::fromUtf8("Vlastnosti"));
    QVBoxLayout* themes = EditorPage(tsThemes, "tsThemes");
    vstThemes = new TSchemaRowsTree(tsThemes);
    vstThemes->setObjectName("vstThemes");
    vstThemes->setHeaderLabels({QString::fromUtf8("Téma")});
    vstThemes->setRootIsDecorated(false);
    vstThemes->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstThemes->addActions({acCheckAll, acCheckInverse});
    new TListTypeSearch(vstThemes, {ColumnSearchKey(0)});
    themes->addWidget(vstThemes);
    Notebook->addTab(tsThemes, QString::fromUtf8("Témata"));
}

void TfrmRelation::ConnectControls() {
    ConnectFrameActions();
    connect(acAddProp, &QAction::triggered, this, [this] { PickProperty(); });
    connect(acDelProp, &QAction::triggered, this, [this] { RemoveSelectedProperties(); });
    connect(acDefValues, &QAction::triggered, this, [this] { EditDefaultValue(); });
    // Shared by both theme actions. Each row goes through CheckThemeRow, as a click by the user
    // does, and the tree is filled once at the end. With two themes checked and unchecked,
    // inverting gives unchecked and checked; without invert both end up checked.
    const auto checkAll = [this](bool invert) {
        for (size_t i = 0; i < State.Themes.size(); ++i)
            CheckThemeRow(State.Themes, i, invert ? !State.Themes[i].Checked : true);
        FillThemes();
        UpdateActions();
    };
    connect(acCheckAll, &QAction::triggered, this, [checkAll] { checkAll(false); });
    connect(acCheckInverse, &QAction::triggered, this, [checkAll] { checkAll(true); });
    // itemChanged is emitted for changes made by code as well as by the user, so the row index is
    // tested before State.Themes is touched.
    connect(vstThemes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = SchemaRowOf(item);
        if (row < 0 || static_cast<size_t>(row) >= State.Themes.size()) return;
        CheckThemeRow(State.Themes, row, item->checkState(0) == Qt::Checked);
        UpdateActions();
    });
    ConnectRecordFields({State.Name, State.Note, State.StateFlag, NameModified, NoteModified, StateTouched});
    // clicked is emitted for the user's action but not for setChecked, so LoadRelation can set the
    // box without marking the relation as changed. A switch to toggled would lose that.
    connect(cbBidirectional, &QCheckBox::clicked, this, [this](bool on) {
        State.Bidirectional = on;
        BidiTouched = true;
        UpdateActions();
    });
    // Required together with an array is a valid relation.
    connect(cbFlagEmpty, &QCheckBox::clicked, this, [this](bool on) {
        State.FlagEmpty = on;
        EmptyTouched = true;
        UpdateActions();
    });
    ConnectArrayKind(State.FlagArray, ArrayTouched);
    connect(vstProperties, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstProperties, &QTreeWidget::itemDoubleClicked, this, [this] { EditDefaultValue(); });
    // Makes the list both a drag source and a drop target: dragging out takes the current
    // selection, dropping in adds rows through DropProperties.
    LinkSchemaDrags(vstProperties, kListTagProperties, &TSchemaRowsMime::Properties, [this] { return SelectedProperties(); },
                    [this](const std::vector<TPropertyData>& rows) { DropProperties(rows); });
}

// The version-dependent parts are set up just when AttachTo reports true, while the themes are
// brought up to date on each call.
void TfrmRelation::SetConnection(TConnectionRec* connection) {
    if (AttachTo(connection)) {
        State.DbGeneration = GetDbVersion();
        ShowFor3x(tsThemes);
        const bool newer = DatabaseVersionAtLeast(*Connection, 4, 0, 2, 0);
        gbArrayKind->setVisible(newer);
        cbFlagEmpty->setVisible(newer);
    }
    LoadThemes();
}

// The default values and the text of an empty list are composed when the list is filled, so a new
// language needs a refill.
void TfrmRelation::AfterLanguageChange() {
    TSchemaEditorForm::AfterLanguageChange();
    FillProperties();
}

// --- Properties page ---

QTreeWidgetItem* TfrmRelation::ItemOfKey(const TRPL_KEY& key) const {
    // Searches the items, not State.Props, because the caller wants something to focus. The
    // position in the tree differs from the row index, hence the step through SchemaRowOf. Null
    // means that no item has the key.
    for (int i = 0; i < vstProperties->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstProperties->topLevelItem(i);
        if (SameKey(State.Props[SchemaRowOf(item)].Data.Key, key)) return item;
    }
    return nullptr;
}

void TfrmRelation::FillProperties() {
    // Focus is carried over the refill by key, since clear() destroys the items. The upper bound
    // matters after a reply has loaded a shorter list: the old item may then hold an index beyond
    // the end of State.Props.
    const int focusedRow = SchemaRowOf(vstProperties->currentItem());
    const TRPL_KEY focused = focusedRow >= 0 && static_cast<size_t>(focusedRow) < State.Props.size()
                                 ? State.Props[focusedRow].Data.Key
                                 : TRPL_KEY{};
    vstProperties->clear();
    // Items are created in name order but keep their index in State.Props. If row 0 is "Zeta" and
    // row 1 is "Alfa", the first item carries 1 and the second 0, so a position in the tree must
    // not be used as an index.
    for (size_t i : SchemaRowsByName(State.Props.rows())) {
        const auto& row = State.Props[i];
        auto* item = new QTreeWidgetItem(vstProperties);
        item->setText(0, ToQString(row.Data.Name));
        item->setText(1, ToQString(PropertyDefaultText(row.Data)));
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
        item->setHidden(row.Hidden);
        // A hidden row does not get the focus back, and an empty key, which stands for no focus
        // before, is not compared at all.
        if (!row.Hidden && !IsEmptyKey(focused) && SameKey(row.Data.Key, focused)) vstProperties->setCurrentItem(item);
    }
    ShowEmptyListText(vstProperties, EmptyListText(PendingReplies > 0, Connection != nullptr));
}

void TfrmRelation::FillThemes() {
    // Without an open database there is no theme cache to pass, so the call gets null in its
    // place.
    FillThemeList(vstThemes, State.Themes, OpenDatabase ? &OpenDatabase->Themes : nullptr);
    acCheckAll->setEnabled(!State.Themes.empty());
    acCheckInverse->setEnabled(!State.Themes.empty());
}

void TfrmRelation::LoadThemes() {
    if (!OpenDatabase) return;
    // The rows are matched with the cache before the tree is filled, because FillThemes shows
    // whatever State.Themes holds at that moment.
    SyncThemeRows(State.Themes, OpenDatabase->Themes);
    FillThemes();
}

std::vector<TPropertyData> TfrmRelation::SelectedProperties() const {
    return SelectedSchemaRows(vstProperties, State.Props);
}

void TfrmRelation::AddProperty(const TPropertyData& picked) {
    TPropertyData copy;
    // Works on a copy, so the picked record stays as the caller passed it.
    CopyPropertyData(copy, picked, false, false);
    State.Props.Add(copy);
    FillProperties();
    // The item exists only after FillProperties, so looking it up any earlier would find nothing.
    FocusSchemaItem(vstProperties, ItemOfKey(copy.Key));
    UpdateActions();
}

void TfrmRelation::DropProperties(const std::vector<TPropertyData>& rows) {
    // Takes several rows at once and, unlike AddProperty, leaves the focus to FillProperties,
    // which keeps it on the row that had it.
    AddDroppedProperties(State.Props, rows, false);
    FillProperties();
    UpdateActions();
}

void TfrmRelation::RemoveSelectedProperties() {
    // A false result means nothing was removed, so neither the list nor the actions need an
    // update.
    if (!RemoveSelectedSchemaRows(vstProperties, State.Props)) return;
    FillProperties();
    UpdateActions();
}

void TfrmRelation::EditDefaultValue() {
    const int row = SchemaRowOf(vstProperties->currentItem());
    // Double click and the action both lead here, and the action may be stale, so a missing
    // current item or a hidden row ends the call quietly.
    if (row < 0 || State.Props[row].Hidden) return;
    TPropertyData& p = State.Props[row].Data;
    // The value editor opens at the lower left corner of the default value's cell; the point is
    // turned into screen coordinates because the cell rectangle is relative to the viewport.
    const QRect cell = vstProperties->visualRect(vstProperties->currentIndex().siblingAtColumn(1));
    if (!EditPropValue(p.Data, p.DataTo, p.Extension, vstProperties->viewport()->mapToGlobal(cell.bottomLeft()),
                       p.SpecialKind, p.Kind))
        return;
    // p refers into State.Props, so the new value is already in place; the row still has to be
    // marked for the change to count. A false answer from the editor returns before this.
    State.Props.MarkChanged(row);
    FillProperties();
    UpdateActions();
}

void TfrmRelation::PickProperty() {
    if (!Connection) return;
    TPropertyData picked;
    const QPoint corner = vstProperties->viewport()->mapToGlobal(QPoint(vstProperties->viewport()->width(), 0));
    SelectPropertyOfClass(Connection, corner, nullptr, nullptr, {}, picked);
    // An empty key means that the picker closed without a choice.
    if (!IsEmptyKey(picked.Key)) AddProperty(picked);
}

}  // namespace kx
