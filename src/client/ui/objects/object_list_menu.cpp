// The object list's popup menu, the edit, bookmark and print drop-downs and
// the actions they hold: their images and shortcuts, when each is enabled,
// their captions, and what opening the menus prepares.
#include <QAction>
#include <QItemSelection>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/objects/grid/sys_edit_rows.h"
#include "client/ui/objects/object_list_actions.h"
#include "client/ui/objects/object_row_commands.h"
#include "client/ui/objects/objects_window.h"
#include "common/language/language_manager.h"
#include "common/files/file_utils.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// Builds the actions and menus of the object list and keeps their state in step with the focus,
// the selection and the session. CreateListActions makes the actions, wires each to its command
// and must run before the menus are used. UpdateListActions then works out what is enabled, on
// focus and selection changes, when a menu opens, and again just before a command runs. The
// selection handler records the order in which rows were picked, and SelectedObjectNodes gives the
// commands the nodes in that order. The last methods describe the focused tree or grid row as a
// shortcut record.
QIcon ObjectListImage(int index) {
    static const TImageList images = [] {
        TImageList enabled{16}, disabled{16};
        FillActionImages(enabled, disabled);
        return enabled;
    }();
    return index < 0 ? QIcon() : images.Image(index);
}

// Builds the language key from the object name, so acCopy with the part "Caption" looks up
// "TfrmObjects4.acCopy.Caption". The names set with setObjectName are therefore part of the
// translation and can't be changed alone.
QString ObjectListText(const QString& name, const char* part, const char* def) {
    return ToQString(LangProperty("TfrmObjects4." + name.toStdString() + "." + part, def));
}

// Tells the window when the list gains or loses the keyboard focus, so that
// the clipboard keys are the list's only while it has it.
class TListFocusWatch : public QObject {
public:
    // The watched list becomes the parent and deletes the watch with itself, which is why the
    // caller can create it without keeping a pointer.
    TListFocusWatch(QObject* list, std::function<void(bool)> changed) : QObject(list), changed_(std::move(changed)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) changed_(true);
        if (e->type() == QEvent::FocusOut) changed_(false);
        // False lets the event go on to the list, which still has to handle its own focus change.
        return false;
    }

private:
    std::function<void(bool)> changed_;
};

// An item of a menu that runs the action and follows its caption, image and
// state: for actions that carry a drop-down menu of their own, which a menu
// would show as a sub-menu instead of running them.
QAction* AddActionItem(QMenu* menu, QAction* action, const char* name) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(name);
    // Captures both pointers by value because it runs again long after this function has returned,
    // on each change of the action.
    const auto follow = [item, action] {
        item->setText(action->text());
        item->setIcon(action->icon());
        item->setToolTip(action->toolTip());
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    follow();
    // The item is the context of this connection, so deleting the item ends it and the captured
    // pointer is not used afterwards. The next connection is tied to the action in the same way.
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
}

// One row of the action table. The pointer to member lets a single loop create an action and store
// it in its field; an image of -1 leaves the action without an icon.
struct TListActionDef {
    QAction* TfrmObjects4::*member;
    const char* name;
    const char* caption;
    int image;
};

}  // namespace

void TfrmObjects4::CreateListActions() {
    const TListActionDef defs[] = {
        {&TfrmObjects4::acDuplicate, "acDuplicate", "Duplikovat", 78},
        {&TfrmObjects4::acDuplicateN, "acDuplicateN", "Duplikovat N-krát...", -1},
        {&TfrmObjects4::acCut, "acCut", "Vyjmout", 61},
        {&TfrmObjects4::acCopy, "acCopy", "Kopírovat", 62},
        {&TfrmObjects4::acPaste, "acPaste", "Vložit", 21},
        {&TfrmObjects4::acPasteBefore, "acPasteBefore", "Vložit před", -1},
        {&TfrmObjects4::acUndo, "acUndo", "Zpět", -1},
        {&TfrmObjects4::acSetAddCopySource, "acSetAddCopySource", "Nastavit jako zdroj kopie", -1},
        {&TfrmObjects4::acRemAddCopySource, "acRemAddCopySource", "Odebrat zdroj kopie", -1},
        {&TfrmObjects4::acSetBookmark, "acSetBookmark", "Přidat záložku", 113},
        {&TfrmObjects4::acRemoveBookmark, "acRemoveBookmark", "Odebrat záložku", -1},
        {&TfrmObjects4::acReminder, "acReminder", "Připomínka", 146},
        {&TfrmObjects4::acOutlookSync, "acOutlookSync", "Synchronizovat s Outlookem", 147},
        {&TfrmObjects4::acSecurity, "acSecurity", "Nastavení práv", 88},
        {&TfrmObjects4::acCopySecurity, "acCopySecurity", "Kopírovat práva z...", -1},
        {&TfrmObjects4::acDataToReport, "acDataToReport", "Sestava", -1},
        {&TfrmObjects4::acPrint, "acPrint", "Tisk...", -1},
        {&TfrmObjects4::acExport, "acExport", "Export", 123},
    };
    for (const TListActionDef& d : defs) {
        auto* action = new QAction(ObjectListImage(d.image), ToQString(d.caption), this);
        action->setObjectName(d.name);
        // Added to the window itself, so that the shortcut works while no menu showing the action
        // is open.
        addAction(action);
        this->*d.member = action;
    }
    acNewForm->setIcon(ObjectListImage(112));
    acDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    acDuplicate->setData(1);
    acDuplicateN->setData(1);  // the last number of copies
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    acSetBookmark->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // Stays hidden until ListPopup finds that the selected objects can be synchronised.
    acOutlookSync->setVisible(false);

    // Wraps a command so that its state is worked out afresh before it runs. A shortcut can arrive
    // when the enabled state is out of date, and the second test then stops it. UpdateListActions
    // doesn't set acUndo, so UndoFocused checks the focused object itself.
    const auto on = [this](QAction* action, std::function<void()> run) {
        connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
            UpdateListActions();
            if (action->isEnabled()) run();
        });
    };
    on(acDuplicate, [this] { DuplicateSelected(1); });
    on(acDuplicateN, [this] { acDuplicateNExecute(); });
    on(acCut, [this] { CopyToClipboard(true); });
    on(acCopy, [this] { CopyToClipboard(false); });
    on(acPaste, [this] { Paste(false); });
    on(acPasteBefore, [this] { Paste(true); });
    on(acUndo, [this] { UndoFocused(); });
    on(acNewForm, [this] { NewFormFocused(); });
    on(acSetAddCopySource, [this] { SetAddCopySource(); });
    on(acRemAddCopySource, [this] { RemAddCopySource(); });
    on(acSetBookmark, [this] { SetBookmarks(); });
    on(acRemoveBookmark, [this] { RemoveBookmarks(); });
    on(acReminder, [this] { NewReminder(); });
    on(acOutlookSync, [this] { OutlookSync(); });
    on(acSecurity, [this] { ShowSecurity(); });
    on(acCopySecurity, [this] { CopySecurity(); });
    on(acDataToReport, [this] { DataToReport(); });
    on(acPrint, [this] { PrintSelected(); });
    on(acExport, [this] {
        // The window title, stripped of characters a file name can't hold, is the suggested name.
        // AskExportFile changes it in place, and a false result means no export.
        std::string file = RemoveInvalidFileNameChars(windowTitle().toStdString());
        if (AskExportFile && AskExportFile(file)) ExportToFile(file);
    });

    // The menus.
    pumList = new QMenu(vstTree);
    pumList->setObjectName("pumList");
    pumList->addActions({acNew, acNewAtLevel, acNewAfter});
    miAddCopy = pumList->addMenu(QString());
    miAddCopy->setObjectName("miAddCopy");
    miAddCopy->setEnabled(false);
    // This separator is also a marker: ListPopup treats the items before it as copy sources and
    // stops there. The two source commands must stay after it.
    miAddCopyN = miAddCopy->addSeparator();
    miAddCopyN->setObjectName("miAddCopyN");
    miAddCopy->addAction(acSetAddCopySource);
    miAddCopy->addAction(acRemAddCopySource);
    pumList->addSeparator();
    miDuplicate = pumList->addMenu(QString());
    miDuplicate->setObjectName("miDuplicate");
    miDuplicate->addAction(acDuplicate);
    miDuplicate->addAction(acDuplicateN);
    miEdit = AddActionItem(pumList, acEdit, "miEdit");
    pumList->addAction(acDelete);
    pumList->addAction(acUndo);
    pumList->addSeparator();
    miNavigation = pumList->addMenu(QString());
    miNavigation->setObjectName("miNavigation");
    miNavigation->addActions({acExpandAll, acCollapseAll});
    miNavigation->addSeparator();
    miNavigation->addActions({acUpOneLevel, acRootLevel, acNewWindow});
    miNavigation->addSeparator();
    miHistBack = AddActionItem(miNavigation, acHistBack, "miHistBack");
    miNavigation->addAction(acHistForw);
    miGoToBookmark = pumList->addMenu(QString());
    miGoToBookmark->setObjectName("miGoToBookmark");
    pumList->addAction(acSetBookmark);
    pumList->addSeparator();
    pumList->addActions({acCut, acCopy, acPaste, acPasteBefore});
    pumList->addSeparator();
    pumList->addActions({acOutlookSync, acNewForm, acRefreshCurrent});

    // The edit button's menu holds the form choice and the user forms already;
    // the duplication goes before them.
    QAction* formChoice = pumEdit->actions().value(0);
    // If the menu is empty, value(0) gives null, and inserting before null appends, so the order
    // still comes out right.
    pumEdit->insertAction(formChoice, acDuplicateN);
    pumEdit->insertSeparator(formChoice);

    pumBookmarks = new QMenu(this);
    pumBookmarks->setObjectName("pumBookmarks");
    pumBookmarks->addAction(acSetBookmark);
    pumBookmarks->addAction(acRemoveBookmark);
    pumBookmarksSep = pumBookmarks->addSeparator();
    pumBookmarksSep->setObjectName("pumBookmarksSep");

    pumPrint = new QMenu(this);
    pumPrint->setObjectName("pumPrint");
    pumPrint->addAction(acDataToReport);
    pumPrint->addAction(acPrint);

    // Both menus need the same preparation, because the edit button's menu shows the user forms
    // and the duplication as well.
    for (QMenu* menu : {pumList, pumEdit}) connect(menu, &QMenu::aboutToShow, this, [this] { ListPopup(); });
    connect(pumBookmarks, &QMenu::aboutToShow, this, [this] { RebuildBookmarkMenus(); });
    // The button is created further down. The lambda captures the window and reads tbPrint when
    // the menu opens, so the order here does no harm.
    connect(pumPrint, &QMenu::aboutToShow, this, [this] { PrintOrigin = tbPrint; });
    vstTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports this position in viewport coordinates; mapping it through
    // the view itself would shift the menu by the header and frame.
    connect(vstTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumList->popup(vstTree->viewport()->mapToGlobal(at)); });

    // The tool bar's buttons, before the refresh.
    QAction* before = acRefresh;
    auto* bookmarks = new QToolButton(ToolBar);
    bookmarks->setObjectName("tbBookmarks");
    bookmarks->setDefaultAction(acSetBookmark);
    bookmarks->setMenu(pumBookmarks);
    // A click on the button sets a bookmark and the arrow opens the menu. The print button below
    // has no default action, so a click anywhere on it opens its menu.
    bookmarks->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar->insertWidget(before, bookmarks);
    ToolBar->insertAction(before, acReminder);
    ToolBar->insertAction(before, acSecurity);
    tbPrint = new QToolButton(ToolBar);
    tbPrint->setObjectName("tbPrint");
    tbPrint->setIcon(ObjectListImage(24));
    tbPrint->setMenu(pumPrint);
    tbPrint->setPopupMode(QToolButton::InstantPopup);
    ToolBar->insertWidget(before, tbPrint);
    ToolBar->insertAction(before, acExport);

    // The update follows the shortcut change in both directions, because cut, copy and paste
    // depend on whether the tree has the focus.
    new TListFocusWatch(vstTree, [this](bool in) {
        if (in)
            SetClipboardShortCuts();
        else
            ClearClipboardShortCuts();
        UpdateListActions();
    });
    // Keeps SelectionOrder in the order of picking. Picking A, C and B gives A, C, B, and
    // deselecting C leaves A, B. An index exists for each column, so just column 0 is counted;
    // otherwise a row would be entered several times.
    connect(vstTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                const auto nodeOf = [](const QModelIndex& index) {
                    return static_cast<PVirtualNode>(index.internalPointer());
                };
                // When nothing is selected any more, the whole order is dropped at once, including
                // nodes that the deselected list might not name.
                if (!vstTree->selectionModel()->hasSelection())
                    SelectionOrder.clear();
                else
                    for (const QModelIndex& index : deselected.indexes())
                        if (index.column() == 0) std::erase(SelectionOrder, nodeOf(index));
                for (const QModelIndex& index : selected.indexes())
                    if (index.column() == 0) SelectionOrder.push_back(nodeOf(index));
                UpdateListActions();
            });
    // Sets the callbacks to the real dialogs. A caller that wants its own must assign them after
    // this method has run.
    InstallObjectListDialogs(*this);
    InstallObjectOutputDialogs(*this);
    RebuildBookmarkMenus();
}

void TfrmObjects4::TranslateListActions() {
    for (QAction* a : {acDuplicate, acDuplicateN, acCut, acCopy, acPaste, acPasteBefore, acUndo, acSetAddCopySource,
                       acRemAddCopySource, acSetBookmark, acRemoveBookmark, acOutlookSync, acCopySecurity,
                       acDataToReport, acPrint, acExport}) {
        // The present caption is the default for the lookup, so on a repeated call it is the text
        // of the previous language. The byte array is kept in a variable because the pointer from
        // constData must stay valid through the call.
        const QByteArray def = a->text().toUtf8();
        a->setText(ObjectListText(a->objectName(), "Caption", def.constData()));
        const QByteArray caption = a->text().toUtf8();
        // The translated caption is the default for the hint. The hint of acDuplicateN is also the
        // title of its dialog.
        a->setToolTip(ObjectListText(a->objectName(), "Hint", caption.constData()));
    }
    acSecurity->setText(ToQString(LangConst("STR_SECURITYDLG", "Nastavení práv")));
    acSecurity->setToolTip(acSecurity->text());
    acReminder->setText(ToQString(LangConst("AC_REMINDER", "Připomínka")));
    acReminder->setToolTip(ToQString(LangConst("AC_REMINDERHINT", "Nová připomínka")));
    const struct {
        QMenu* menu;
        const char* name;
        const char* caption;
    } menus[] = {{miAddCopy, "miAddCopy", "Přidat kopii"},
                 {miDuplicate, "miDuplicate", "Duplikovat"},
                 {miNavigation, "miNavigation", "Navigace"},
                 {miGoToBookmark, "miGoToBookmark", "Přejít na záložku"}};
    for (const auto& m : menus) m.menu->setTitle(ObjectListText(m.name, "Caption", m.caption));
    FillAddCopyMenu();
    RebuildBookmarkMenus();
}

void TfrmObjects4::UpdateListActions() {
    // The call can come before CreateListActions has run; the first action it makes stands for all
    // of them.
    if (!acDuplicate) return;
    const bool connected = Connection != nullptr;
    const TObjectData* focused = FocusedObject();
    // The database's own row has an empty key. It can be focused, but it can't be cut or copied,
    // and nothing can be pasted before it.
    const bool keyed = focused && !focused->Key.IsEmpty();
    const bool treeFocused = vstTree->hasFocus() && focused;
    const std::vector<PVirtualNode> selected = SelectedObjectNodes();
    const TObjectData* first = selected.empty() ? nullptr : NodeData(selected.front());
    const bool clipboard = !InternalClipboard().IsEmpty();
    acCut->setEnabled(connected && treeFocused && keyed);
    // Copy has a second source: it is also enabled when the grid has the focus and a focused row,
    // whatever the tree shows.
    acCopy->setEnabled((connected && treeFocused && keyed) ||
                       (vstSysEdit->hasFocus() && vstSysEdit->FocusedNode() != nullptr));
    acPaste->setEnabled(connected && treeFocused && clipboard);
    acPasteBefore->setEnabled(acPaste->isEnabled() && keyed);
    // Duplication looks at the selection and not at the focus, and the first selected object
    // decides for the whole selection.
    const bool firstKeyed = first && !first->Key.IsEmpty();
    acDuplicate->setEnabled(connected && firstKeyed);
    acDuplicateN->setEnabled(connected && firstKeyed);
    const bool sourceable = connected && !Refreshing && focused;
    acSetAddCopySource->setEnabled(sourceable);
    acRemAddCopySource->setEnabled(sourceable);
    acNewForm->setEnabled(acNewForm->isVisible() && connected && OnNewForm && keyed);
    TBookmarkList* bookmarks = OpenDatabase ? &OpenDatabase->Bookmarks : nullptr;
    acSetBookmark->setEnabled(connected && first);
    // Tests just the first selected object: with A and B selected in that order and only B
    // bookmarked, the action is disabled.
    acRemoveBookmark->setEnabled(connected && firstKeyed && bookmarks && bookmarks->IndexOf(first->Key) >= 0);
    acSecurity->setEnabled(connected && focused);
    // Either condition is enough: database version 4 or higher, or a security level of at least 3
    // on an older one.
    acCopySecurity->setEnabled(OpenDatabase && first &&
                               (GetDbVersion() >= 4 || OpenDatabase->GetSecurityLevel() >= 3));
    acDataToReport->setEnabled(vstTree->GetFirst() != nullptr);
    acPrint->setEnabled(first != nullptr);
    acExport->setEnabled(focused != nullptr);
}

void TfrmObjects4::SetClipboardShortCuts() {
    acCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    acPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    acPasteBefore->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
}

void TfrmObjects4::ClearClipboardShortCuts() {
    // Must cover the same four actions as SetClipboardShortCuts; one left out would keep its key
    // after the list has lost the focus.
    for (QAction* a : {acCut, acCopy, acPaste, acPasteBefore}) a->setShortcut({});
}

void TfrmObjects4::ListPopup() {
    // Opening the print menu sets the origin even if nothing is then printed. Clearing it here
    // keeps that button from placing the picker for a print started later.
    PrintOrigin = nullptr;
    UpdateListActions();
    // The user forms of the focused object (none when it cannot be opened).
    FillUserFormItems();
    const TObjectData* focused = FocusedObject();
    // Synchronisation is offered for objects of the classes the session synchronises.
    TRPL_KEYS classes;
    // Goes through the whole selection, so that OffersOutlookSync can judge the classes of all
    // selected objects and not just the focused one.
    for (PVirtualNode node : SelectedObjectNodes()) classes.push_back(NodeData(node)->ClassKey);
    acOutlookSync->setVisible(focused && acEdit->isEnabled() && OffersOutlookSync(OpenDatabase, focused->ClassKey, classes));
    for (QAction* item : miAddCopy->actions()) {
        // The source commands after the separator keep the state UpdateListActions has just given
        // them.
        if (item == miAddCopyN) break;
        item->setEnabled(true);
    }
    RebuildBookmarkMenus();
}

// ------------------------------------------------------------------ shared pieces

std::string TfrmObjects4::ObjectCaption(const TObjectData& data) const {
    return ObjectDisplayName(data, GetDbVersion() >= 4);
}

// The kx:: prefix reaches the free function; without it the name would mean this member, which
// takes no argument.
std::string TfrmObjects4::DatabaseIdentity() const { return kx::DatabaseIdentity(Connection); }

// Returns the selected nodes that Nodes still knows, without duplicates and in the order they were
// picked. With the order C, A and the tree's selection A, B, C, the result is C, A, B. The
// commands rely on this: the first node decides where copies go, and NodeData is read without a
// further check.
std::vector<PVirtualNode> TfrmObjects4::SelectedObjectNodes() const {
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    const auto chosen = [&](PVirtualNode node) {
        return std::find(selected.begin(), selected.end(), node) != selected.end();
    };
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode node : SelectionOrder)
        if (chosen(node) && Nodes->Contains(node) && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    // Whatever the order missed (selected before it was kept) follows in tree order.
    for (PVirtualNode node : selected)
        if (Nodes->Contains(node) && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    return nodes;
}

// Null when nothing is focused or Nodes doesn't know the node. The result points into the tree's
// own data, so copy what is needed before anything that may reload the tree.
TObjectData* TfrmObjects4::FocusedObject() const {
    PVirtualNode node = vstTree->FocusedNode();
    return node && Nodes->Contains(node) ? NodeData(node) : nullptr;
}

namespace {

std::string ShortCutKeyText(const TRPL_KEY& key) { return IsEmptyKey(key) ? std::string() : KeyToStr(key); }

}  // namespace

// A relation or document value row of the grid, for the object the tree shows.
std::optional<TShortCutRecord> TfrmObjects4::SysEditShortCutRecord() const {
    const TObjectData* shown = FocusedObject();
    const TSysEditRow* row = shown ? SysEditRow(vstSysEdit->FocusedNode()) : nullptr;
    // Group headings and an empty grid focus give no record, since there is no value to point a
    // shortcut at.
    if (!row || row->IsGroup) return std::nullopt;
    TShortCutRecord record;
    record.ShownKey = ShortCutKeyText(shown->Key);
    record.ShownCaption = TrimWhiteSpace(shown->ClassName + " " + shown->Name);
    // The relation is tested first, so a row that has both a relation and a property is recorded
    // as a relation.
    if (row->Relation) {
        record.RowKind = secRelations;
        record.Name = row->Relation->RelationName;
        record.Key = ShortCutKeyText(row->Relation->RelationKey);
    } else if (row->Property) {
        record.Name = row->Property->Name;
        record.Key = ShortCutKeyText(row->Property->Key);
        record.RowKind = secProperties;
        record.PropertyKind = row->Property->Kind;
        // A link's own properties show under its relation.
        record.OwnRow = row->Category == secProperties;
    }
    return record;
}

// Tells the controls apart by address: the grid gives a value row, the tree its focused object,
// and another widget nothing.
std::optional<TShortCutRecord> TfrmObjects4::ShortCutRecordOf(const QWidget& control) const {
    if (&control == vstSysEdit) return SysEditShortCutRecord();
    const TObjectData* object = &control == vstTree ? FocusedObject() : nullptr;
    if (!object) return std::nullopt;
    const auto keyText = ShortCutKeyText;
    TShortCutRecord row;
    row.Name = object->Name;
    row.Key = keyText(object->Key);
    row.ClassName = object->ClassName;
    row.ClassKey = keyText(object->ClassKey);
    row.IconKey = object->IconKey;
    // The focused node can't be null here, because FocusedObject has just found an object for it.
    PVirtualNode parent = vstTree->FocusedNode()->Parent;
    const TObjectData* above = parent && Nodes->Contains(parent) ? NodeData(parent) : nullptr;
    // A parent that Nodes doesn't know makes the row top level, and its parent key and caption
    // then stay unset.
    row.TopLevel = !above;
    if (above) {
        row.ParentKey = keyText(above->Key);
        // Trimming drops the joining space when one part is empty: the class "Letter" with no name
        // gives "Letter".
        row.ParentCaption = TrimWhiteSpace(above->ClassName + " " + above->Name);
    }
    return row;
}

}  // namespace kx
