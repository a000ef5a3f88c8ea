/*
 * Builds the general and constraints pages of the property window and keeps their controls in step
 * with State, which holds the values being edited. User input goes from a control's signal into a
 * State field and a change mark, and UpdateActions runs after it. The kind and special kind go
 * further, through ApplySpecialLayout, which shows, hides and enables controls to suit them and
 * refills the values. The constructor builds the pages before it connects them, because the
 * connections need the created widgets. SetConnection then adapts the pages to the version of the
 * database.
 */
#include "client/ui/admin/schema/property_editor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/typed_values.h"
#include "client/ui/admin/schema/expression_tester_window.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace property_editor_ui {


// The index is the number kept in State.Kind, so the order is fixed: ApplySpecialLayout tests for
// 13, the bar code. The two loops over 17 kinds and the upper bound 16 in ChooseKind must change
// together with this list.
const char* const kKindNames[] = {"string",   "integer",    "real",       "date",      "time",     "date-time",
                                  "logic",    "image",      "audio",      "multimedia", "document", "link-label",
                                  "file-link", "bar-code",  "email",      "3DDoc",     "long-string"};


// The id given here comes back from the group's idClicked signal, and ConnectControls stores it
// unchanged as State.SpecialKind.
QRadioButton* PropRadio(QWidget* parent, QButtonGroup* group, QLayout* layout, const char* name, const char* text,
                        int id) {
    QRadioButton* button = EditorRadio(parent, group, name, text, id);
    layout->addWidget(button);
    return button;
}

}  // namespace property_editor_ui

using namespace property_editor_ui;

TfrmProperty::TfrmProperty(QWidget* parent) : TSchemaEditorForm("TfrmProperty", 12, "Vlastnost", parent) {
    setMinimumSize(522, 435);
    acAddValue = EditorAction(this, "acAddValue", "Přidat hodnotu");
    acAddValue->setShortcut(Qt::Key_Insert);
    acEditValue = EditorAction(this, "acEditValue", "Upravit hodnotu");
    acEditValue->setShortcut(Qt::CTRL | Qt::Key_Return);
    acDelValue = EditorAction(this, "acDelValue", "Odebrat hodnotu");
    acDelValue->setShortcut(Qt::CTRL | Qt::Key_Delete);
    acSortItemUp = EditorAction(this, "acSortItemUp", "Posunout nahoru");
    acSortItemDown = EditorAction(this, "acSortItemDown", "Posunout dolů");
    acSortAll = EditorAction(this, "acSortAll", "Seřadit vše");
    acFlagAdd = EditorAction(this, "acFlagAdd", "Přidat příznak");
    acFlagAdd->setShortcut(Qt::Key_Insert);
    acFlagDel = EditorAction(this, "acFlagDel", "Odebrat příznak");
    acFlagDel->setShortcut(Qt::CTRL | Qt::Key_Delete);
    acFlagColor = EditorAction(this, "acFlagColor", "Barva příznaku");
    acFlagColor->setShortcut(Qt::Key_Space);
    CreateCheckActions();
    // Insert and Ctrl+Delete each belong to both a value action and a flag action. With the widget
    // context the focused list decides which one runs; with the default window context the two
    // would be ambiguous and neither would trigger.
    for (QAction* a : {acAddValue, acEditValue, acDelValue, acFlagAdd, acFlagDel, acFlagColor})
        a->setShortcutContext(Qt::WidgetShortcut);
    EditActions = {acPost, acAddValue, acEditValue, acDelValue, acCheckAll, acCheckInverse};
    BuildEditorFrame();
    CreateGeneralPage();
    CreateConstraintsPage();
    CreateValuesPage();
    CreateFlagsPage();
    CreateThemesPage();
    ConnectControls();
    ConnectValues();
    ConnectRegList();
    ConnectFlags();
    ConnectThemes();
    TranslateForm(this);
    // Read after TranslateForm, so that the base title is taken from the tool tip as it stands
    // after translation.
    BaseTitle = toolTip().toStdString();
    Notebook->setCurrentIndex(0);
    // Needs the finished pages: it fills in the texts of the kind rows and special radios, which
    // are created blank, and the headers of the values list.
    AfterLanguageChange();
    LoadProperty(nullptr);
}

void TfrmProperty::CreateGeneralPage() {
    pgGeneral = new QWidget;
    pgGeneral->setObjectName("pgGeneral");
    auto* columns = new QHBoxLayout(pgGeneral);
    auto* left = new QFormLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* nameRow = new QHBoxLayout;
    imIconLarge = new QLabel(pgGeneral);
    imIconLarge->setObjectName("imIconLarge");
    edName = new QLineEdit(pgGeneral);
    edName->setObjectName("edName");
    // The row's label names a layout, not the field.
    edName->setAccessibleName(QString::fromUtf8("Název:"));
    nameRow->addWidget(imIconLarge);
    nameRow->addWidget(edName, 1);
    left->addRow(QString::fromUtf8("Název:"), nameRow);
    vstKind = new QTreeWidget(pgGeneral);
    vstKind->setObjectName("vstKind");
    vstKind->setHeaderHidden(true);
    vstKind->setRootIsDecorated(false);
    // The rows get their check boxes here and their texts in AfterLanguageChange. The boxes act as
    // a single choice, because ChooseKind checks one row and clears the others.
    for (int kind = 0; kind < 17; ++kind) {
        auto* item = new QTreeWidgetItem(vstKind);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, Qt::Unchecked);
    }
    left->addRow(QString::fromUtf8("Typ:"), vstKind);
    lbExtension = EditorLabel(pgGeneral, "lbExtension", "Rozšíření:");
    // Both controls share this row, and ApplySpecialLayout shows one at a time: the list for a bar
    // code without a special kind, the edit field otherwise.
    QHBoxLayout* extension = BuildExtensionRow(pgGeneral, "edExtension", edExtension, cbDefExtBarcode);
    edExtension->setMaxLength(8);
    left->addRow(lbExtension, extension);
    AddRecordFields(left, pgGeneral);
    mNote = new QPlainTextEdit(pgGeneral);
    mNote->setObjectName("mNote");
    left->addRow(QString::fromUtf8("Poznámka:"), mNote);

    specialGroup_ = new QButtonGroup(this);
    gbSpecialKind = new QGroupBox(QString::fromUtf8("Zvláštní typ"), pgGeneral);
    gbSpecialKind->setObjectName("gbSpecialKind");
    auto* special = new QVBoxLayout(gbSpecialKind);
    // The ids 0 to 4 are the values of State.SpecialKind and also the positions in the array that
    // AfterLanguageChange uses to set the texts.
    rbSpecialNone = PropRadio(gbSpecialKind, specialGroup_, special, "rbSpecialNone", "", 0);
    rbStoreCard = PropRadio(gbSpecialKind, specialGroup_, special, "rbStoreCard", "", 1);
    rbStoreCard->setEnabled(false);  // shows a stored store card, cannot be chosen
    rbInterval = PropRadio(gbSpecialKind, specialGroup_, special, "rbInterval", "", 2);
    rbLabeledList = PropRadio(gbSpecialKind, specialGroup_, special, "rbLabeledList", "", 3);
    rbRegList = PropRadio(gbSpecialKind, specialGroup_, special, "rbRegList", "", 4);
    right->addWidget(gbSpecialKind);
    right->addWidget(BuildArrayKind(pgGeneral, false));
    cbFlagEmpty = EditorCheck(pgGeneral, "cbFlagEmpty", "Povinně vyplnit");
    cbFullText = EditorCheck(pgGeneral, "cbFullText", "FullText");
    cbFullText->setToolTip(QString::fromUtf8("Zapne převod textu dokumentu pro vyhledávání"));
    cbSystemFlag = EditorCheck(pgGeneral, "cbSystemFlag", "Systémová");
    cbSystemFlag->setEnabled(false);
    cbStateFlag = EditorCheck(pgGeneral, "cbStateFlag", "Smazáno");
    for (QWidget* w : std::initializer_list<QWidget*>{cbFlagEmpty, cbFullText, cbSystemFlag, cbStateFlag})
        right->addWidget(w);
    right->addStretch(1);
    Notebook->addTab(pgGeneral, QString::fromUtf8("Obecné"));
}

void TfrmProperty::CreateConstraintsPage() {
    QVBoxLayout* layout = EditorPage(pgConstraints, "pgConstraints");
    // The box is passed as a reference to the member pointer, so the lambda sets gbDataExpr and
    // its siblings themselves, which ApplySpecialLayout later enables or disables.
    const auto group = [&](QGroupBox*& box, const char* name, const char* title, const char* stem,
                           const TExpressionControls& controls) {
        box = new QGroupBox(QString::fromUtf8(title), pgConstraints);
        box->setObjectName(name);
        BuildExpressionControls(box, stem, controls, 0);
        layout->addWidget(box);
    };
    group(gbDataExpr, "gbDataExpr", "Hodnota", "DataExpr", {edDataExprMsg, mDataExpr, sbDataExpr});
    group(gbDataToExpr, "gbDataToExpr", "Do", "DataToExpr", {edDataToExprMsg, mDataToExpr, sbDataToExpr});
    group(gbExtensionExpr, "gbExtensionExpr", "Rozšíření", "ExtensionExpr",
          {edExtensionExprMsg, mExtensionExpr, sbExtensionExpr});
    auto* info = EditorLabel(pgConstraints, "lbDataInfo",
                           "UPOZORNĚNÍ: Kontrolní výrazy uložené k vlastnosti jsou pouze výchozí pro vlastnost typu "
                           "objektu.");
    info->setWordWrap(true);
    layout->addWidget(info);
    Notebook->addTab(pgConstraints, QString::fromUtf8("Omezení"));
}

void TfrmProperty::ConnectControls() {
    ConnectFrameActions();
    ConnectRecordFields({State.Name, State.Note, State.StateFlag, NameModified, NoteModified, StateTouched});
    // This listens to textChanged, not textEdited, so that an entry copied from the bar code list
    // also reaches State. Code that fills the field without meaning a change has to block its
    // signals.
    connect(edExtension, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (edExtension->signalsBlocked()) return;
        State.Extension = text.toStdString();
        ExtensionModified = true;
        UpdateActions();
    });
    // The chosen entry goes into the hidden edit field, whose handler above stores it. The test
    // uses isHidden because isVisible would also be false whenever a parent is not shown.
    connect(cbDefExtBarcode, &QComboBox::activated, this, [this] {
        if (!edExtension->isHidden() || cbDefExtBarcode->isHidden()) return;
        edExtension->setText(cbDefExtBarcode->currentText());
    });
    // A click may have toggled the row's own check box, even clearing the chosen one; ChooseKind
    // sets all boxes again. The mark is set here and not in ChooseKind, so code can choose a kind
    // without marking a change.
    connect(vstKind, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ChooseKind(vstKind->indexOfTopLevelItem(item));
        KindTouched = true;
        UpdateActions();
    });
    connect(specialGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        State.SpecialKind = static_cast<int16_t>(id);
        SpecialTouched = true;
        ApplySpecialLayout();
        UpdateActions();
    });
    ConnectArrayKind(State.FlagArray, ArrayTouched);
    // The field and mark are references to members of this form, and the inner lambda keeps
    // referring to those members after this helper returns. Passing a local variable would leave
    // it dangling. The clicked signal comes from the user and not from setChecked, so filling the
    // boxes marks nothing.
    const auto flag = [this](QCheckBox* box, bool& field, bool& mark) {
        connect(box, &QCheckBox::clicked, this, [this, &field, &mark](bool on) {
            field = on;
            mark = true;
            UpdateActions();
        });
    };
    flag(cbFlagEmpty, State.FlagEmpty, EmptyTouched);
    flag(cbFullText, State.FullText, FullTextTouched);
    flag(cbFixedValues, State.FixedValues, FixedTouched);
    const auto expr = [this](QLineEdit* edit, std::string& field) {
        connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString& text) {
            field = text.toStdString();
            ExprModified = true;
            UpdateActions();
        });
    };
    expr(edDataExprMsg, State.MsgData);
    expr(edDataToExprMsg, State.MsgDataTo);
    expr(edExtensionExprMsg, State.MsgExtension);
    // QPlainTextEdit has no signal for typed text alone, so setPlainText also arrives here unless
    // signals are blocked. The three messages and three expressions share the one mark
    // ExprModified.
    const auto memo = [this](QPlainTextEdit* edit, std::string& field) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, &field] {
            if (edit->signalsBlocked()) return;
            field = edit->toPlainText().toStdString();
            ExprModified = true;
            UpdateActions();
        });
    };
    memo(mDataExpr, State.ExprData);
    memo(mDataToExpr, State.ExprDataTo);
    memo(mExtensionExpr, State.ExprExtension);
    connect(sbDataExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mDataExpr); });
    connect(sbDataToExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mDataToExpr); });
    connect(sbExtensionExpr, &QToolButton::clicked, this, [this] { OpenExpressionEditor(mExtensionExpr); });
}

// The tester works on a copy of the text, so a false result leaves the memo alone. On success
// setPlainText fires the memo's textChanged handler, which stores the expression in State and
// marks it; it also clears the memo's undo history.
void TfrmProperty::OpenExpressionEditor(QPlainTextEdit* memo) {
    std::string expression = memo->toPlainText().toStdString();
    TfrmExpressionEval tester(this);
    if (tester.Execute(expression, {}, true, true, false)) memo->setPlainText(ToQString(expression));
}

// A number outside 0 to 16 falls back to 0, the string kind, so the row lookup below cannot miss.
void TfrmProperty::ChooseKind(int kind) {
    if (kind < 0 || kind > 16) kind = 0;
    State.Kind = static_cast<int16_t>(kind);
    for (int i = 0; i < vstKind->topLevelItemCount(); ++i)
        vstKind->topLevelItem(i)->setCheckState(0, i == kind ? Qt::Checked : Qt::Unchecked);
    vstKind->setCurrentItem(vstKind->topLevelItem(kind));
    ApplySpecialLayout();
}

// Derives the layout from State.SpecialKind and State.Kind, so it has to run after either changes,
// and after rbRegList is shown or hidden, since the code list tree depends on that.
void TfrmProperty::ApplySpecialLayout() {
    const int special = State.SpecialKind;
    const bool codeList = special == 4;
    vstRegList->setVisible(codeList && !rbRegList->isHidden());
    pValues->setVisible(!codeList);
    cbRegListType->setEnabled(codeList);
    cbFixedValues->setEnabled(special != 3 && special != 4);
    gbDataToExpr->setEnabled(special != 0);
    gbExtensionExpr->setEnabled(special != 3 && special != 4);
    vstValues->setColumnHidden(1, special < 2);
    // Special kinds 0, 3 and 4 share the header texts numbered 3, while 1 and 2 use their own. An
    // interval (2) therefore reads STR_SKLBL_DATA_2 and STR_SKLBL_DATATO_2.
    const int dataLabel = special == 4 || special == 3 || special == 0 ? 3 : special;
    vstValues->headerItem()->setText(0, ToQString(LangConst("STR_SKLBL_DATA_" + std::to_string(dataLabel))));
    vstValues->headerItem()->setText(1, ToQString(LangConst("STR_SKLBL_DATATO_" + std::to_string(dataLabel))));
    const bool barcode = special == 0 && State.Kind == 13;
    edExtension->setVisible(!barcode);
    cbDefExtBarcode->setVisible(barcode);
    // A labeled list implies fixed values and its box is disabled above. Since setChecked does not
    // emit clicked, State and the mark are set by hand.
    if (special == 3 && !cbFixedValues->isChecked()) {
        cbFixedValues->setChecked(true);
        State.FixedValues = true;
        FixedTouched = true;
    }
    FillValues();
}

void TfrmProperty::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    if (!AttachTo(connection)) return;
    State.DbGeneration = GetDbVersion();
    const bool newer = DatabaseVersionAtLeast(*Connection, 4, 0, 2, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{gbArrayKind, cbFlagEmpty, cbFullText}) w->setVisible(newer);
    Notebook->setTabVisible(Notebook->indexOf(pgConstraints), newer);
    const bool codeLists = DatabaseVersionAtLeast(*Connection, 4, 0, 3, 0);
    rbRegList->setVisible(codeLists);
    cbRegListType->setVisible(codeLists);
    ShowFor3x(pgThemes);
    // Comes after rbRegList's visibility is set, because the layout reads it.
    ApplySpecialLayout();
    ShowThemesPage();
}

void TfrmProperty::AfterLanguageChange() {
    TSchemaEditorForm::AfterLanguageChange();
    for (int kind = 0; kind < 17; ++kind)
        vstKind->topLevelItem(kind)->setText(0, ToQString(LangConst("STR_PROPKIND_" + std::to_string(kind), kKindNames[kind])));
    QRadioButton* specials[] = {rbSpecialNone, rbStoreCard, rbInterval, rbLabeledList, rbRegList};
    for (int i = 0; i < 5; ++i) specials[i]->setText(ToQString(LangConst("STR_PROPSPECIAL_" + std::to_string(i))));
    // The headers of the values list depend on the special kind, so their new texts come from
    // here.
    ApplySpecialLayout();
}

}  // namespace kx
