// The pages of the actions on property values: add (8), change (9, then 14)
// and delete (10), with their property fields, value grids, kind selectors
// and the rules that enable Next.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/records/record_copies.h"
#include "client/core/records/record_keys.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/groupactions/group_fields.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// The index of an item in a kind selector is the property kind itself, so this count, the images
// and the STR_PROPKIND_ texts 0 to 16 must stay in step.
constexpr int kGpKindCount = 17;

QComboBox* GpKindSelector(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setAccessibleName(name);
    // Items start with an image and no text; TranslatePropertyPages fills in the names.
    for (int k = 0; k < kGpKindCount; ++k) c->addItem(frmDM().ilPropKinds16.Image(k), QString());
    return c;
}

QLabel* GpLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    return l;
}

// The three check boxes with their grids, one per line, on the panel.
void GpLayBoxes(TGroupValueBoxes& boxes) {
    // The layout is installed on the panel, so the check boxes and grids become its children and
    // are disabled along with it.
    auto* grid = new QGridLayout(boxes.Panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (TGroupValueBox& b : boxes) {
        grid->addWidget(b.Check, row, 0);
        // The row moves on only after both widgets are placed, which puts the three boxes on rows
        // 0, 1 and 2.
        grid->addWidget(b.Grid, row++, 1);
    }
}

void GpSetEnabled(const TGroupValueBox& box, bool on) {
    box.Check->setEnabled(on);
    box.Grid->setEnabled(on);
}

// Enables the boxes of a value by the parts that apply while on is set.
void GpApplyBoxes(TGroupValueBoxes& boxes, const TObjPropData& value, bool on) {
    boxes.Panel->setEnabled(on);
    // Data follows the switch alone, while the other two also need their part to apply to the
    // value. With the switch on and no second data part, Data can be edited and DataTo stays grey.
    GpSetEnabled(boxes.Data, on);
    GpSetEnabled(boxes.DataTo, on && ValuePartApplicable(value, gvpDataTo));
    GpSetEnabled(boxes.Extension, on && ValuePartApplicable(value, gvpExtension));
}

// A page of a value: its top widgets, the kind selector, the value's boxes
// and the warning, one under another.
void GpLayValuePage(QWidget* page, std::initializer_list<QWidget*> top, QLabel* kindLabel, QComboBox* kind,
                    TGroupValueBoxes& boxes, QLabel* warning) {
    auto* l = new QVBoxLayout(page);
    for (QWidget* w : top) l->addWidget(w);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(kind, 1);
    l->addLayout(kindRow);
    GpLayBoxes(boxes);
    l->addWidget(boxes.Panel);
    l->addWidget(warning);
    l->addStretch(1);
}

// Chosen by hand: the kind comes first when it may be chosen, else the data.
void GpKindOrData(QComboBox* kind, TGroupValueBoxes& boxes) {
    // The selector must already be in its current state here, so callers run the page's rule
    // first. When a picked property fixes the kind, the selector is disabled and the Data box is
    // ticked instead.
    if (kind->isEnabled())
        kind->setFocus();
    else
        boxes.Data.Check->setChecked(true);
}

void GpUncheck(TGroupValueBoxes& boxes) {
    // Clearing a box that was ticked emits toggled, which runs the page's rule through the
    // connections made in BuildPropertyPages.
    for (TGroupValueBox& b : boxes) b.Check->setChecked(false);
}

}  // namespace

// Builds the four pages and ties their widgets to two values. OldValue serves the add page, the
// filter of the change page and the filter of the delete page; NewValue serves the second change
// page. The sharing works because one action runs at a time and PreparePropertyAction resets both
// values.
void TfrmGroupActions::BuildPropertyPages() {
    // Add property
    QWidget* page = pgcBody->widget(gaAddProperty);
    auto* l = new QVBoxLayout(page);
    AddPropField = NewGroupChooserField(page, "AddProp", [this] { PickAddProperty(); });
    lblAddPropWarning = NewGroupWarning("lblAddPropWarning");
    vstAddPropValue = NewValueGrid("vstAddPropValue", 3);
    // The grid is given the address of OldValue, so what is typed on the add page is what
    // SendPropertyAction later sends.
    InstallValueGrid(vstAddPropValue, &OldValue, -1, nullptr, false);
    auto* conditions = new QGroupBox;
    conditions->setObjectName("grpAddPropCondition");
    auto* cl = new QVBoxLayout(conditions);
    rgbAddPropCondition = new QButtonGroup(conditions);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton;
        r->setObjectName(QString("rbtAddPropCondition%1").arg(i));
        r->setAccessibleName(r->objectName());
        // The ids 0, 1 and 2 are the condition passed to AddPropertyParams and tested in
        // PropertyConfirmItems, so the order of the buttons matters.
        rgbAddPropCondition->addButton(r, i);
        cl->addWidget(r);
    }
    l->addWidget(AddPropField.Panel);
    l->addWidget(lblAddPropWarning);
    l->addWidget(vstAddPropValue);
    l->addWidget(conditions);
    l->addStretch(1);

    // Change property, the old property and filter
    tabChangeProp = page = pgcBody->widget(gaChangeProperty);
    EditPropOldField = NewGroupChooserField(page, "EditPropOld", [this] { PickOldProperty(); });
    chkEditPropAddIfNotExist = NewGroupCheck("chkEditPropAddIfNotExist");
    chkEditPropOldFindByValue = NewGroupCheck("chkEditPropOldFindByValue");
    lblEditPropOldKind = GpLabel("lblEditPropOldKind");
    cmbEditPropOldKind = GpKindSelector("cmbEditPropOldKind");
    EditPropOld = NewValueBoxes("EditPropOld", &OldValue, false);
    lblEditPropWarning = NewGroupWarning("lblEditPropWarning");
    GpLayValuePage(page, {EditPropOldField.Panel, chkEditPropAddIfNotExist, chkEditPropOldFindByValue},
                   lblEditPropOldKind, cmbEditPropOldKind, EditPropOld, lblEditPropWarning);
    // clicked comes only from the user, so setChecked in PreparePropertyAction does not move the
    // focus. The rule runs first because GpKindOrData looks at whether the selector is enabled.
    connect(chkEditPropOldFindByValue, &QCheckBox::clicked, this, [this] {
        ApplyEditFindByValue();
        if (chkEditPropOldFindByValue->isChecked()) GpKindOrData(cmbEditPropOldKind, EditPropOld);
    });
    connect(cmbEditPropOldKind, &QComboBox::activated, this, [this](int kind) {
        // Both values take the kind, so the new value starts out as the same kind as the old one.
        // The rule comes last because the parts that apply are read from the changed value.
        SetValueKind(OldValue, kind);
        SetValueKind(NewValue, kind);
        EndBoxesEdit(EditPropOld);
        ApplyEditFindByValue();
    });

    // Change property, the new property and value
    page = pgcBody->widget(gpChangeProp2);
    EditPropNewField = NewGroupChooserField(page, "EditPropNew", [this] { PickNewProperty(); });
    rbtEditPropLastValue = new QRadioButton;
    rbtEditPropLastValue->setObjectName("rbtEditPropLastValue");
    rbtEditPropNewValue = new QRadioButton;
    rbtEditPropNewValue->setObjectName("rbtEditPropNewValue");
    rbtEditPropNewValue->setAccessibleName("rbtEditPropNewValue");
    lblEditPropNewKind = GpLabel("lblEditPropNewKind");
    cmbEditPropNewKind = GpKindSelector("cmbEditPropNewKind");
    EditPropNew = NewValueBoxes("EditPropNew", &NewValue, true);
    lblEditPropNewWarning = NewGroupWarning("lblEditPropNewWarning");
    GpLayValuePage(page, {EditPropNewField.Panel, rbtEditPropLastValue, rbtEditPropNewValue}, lblEditPropNewKind,
                   cmbEditPropNewKind, EditPropNew, lblEditPropNewWarning);
    // toggled also fires when the other radio button takes over or code changes the choice, so the
    // boxes stay in step. The clicked handler below only moves the focus, and Qt emits it after
    // toggled, when the selector's state is already up to date.
    connect(rbtEditPropNewValue, &QRadioButton::toggled, this, [this] { ApplyEditNewValue(); });
    connect(rbtEditPropNewValue, &QRadioButton::clicked, this,
            [this] { GpKindOrData(cmbEditPropNewKind, EditPropNew); });
    connect(cmbEditPropNewKind, &QComboBox::activated, this, [this](int kind) {
        // Only the new value changes kind here; the filter on the first page keeps its own.
        SetValueKind(NewValue, kind);
        EndBoxesEdit(EditPropNew);
        ApplyEditNewValue();
    });

    // Delete property
    page = pgcBody->widget(gaDeleteProperty);
    DelPropField = NewGroupChooserField(page, "DelProp", [this] { PickDelProperty(); });
    chkDelPropByValue = NewGroupCheck("chkDelPropByValue");
    lblDelPropKind = GpLabel("lblDelPropKind");
    cmbDelPropKind = GpKindSelector("cmbDelPropKind");
    DelProp = NewValueBoxes("DelProp", &OldValue, false);
    lblDelPropWarning = NewGroupWarning("lblDelPropWarning");
    GpLayValuePage(page, {DelPropField.Panel, chkDelPropByValue}, lblDelPropKind, cmbDelPropKind, DelProp,
                   lblDelPropWarning);
    connect(chkDelPropByValue, &QCheckBox::clicked, this, [this] {
        // Turning the filter on ticks Data at once, so the filter has a part to compare from the
        // start.
        if (chkDelPropByValue->isChecked()) DelProp.Data.Check->setChecked(true);
        ApplyDelFindByValue();
        // The focus is set after the rule has enabled the grid, since a disabled widget cannot
        // take it. The toggled handler cannot be relied on for this: it may run while the grid is
        // still disabled, or not at all if Data was already ticked.
        if (chkDelPropByValue->isChecked()) DelProp.Data.Grid->setFocus();
    });
    connect(cmbDelPropKind, &QComboBox::activated, this, [this](int kind) {
        SetValueKind(OldValue, kind);
        EndBoxesEdit(DelProp);
        ApplyDelFindByValue();
    });

    // A ticked box focuses its grid and the page's rule follows.
    const auto follow = [this](TGroupValueBoxes& boxes, void (TfrmGroupActions::*apply)()) {
        for (TGroupValueBox& b : boxes)
            connect(b.Check, &QCheckBox::toggled, this, [this, grid = b.Grid, apply](bool on) {
                // The visibility test keeps the focus still when boxes change while the wizard is
                // hidden.
                if (on && grid->isEnabled() && isVisible()) grid->setFocus();
                (this->*apply)();
            });
    };
    // Each group of boxes calls its own page's rule, because a tick can be what enables Next
    // there.
    follow(EditPropOld, &TfrmGroupActions::ApplyEditFindByValue);
    follow(EditPropNew, &TfrmGroupActions::ApplyEditNewValue);
    follow(DelProp, &TfrmGroupActions::ApplyDelFindByValue);
    // Up in a filter grid goes to the page's kind selector.
    for (auto* boxes : {&EditPropOld, &DelProp})
        for (TGroupValueBox& b : *boxes) b.Grid->installEventFilter(this);
}

// Sets the texts of the widgets made by BuildPropertyPages, which must have run before. It changes
// captions only, so choices and values survive a call.
void TfrmGroupActions::TranslatePropertyPages() {
    const QString data = QString::fromStdString(LangConst("GA_DATA"));
    const QString dataTo = QString::fromStdString(LangConst("GA_DATATO"));
    const QString extension = QString::fromStdString(LangConst("GA_EXTENSION"));
    for (auto* boxes : {&EditPropOld, &EditPropNew, &DelProp}) {
        boxes->Data.Check->setText(data);
        boxes->DataTo.Check->setText(dataTo);
        boxes->Extension.Check->setText(extension);
    }
    vstAddPropValue->SetColumnCaption(0, data.toStdString());
    vstAddPropValue->SetColumnCaption(1, dataTo.toStdString());
    vstAddPropValue->SetColumnCaption(2, extension.toStdString());
    rgbAddPropCondition->button(0)->setText(QString::fromStdString(LangConst("AddPropIfNotEmpty")));
    rgbAddPropCondition->button(1)->setText(QString::fromStdString(LangConst("AddPropIfNotExists")));
    rgbAddPropCondition->button(2)->setText(QString::fromStdString(LangConst("AddPRopAllways")));
    chkEditPropAddIfNotExist->setText(QString::fromStdString(LangConst("GA_CREATEIFNOTEXIST")));
    for (QCheckBox* c : {chkEditPropOldFindByValue, chkDelPropByValue}) {
        c->setText(QString::fromStdString(LangConst("GA_FINDBYVALUE")));
        // Measured after the text is set, as the width depends on it. The 24 pixels leave room for
        // the indicator: a text 100 pixels wide gives a minimum of 124.
        c->setMinimumWidth(QFontMetrics(c->font()).horizontalAdvance(c->text()) + 24);
    }
    rbtEditPropLastValue->setText(QString::fromStdString(LangConst("GA_KEEPVALUE")));
    rbtEditPropNewValue->setText(QString::fromStdString(LangConst("GA_NEWVALUE")));
    rbtEditPropNewValue->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(rbtEditPropNewValue->text()) + 24);
    for (QLabel* k : {lblEditPropOldKind, lblEditPropNewKind, lblDelPropKind})
        k->setText(QString::fromStdString(LangConst("GA_VALUEKIND")));
    for (QLabel* w : {lblAddPropWarning, lblEditPropWarning, lblEditPropNewWarning, lblDelPropWarning})
        w->setText(QString::fromStdString(LangConst("GA_PROPWARNING")));
    for (QComboBox* c : {cmbEditPropOldKind, cmbEditPropNewKind, cmbDelPropKind})
        for (int k = 0; k < kGpKindCount; ++k)
            c->setItemText(k, QString::fromStdString(LangConst("STR_PROPKIND_" + std::to_string(k))));
}

// Brings one property action to its starting state. KeyA was emptied by PrepareAction before this
// call; KeyB, both names and both values are reset here. Setting a check box or selector from code
// emits no clicked or activated signal, so the page's rule is called explicitly for change and
// delete.
void TfrmGroupActions::PreparePropertyAction(uint8_t action) {
    const QPixmap any = frmDM().ilActions.Pixmap(kGroupTargetImage);
    KeyB = {};
    NameA.clear();
    NameB.clear();
    InitValue(OldValue, nullptr);
    InitValue(NewValue, nullptr);
    switch (action) {
    case gaAddProperty:
        ResetGroupField(AddPropField);
        rgbAddPropCondition->button(0)->setChecked(true);
        EndGridEdit(vstAddPropValue);
        // No property is chosen yet; PickAddProperty turns Next on once there is one.
        actNext->setEnabled(false);
        lblAddPropWarning->show();
        break;
    case gaChangeProperty:
        // Empty keys have a meaning on this action, and the fields say so: an empty KeyA is all
        // properties, an empty KeyB keeps the original property.
        SetGroupFieldText(EditPropOldField, LangConst("STR_ALL_PROPERTIES"), any);
        SetGroupFieldText(EditPropNewField, LangConst("STR_ORIGINAL"), any);
        chkEditPropAddIfNotExist->setChecked(false);
        // Creating a missing property needs a definite one, so this stays off while the field
        // stands for all properties.
        chkEditPropAddIfNotExist->setEnabled(false);
        cmbEditPropOldKind->setCurrentIndex(0);
        cmbEditPropNewKind->setCurrentIndex(0);
        chkEditPropOldFindByValue->setChecked(false);
        GpUncheck(EditPropOld);
        GpUncheck(EditPropNew);
        rbtEditPropLastValue->setChecked(true);
        ApplyEditFindByValue();
        ShowPage(gaChangeProperty);
        break;
    case gaDeleteProperty:
        SetGroupFieldText(DelPropField, LangConst("STR_ALL_PROPERTIES"), any);
        // The page is shown first because ApplyDelFindByValue touches Next only while this page is
        // the current one.
        ShowPage(gaDeleteProperty);
        chkDelPropByValue->setChecked(false);
        GpUncheck(DelProp);
        cmbDelPropKind->setCurrentIndex(0);
        // setCurrentIndex does not run the selector's handler, so the value is brought to kind 0
        // here to match it.
        SetValueKind(OldValue, 0);
        EndBoxesEdit(DelProp);
        ApplyDelFindByValue();
        break;
    default: break;
    }
}

// Opens the property list under the field and returns 0 when it is cancelled, with nothing
// changed, 1 when a property was picked, and 2 for the extra row that stands for no definite
// property. For 1 the key, name and chosen are filled; for 2 the key and name are emptied and
// chosen is left alone.
int TfrmGroupActions::ChooseProperty(TGroupChooserField& field, TRPL_KEY& key, std::string& name,
                                     const TRPL_KEY& preselect, const std::string& extra, TObjPropData& chosen) {
    TListBox chooser;
    chooser.ErrorBox = [this](const std::string& text, const std::string& detail) { Message(mtError, text, detail); };
    chooser.Setup(Connection, lbmProperties, true, [](int index) { return frmDM().ilPropKinds16.Image(index); });
    // Callers may pass the same variable as key and preselect; that works because key is written
    // only after the list has closed.
    if (!chooser.ShowAt(field.Panel, preselect, extra)) return 0;
    const TObjPropData* property = chooser.SelectedProperty();
    if (!property) {
        SetGroupFieldText(field, extra, frmDM().ilActions.Pixmap(kGroupTargetImage));
        key = {};
        name.clear();
        return 2;
    }
    // The property is copied out because the chooser is local and ends with this call.
    CopyObjPropData(chosen, *property, true, true);
    key = chosen.PropertyKey;
    name = chosen.Name;
    SetGroupFieldText(field, property->Name, frmDM().ilPropKinds16.Pixmap(property->Kind));
    return 1;
}

// Picks the property to add. No extra row text is passed, since adding needs a definite property,
// and any result but 1 leaves the page as it is.
void TfrmGroupActions::PickAddProperty() {
    TObjPropData chosen;
    if (ChooseProperty(AddPropField, KeyA, NameA, KeyA, {}, chosen) != 1) return;
    const bool keyed = !IsEmptyKey(KeyA);
    if (keyed) InitValue(OldValue, &chosen);
    actNext->setEnabled(keyed);
    lblAddPropWarning->setVisible(!keyed);
    vstAddPropValue->viewport()->update();
    // With a property set, the editor opens at once on its data column, so the user can type the
    // value straight away.
    if (keyed) {
        vstAddPropValue->setFocus();
        vstAddPropValue->SetFocusedNode(vstAddPropValue->GetFirst());
        vstAddPropValue->EditNode(vstAddPropValue->GetFirst(), gvpData);
    }
}

// Picks the property whose values are changed. A picked property sets the kind and restarts both
// values from it; the row for all properties empties KeyA but keeps the values, so a filter by
// value can go on.
void TfrmGroupActions::PickOldProperty() {
    TObjPropData chosen;
    const int result = ChooseProperty(EditPropOldField, KeyA, NameA, KeyA, LangConst("STR_ALL_PROPERTIES"), chosen);
    if (result == 0) return;
    if (result == 1) {
        cmbEditPropOldKind->setCurrentIndex(chosen.Kind);
        InitValue(OldValue, &chosen);
        InitValue(NewValue, &chosen);
    }
    chkEditPropAddIfNotExist->setEnabled(!IsEmptyKey(KeyA));
    // A disabled box would still report its tick to SendPropertyAction, so it is cleared as well.
    if (IsEmptyKey(KeyA)) chkEditPropAddIfNotExist->setChecked(false);
    ApplyEditFindByValue();
    EditPropOldField.Text->setFocus();
}

// Picks the property the values move to. The row for the original property empties KeyB, which
// means the property itself stays unchanged; only NewValue is affected by a pick, never the
// filter.
void TfrmGroupActions::PickNewProperty() {
    TObjPropData chosen;
    const int result = ChooseProperty(EditPropNewField, KeyB, NameB, {}, LangConst("STR_ORIGINAL"), chosen);
    if (result == 0) return;
    if (result == 1) {
        cmbEditPropNewKind->setCurrentIndex(chosen.Kind);
        InitValue(NewValue, &chosen);
        EndBoxesEdit(EditPropNew);
    }
    ApplyEditNewValue();
}

// Picks the property to delete. The selector and OldValue follow its kind even while the filter is
// off, so turning the filter on later finds them ready.
void TfrmGroupActions::PickDelProperty() {
    TObjPropData chosen;
    const int result = ChooseProperty(DelPropField, KeyA, NameA, KeyA, LangConst("STR_ALL_PROPERTIES"), chosen);
    if (result == 0) return;
    if (result == 1) {
        cmbDelPropKind->setCurrentIndex(chosen.Kind);
        SetValueKind(OldValue, chosen.Kind);
        EndBoxesEdit(DelProp);
        InitValue(OldValue, &chosen);
    }
    ApplyDelFindByValue();
}

// The rule of the first change page, run after each change of property, filter, kind or tick. It
// derives the enabled boxes, the selector, Next and the warning from the current state, so it may
// be called at any time and repeatedly.
void TfrmGroupActions::ApplyEditFindByValue() {
    const bool on = chkEditPropOldFindByValue->isChecked();
    GpApplyBoxes(EditPropOld, OldValue, on);
    // The kind may be chosen only while no property is picked, because a property brings its own
    // kind.
    lblEditPropOldKind->setEnabled(on && IsEmptyKey(KeyA));
    cmbEditPropOldKind->setEnabled(on && IsEmptyKey(KeyA));
    // All properties with no ticked filter part would match every value, so Next stays off. A
    // picked property is enough by itself, and so is all properties with the filter on and Data
    // ticked.
    const bool next = !IsEmptyKey(KeyA) || (on && Ticks(EditPropOld).Any());
    // The rule also runs while the wizard is preparing or on another page, and must not change
    // Next for that page.
    if (Action == gaChangeProperty && CurrentPage() == gaChangeProperty) actNext->setEnabled(next);
    lblEditPropWarning->setVisible(!next);
}

// The rule of the second change page, which works on NewValue and KeyB in the same way.
void TfrmGroupActions::ApplyEditNewValue() {
    const bool on = rbtEditPropNewValue->isChecked();
    GpApplyBoxes(EditPropNew, NewValue, on);
    // A property picked on either page fixes the kind, so both keys must be empty for a free
    // choice.
    lblEditPropNewKind->setEnabled(on && IsEmptyKey(KeyA) && IsEmptyKey(KeyB));
    cmbEditPropNewKind->setEnabled(on && IsEmptyKey(KeyA) && IsEmptyKey(KeyB));
    // There must be something to change: a new property or a ticked part of a new value. Keeping
    // both the original property and the last value leaves Next off.
    const bool next = !IsEmptyKey(KeyB) || (on && Ticks(EditPropNew).Any());
    if (CurrentPage() == gpChangeProp2) actNext->setEnabled(next);
    lblEditPropNewWarning->setVisible(!next);
}

// The rule of the delete page. It follows that of the first change page: a picked property or an
// active filter with a ticked part is required, so all properties cannot be deleted without a
// filter.
void TfrmGroupActions::ApplyDelFindByValue() {
    const bool on = chkDelPropByValue->isChecked();
    GpApplyBoxes(DelProp, OldValue, on);
    lblDelPropKind->setEnabled(on && IsEmptyKey(KeyA));
    cmbDelPropKind->setEnabled(on && IsEmptyKey(KeyA));
    const bool next = !IsEmptyKey(KeyA) || (on && Ticks(DelProp).Any());
    if (CurrentPage() == gaDeleteProperty) actNext->setEnabled(next);
    lblDelPropWarning->setVisible(!next);
}

// Goes from the first change page to the second. While no new property is picked, the second
// selector shows the kind of the first, and a picked one keeps its own kind.
void TfrmGroupActions::EditNextFromOld() {
    if (IsEmptyKey(KeyB)) {
        cmbEditPropNewKind->setCurrentIndex(cmbEditPropOldKind->currentIndex());
        EndBoxesEdit(EditPropNew);
    }
    ShowPage(gpChangeProp2);
}

}  // namespace kx
