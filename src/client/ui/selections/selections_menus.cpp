// The selections window's tool bar menus: the group actions over the list's
// objects and the set operations with another stored selection.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "client/ui/groupactions/group_action_kinds.h"
#include "client/ui/pickers/selections_tree.h"
#include "client/ui/selections/selections_window.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

constexpr int kFolderImage = 132;
constexpr int kSelectionImage = 133;

const char* const kGroupActionNames[14] = {
    "actGroupActionUndefined", "actGroupRenameObject",   "actGroupCopyObject",     "actGroupMoveObject",
    "actGroupChangeClass",     "actGroupDeleteObject",   "actGroupObjectNote",     "actGroupObjectsIcon",
    "actGroupAddProperty",     "actGroupChangeProperty", "actGroupDeleteProperty", "actGroupAddRelation",
    "actGroupChangeRelation",  "actGroupDeleteRelation"};

}  // namespace

void TfrmSelections4::CreateGroupActions() {
    for (int tag = 0; tag < 14; ++tag) {
        GroupActions[tag] = MakeAction(kGroupActionNames[tag], {});
        GroupActions[tag]->setProperty("Tag", tag);
        connect(GroupActions[tag], &QAction::triggered, this, [this, tag] { GroupActionExecute(tag); });
    }
    auto menu = [this](const char* name, int first, int last) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        for (int tag = first; tag <= last; ++tag) m->addAction(GroupActions[tag]);
        return m;
    };
    pumGroupObjects = menu("pumObject", 0, gaObjectIcon);
    pumGroupObjects->addSeparator();
    pumGroupObjects->addAction(actEditObject);
    pumGroupObjects->addAction(actGotoObject);
    pumProps = menu("pumProps", gaAddProperty, gaDeleteProperty);
    pumRels = menu("pumRels", gaAddRelation, gaDeleteRelation);
    tbUpdateChanges = ToolButton(actUpdateChanges);
    tbUpdateChanges->setObjectName("tbUpdateChanges");
    auto dropDown = [this](const char* name, QMenu* m) {
        auto* button = new QToolButton(AdvToolBar2);
        button->setObjectName(name);
        button->setMenu(m);
        button->setPopupMode(QToolButton::InstantPopup);
        AdvToolBar2->addWidget(button);
        return button;
    };
    tbObjects = dropDown("tbObjects", pumGroupObjects);
    tbSelections = dropDown("tbSelections", pumSelections);
    tbRelations = dropDown("tbRelations", pumRels);
    tbProperties = dropDown("tbProperties", pumProps);
    tbDelObject = ToolButton(actDelObject);
    tbAddObject = ToolButton(acAddObject);
    pumList->addSeparator();
    pumList->addAction(actRefreshDetails);
    pumList->addMenu(pumSelections);
    pumList->addMenu(pumGroupObjects);
}

void TfrmSelections4::TranslateGroupActions() {
    const std::string texts[14] = {LangConst("SEL_GROUPACTION", "Skupinová akce..."),
                                   LangConst("STR_GROUPRENAMETEXT"),
                                   LangConst("STR_GROUPCOPYTEXT"),
                                   LangConst("STR_GROUPMOVETEXT"),
                                   LangConst("STR_GROUPCHANGECLASSTEXT"),
                                   LangConst("STR_GROUPDELETEOBJECTSTEXT"),
                                   LangConst("STR_GROUPOBJECTSNOTETEXT"),
                                   LangConst("STR_GROUPOBJECTSICONTEXT"),
                                   LangConst("STR_GROUPADDPROPERTYTEXT"),
                                   LangConst("STR_GROUPCHANGEPROPERTYTEXT"),
                                   LangConst("STR_GROUPDELETEPROPERTYTEXT"),
                                   LangConst("STR_GROUPADDRELATIONTEXT"),
                                   LangConst("STR_GROUPCHANGERELATIONTEXT"),
                                   LangConst("STR_GROUPDELETERELATIONTEXT")};
    for (int tag = 0; tag < 14; ++tag) GroupActions[tag]->setText(QString::fromStdString(texts[tag]));
    const std::pair<QToolButton*, std::string> buttons[] = {
        {tbObjects, LangConst("SEL_OBJECTSMENU", "Objekty")},
        {tbSelections, LangConst("SEL_SELECTIONSMENU", "Výběry")},
        {tbRelations, LangConst("SEL_RELATIONSMENU", "Vazby")},
        {tbProperties, LangConst("SEL_PROPERTIESMENU", "Vlastnosti")}};
    for (const auto& [button, text] : buttons) {
        button->setText(QString::fromStdString(text));
        button->setAccessibleName(button->text());
        button->menu()->setTitle(button->text());
    }
}

void TfrmSelections4::MatOperationWithSelections(int tag) {
    OperationMode = static_cast<uint8_t>(tag);
    ppmSelectionList->clear();
    const std::string openName =
        Tree->Current && Tree->IsSelectionNode(Tree->Current) ? Tree->SelectionOf(Tree->Current).Name : std::string();
    BuildSelectionMenu(ppmSelectionList, nullptr, openName);
    if (!isVisible()) return;  // offscreen callers read the menu themselves
    ppmSelectionList->popup(tbSelections->mapToGlobal(QPoint(0, tbSelections->height())));
}

void TfrmSelections4::BuildSelectionMenu(QMenu* menu, QTreeWidgetItem* parent, const std::string& openName) {
    const int count = parent ? parent->childCount() : Tree->vstSelections->topLevelItemCount();
    auto child = [&](int i) { return parent ? parent->child(i) : Tree->vstSelections->topLevelItem(i); };
    // Folders first, then the selections, each in the tree's order.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = child(i);
        if (Tree->IsSelectionNode(row)) continue;
        auto* sub = new QMenu(row->text(0), menu);
        sub->setProperty("ImageIndex", kFolderImage);
        BuildSelectionMenu(sub, row, openName);
        if (sub->actions().isEmpty()) delete sub;
        else menu->addMenu(sub);
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = child(i);
        if (!Tree->IsSelectionNode(row) || Tree->SelectionOf(row).Name == openName) continue;
        QAction* item = menu->addAction(QString::fromStdString(Tree->SelectionOf(row).Caption));
        item->setProperty("ImageIndex", kSelectionImage);
        connect(item, &QAction::triggered, this, [this, row] { SelectionMenuClick(row); });
    }
}

void TfrmSelections4::SelectionMenuClick(QTreeWidgetItem* row) {
    std::string params;
    if (Tree->GetSelectionParams(row, params)) SendCommand("getSelectionItem", params);
}

}  // namespace kx
