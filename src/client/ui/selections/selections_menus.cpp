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

// Empties a selections menu with the folder submenus it owns.
void ClearSelectionMenu(QMenu* menu) {
    // Clearing drops the entries but leaves the submenu objects alive, because a submenu owns its
    // own menu action; the next statement deletes those. The search covers direct children alone:
    // deleting a folder's menu also deletes the menus nested in it, so a recursive list would hold
    // pointers already freed.
    menu->clear();
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
}

constexpr int kFolderImage = 132;
constexpr int kSelectionImage = 133;

// Indexed by the group action's tag, 0 to 13. The texts array in TranslateGroupActions follows the
// same order, so an entry inserted or moved here must be moved there too, or an action would carry
// another one's caption.
const char* const kGroupActionNames[14] = {
    "actGroupActionUndefined", "actGroupRenameObject",   "actGroupCopyObject",     "actGroupMoveObject",
    "actGroupChangeClass",     "actGroupDeleteObject",   "actGroupObjectNote",     "actGroupObjectsIcon",
    "actGroupAddProperty",     "actGroupChangeProperty", "actGroupDeleteProperty", "actGroupAddRelation",
    "actGroupChangeRelation",  "actGroupDeleteRelation"};

}  // namespace

// Needs CreateSelectionActions to have run, since it puts actUpdateChanges, pumSelections and
// ppmMathFunctions to use. Actions, buttons and submenus get no captions here;
// TranslateGroupActions fills them in, and again at each language change.
void TfrmSelections4::CreateGroupActions() {
    for (int tag = 0; tag < 14; ++tag) {
        GroupActions[tag] = MakeAction(kGroupActionNames[tag], {});
        GroupActions[tag]->setProperty("Tag", tag);
        connect(GroupActions[tag], &QAction::triggered, this, [this, tag] { GroupActionExecute(tag); });
    }
    // Both ends of the range are included. The menus share the GroupActions objects, so a caption
    // set once shows wherever the action appears.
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
        // The button has no action of its own, so a press opens the menu at once.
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
    // Submenu i stands for operation i + 1, the same numbering that the SetActions handlers pass
    // as their tag. The submenus stay empty until ListMenuShown fills them.
    for (int i = 0; i < 4; ++i) {
        ListSetMenus[i] = pumList->addMenu(QString());
        ListSetMenus[i]->setObjectName(QString("pumListSet%1").arg(i + 1));
    }
    pumList->addMenu(pumGroupObjects);
    // The submenus are filled just before the menu appears, so they follow the tree as it is then:
    // selections added, renamed or opened since the last time.
    connect(pumList, &QMenu::aboutToShow, this, [this] { ListMenuShown(); });
    // A drop's menu is over once it closed; its triggered action has run by then.
    connect(ppmMathFunctions, &QMenu::aboutToHide, this, [this] {
        // The queued call waits for the event loop. A menu can announce its hiding before the
        // chosen action fires; clearing dropParams_ right here would make
        // MatOperationWithSelections take the drop for a tool bar click and open the selection
        // list instead.
        QMetaObject::invokeMethod(this, [this] { dropParams_.clear(); }, Qt::QueuedConnection);
    });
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
        // pumGroupObjects also hangs as a submenu in pumList, where this title is its visible
        // label.
        button->menu()->setTitle(button->text());
    }
    // Copies whatever SetActions show at this moment, so their own texts have to be set before
    // this method runs.
    for (int i = 0; i < 4; ++i) ListSetMenus[i]->setTitle(SetActions[i]->text());
}

// Empty when nothing is current or the current row is a folder. The menus use the name to leave
// out the open selection, which would otherwise be combined with itself.
std::string TfrmSelections4::OpenSelectionName() const {
    return Tree->Current && Tree->IsSelectionNode(Tree->Current) ? Tree->SelectionOf(Tree->Current).Name
                                                                 : std::string();
}

void TfrmSelections4::ListMenuShown() {
    UpdateOutputActions();
    // Drops a mode left over from an operation whose selection menu was closed without a choice.
    OperationMode = ooReplace;
    ClearSelectionMenu(ppmSelectionList);
    // A selection picked under an operation's item combines by that operation.
    for (int i = 0; i < 4; ++i) {
        ClearSelectionMenu(ListSetMenus[i]);
        BuildSelectionMenu(ListSetMenus[i], nullptr, OpenSelectionName(), static_cast<uint8_t>(i + 1));
        // A submenu can come out empty, for instance when the open selection is the only one
        // stored; it is then shown greyed.
        ListSetMenus[i]->setEnabled(!ListSetMenus[i]->isEmpty());
    }
}

void TfrmSelections4::SelectionDropped(QTreeWidgetItem* target, QPoint at) {
    // Cleared before the checks, so a drop that yields no parameters cannot leave those of an
    // earlier drop behind for the next operation.
    dropParams_.clear();
    if (!target || !Tree->GetSelectionParams(target, dropParams_)) return;
    // popup returns at once. The choice arrives later through the SetActions handlers, which find
    // the target in dropParams_.
    ppmMathFunctions->popup(at);
}

// Serves both the drop menu and the tool bar menu, as they hold the same actions; a filled
// dropParams_ tells them apart. After a drop the other selection is known and is requested at
// once, otherwise the user picks it from a second menu.
void TfrmSelections4::MatOperationWithSelections(int tag) {
    OperationMode = static_cast<uint8_t>(tag);
    if (!dropParams_.empty()) {
        // From a drop: the other selection is the one dropped on.
        SendCommand("getSelectionItem", dropParams_);
        dropParams_.clear();
        return;
    }
    // Built anew each time: the entries hold pointers to tree rows and the operation's mode, and
    // both may differ from the last opening.
    ClearSelectionMenu(ppmSelectionList);
    BuildSelectionMenu(ppmSelectionList, nullptr, OpenSelectionName(), OperationMode);
    if (!isVisible()) return;  // offscreen callers read the menu themselves
    ppmSelectionList->popup(tbSelections->mapToGlobal(QPoint(0, tbSelections->height())));
}

// Mirrors one level of the tree and calls itself for each folder. With folder A holding S1 and S2,
// an empty folder B and the open selection S3, the menu gets a submenu A with S1 and S2; B is
// dropped for having no entries and S3 is skipped by name.
void TfrmSelections4::BuildSelectionMenu(QMenu* menu, QTreeWidgetItem* parent, const std::string& openName,
                                         uint8_t mode) {
    const int count = parent ? parent->childCount() : Tree->vstSelections->topLevelItemCount();
    auto child = [&](int i) { return parent ? parent->child(i) : Tree->vstSelections->topLevelItem(i); };
    // Folders first, then the selections, each in the tree's order.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = child(i);
        if (Tree->IsSelectionNode(row)) continue;
        // The enclosing menu is the parent, which is what lets ClearSelectionMenu find and delete
        // the submenu later.
        auto* sub = new QMenu(row->text(0), menu);
        sub->setProperty("ImageIndex", kFolderImage);
        BuildSelectionMenu(sub, row, openName, mode);
        if (sub->actions().isEmpty()) delete sub;
        else menu->addMenu(sub);
    }
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = child(i);
        if (!Tree->IsSelectionNode(row) || Tree->SelectionOf(row).Name == openName) continue;
        QAction* item = menu->addAction(QString::fromStdString(Tree->SelectionOf(row).Caption));
        item->setProperty("ImageIndex", kSelectionImage);
        // The mode is captured by value and set on the click, because ListMenuShown builds four
        // menus with different modes while OperationMode itself stands at ooReplace.
        connect(item, &QAction::triggered, this, [this, row, mode] {
            OperationMode = mode;
            SelectionMenuClick(row);
        });
    }
}

void TfrmSelections4::SelectionMenuClick(QTreeWidgetItem* row) {
    std::string params;
    if (Tree->GetSelectionParams(row, params)) SendCommand("getSelectionItem", params);
}

}  // namespace kx
