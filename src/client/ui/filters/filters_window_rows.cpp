// The object actions of the objects window on the filters window's rows:
// the program's clipboard, duplicates and the add-copy sources, the user
// forms, bookmarks, a reminder, the rights of the focused object and rights
// copied to the selected ones. Group header rows are never objects.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

#include "client/core/caches/bookmark_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/session/open_databases.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/objects/add_copy_menu.h"
#include "client/ui/objects/object_row_commands.h"
#include "client/ui/objects/user_form_items.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

// The actions built here share one wrapper, which brings the enabled states up to date and then
// runs the handler. Handlers take their rows from the focused node for work on one object, or from
// SelectedObjectRows for work on several; in both cases SheetRow gives null for a group header.
// Duplicates of rows and copies of an add-copy source meet in DuplicateObjects, which sends the
// command. BuildRowActions must run before the other methods, since they use its actions and menus
// without a null check.
void TfrmFilters4::BuildRowActions() {
    const auto action = [this](const char* name, const std::string& text, std::function<void()> run) {
        auto* a = new QAction(ToQString(text), this);
        a->setObjectName(name);
        addAction(a);
        // The states depend on the focus, the selection and the clipboard, which may have changed
        // since they were last set. Working them out again here keeps a late trigger from running
        // on rows that no longer fit.
        connect(a, &QAction::triggered, this, [this, a, run = std::move(run)] {
            UpdateActions();
            if (a->isEnabled()) run();
        });
        return a;
    };
    acCut = action("acCut", LangConst("AC_CUTOBJECTS", "Vyjmout"), [this] { CopyRows(true); });
    acCopy = action("acCopy", LangConst("AC_COPYOBJECTS", "Kopírovat"), [this] { CopyRows(false); });
    acDuplicate = action("acDuplicate", LangConst("AC_DUPLICATEOBJECT", "Duplikovat"), [this] { DuplicateRows(1); });
    acDuplicateN = action("acDuplicateN", LangConst("AC_DUPLICATEOBJECTN", "Duplikovat N-krát..."),
                          [this] { DuplicateRowsN(); });
    acRemoveBookmark =
        action("acRemoveBookmark", LangConst("AC_REMOVEBOOKMARK", "Odebrat záložku"), [this] { RemoveRowBookmarks(); });
    acReminder = action("acReminder", LangConst("AC_REMINDER", "Připomínka"), [this] { RowReminder(); });
    acSecurity = action("acSecurity", LangConst("STR_SECURITYDLG", "Nastavení práv"), [this] { RowSecurity(); });
    acCopySecurity = action("acCopySecurity", LangConst("AC_COPYSECURITY", "Kopírovat práva z..."),
                            [this] { CopyRowsSecurity(); });
    acRefreshFormList = action("acRefreshFormList", LangConst("AC_REFRESHFORMLIST", "Obnovit seznam formulářů"),
                               [this] { RefreshRowFormList(); });
    acSetAddCopySource = action("acSetAddCopySource", LangConst("AC_SETADDCOPYSOURCE", "Nastavit jako zdroj kopie"),
                                [this] { SetRowAddCopySource(); });
    acRemAddCopySource = action("acRemAddCopySource", LangConst("AC_REMADDCOPYSOURCE", "Odebrat zdroj kopie"),
                                [this] { RemRowAddCopySource(); });
    acOutlookSync = action("acOutlookSync", LangConst("AC_OUTLOOKSYNC", "Synchronizovat s Outlookem"),
                           [this] { OutlookSyncRows(); });
    // Hidden until UpdateOutlookSync finds a focused row whose class qualifies.
    acOutlookSync->setVisible(false);
    miEditByForm = new QMenu(ToQString(LangConst("AC_EDITBYFORM", "Otevřít ve formuláři")), this);
    miEditByForm->setObjectName("miEditByForm");
    miAddCopy = new QMenu(ToQString(LangConst("AC_ADDCOPY", "Přidat kopii")), this);
    miAddCopy->setObjectName("miAddCopy");
    // The separator marks the place of insertion: FillAddCopyItems puts the sources before it, and
    // the two fixed actions stay below.
    miAddCopyN = miAddCopy->addSeparator();
    miAddCopy->addAction(acSetAddCopySource);
    miAddCopy->addAction(acRemAddCopySource);
    // DuplicateRowsN uses this tool tip as the caption of its question, so a change here shows
    // there too.
    acDuplicateN->setToolTip(ToQString(LangConst("AC_DUPLICATEOBJECTN", "Duplikovat N-krát...")));
    acDuplicateN->setData(1);  // the last number of copies
    // The clipboard keys belong to the sheet while it has the focus.
    acCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction* a : {acCut, acCopy}) a->setShortcutContext(Qt::WidgetShortcut);
}

// The actions ask different things of the rows: some need the focused row to be an object, others
// look at the selection. An action that is added here should test the same rows that its handler
// reads.
void TfrmFilters4::UpdateRowActions(bool sheetPage) {
    const bool connected = Connection != nullptr;
    PVirtualNode focused = vstSheet->FocusedNode();
    const bool objectRow = SheetRow(focused) != nullptr;
    const bool sheetFocused = vstSheet->hasFocus();
    const std::vector<PVirtualNode> selected = vstSheet->SelectedNodes();
    const bool firstIsObject = !selected.empty() && SheetRow(selected.front());
    acCut->setEnabled(connected && sheetPage && objectRow && sheetFocused);
    acCopy->setEnabled(acCut->isEnabled());
    // The first selected row decides, because DuplicateRows takes the parent and position of the
    // copies from it.
    acDuplicate->setEnabled(connected && sheetPage && firstIsObject);
    acDuplicateN->setEnabled(acDuplicate->isEnabled());
    acRemoveBookmark->setEnabled(connected && OpenDatabase && !selected.empty());
    acReminder->setEnabled(connected && sheetPage && objectRow && OnReminder);
    acSecurity->setEnabled(connected && sheetPage && focused);
    // From version 4 on, a selection is enough; on older databases the session also needs security
    // level 3. Version 3 with level 2 stays disabled, with level 3 it is enabled. OpenDatabase is
    // tested first because the level is read through it.
    acCopySecurity->setEnabled(OpenDatabase && !selected.empty() &&
                               (GetDbVersion() >= 4 || OpenDatabase->GetSecurityLevel() >= 3));
    acRefreshFormList->setEnabled(connected && sheetPage && objectRow);
    UpdatePasteActions(sheetPage);
    acSetAddCopySource->setEnabled(connected && objectRow);
    acRemAddCopySource->setEnabled(connected && objectRow);
}

// Callers use SheetRow(node) on the result without a null check, which holds because the headers
// are left out here.
std::vector<PVirtualNode> TfrmFilters4::SelectedObjectRows() const {
    std::vector<PVirtualNode> rows;
    for (PVirtualNode node : vstSheet->SelectedNodes())
        if (SheetRow(node)) rows.push_back(node);
    return rows;
}

std::string TfrmFilters4::RowCaption(const TSheetRowData& row) const {
    return ObjectDisplayName(row.Object, GetDbVersion() >= 4);
}

// The program's clipboard receives keys, classes and icons, the system clipboard just the
// captions. A cut is only recorded as a flag: no row leaves the sheet here. Without a selected
// object row the old content is still cleared and the system text becomes empty.
void TfrmFilters4::CopyRows(bool cut) {
    TInternalClipboard& clipboard = InternalClipboard();
    clipboard.Clear();
    clipboard.SetFilled(OpenDatabase, cut);
    QStringList texts;
    for (PVirtualNode node : SelectedObjectRows()) {
        const TObjectData& data = SheetRow(node)->Object;
        clipboard.Add(data.Key, &data.ClassKey, data.ImageIndex, RowCaption(*SheetRow(node)));
        texts << ToQString(RowCaption(*SheetRow(node)));
    }
    QApplication::clipboard()->setText(texts.join('\n'));
}

void TfrmFilters4::DuplicateRows(int copies) {
    const std::vector<PVirtualNode> rows = SelectedObjectRows();
    if (rows.empty()) return;
    TRPL_KEYS keys;
    for (PVirtualNode node : rows) keys.push_back(SheetRow(node)->Object.Key);
    // A first object with LevelIndex 4 gives position 5 under the same parent; the other selected
    // objects do not influence the place, even when their parents differ.
    const TObjectData& first = SheetRow(rows.front())->Object;
    // The copies follow the first selected object.
    DuplicateObjects(keys, first.ParentKey, copies, first.LevelIndex + 1);
}

// Takes a position from DuplicateRows, or -1 from an add-copy source for the last place. No keys
// or no connection sends nothing.
void TfrmFilters4::DuplicateObjects(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex) {
    if (keys.empty() || !Connection) return;
    SendDuplicateCommand(*this, keys, parentKey, copies, levelIndex);
}

void TfrmFilters4::DuplicateRowsN() {
    // Data that is missing or not a number reads as 0, so the proposed count is raised to 1.
    std::string value = std::to_string(std::max(1, acDuplicateN->data().toInt()));
    if (!AskLine ||
        !AskLine(acDuplicateN->toolTip().toStdString(), LangConst("STR_HOWMANYCOPIES", "Počet kopií"), value))
        return;
    const int copies = CopiesFromText(value);
    // The number is kept for the next question before the copies are sent. A cancelled question
    // returns earlier and leaves the old number.
    acDuplicateN->setData(copies);
    DuplicateRows(copies);
}

// --- Outlook ---

void TfrmFilters4::UpdateOutlookSync() {
    // Reads the enabled state of acEdit, so that state must be up to date before this runs. The
    // classes of the selected objects are passed on with repeats, one entry for each row.
    const TSheetRowData* focused = SheetRow(vstSheet->FocusedNode());
    TRPL_KEYS classes;
    for (PVirtualNode node : SelectedObjectRows()) classes.push_back(SheetRow(node)->Object.ClassKey);
    acOutlookSync->setVisible(focused && acEdit->isEnabled() &&
                              OffersOutlookSync(OpenDatabase, focused->Object.ClassKey, classes));
}

void TfrmFilters4::OutlookSyncRows() {
    std::vector<PVirtualNode> rows = SelectedObjectRows();
    // A selection without objects, for example only group headers, falls back to the focused row
    // if that is an object.
    if (rows.empty() && SheetRow(vstSheet->FocusedNode())) rows.push_back(vstSheet->FocusedNode());
    if (rows.empty()) return;
    std::vector<TRPL_KEY> keys, classKeys;
    for (PVirtualNode node : rows) {
        // Both lists are filled in step: entry i of each belongs to the same row.
        keys.push_back(SheetRow(node)->Object.Key);
        classKeys.push_back(SheetRow(node)->Object.ClassKey);
    }
    // A false result ends here without a refresh. Otherwise one row refreshes by acRefreshCurrent,
    // and two or more reload by acRefresh.
    if (!ShowOutlookSync(Connection, keys, classKeys, QRect())) return;
    (rows.size() == 1 ? acRefreshCurrent : acRefresh)->trigger();
}

// --- user forms ---

void TfrmFilters4::FillUserFormItems() {
    // Emptied before any check, so the forms of an earlier row's class cannot remain in the menu.
    miEditByForm->clear();
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    // This first state guards the uses of row and Connection below; the second one, after filling,
    // disables a menu that received no forms.
    miEditByForm->setEnabled(acEdit->isEnabled() && row && Connection);
    if (!miEditByForm->isEnabled()) return;
    InsertUserFormItems(*miEditByForm, nullptr, ClassUserForms(*Connection, row->Object.ClassKey),
                        [this](QAction* item) { EditRowByForm(item->property("Tag").toInt()); });
    miEditByForm->setEnabled(!miEditByForm->isEmpty());
}

// The index comes from the Tag of the menu item and counts in the list ClassUserForms gave when
// the menu was filled. The list is fetched again here, so the index is checked against its present
// size.
void TfrmFilters4::EditRowByForm(int index) {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (!row || !Connection || !OpenDatabase) return;
    const TUserObjectForms forms = ClassUserForms(*Connection, row->Object.ClassKey);
    if (index < 0 || index >= static_cast<int>(forms.size())) return;
    OpenInUserForm(*OpenDatabase, row->Object, forms[static_cast<size_t>(index)], GetDbVersion() >= 4);
}

// --- add-copy sources ---

void TfrmFilters4::SetRowAddCopySource() {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (!row || !Connection) return;
    kx::SetAddCopySource(UserObjectTemplates(), DatabaseIdentity(Connection), row->Object.Key, RowCaption(*row));
    // The menu items carry indexes into the list of sources, so a change of the list needs the
    // menu built again at once.
    BuildAddCopyMenu();
}

void TfrmFilters4::RemRowAddCopySource() {
    if (const TSheetRowData* row = SheetRow(vstSheet->FocusedNode()))
        RemoveUserObjectTemplate(UserObjectTemplates(), DatabaseIdentity(Connection), row->Object.Key);
    BuildAddCopyMenu();
}

void TfrmFilters4::BuildAddCopyMenu() {
    FillAddCopyItems(*miAddCopy, miAddCopyN, UserObjectTemplates(), DatabaseIdentity(Connection),
                     [this](int index) { UserObjectTemplateClick(index); });
}

// The index counts in the shared list of all sources, not in the visible menu, and is checked
// because that list can change after the menu was built.
void TfrmFilters4::UserObjectTemplateClick(int index) {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    const TUserObjectTemplates& list = UserObjectTemplates();
    if (!row || index < 0 || index >= static_cast<int>(list.size()) || !SelectObjectKey) return;
    // Copied by value, so that the parent stays fixed while the picker is open; row is not used
    // after this.
    const TRPL_KEY parent = row->Object.Key;
    TObjectData chosen;
    // The stored source is only the picker's starting choice; the user may pick another object,
    // and that one is copied.
    chosen.Key = list[static_cast<size_t>(index)].Key;
    QWidget* button = AdvToolBar1->widgetForAction(acNewAfter);
    // The picker opens at the lower right corner of the tool button of acNewAfter, or at the mouse
    // pointer when the tool bar has no widget for that action.
    const QPoint at = button ? button->mapToGlobal(button->rect().bottomRight()) : QCursor::pos();
    if (!SelectObjectKey(Connection, at, chosen) || chosen.Key.IsEmpty()) return;
    // The copy goes under the focused row, as its last child.
    DuplicateObjects({chosen.Key}, parent, 1, -1);
}

// Works on the selection, not the focused row; selected group headers are passed over.
void TfrmFilters4::RemoveRowBookmarks() {
    if (!OpenDatabase) return;
    for (PVirtualNode node : SelectedObjectRows()) OpenDatabase->Bookmarks.Remove(SheetRow(node)->Object.Key);
}

void TfrmFilters4::RowReminder() {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (row && OnReminder) OnReminder(Connection, row->Object, QDate::currentDate(), RowCaption(*row));
}

// The source is picked first, and a cancelled picker or an empty key changes nothing. The target
// rows are gathered after the picker closes, from the selection as it is then.
void TfrmFilters4::CopyRowsSecurity() {
    if (!OpenDatabase || !SelectObjectKey) return;
    TObjectData source;
    if (!SelectObjectKey(Connection, QCursor::pos(), source) || source.Key.IsEmpty()) return;
    TRPL_KEYS rows;
    for (PVirtualNode node : SelectedObjectRows()) rows.push_back(SheetRow(node)->Object.Key);
    CopySecurityToRows(*OpenDatabase, source.Key, rows);
}

// The refresh is for the class of the focused row, so it concerns the other objects of that class
// as well.
void TfrmFilters4::RefreshRowFormList() {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (row && OpenDatabase && Connection) RefreshClassUserForms(*OpenDatabase, *Connection, row->Object.ClassKey);
}

// Concerns the focused object alone, whatever is selected. The rights are opened through a request
// that carries the object's key and caption, not by a direct call of a dialog.
void TfrmFilters4::RowSecurity() {
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (!row || !Connection) return;
    auto request = SecurityObjectRequest(row->Object.Key, RowCaption(*row));
    ExecuteRequest(request);
}

}  // namespace kx
