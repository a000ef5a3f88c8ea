/*
 * Builds the class editor window page by page, fits it to the database it is attached to and shows
 * the class's icon. The constructor runs in a fixed order of actions, frame, pages, signal
 * connections, texts and finally an empty class, because later steps use objects that earlier ones
 * create. The list actions change State and then refill the lists from it, so the rows on screen
 * are a view and State holds the data. SetConnection decides by the database version which tabs
 * and fields are visible, and ShowIcon draws the picture that belongs to State.IconKey.
 */
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/picture_icons.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "common/language/language_manager.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace class_editor_ui {

// Drag and drop starts switched off, so a page that wants it has to set another mode afterwards,
// as the property, relation and theme pages do. The context menu consists of the actions added to
// the list, which means that addActions alone decides what a right click offers. With multi set,
// several rows can be selected for one operation.
TSchemaRowsTree* List(QWidget* parent, const char* name, const QStringList& columns, bool multi) {
    auto* list = new TSchemaRowsTree(parent);
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    return list;
}


}  // namespace class_editor_ui

using namespace class_editor_ui;

TfrmClass::TfrmClass(QWidget* parent) : TSchemaEditorForm("TfrmClass", 10, "Třída", parent) {
    setWindowTitle(QString::fromUtf8("Třída"));
    resize(620, 480);
    // The page builders hand acChangeIcon, acAddClass and the list actions to buttons and lists,
    // so the actions have to exist before the first page is created.
    CreateActions();
    BuildEditorFrame();
    Notebook->setTabPosition(QTabWidget::West);
    lbSaveFailure->setStyleSheet("color: #b00000");
    ConnectFrameActions();

    CreateGeneralPage();
    CreatePropertiesPage();
    tsStoreCard = new QWidget;
    tsStoreCard->setObjectName("tsStoreCard");  // never shown
    CreateRelationsPage();
    CreateThemesPage();
    CreateChildrenPage();
    ConnectGeneral();
    // The connections read the member pointers of the property, relation, theme and children
    // pages. Those pointers have no initial value in the class, so this call must stay behind the
    // page builders.
    ConnectDetails();

    State.IconKey.ID = 0;
    // The texts of the language file, the record fields' labels among them.
    AfterLanguageChange();
    Notebook->setCurrentIndex(0);
    // A null record stands for a new class, so the window starts cleared until a class is loaded
    // into it.
    LoadClass(nullptr);
}

void TfrmClass::CreateActions() {
    CreatePropertyListActions();
    acAddRel = EditorAction(this, "acAddRel", "Přidat vazbu");
    acAddRel->setShortcut(Qt::Key_Insert);
    acDelRel = EditorAction(this, "acDelRel", "Odebrat vazbu");
    acDelRel->setShortcut(Qt::CTRL | Qt::Key_Delete);
    CreateCheckActions();
    acChangeIcon = EditorAction(this, "acChangeIcon", "Změnit ikonu");
    acAddClass = EditorAction(this, "acAddClass", "Přidat třídu");
    acDelClass = EditorAction(this, "acDelClass", "Odebrat třídu");
    // With the widget context a shortcut fires only while a widget that carries the action has the
    // focus. Insert therefore adds a relation when the relation list is focused and stays free for
    // the other lists and for the text fields. The list must carry the action through addActions,
    // otherwise the shortcut does nothing.
    for (QAction* a : {acAddProp, acDelProp, acAddRel, acDelRel}) a->setShortcutContext(Qt::WidgetShortcut);
    EditActions = {acPost, acAddProp, acDelProp, acCheckAll, acCheckInverse, acChangeIcon, acAddRel, acDelRel, acDefValues};
    connect(acAddProp, &QAction::triggered, this, [this] { PickProperty(); });
    connect(acDelProp, &QAction::triggered, this, [this] { RemoveSelectedProperties(); });
    connect(acDefValues, &QAction::triggered, this, [this] { EditDefaultValues(); });
    connect(acAddRel, &QAction::triggered, this, [this] { PickRelation(); });
    connect(acDelRel, &QAction::triggered, this, [this] { RemoveSelectedRelations(); });
    connect(acChangeIcon, &QAction::triggered, this, [this] { ChangeIcon(); });
    connect(acAddClass, &QAction::triggered, this, [this] { PickValidChild(); });
    connect(acDelClass, &QAction::triggered, this, [this] { RemoveSelectedChildren(); });
    // All themes are changed in State first and the list is refilled once at the end, instead of
    // once per theme.
    connect(acCheckAll, &QAction::triggered, this, [this] {
        for (size_t i = 0; i < State.Themes.size(); ++i) CheckTheme(State, i, true);
        FillThemes();
        UpdateActions();
    });
    // Each theme gets the opposite of its own mark as read just before the call, so checked,
    // unchecked, checked becomes unchecked, checked, unchecked.
    connect(acCheckInverse, &QAction::triggered, this, [this] {
        for (size_t i = 0; i < State.Themes.size(); ++i) CheckTheme(State, i, !State.Themes[i].Checked);
        FillThemes();
        UpdateActions();
    });
}

void TfrmClass::CreateGeneralPage() {
    // The call comes first because tsGeneral serves as the parent of the widgets created below.
    // The rows then appear in the order in which they are added to the form.
    QFormLayout* form = BuildGeneralPage(tsGeneral);
    lbDefObjName = EditorLabel(tsGeneral, "lbDefObjName", "Název nového objektu:");
    edDefObjName = new QLineEdit(tsGeneral);
    edDefObjName->setObjectName("edDefObjName");
    form->addRow(lbDefObjName, edDefObjName);
    mNote = new QPlainTextEdit(tsGeneral);
    mNote->setObjectName("mNote");
    form->addRow(QString::fromUtf8("Poznámka:"), mNote);
    auto* naming = new QHBoxLayout;
    cbFixedName = EditorCheck(tsGeneral, "cbFixedName", "Pevný název");
    cbNoName = EditorCheck(tsGeneral, "cbNoName", "Bez názvu");
    naming->addWidget(cbFixedName);
    naming->addWidget(cbNoName);
    form->addRow(naming);
    auto* iconRow = new QHBoxLayout;
    imIconLarge = new QLabel(tsGeneral);
    imIconLarge->setObjectName("imIconLarge");
    imIconLarge->setFixedSize(36, 36);
    imIconLarge->setAcceptDrops(true);
    // A plain label handles neither clicks nor drops. The window watches the label's events
    // through its own eventFilter, and setAcceptDrops is needed as well, because without it Qt
    // delivers no drag events to the label.
    imIconLarge->installEventFilter(this);
    sbChangeIcon = new QToolButton(tsGeneral);
    sbChangeIcon->setObjectName("sbChangeIcon");
    // The button takes its text, icon and enabled state from the action, so switching the action
    // switches the button too.
    sbChangeIcon->setDefaultAction(acChangeIcon);
    iconRow->addWidget(imIconLarge);
    iconRow->addWidget(sbChangeIcon);
    iconRow->addStretch(1);
    form->addRow(QString::fromUtf8("Ikona:"), iconRow);
    edPath = new QLineEdit(tsGeneral);
    edPath->setObjectName("edPath");
    edPath->setReadOnly(true);
    form->addRow(QString::fromUtf8("Umístění:"), edPath);
    AddRecordFields(form, tsGeneral);
    cbStateFlag = EditorCheck(tsGeneral, "cbStateFlag", "Smazáno");
    cbSystemFlag = EditorCheck(tsGeneral, "cbSystemFlag", "Systémová");
    // The flag is displayed but cannot be changed by the user here.
    cbSystemFlag->setEnabled(false);
    cbFlagSecured = EditorCheck(tsGeneral, "cbFlagSecured", "Zabezpečená");
    form->addRow(cbStateFlag);
    form->addRow(cbSystemFlag);
    form->addRow(cbFlagSecured);
    Notebook->addTab(tsGeneral, QString::fromUtf8("Obecné"));
}

void TfrmClass::CreatePropertiesPage() {
    tsProperties = new QWidget;
    tsProperties->setObjectName("tsProperties");
    auto* layout = new QHBoxLayout(tsProperties);
    // The column order is a contract with the list code, which writes by number: 0 name, 1 array
    // kind, 2 required, 3 checks, 4 default value. FillProperties writes all five,
    // PropsDetailChange rewrites 1, 2 and 4, and ExprChange rewrites 3. Moving a column means
    // changing all three.
    vstProperties = List(tsProperties, "vstProperties",
                         {QString::fromUtf8("Název"), "Pole", QString::fromUtf8("Povinné"), "Kontroly",
                          QString::fromUtf8("Implicitní hodnota")},
                         true);
    vstProperties->addActions({acAddProp, acDelProp, acDefValues});
    new TListTypeSearch(vstProperties, {ColumnSearchKey(0)});
    // Replaces the mode set by List, so rows can be dragged out of this list as well as dropped
    // into it.
    vstProperties->setDragDropMode(QAbstractItemView::DragDrop);
    vstProperties->setProperty("Tag", kListTagProperties);
    layout->addWidget(vstProperties, 1);
    pPropDetail = new QWidget(tsProperties);
    pPropDetail->setObjectName("pPropDetail");
    CreatePropertyDetail(pPropDetail);
    layout->addWidget(pPropDetail);
    Notebook->addTab(tsProperties, QString::fromUtf8("Vlastnosti"));
}

void TfrmClass::CreatePropertyDetail(QWidget* parent) {
    auto* form = new QFormLayout(parent);
    lbDataInfo = EditorLabel(parent, "lbDataInfo", "");
    form->addRow(lbDataInfo);
    lbDefData = EditorLabel(parent, "lbDefData", "Hodnota:");
    edDefData = new QLineEdit(parent);
    edDefData->setObjectName("edDefData");
    form->addRow(lbDefData, edDefData);
    lbDefDataTo = EditorLabel(parent, "lbDefDataTo", "Do:");
    edDefDataTo = new QLineEdit(parent);
    edDefDataTo->setObjectName("edDefDataTo");
    form->addRow(lbDefDataTo, edDefDataTo);
    lbDefExtension = EditorLabel(parent, "lbDefExtension", "Rozšíření:");
    // The text field and the barcode combo box share one form row. PropertyFocusChanged shows one
    // of the two, depending on the kind of the focused property.
    form->addRow(lbDefExtension, BuildExtensionRow(parent, "edDefExtension", edDefExtension, cbDefExtBarcode));
    form->addRow(BuildArrayKind(parent, false));
    // The check box sits in a panel of its own so that ShowNewerFeatures can hide it together with
    // its margins through a single widget. The same holds for pExprInfo below.
    pFlagEmpty = new QWidget(parent);
    pFlagEmpty->setObjectName("pFlagEmpty");
    auto* empty = new QHBoxLayout(pFlagEmpty);
    empty->setContentsMargins(0, 0, 0, 0);
    cbFlagEmpty = EditorCheck(pFlagEmpty, "cbFlagEmpty", "Povinně vyplnit");
    empty->addWidget(cbFlagEmpty);
    form->addRow(pFlagEmpty);
    pExprInfo = new QWidget(parent);
    pExprInfo->setObjectName("pExprInfo");
    auto* info = new QVBoxLayout(pExprInfo);
    info->setContentsMargins(0, 0, 0, 0);
    lbDataInfo2 = EditorLabel(pExprInfo, "lbDataInfo2",
                        "UPOZORNĚNÍ: Kontrolní výrazy jsou testovány před uložením dat, zkontrolujte je pomocí "
                        "editoru výrazů.");
    lbDataInfo2->setWordWrap(true);
    info->addWidget(lbDataInfo2);
    form->addRow(pExprInfo);
    pgExpr = new QTabWidget(parent);
    pgExpr->setObjectName("pgExpr");
    const auto page = [&](const char* name, const char* title, const char* stem, const TExpressionControls& controls) {
        auto* tab = new QWidget;
        tab->setObjectName(name);
        BuildExpressionControls(tab, stem, controls, 1);
        pgExpr->addTab(tab, QString::fromUtf8(title));
    };
    // PropertyFocusChanged addresses these tabs by position: tab 1 is enabled for ranges and tab 2
    // for kinds with an extension. A tab inserted before them or a changed order would enable the
    // wrong editor.
    page("tsDataExpr", "Hodnota", "DataExpr", {edDataExprMsg, mDataExpr, sbDataExpr});
    page("tsDataToExpr", "Do", "DataToExpr", {edDataToExprMsg, mDataToExpr, sbDataToExpr});
    page("tsExtensionExpr", "Rozšíření", "ExtensionExpr", {edExtensionExprMsg, mExtensionExpr, sbExtensionExpr});
    form->addRow(pgExpr);
}

void TfrmClass::CreateRelationsPage() {
    QVBoxLayout* layout = EditorPage(tsRelations, "tsRelations");
    // The columns are written by number in FillRelations and RelsDetailChange: 0 name, 1
    // bidirectional, 2 array kind, 3 required.
    vstRelations = List(tsRelations, "vstRelations", {"Name", "BiDi", "Array", "Empty"}, true);
    vstRelations->addActions({acAddRel, acDelRel});
    new TListTypeSearch(vstRelations, {ColumnSearchKey(0)});
    vstRelations->setDragDropMode(QAbstractItemView::DragDrop);
    vstRelations->setProperty("Tag", kListTagRelations);
    layout->addWidget(vstRelations, 1);
    pRelDetail = new QWidget(tsRelations);
    pRelDetail->setObjectName("pRelDetail");
    auto* detail = new QHBoxLayout(pRelDetail);
    // The group is created before the box because it is passed to the builder. The ids of its
    // buttons are the array kinds themselves: RelationFocusChanged looks a button up by kind, and
    // RelsDetailChange stores the id of the clicked one.
    relArrayGroup_ = new QButtonGroup(this);
    detail->addWidget(BuildArrayKindBox(
        pRelDetail, relArrayGroup_, "Rel",
        {gbRelArrayKind, rbRelArrayDefault, rbRelArrayArray, rbRelArraySingle, rbRelSingleNull}, true));
    pRelFlagEmpty = new QWidget(pRelDetail);
    pRelFlagEmpty->setObjectName("pRelFlagEmpty");
    auto* empty = new QHBoxLayout(pRelFlagEmpty);
    cbRelFlagEmpty = EditorCheck(pRelFlagEmpty, "cbRelFlagEmpty", "Povinně vyplnit");
    empty->addWidget(cbRelFlagEmpty);
    detail->addWidget(pRelFlagEmpty);
    layout->addWidget(pRelDetail);
    Notebook->addTab(tsRelations, QString::fromUtf8("Vazby"));
}

void TfrmClass::CreateThemesPage() {
    QVBoxLayout* layout = EditorPage(tsThemes, "tsThemes");
    vstThemes = List(tsThemes, "vstThemes", {QString::fromUtf8("Téma")}, true);
    vstThemes->addActions({acCheckAll, acCheckInverse});
    new TListTypeSearch(vstThemes, {ColumnSearchKey(0)});
    // Themes can be dropped here but not dragged away. A drop checks the matching themes that are
    // already listed and adds no rows.
    vstThemes->setDragDropMode(QAbstractItemView::DropOnly);
    layout->addWidget(vstThemes);
    Notebook->addTab(tsThemes, QString::fromUtf8("Témata"));
}

void TfrmClass::CreateChildrenPage() {
    QVBoxLayout* layout = EditorPage(tsClassChildren, "tsClassChildren");
    gbTreeDisplay = new QGroupBox(QString::fromUtf8("Zobrazení ve stromu"), tsClassChildren);
    gbTreeDisplay->setObjectName("gbTreeDisplay");
    auto* tree = new QHBoxLayout(gbTreeDisplay);
    // Radio buttons with the same parent exclude each other in Qt, so the group box as common
    // parent is what keeps the two choices exclusive without a QButtonGroup.
    rbTreeGeneral = new QRadioButton(QString::fromUtf8("Obecné"), gbTreeDisplay);
    rbTreeGeneral->setObjectName("rbTreeGeneral");
    rbTreeSingle = new QRadioButton(QString::fromUtf8("Jediná třída"), gbTreeDisplay);
    rbTreeSingle->setObjectName("rbTreeSingle");
    tree->addWidget(rbTreeGeneral);
    tree->addWidget(rbTreeSingle);
    layout->addWidget(gbTreeDisplay);
    auto* tools = new QHBoxLayout;
    cbAnyValidChildren = new QToolButton(tsClassChildren);
    cbAnyValidChildren->setObjectName("cbAnyValidChildren");
    cbAnyValidChildren->setCheckable(true);
    cbAnyValidChildren->setText(QString::fromUtf8("Libovolná třída"));
    tbAddClass = new QToolButton(tsClassChildren);
    tbAddClass->setObjectName("tbAddClass");
    tbAddClass->setDefaultAction(acAddClass);
    // A local pointer is enough, because the page owns the button and its behaviour comes from
    // acDelClass.
    auto* tbDelClass = new QToolButton(tsClassChildren);
    tbDelClass->setObjectName("tbDelClass");
    tbDelClass->setDefaultAction(acDelClass);
    tools->addWidget(cbAnyValidChildren);
    tools->addWidget(tbAddClass);
    tools->addWidget(tbDelClass);
    tools->addStretch(1);
    layout->addLayout(tools);
    // Column 0 receives the key as text and column 1 the name with its icon, both written by
    // FillChildren. The drag and drop mode from List stays in force, so classes get into this list
    // through the action and not by dropping.
    vstValidChildren = List(tsClassChildren, "vstValidChildren", {"ID", QString::fromUtf8("Název")}, true);
    vstValidChildren->addActions({acAddClass, acDelClass});
    layout->addWidget(vstValidChildren, 1);
    Notebook->addTab(tsClassChildren, QString::fromUtf8("Podřízené třídy"));
}

void TfrmClass::SetConnection(TConnectionRec* connection) {
    if (AttachTo(connection)) {
        State.DbGeneration = GetDbVersion();
        ShowFor3x(tsThemes);
        // The position is looked up from the page, so the line stays right when tabs are added or
        // reordered.
        Notebook->setTabVisible(Notebook->indexOf(tsClassChildren), GetDbVersion() >= 4);
        ShowNewerFeatures(DatabaseVersionAtLeast(*Connection, 4, 0, 2, 0));
    }
    LoadThemes();
}

void TfrmClass::ShowNewerFeatures(bool shown) {
    // The list type is spelled out because the members have different widget classes, from which
    // no common element type could be deduced. The label and the field of the object name are both
    // listed, since hiding one leaves the other in the form row.
    for (QWidget* w : std::initializer_list<QWidget*>{lbDefObjName, edDefObjName, gbArrayKind, pFlagEmpty, pExprInfo,
                                                      pgExpr, gbRelArrayKind, pRelFlagEmpty})
        w->setVisible(shown);
}

void TfrmClass::GetDesktopProperties(StringList& paths, bool& isVisible) {
    isVisible = true;
    // The part before the dot is the object name that the page builder gave the panel, so a
    // renamed panel needs its path changed here too.
    paths.push_back("pPropDetail.Width");
    paths.push_back("pRelDetail.Height");
}

// Item texts such as the array kind are written when the lists are filled, and the detail labels
// when the focus changes. Refilling renews both, because each fill ends with a focus change.
void TfrmClass::AfterLanguageChange() {
    TSchemaEditorForm::AfterLanguageChange();
    FillProperties();
    FillRelations();
}

void TfrmClass::ShowIcon() {
    if (OpenDatabase && Connection) {
        // The icon is looked up by a key built from State.IconKey and the connection, which is why
        // both the open database and the connection are required. An index of 0 or more counts as
        // found, and the same index then serves the large and the small image list.
        const int index = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(State.IconKey, *Connection));
        if (index >= 0) {
            const QIcon large = PictureIcon(OpenDatabase->GetLargeImages(), index);
            // The picture is 32 pixels wide inside a label fixed at 36, which leaves two pixels
            // around it when it is centred.
            imIconLarge->setPixmap(large.pixmap(32, 32));
            setWindowIcon(PictureIcon(OpenDatabase->GetSmallImages(), index));
        }
    }
    imIconLarge->setVisible(true);
}

}  // namespace kx
