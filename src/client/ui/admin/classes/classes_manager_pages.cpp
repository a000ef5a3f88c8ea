// The classes manager's detail of the focused class: a header and six
// pages, filled part by part while the class detail requester loads. The
// header and the property and relation lists only show: the class editor is
// where classes are saved.
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/class_detail_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/classes/solution_catalogue.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"

namespace kx {

namespace classes_manager_pages {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Server texts show as plain text.
QLabel* PlainLabel(QWidget* parent, const char* name, const std::string& text = {}) {
    auto* label = new QLabel(Q(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Makes a flat list with multiple selection; each pair is a column's caption and its width. The
// caller puts the list into a layout.
TVirtualStringTree* List(QWidget* parent, const char* name, const std::vector<std::pair<std::string, int>>& columns) {
    auto* list = new TVirtualStringTree(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setRootIsDecorated(false);
    for (const auto& [caption, width] : columns) list->AddColumn(caption, width);
    return list;
}

// Adds one top-level row. The index is kept in the node's Data and is the only link back to the
// record in the requester's vectors, which EditProperty, EditRelation and TemplateOf use. The
// first text goes in with the node, so the loop starts at column 1.
void AddRow(TVirtualStringTree* list, intptr_t index, const std::vector<std::string>& texts) {
    PVirtualNode node = list->AddChild(nullptr, texts.empty() ? std::string() : texts.front());
    node->Data = index;
    for (size_t c = 1; c < texts.size(); ++c) list->SetText(node, static_cast<int>(c), texts[c]);
}

QPushButton* Button(QWidget* parent, const char* name, const std::string& text) {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    return b;
}

std::string N(int64_t v) { return std::to_string(v); }

}  // namespace classes_manager_pages

using classes_manager_pages::Q;

// The layout installs itself on the group, and SetItems relies on finding it through layout().
TChoiceGroup::TChoiceGroup(QWidget* parent) : QGroupBox(parent) { new QVBoxLayout(this); }

// Reuses the buttons that exist and adds only the ones lacking, so a second call changes captions
// but keeps the checked button and any widget attributes. The pages use this: they create the
// buttons with empty captions and ApplyDetailTexts names them later. Buttons are not removed when
// the new list is shorter.
void TChoiceGroup::SetItems(const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= Buttons.size()) {
            Buttons.push_back(new QRadioButton(this));
            layout()->addWidget(Buttons.back());
        }
        Buttons[i]->setText(Q(items[i]));
    }
}

// Gives the position of the checked button, or -1 when none is checked.
int TChoiceGroup::ItemIndex() const {
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// Checks the button at the index and clears the rest. An index without a button, such as -1,
// leaves the whole group unchecked.
void TChoiceGroup::SetItemIndex(int index) {
    for (size_t i = 0; i < Buttons.size(); ++i) {
        // Unchecking the checked button of an exclusive group needs it off.
        Buttons[i]->setAutoExclusive(false);
        Buttons[i]->setChecked(static_cast<int>(i) == index);
        Buttons[i]->setAutoExclusive(true);
    }
}

// Builds the whole detail area and connects it to the timer and the requester. The order matters:
// the pages must exist before UpdateListActions reads their lists and actions, and
// ApplyDetailTexts comes last because it touches widgets from the header and all pages.
QWidget* TfrmKxcClasses::BuildDetail() {
    using classes_manager_pages::PlainLabel;
    auto* detail = new QWidget(this);
    auto* stack = new QStackedLayout(detail);
    // Both layers stay visible, with the content raised as the current one. While the header and
    // the pages are hidden, the lbNoDetail label shows through from behind.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* content = new QWidget(detail);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(BuildHeader());
    BuildPages();
    layout->addWidget(pgDetail);
    stack->addWidget(content);
    lbNoDetail = PlainLabel(detail, "lbNoDetail");
    lbNoDetail->setAlignment(Qt::AlignCenter);
    stack->addWidget(lbNoDetail);
    // Delays loading until the focus rests. Starting a running timer restarts it, so with focus
    // changes at 0, 100 and 200 ms it fires once, at about 450 ms, and only the last class is
    // loaded.
    TimerDetail = new QTimer(this);
    TimerDetail->setSingleShot(true);
    TimerDetail->setInterval(250);
    connect(TimerDetail, &QTimer::timeout, this, [this] { DetailTimerFired(); });
    UpdateListActions();
    // DetailResponse fills the widgets of one step at a time, while DetailFinished enables and
    // shows the result as a whole.
    detail_->OnResponse = [this](TBaseDataCMM&) { DetailResponse(); };
    detail_->OnFinished = [this](TBaseDataCMM&) { DetailFinished(); };
    // Nothing is loaded yet, so only the label is seen until FillHeader or DetailFinished shows
    // these two again.
    pnlDetailHead->setVisible(false);
    pgDetail->setVisible(false);
    ApplyDetailTexts();
    return detail;
}

// Creates the header with empty captions; ApplyDetailTexts sets the captions and FillHeader,
// ShowIcon and FillClassMap the values.
QWidget* TfrmKxcClasses::BuildHeader() {
    using classes_manager_pages::PlainLabel;
    pnlDetailHead = new QWidget(this);
    pnlDetailHead->setObjectName("pnlDetailHead");
    auto* grid = new QGridLayout(pnlDetailHead);
    imgIconLarge = PlainLabel(pnlDetailHead, "imgIconLarge");
    imgIconLarge->setFixedSize(36, 36);
    imgIconSmall = PlainLabel(pnlDetailHead, "imgIconSmall");
    imgIconSmall->setFixedSize(20, 20);
    acChangeIcon = new QAction(this);
    acChangeIcon->setObjectName("acChangeIcon");
    // The icon is chosen in the class editor, which saves it.
    acChangeIcon->setEnabled(false);
    btnSelectIco = classes_manager_pages::Button(pnlDetailHead, "btnSelectIco", "...");
    btnSelectIco->setEnabled(false);
    edName = new QLineEdit(pnlDetailHead);
    edName->setObjectName("edName");
    edName->setReadOnly(true);
    lbDBGUID = PlainLabel(pnlDetailHead, "lbDBGUID");
    lbRecGUID = PlainLabel(pnlDetailHead, "lbRecGUID");
    lbJunctureInfo = PlainLabel(pnlDetailHead, "lbJunctureInfo");
    lbJunctureInfo->setAlignment(Qt::AlignRight);
    lbJunctureInfo->setVisible(false);
    gbFixedName = new TChoiceGroup(pnlDetailHead);
    gbFixedName->setObjectName("gbFixedName");
    // Creates three unnamed buttons. Their positions 0 to 2 are the values of FixedName that
    // FillHeader selects by.
    gbFixedName->SetItems({"", "", ""});
    gbFixedName->setEnabled(false);
    grid->addWidget(imgIconLarge, 0, 0, 2, 1);
    grid->addWidget(imgIconSmall, 0, 1);
    grid->addWidget(btnSelectIco, 1, 1);
    lbName = PlainLabel(pnlDetailHead, "lbName");
    lbDBGUIDCap = PlainLabel(pnlDetailHead, "lbDBGUIDCap");
    lbRecGUIDCap = PlainLabel(pnlDetailHead, "lbRecGUIDCap");
    grid->addWidget(lbName, 0, 2);
    grid->addWidget(edName, 0, 3, 1, 3);
    grid->addWidget(lbJunctureInfo, 1, 3, 1, 3);
    grid->addWidget(lbDBGUIDCap, 2, 2);
    grid->addWidget(lbDBGUID, 2, 3);
    grid->addWidget(lbRecGUIDCap, 2, 4);
    grid->addWidget(lbRecGUID, 2, 5);
    grid->addWidget(gbFixedName, 0, 6, 3, 1);
    return pnlDetailHead;
}

// Creates the tab widget and its pages without captions. The connections to selection models and
// actions are made here once, and later loads only replace the rows.
void TfrmKxcClasses::BuildPages() {
    using classes_manager_pages::PlainLabel;
    pgDetail = new QTabWidget(this);
    pgDetail->setObjectName("pgDetail");
    connect(pgDetail, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is current, and widget() would then give null.
        if (index < 0) return;
        const std::string name = pgDetail->widget(index)->objectName().toStdString();
        // Drops the two-letter prefix of the page's object name, so tsInfo opens
        // KxcClasses_Info.htm. Renaming a page object therefore changes its help file. The min
        // keeps substr in range for names shorter than two characters, and the visibility test
        // keeps tab changes of hidden pages from opening help.
        if (pgDetail->isVisible()) ShowHelp("KxcClasses_" + name.substr(std::min<size_t>(2, name.size())) + ".htm");
    });
    tsInfo = new QWidget(pgDetail);
    tsInfo->setObjectName("tsInfo");
    auto* info = new QVBoxLayout(tsInfo);
    lbLastUpdate = PlainLabel(tsInfo, "lbLastUpdate");
    mNote = new QPlainTextEdit(tsInfo);
    mNote->setObjectName("mNote");
    mNote->setReadOnly(true);
    cbStateFlag = new QCheckBox(tsInfo);
    cbStateFlag->setObjectName("cbStateFlag");
    cbStateFlag->setEnabled(false);
    cbSystemFlag = new QCheckBox(tsInfo);
    cbSystemFlag->setObjectName("cbSystemFlag");
    cbSystemFlag->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lbLastUpdate, mNote, cbStateFlag, cbSystemFlag}) info->addWidget(w);
    pgDetail->addTab(tsInfo, QString());

    tsProperties = new QWidget(pgDetail);
    tsProperties->setObjectName("tsProperties");
    vstProperties = classes_manager_pages::List(tsProperties, "vstProperties",
                                                {{"Název", 160}, {"Typ", 100}, {"Speciální", 100}, {"DB", 40}, {"ID", 60}});
    tsRelations = new QWidget(pgDetail);
    tsRelations->setObjectName("tsRelations");
    vstRelations = classes_manager_pages::List(tsRelations, "vstRelations",
                                               {{"Název", 160}, {"Obousměrná", 80}, {"DB", 40}, {"ID", 60}});
    // The lists show; edits of them would never be saved here.
    acAddProp = new QAction(this);
    acDelProp = new QAction(this);
    acEditProp = new QAction(this);
    acAddRel = new QAction(this);
    acDelRel = new QAction(this);
    acEditRel = new QAction(this);
    // The two edit actions are left out because they depend on the selection and on loading;
    // UpdateListActions switches them.
    for (QAction* a : {acAddProp, acDelProp, acAddRel, acDelRel}) a->setEnabled(false);
    connect(acEditProp, &QAction::triggered, this, [this] { EditProperty(); });
    connect(acEditRel, &QAction::triggered, this, [this] { EditRelation(); });
    // Both pages get the same toolbar and list arrangement. The tuple ties each page to its own
    // list and actions, so a new action has to be added to both rows and to the binding.
    for (auto [page, list, add, del, edit] :
         {std::tuple{tsProperties, vstProperties, acAddProp, acDelProp, acEditProp},
          std::tuple{tsRelations, vstRelations, acAddRel, acDelRel, acEditRel}}) {
        auto* l = new QVBoxLayout(page);
        auto* bar = new QToolBar(page);
        for (QAction* a : {del, add, edit}) bar->addAction(a);
        l->addWidget(bar);
        l->addWidget(list);
    }
    // Either selection can change what may be edited, so both lists refresh both edit actions.
    for (TVirtualStringTree* list : {vstProperties, vstRelations})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateListActions(); });
    acAddProp->setObjectName("acAddProp");
    acDelProp->setObjectName("acDelProp");
    acEditProp->setObjectName("acEditProp");
    acAddRel->setObjectName("acAddRel");
    acDelRel->setObjectName("acDelRel");
    acEditRel->setObjectName("acEditRel");
    pgDetail->addTab(tsProperties, QString());
    pgDetail->addTab(tsRelations, QString());
    BuildConstraintsPage();
    BuildJuncturePage();
    BuildTemplatesPage();
}

// Lays out the three flag groups above the lists of valid parents and valid children. The warning
// label on top stays hidden until a load reports that constraints are unavailable.
void TfrmKxcClasses::BuildConstraintsPage() {
    using classes_manager_pages::PlainLabel;
    tsConstraints = new QWidget(pgDetail);
    tsConstraints->setObjectName("tsConstraints");
    auto* l = new QVBoxLayout(tsConstraints);
    lbWarningStruct1 = PlainLabel(tsConstraints, "lbWarningStruct1");
    lbWarningStruct1->setWordWrap(true);
    lbWarningStruct1->setVisible(false);
    l->addWidget(lbWarningStruct1);
    auto* groups = new QHBoxLayout;
    rgClassType = new TChoiceGroup(tsConstraints);
    rgClassType->setObjectName("rgClassType");
    rgClassType->SetItems({"", "", ""});
    rgClassUsage = new TChoiceGroup(tsConstraints);
    rgClassUsage->setObjectName("rgClassUsage");
    rgClassUsage->SetItems({"", "", "", ""});
    rgTreeDisplay = new TChoiceGroup(tsConstraints);
    rgTreeDisplay->setObjectName("rgTreeDisplay");
    rgTreeDisplay->SetItems({"", "", ""});
    // The buttons ignore the mouse and the focus instead of being disabled, so the groups can
    // still show enabled or greyed according to FlagsRead. This reaches only buttons that exist by
    // now, so SetItems has to come first.
    for (TChoiceGroup* g : {rgClassType, rgClassUsage, rgTreeDisplay}) {
        // The flags are saved by the class editor.
        for (QRadioButton* b : g->Buttons) b->setAttribute(Qt::WA_TransparentForMouseEvents), b->setFocusPolicy(Qt::NoFocus);
        groups->addWidget(g, 1);
    }
    l->addLayout(groups);
    auto* lists = new QHBoxLayout;
    vstValidParents = classes_manager_pages::List(tsConstraints, "vstValidParents", {{"Název", 200}});
    vstValidChildren = classes_manager_pages::List(tsConstraints, "vstValidChildren", {{"Název", 200}});
    cbAnyValidChildren = new QCheckBox(tsConstraints);
    cbAnyValidChildren->setObjectName("cbAnyValidChildren");
    gbValidParents = new QGroupBox(tsConstraints);
    (new QVBoxLayout(gbValidParents))->addWidget(vstValidParents);
    gbValidChildren = new QGroupBox(tsConstraints);
    auto* cl = new QVBoxLayout(gbValidChildren);
    cl->addWidget(cbAnyValidChildren);
    cl->addWidget(vstValidChildren);
    lists->addWidget(gbValidParents);
    lists->addWidget(gbValidChildren);
    l->addLayout(lists, 1);
    acAddValidChild = new QAction(this);
    acAddValidChild->setObjectName("acAddValidChild");
    acRemoveValidChild = new QAction(this);
    acRemoveValidChild->setObjectName("acRemoveValidChild");
    // With this policy the list's context menu consists of the actions added to it, so no menu has
    // to be built by hand.
    vstValidChildren->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstValidChildren->addAction(acAddValidChild);
    vstValidChildren->addAction(acRemoveValidChild);
    connect(acAddValidChild, &QAction::triggered, this, [this] { AddValidChild(); });
    connect(acRemoveValidChild, &QAction::triggered, this, [this] { RemoveValidChildren(); });
    // Uses clicked and not toggled, because setChecked does not emit clicked. Filling the page
    // from loaded data therefore does not look like a user's choice.
    connect(cbAnyValidChildren, &QCheckBox::clicked, this, [this] { AnyValidChildrenClicked(); });
    connect(vstValidChildren->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { acRemoveValidChild->setEnabled(!vstValidChildren->SelectedNodes().empty()); });
    // No selection signal has come yet, so the state for an empty selection is set by hand.
    acRemoveValidChild->setEnabled(false);
    pgDetail->addTab(tsConstraints, QString());
}

// Lays out the joined class, the default parent and the list of juncture classes. FillClassMap
// fills the upper part and FillJuncture the list, each on its own step of the load.
void TfrmKxcClasses::BuildJuncturePage() {
    using classes_manager_pages::PlainLabel;
    tsJuncture = new QWidget(pgDetail);
    tsJuncture->setObjectName("tsJuncture");
    auto* l = new QVBoxLayout(tsJuncture);
    lbWarningStruct2 = PlainLabel(tsJuncture, "lbWarningStruct2");
    lbWarningStruct2->setWordWrap(true);
    lbWarningStruct2->setVisible(false);
    l->addWidget(lbWarningStruct2);
    auto* top = new QGridLayout;
    lbDestShadowCap = PlainLabel(tsJuncture, "lbDestShadowCap");
    lbDestShadowName = PlainLabel(tsJuncture, "lbDestShadowName");
    lbDestShadowCap2 = PlainLabel(tsJuncture, "lbDestShadowCap2");
    lbDestShadowDB = PlainLabel(tsJuncture, "lbDestShadowDB");
    lbDestShadowID = PlainLabel(tsJuncture, "lbDestShadowID");
    lbCurrentMapCap = PlainLabel(tsJuncture, "lbCurrentMapCap");
    top->addWidget(lbDestShadowCap, 0, 0);
    top->addWidget(lbDestShadowName, 0, 1, 1, 2);
    top->addWidget(lbDestShadowCap2, 1, 0);
    top->addWidget(lbDestShadowDB, 1, 1);
    top->addWidget(lbDestShadowID, 1, 2);
    top->addWidget(lbCurrentMapCap, 2, 0, 1, 3);
    gbDefaultParent = new QGroupBox(tsJuncture);
    gbDefaultParent->setObjectName("gbDefaultParent");
    auto* dp = new QGridLayout(gbDefaultParent);
    lbDefaultParent = PlainLabel(gbDefaultParent, "lbDefaultParent");
    edDefaultParent = new QLineEdit(gbDefaultParent);
    edDefaultParent->setObjectName("edDefaultParent");
    edDefaultParent->setReadOnly(true);
    btnDefaultParent = classes_manager_pages::Button(gbDefaultParent, "btnDefaultParent", "...");
    cbUseJuncturedParent = new QCheckBox(gbDefaultParent);
    cbUseJuncturedParent->setObjectName("cbUseJuncturedParent");
    dp->addWidget(lbDefaultParent, 0, 0);
    dp->addWidget(edDefaultParent, 0, 1);
    dp->addWidget(btnDefaultParent, 0, 2);
    dp->addWidget(cbUseJuncturedParent, 1, 1);
    top->addWidget(gbDefaultParent, 0, 3, 3, 1);
    l->addLayout(top);
    auto* buttons = new QHBoxLayout;
    btnNewJuncture = classes_manager_pages::Button(tsJuncture, "btnNewJuncture", {});
    btnDisconnectJuncture = classes_manager_pages::Button(tsJuncture, "btnDisconnectJuncture", {});
    buttons->addWidget(btnNewJuncture);
    buttons->addWidget(btnDisconnectJuncture);
    buttons->addStretch();
    l->addLayout(buttons);
    vstJuncture = classes_manager_pages::List(tsJuncture, "vstJuncture",
                                              {{"SolID", 50}, {"Solution", 120}, {"Class", 160}, {"DB", 40}, {"ID", 60},
                                               {"V/I", 30}, {"E", 30}});
    l->addWidget(vstJuncture, 1);
    connect(btnNewJuncture, &QPushButton::clicked, this, [this] { NewJuncture(); });
    connect(btnDisconnectJuncture, &QPushButton::clicked, this, [this] { DisconnectJuncture(); });
    connect(btnDefaultParent, &QPushButton::clicked, this, [this] { PickDefaultParent(); });
    // Connected to clicked for the same reason as the box on the constraints page: only the user's
    // click counts, not the value that FillClassMap sets.
    connect(cbUseJuncturedParent, &QCheckBox::clicked, this, [this] { UseJuncturedParentClicked(); });
    pgDetail->addTab(tsJuncture, QString());
}

void TfrmKxcClasses::BuildTemplatesPage() {
    tsTemplates = new QWidget(pgDetail);
    tsTemplates->setObjectName("tsTemplates");
    auto* l = new QVBoxLayout(tsTemplates);
    auto* bar = new QToolBar(tsTemplates);
    acTmplSaveToFile = new QAction(this);
    acTmplSaveToFile->setObjectName("acTmplSaveToFile");
    acTmplLoadFromFile = new QAction(this);
    acTmplLoadFromFile->setObjectName("acTmplLoadFromFile");
    acDelTemplate = new QAction(this);
    acDelTemplate->setObjectName("acDelTemplate");
    acTmplNewFromFile = new QAction(this);
    acTmplNewFromFile->setObjectName("acTmplNewFromFile");
    // The new-from-file action needs no selected template, so it is missing from the update
    // function below and its state does not follow the selection.
    for (QAction* a : {acTmplSaveToFile, acTmplLoadFromFile, acDelTemplate, acTmplNewFromFile}) bar->addAction(a);
    l->addWidget(bar);
    vstTemplates = classes_manager_pages::List(tsTemplates, "vstTemplates",
                                               {{"EXT", 40}, {"DB", 40}, {"ID", 60}, {"Location", 200}, {"Special", 160},
                                                {"User", 120}});
    l->addWidget(vstTemplates, 1);
    connect(acTmplSaveToFile, &QAction::triggered, this, [this] { SaveTemplatesToFile(); });
    connect(acTmplLoadFromFile, &QAction::triggered, this, [this] { LoadTemplateFromFile(); });
    connect(acDelTemplate, &QAction::triggered, this, [this] { DeleteTemplate(); });
    connect(acTmplNewFromFile, &QAction::triggered, this, [this] { NewTemplateFromFile(); });
    // Replacing from a file needs exactly one target, while saving and deleting take one or more.
    // Saving is also held back as long as downloads_ is not zero. With two rows selected and no
    // download, replace is off and the other two are on.
    const auto update = [this] {
        const size_t n = vstTemplates->SelectedNodes().size();
        acTmplLoadFromFile->setEnabled(n == 1);
        acTmplSaveToFile->setEnabled(n > 0 && downloads_ == 0);
        acDelTemplate->setEnabled(n > 0);
    };
    connect(vstTemplates->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
    // Sets the state for the still empty list, as the connection reacts only to later changes.
    update();
    pgDetail->addTab(tsTemplates, QString());
}

// Sets captions only and leaves loaded values and selections alone, so it can run again on the
// same widgets. All widgets must have been built before.
void TfrmKxcClasses::ApplyDetailTexts() {
    lbNoDetail->setText(Q(LangConst("CLASSES_NODETAIL", "Detailní informace nejsou k dispozici  ...")));
    // Header
    acChangeIcon->setText(Q(LangConst("CLASSES_CHANGEICON", "Vybrat ikonu z databáze")));
    // Copies the text of acChangeIcon, which therefore has to be set first.
    btnSelectIco->setToolTip(acChangeIcon->text());
    lbName->setText(Q(LangConst("CLASSES_NAME", "Název")));
    lbDBGUIDCap->setText(Q(LangConst("CLASSES_DB", "DB")));
    lbRecGUIDCap->setText(Q(LangConst("CLASSES_ID", "ID")));
    lbJunctureInfo->setText(Q(LangConst("CLASSES_JUNCTUREINFO", "Typ objektu je spojen")));
    gbFixedName->setTitle(Q(LangConst("CLASSES_FIXEDNAME", " Název objektu jako   ")));
    // The order of the captions is the meaning of the stored number: a FixedName of 1 checks the
    // second button. Reordering them would show wrong settings for existing classes.
    gbFixedName->SetItems({LangConst("CLASSES_FIXEDNAME0", "Typ + název obj."),
                      LangConst("CLASSES_FIXEDNAME1", "Typ objektu"),
                      LangConst("CLASSES_FIXEDNAME2", "Název objektu")});
    // Pages
    const std::pair<QWidget*, QString> tabs[] = {
        {tsInfo, Q(LangConst("CLASSES_TABINFO", "Informace"))},          {tsProperties, Q(LangConst("CLASSES_TABPROPS", "Vlastnosti"))},
        {tsRelations, Q(LangConst("CLASSES_TABRELS", "Relace"))},         {tsConstraints, Q(LangConst("CLASSES_TABCONSTRAINTS", "Omezení"))},
        {tsJuncture, Q(LangConst("CLASSES_TABJUNCTURE", "Propojení"))},  {tsTemplates, Q(LangConst("CLASSES_TABTEMPLATES", "Šablony"))}};
    // Tabs are found by their page and not by position, so the order of addTab calls can change
    // without touching this table.
    for (const auto& [page, caption] : tabs) pgDetail->setTabText(pgDetail->indexOf(page), caption);
    cbStateFlag->setText(Q(LangConst("CLASSES_DELETED", "Smazáno")));
    cbSystemFlag->setText(Q(LangConst("CLASSES_SYSTEM", "Systémový")));
    const std::pair<QAction*, QString> actions[] = {
        {acAddProp, Q(LangConst("CLASSES_ADDPROP", "Přidat vlastnost"))},
        {acDelProp, Q(LangConst("CLASSES_DELPROP", "Odebrat vlastnost"))},
        {acEditProp, Q(LangConst("CLASSES_EDITPROP", "Upravit vlastnost"))},
        {acAddRel, Q(LangConst("CLASSES_ADDREL", "Přidat relaci"))},
        {acDelRel, Q(LangConst("CLASSES_DELREL", "Odebrat relaci"))},
        {acEditRel, Q(LangConst("CLASSES_EDITREL", "Upravit relaci"))},
        {acAddValidChild, Q(LangConst("CLASSES_ADDVALIDCHILD", "Přidat povolené dítě"))},
        {acRemoveValidChild, Q(LangConst("CLASSES_REMOVEVALIDCHILD", "Odebrat povolené dítě"))},
        {acTmplSaveToFile, Q(LangConst("CLASSES_TMPLSAVE", "Uložit do souboru..."))},
        {acTmplLoadFromFile, Q(LangConst("CLASSES_TMPLLOAD", "Nahradit ze souboru..."))},
        {acDelTemplate, Q(LangConst("CLASSES_TMPLDELETE", "Smazat šablonu"))},
        {acTmplNewFromFile, Q(LangConst("CLASSES_TMPLNEW", "Nová ze souboru..."))}};
    for (const auto& [action, caption] : actions) action->setText(caption);
    // Constraints
    lbWarningStruct1->setText(Q(LangConst("CLASSES_WARNSTRUCT1", "UPOZORNĚNÍ: Pracujete se zastaralou strukturou databáze, "
                                                       "funkcionalita omezení rodičů a dětí není dostupná")));
    // As with the fixed name, positions in these three groups are the values of ClassType,
    // ClassUsage and TreeDisplay that FillHeader passes to SetItemIndex. A ClassType of 1 checks
    // ct_Enum.
    rgClassType->SetItems({LangConst("ct_Data", "Data"), LangConst("ct_Enum", "Číselník"), LangConst("ct_Abstract", "pouze typ, bez dat")});
    rgClassUsage->SetItems({LangConst("cu_Common", "standardní objekt"),
                       LangConst("cu_Shadow", "typ pro spojení typů objektů"),
                       LangConst("cu_Hidden", "skryté objekty dat/číselníků"),
                       LangConst("cu_System", "systémové objekty (řešitele)")});
    rgTreeDisplay->SetItems({LangConst("cd_General", "obojí - složka i koncový objekt"),
                        LangConst("cd_Container", "složka objektů"),
                        LangConst("cd_Item", "koncový objekt")});
    cbAnyValidChildren->setText(Q(LangConst("CLASSES_ANYCHILD", "any")));
    gbValidParents->setTitle(Q(LangConst("CLASSES_VALIDPARENTS", "Povolení rodiče")));
    gbValidChildren->setTitle(Q(LangConst("CLASSES_VALIDCHILDREN", "Povolené děti")));
    // Juncture
    lbWarningStruct2->setText(
        Q(LangConst("CLASSES_WARNSTRUCT2", "UPOZORNĚNÍ: Pracujete se zastaralou strukturou databáze, funkcionalita není dostupná")));
    lbDestShadowCap->setText(Q(LangConst("CLASSES_DESTSHADOW", "Spojený typ")));
    lbDestShadowCap2->setText(Q(LangConst("CLASSES_DESTSHADOWKEY", "DB ID")));
    lbCurrentMapCap->setText(Q(LangConst("CLASSES_CURRENTMAP", "Omezení v aktuálním řešení")));
    lbDefaultParent->setText(Q(LangConst("CLASSES_DEFPARENT", "Výchozí rodič")));
    cbUseJuncturedParent->setText(Q(LangConst("CLASSES_USEJPARENT", "Použít propojení rodiče")));
    btnNewJuncture->setText(Q(LangConst("CLASSES_NEWJUNCTURE", "Propojit s ...")));
    btnDisconnectJuncture->setText(Q(LangConst("CLASSES_DISCONNECT", "Odpojit")));
}

// --- Loading ---

bool TfrmKxcClasses::DetailLoading() const { return detail_->State != rsIdle; }

// Rows hold indexes into the requester's vectors, so they are removed before a new load replaces
// the records behind them. The header is not emptied; it keeps its old values, disabled or hidden,
// until FillHeader overwrites them.
void TfrmKxcClasses::ClearDetail() {
    for (TVirtualStringTree* list :
         {vstProperties, vstRelations, vstValidParents, vstValidChildren, vstJuncture, vstTemplates})
        list->Clear();
}

// Drops the running load and lets the timer decide what to load next. Without a focused node the
// timer is not started here, and the last content stays.
void TfrmKxcClasses::DetailFocusChanged() {
    if (DetailLoading()) detail_->Cancel();
    // Forces a reload even when the focus returns to the same class: going from A to B and back to
    // A within the delay may have cancelled A's load, so the matching key alone proves nothing.
    detailShown_ = false;
    UpdateActions();
    if (vstTree->FocusedNode()) TimerDetail->start();
}

// Loads the detail of the node that has the focus now, not the one that started the timer.
void TfrmKxcClasses::DetailTimerFired() {
    TimerDetail->stop();
    PVirtualNode focused = vstTree->FocusedNode();
    const TClassNode* d = NodeData(focused);
    // The focus, the connection or the form may have gone during the delay, so each is tested
    // again here.
    if (!Connection || !d || destroying_) return;
    // A group stands for no class.
    const TRPL_KEY key = d->Group ? TRPL_KEY{} : d->Data.Key;
    // Skips the work when this class is already shown or on its way. DetailFocusChanged clears
    // detailShown_, so this applies only when no focus change came in between.
    if (detailShown_ && SameKey(key, shownKey_)) return;
    ClearDetail();
    // A requester that is still busy is not started again. It is cancelled and the timer tries
    // once more after another interval; shownKey_ is not yet changed, so the next attempt gets
    // past the test above.
    if (DetailLoading()) {
        detail_->Cancel();
        TimerDetail->start();
        return;
    }
    // Recorded before Execute because ShowIcon, called while the answer is being filled in, reads
    // both fields.
    shownKey_ = key;
    detailShown_ = true;
    SetPagesEnabled(false);
    // A group or an empty class key has nothing to request. Hiding the header and the pages
    // uncovers the lbNoDetail label.
    if (IsEmptyKey(key)) {
        pnlDetailHead->setVisible(false);
        pgDetail->setVisible(false);
        return;
    }
    detail_->SetClassKey(key);
    detail_->Execute();
}

// Loads the shown class again at once, without the delay. It goes by shownKey_ and not by the
// focused node, and does nothing when no class is shown or the focus has just moved, since the
// pending timer then does the loading.
void TfrmKxcClasses::ReloadDetail() {
    if (!Connection || IsEmptyKey(shownKey_) || !detailShown_) return;
    if (DetailLoading()) detail_->Cancel();
    ClearDetail();
    SetPagesEnabled(false);
    detail_->SetClassKey(shownKey_);
    detail_->Execute();
}

// Greys out the header and pages from the start of a load until DetailFinished, so half-filled
// pages can be seen but not used.
void TfrmKxcClasses::SetPagesEnabled(bool enabled) {
    pnlDetailHead->setEnabled(enabled);
    pgDetail->setEnabled(enabled);
}

void TfrmKxcClasses::UpdateListActions() {
    // While the timer is pending, the rows still belong to the previously focused class, so
    // waiting counts as busy just like loading. The null test covers a call made before
    // BuildDetail has created the timer.
    const bool idle = !DetailLoading() && TimerDetail && !TimerDetail->isActive();
    acEditProp->setEnabled(idle && vstProperties->SelectedNodes().size() == 1);
    acEditRel->setEnabled(idle && vstRelations->SelectedNodes().size() == 1);
}

// Opens the property editor on the single selected row.
void TfrmKxcClasses::EditProperty() {
    // Brings the action up to date before testing it, since a load can have begun since the last
    // selection change. An enabled action also guarantees exactly one selected node, which front()
    // needs.
    UpdateListActions();
    if (!acEditProp->isEnabled() || !Connection) return;
    const size_t row = static_cast<size_t>(vstProperties->SelectedNodes().front()->Data);
    // The row number comes from the node and is checked against the current vector before it is
    // used. The editor receives a pointer to the requester's own record, not a copy.
    if (row < detail_->Properties.size()) ShowPropertyEditor(&detail_->Properties[row], 1, Connection, {}, nullptr);
}

// Works like EditProperty, with the row numbers pointing into Relations.
void TfrmKxcClasses::EditRelation() {
    UpdateListActions();
    if (!acEditRel->isEnabled() || !Connection) return;
    const size_t row = static_cast<size_t>(vstRelations->SelectedNodes().front()->Data);
    if (row < detail_->Relations.size()) ShowRelationEditor(&detail_->Relations[row], 1, Connection, {}, nullptr);
}

void TfrmKxcClasses::DetailFinished() {
    UpdateListActions();
    // After a failure the pages stay disabled, as they were at the start of the load, and whatever
    // was hidden stays hidden.
    if (detail_->Failed) return;
    SetPagesEnabled(true);
    pnlDetailHead->setVisible(true);
    pgDetail->setVisible(true);
}

// Moves the part that has just arrived from the requester into its widgets, chosen by Step. Steps
// without a case are ignored.
void TfrmKxcClasses::DetailResponse() {
    const TClassDetailCMM& d = *detail_;
    switch (d.Step) {
        case cdsRelationsIn:
            // Rows are appended without clearing the list, here and for the properties. That is
            // right only because DetailTimerFired and ReloadDetail call ClearDetail before each
            // Execute.
            for (size_t i = 0; i < d.Relations.size(); ++i) {
                const TRelationData& r = d.Relations[i];
                classes_manager_pages::AddRow(
                    vstRelations, static_cast<intptr_t>(i),
                    {r.Name, r.Bidirectional ? LangConst("STR_YES", "Ano") : LangConst("STR_NO", "Ne"),
                     classes_manager_pages::N(r.Key.DbID), classes_manager_pages::N(r.Key.ID)});
            }
            break;
        case cdsPropertiesIn:
            for (size_t i = 0; i < d.Properties.size(); ++i) {
                const TPropertyData& p = d.Properties[i];
                // The texts are looked up by number, so a Kind of 3 shows the text of
                // STR_PROPKIND_3. A SpecialKind of 0 means none and leaves the cell empty.
                classes_manager_pages::AddRow(
                    vstProperties, static_cast<intptr_t>(i),
                    {p.Name, LangConst("STR_PROPKIND_" + std::to_string(p.Kind)),
                     p.SpecialKind == 0 ? std::string() : LangConst("STR_PROPSPECIAL_" + std::to_string(p.SpecialKind)),
                     classes_manager_pages::N(p.Key.DbID), classes_manager_pages::N(p.Key.ID)});
            }
            break;
        case cdsClassIn: FillHeader(); break;
        case cdsValidParentsIn: FillValidParents(); break;
        case cdsValidChildrenIn: FillValidChildren(); break;
        case cdsJunctureIn: FillJuncture(); break;
        case cdsDefaultParentIn: FillClassMap(); break;
        case cdsFormsIn: FillTemplates(); break;
        default: break;
    }
}

// Fills the header, the info page and the three flag groups from the class record. It sets each
// widget for both outcomes, because values of the previous class are still in them.
void TfrmKxcClasses::FillHeader() {
    const TClassDetailCMM& d = *detail_;
    const TClassData& c = d.ClassData;
    edName->setText(Q(c.Name));
    // A name longer than the box shows from its start.
    edName->setCursorPosition(0);
    QFont font = edName->font();
    // A deleted class has its name struck out. The flag is also set to false for the others, as
    // the box keeps its font from one class to the next.
    font.setStrikeOut(c.StateFlag != 0);
    edName->setFont(font);
    mNote->setPlainText(Q(c.Note));
    // Values above 2 have no button, so a FixedName of 3 leaves the group unchecked instead of
    // showing a wrong choice.
    gbFixedName->SetItemIndex(c.FixedName <= 2 ? c.FixedName : -1);
    lbDBGUID->setText(Q(classes_manager_pages::N(c.Key.DbID)));
    lbRecGUID->setText(Q(classes_manager_pages::N(c.Key.ID)));
    // A zero LastUpdate means no time is known and gives an empty label rather than a formatted
    // zero date.
    lbLastUpdate->setText(c.LastUpdate != 0 ? Q(FormatDateTime("c", c.LastUpdate, *RegionalSettings())) : QString());
    cbStateFlag->setChecked(c.StateFlag != 0);
    cbSystemFlag->setChecked(c.SystemFlag != 0);
    rgClassType->SetItemIndex(d.ClassType);
    rgClassUsage->SetItemIndex(d.ClassUsage);
    rgTreeDisplay->SetItemIndex(d.TreeDisplay);
    // Greys the groups when the flags were not read, so that the selected values are not taken for
    // real settings.
    for (TChoiceGroup* g : {rgClassType, rgClassUsage, rgTreeDisplay}) g->setEnabled(d.FlagsRead);
    // Whether the class is joined is known only later, when FillClassMap runs, so the note of the
    // previous class is hidden until then.
    lbJunctureInfo->setVisible(false);
    ShowIcon();
    pnlDetailHead->setVisible(true);
    // The info page is complete with this step, so it is shown before the load ends, though still
    // disabled. Any other current page waits for DetailFinished.
    if (pgDetail->currentWidget() == tsInfo) pgDetail->setVisible(true);
}

// Both pictures are hidden first, so each early return below leaves no icon of the previous class
// behind.
void TfrmKxcClasses::ShowIcon() {
    imgIconLarge->setVisible(false);
    imgIconSmall->setVisible(false);
    if (!OpenDatabase || !Connection || !detailShown_ || IsEmptyKey(shownKey_)) return;
    // The record's icon key is turned into a key that includes the connection, which is what the
    // icon list is searched by.
    const TRPL_CONN_KEY key = RplConnKeyFromRec(detail_->ClassData.IconKey, *Connection);
    const int entry = OpenDatabase->Icons.IndexOfKey(key);
    if (entry < 0) return;
    const TDBHeaderData& header = OpenDatabase->Icons.GetHeader(entry);
    // The icon is known but its small image is not loaded. It is requested, and the picture
    // appears only when this method runs again after the image has come.
    if (header.ImageIndex[kIconSmall] < 0) {
        OpenDatabase->RequestIcon(key);
        return;
    }
    imgIconSmall->setPixmap(PictureIcon(OpenDatabase->GetSmallImages(), header.ImageIndex[kIconSmall]).pixmap(16, 16));
    imgIconSmall->setVisible(true);
    // The large image is optional: without it the small one is shown alone.
    if (header.ImageIndex[kIconLarge] >= 0) {
        imgIconLarge->setPixmap(PictureIcon(OpenDatabase->GetLargeImages(), header.ImageIndex[kIconLarge]).pixmap(32, 32));
        imgIconLarge->setVisible(true);
    }
}

void TfrmKxcClasses::FillValidParents() {
    const TClassDetailCMM& d = *detail_;
    lbWarningStruct1->setVisible(d.ConstraintsUnavailable);
    // Clearing before the test below also empties the list of a database without constraints, and
    // lets a repeated call replace the rows instead of doubling them.
    vstValidParents->Clear();
    vstValidParents->setEnabled(!d.ConstraintsUnavailable);
    if (d.ConstraintsUnavailable) return;
    for (size_t i = 0; i < d.ValidParents.size(); ++i)
        classes_manager_pages::AddRow(vstValidParents, static_cast<intptr_t>(i), {d.ValidParents[i].Name});
}

// Shows the valid children together with the box for any child. The box and the list express one
// setting, so they are always set together.
void TfrmKxcClasses::FillValidChildren() {
    const TClassDetailCMM& d = *detail_;
    lbWarningStruct1->setVisible(d.ConstraintsUnavailable);
    vstValidChildren->Clear();
    // Keeps the box silent until the method returns, so setting it from loaded data triggers no
    // handler.
    const QSignalBlocker block(cbAnyValidChildren);
    // Without constraint data nothing restricts the children, so the box is checked and, like the
    // list and the add action, disabled.
    if (d.ConstraintsUnavailable) {
        vstValidChildren->setEnabled(false);
        cbAnyValidChildren->setChecked(true);
        cbAnyValidChildren->setEnabled(false);
        acAddValidChild->setEnabled(false);
        return;
    }
    vstValidChildren->setEnabled(true);
    cbAnyValidChildren->setEnabled(true);
    // An empty list means that any child is allowed. With no entries the box is checked; with two
    // entries it is unchecked and both are listed.
    cbAnyValidChildren->setChecked(d.ValidChildren.empty());
    acAddValidChild->setEnabled(true);
    for (size_t i = 0; i < d.ValidChildren.size(); ++i)
        classes_manager_pages::AddRow(vstValidChildren, static_cast<intptr_t>(i), {d.ValidChildren[i].Name});
}

// Lists the classes joined with this one, one row per class, or disables the list and its two
// buttons when the database has no such data.
void TfrmKxcClasses::FillJuncture() {
    const TClassDetailCMM& d = *detail_;
    lbWarningStruct2->setVisible(d.ConstraintsUnavailable);
    vstJuncture->Clear();
    vstJuncture->setEnabled(!d.ConstraintsUnavailable);
    btnNewJuncture->setEnabled(!d.ConstraintsUnavailable);
    btnDisconnectJuncture->setEnabled(!d.ConstraintsUnavailable);
    if (d.ConstraintsUnavailable) return;
    for (size_t i = 0; i < d.JunctureClasses.size(); ++i) {
        const TClassData& c = d.JunctureClasses[i];
        TSolution entry;
        FindSolutionInfo(static_cast<int32_t>(c.Key.DbID), entry);
        // Joins code and description, so AB and Test give AB-Test. When both are empty the cell
        // stays empty too, instead of showing a lone hyphen.
        const std::string solution = entry.ShortCode.empty() && entry.Description.empty()
                                         ? std::string()
                                         : entry.ShortCode + "-" + entry.Description;
        // DbID appears twice on purpose of the columns: as the solution's number in the first and
        // as part of the class key in the fourth. The last two columns are left blank.
        classes_manager_pages::AddRow(vstJuncture, static_cast<intptr_t>(i),
                                      {classes_manager_pages::N(c.Key.DbID), solution, c.Name,
                                       classes_manager_pages::N(c.Key.DbID), classes_manager_pages::N(c.Key.ID), "", ""});
    }
}

// Shows one of three states: constraints unavailable, class not joined, or class joined. Widgets
// hidden in one state are shown again in the others, since the page is reused from class to class.
void TfrmKxcClasses::FillClassMap() {
    const TClassDetailCMM& d = *detail_;
    // These labels describe the joined class and are shown or hidden as a set when the class is
    // found to be joined or not.
    QLabel* const joined[] = {lbDestShadowCap2, lbDestShadowDB, lbDestShadowID, lbCurrentMapCap};
    if (d.ConstraintsUnavailable) {
        lbJunctureInfo->setVisible(false);
        for (QLabel* l : {lbDestShadowCap, lbDestShadowName, lbDestShadowDB, lbDestShadowID}) l->setVisible(false);
        lbWarningStruct2->setVisible(true);
        for (QWidget* w : std::initializer_list<QWidget*>{edDefaultParent, btnDefaultParent, cbUseJuncturedParent})
            w->setEnabled(false);
        return;
    }
    lbWarningStruct2->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{edDefaultParent, btnDefaultParent, cbUseJuncturedParent})
        w->setEnabled(true);
    // JunctureClass is dereferenced without a test, so it has to be set whenever constraints are
    // available. No junction is expressed by an empty key, not by null.
    const TClassData& j = *d.DefaultParent.JunctureClass;
    lbDestShadowCap->setVisible(true);
    lbDestShadowName->setVisible(true);
    if (IsEmptyKey(j.Key)) {
        // A class whose DbID is 0 is itself the joining type, so the empty key does not mean that
        // it is unconnected. A class 0:57 gets the shadow text and the note in the header, while
        // 12:57 is shown as not joined.
        const bool shadow = d.ClassData.Key.DbID == 0;
        lbDestShadowName->setText(Q(shadow ? LangConst("CLASSES_ISSHADOW", "Aktuální typ je propojovací typ objektu (shadow)")
                                           : LangConst("CLASSES_NOTJOINED", "Typ objektu není propojen")));
        lbJunctureInfo->setVisible(shadow);
        for (QLabel* l : joined) l->setVisible(false);
        gbDefaultParent->setVisible(false);
        return;
    }
    for (QLabel* l : joined) l->setVisible(true);
    gbDefaultParent->setVisible(true);
    lbJunctureInfo->setVisible(true);
    lbDestShadowName->setText(Q(j.Name));
    lbDestShadowDB->setText(Q(classes_manager_pages::N(j.Key.DbID)));
    lbDestShadowID->setText(Q(classes_manager_pages::N(j.Key.ID)));
    const TObjectData& o = *d.DefaultParent.ParentObject;
    // An empty parent key stands for the root of the tree and shows a text saying so. Otherwise
    // key and name are combined, for example [12:345] Name.
    edDefaultParent->setText(IsEmptyKey(o.Key) ? Q(LangConst("CLASSES_NODEFPARENT", "není stanoveno - kořen stromu"))
                                               : Q("[" + classes_manager_pages::N(o.Key.DbID) + ":" +
                                                   classes_manager_pages::N(o.Key.ID) + "] " + o.Name));
    // Setting the box from loaded data must not count as a change by the user.
    const QSignalBlocker block(cbUseJuncturedParent);
    cbUseJuncturedParent->setChecked(d.DefaultParent.UseJuncturedParent);
}

// Puts previews and forms into one list.
void TfrmKxcClasses::FillTemplates() {
    const TClassDetailCMM& d = *detail_;
    vstTemplates->setEnabled(true);
    vstTemplates->Clear();
    // The index runs on from the previews into the forms. TemplateOf splits it again in the same
    // order, so the two methods have to be changed together.
    intptr_t index = 0;
    // The last column shows the user's name, or the time of the last update when there is no user.
    for (const std::vector<TTemplateInfo>* list : {&d.Previews, &d.Forms})
        for (const TTemplateInfo& t : *list)
            classes_manager_pages::AddRow(vstTemplates, index++,
                                          {t.Extension, classes_manager_pages::N(t.Key.DbID),
                                           classes_manager_pages::N(t.Key.ID), t.Name + "  (" + t.Caption + ")", t.Special,
                                           t.UserName.empty() ? t.LastUpdate : t.UserName});
}

// Turns a row of the template list back into its record. With two previews and three forms, rows 0
// and 1 are previews, row 2 is Forms[0], row 4 is Forms[2], and 5 gives null. The pointer leads
// into the requester's vectors, so it must not be kept across a new load.
const TTemplateInfo* TfrmKxcClasses::TemplateOf(PVirtualNode node) const {
    if (!node) return nullptr;
    const size_t i = static_cast<size_t>(node->Data);
    const TClassDetailCMM& d = *detail_;
    if (i < d.Previews.size()) return &d.Previews[i];
    // The test before this one guarantees that i is at least Previews.size(), so the unsigned
    // subtraction cannot wrap around.
    if (i - d.Previews.size() < d.Forms.size()) return &d.Forms[i - d.Previews.size()];
    return nullptr;
}

}  // namespace kx
