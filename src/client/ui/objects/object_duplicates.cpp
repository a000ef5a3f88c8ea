// Copies of objects: duplicating the selected objects once or N times, the
// add-copy sources (objects the user keeps as templates of new ones), the
// undo list of an object and a new user form for it.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/session_rows.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/object_list_actions.h"
#include "client/ui/objects/add_copy_menu.h"
#include "client/ui/objects/object_row_commands.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/undo_popup.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// Turns copy commands on the object list into one duplicate command for the session.
// DuplicateSelected, the N-copies dialog and a click on an add-copy source all end in
// DuplicateObjects, which first settles open document previews and unsaved grid edits and sends
// nothing when the user refuses. The add-copy sources are kept per database identity, and the menu
// is refilled after each change to them. Undo and the new form work on the focused object and go
// through replaceable callbacks, whose defaults InstallObjectListDialogs sets at the end.
void TfrmObjects4::DuplicateSelected(int copies) {
    const std::vector<PVirtualNode> selected = SelectedObjectNodes();
    if (selected.empty()) return;
    TRPL_KEYS keys;
    for (PVirtualNode node : selected) keys.push_back(NodeData(node)->Key);
    // One parent serves the whole batch: objects selected under other parents are copied next to
    // the first one too. With the first object at LevelIndex 4, the index passed on is 5.
    const TObjectData& first = *NodeData(selected.front());
    // The copies follow the first selected object.
    DuplicateObjects(keys, first.ParentKey, copies, first.LevelIndex + 1);
}

void TfrmObjects4::acDuplicateNExecute() {
    // The action's data holds the last count and is offered again. Data that is no number reads as
    // 0 and is raised to 1.
    std::string value = std::to_string(std::max(1, acDuplicateN->data().toInt()));
    if (!AskLine) return;
    if (!AskLine(acDuplicateN->toolTip().toStdString(), LangConst("STR_HOWMANYCOPIES", "Počet kopií"), value))
        return;
    const int copies = CopiesFromText(value);
    // Remembered before the copy is tried, so the number is offered next time even when
    // DuplicateObjects then stops.
    acDuplicateN->setData(copies);
    DuplicateSelected(copies);
}

// Returns true once the command has been handed to SendDuplicateCommand, and false when there was
// nothing to copy, no session, or the user held it back. Both previews are asked before either is
// closed, so a refusal by the second leaves the first one open.
bool TfrmObjects4::DuplicateObjects(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex) {
    if (keys.empty() || !HasSession()) return false;
    copies = std::max(1, copies);
    // A stored document that is loading or keeps its edits stops the copy.
    for (TDocPreviewPanel* panel : {pDocPreview, pHistDocPreview})
        if (!DocPreviewMayClose(*panel)) return false;
    CloseDocPreview(false);
    CloseHistDocPreview(false);
    // An enabled acPost is the sign of unsaved grid edits. Yes posts them, No drops them, and
    // another answer ends the copy; by then the previews are already closed.
    if (acPost->isEnabled()) {
        const int answer = ConfirmSysEdit();
        if (answer == IDYES)
            acPostExecute();
        else if (answer == IDNO)
            acCancelExecute();
        else
            return false;
    }
    SendDuplicateCommand(*this, keys, parentKey, copies, levelIndex);
    return true;
}

// ------------------------------------------------------------------ add-copy sources

void TfrmObjects4::SetAddCopySource() {
    const TObjectData* focused = FocusedObject();
    if (!focused || !Connection) return;
    // The row with neither a key nor a parent key stands for the database itself, so it is
    // captioned with the connection's name.
    const bool root = focused->Key.IsEmpty() && focused->ParentKey.IsEmpty();
    const std::string caption = root ? ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"))
                                     : ObjectCaption(*focused);
    // The kx:: prefix is needed because the member of the same name hides the free function.
    kx::SetAddCopySource(UserObjectTemplates(), DatabaseIdentity(), focused->Key, caption);
    FillAddCopyMenu();
}

void TfrmObjects4::RemAddCopySource() {
    if (const TObjectData* focused = FocusedObject())
        RemoveUserObjectTemplate(UserObjectTemplates(), DatabaseIdentity(), focused->Key);
    FillAddCopyMenu();
}

void TfrmObjects4::FillAddCopyMenu() {
    if (!miAddCopy) return;
    // Without a session the menu gets an empty list and no click handler, so sources from an
    // earlier session don't stay on it.
    if (!HasSession()) {
        FillAddCopyItems(*miAddCopy, miAddCopyN, {}, {}, {});
        return;
    }
    FillAddCopyItems(*miAddCopy, miAddCopyN, UserObjectTemplates(), DatabaseIdentity(),
                     [this](int index) { UserObjectTemplateClick(index); });
}

void TfrmObjects4::UserObjectTemplateClick(int index) {
    const TObjectData* focused = FocusedObject();
    const TUserObjectTemplates& list = UserObjectTemplates();
    // The index was fixed when the menu was filled, so it is checked against the list as it is
    // now.
    if (!focused || index < 0 || index >= static_cast<int>(list.size()) || !SelectObjectKey) return;
    // A copy of the key, because the picker runs before it is used. The focused object becomes the
    // parent of the new one, unlike in DuplicateSelected, where the copies become siblings.
    const TRPL_KEY parent = focused->Key;
    TObjectData chosen;
    chosen.Key = list[static_cast<size_t>(index)].Key;
    const QPoint at = ToolBar->mapToGlobal(ToolBar->rect().bottomLeft());
    // The picker opens with the template's key preset and may change it; a cancelled or empty
    // choice copies nothing.
    if (!SelectObjectKey(Connection, at, chosen) || chosen.Key.IsEmpty()) return;
    DuplicateObjects({chosen.Key}, parent, 1, -1);
}

// ------------------------------------------------------------------ undo and new form

void TfrmObjects4::UndoFocused() {
    const TObjectData* focused = FocusedObject();
    if (!focused || focused->Key.IsEmpty() || !SelectUndo) return;
    // The tree is reloaded only when the picker reports that something was undone.
    if (SelectUndo(Connection, QCursor::pos(), focused->Key)) RefreshTree();
}

void TfrmObjects4::NewFormFocused() {
    const TObjectData* focused = FocusedObject();
    if (focused && OnNewForm) OnNewForm(Connection, focused->Key, 1);
}

// The defaults of the seams: the real dialogs and pickers.
void InstallObjectListDialogs(TfrmObjects4& w) {
    w.AskLine = [&w](const std::string& caption, const std::string& label, std::string& value) {
        return InputLineDialog(caption, label, value, caption, &w);
    };
    w.SelectObjectKey = [](TConnectionRec* connection, QPoint at, TObjectData& chosen) {
        return SelectObjectKeyAt(connection, at, chosen, {}, {}, {});
    };
    w.SelectUndo = [](TConnectionRec* connection, QPoint at, const TRPL_KEY& key) {
        return SelectUndoItem(connection, at, key);
    };
}

}  // namespace kx
