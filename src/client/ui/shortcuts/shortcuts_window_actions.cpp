// The shortcuts window's actions: new entries, deletion, visibility, moves
// and drops. Each changes the working copy, then the tree is built anew from
// it with the moved or new entries selected, so the two never differ.
#include <QAction>

#include <algorithm>
#include <QMimeData>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "client/ui/shortcuts/shortcut_default_icons.h"
#include "client/ui/shortcuts/shortcut_editor_frame.h"
#include "client/ui/shortcuts/shortcut_group_frame.h"
#include "client/ui/shortcuts/shortcuts_window.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

// Only the presence of this format is tested when a drag arrives; the entries themselves are read
// from the tree's selection at that moment.
constexpr const char* kEntriesFormat = "application/x-kartex-shortcut-entries";

bool IsGroup(const TKX_ShortCutBase* entry) { return dynamic_cast<const TKX_ShortCutGroup*>(entry) != nullptr; }

// The position of an entry in tree order, for the move actions' limits.
int TreePosition(const TKX_ShortCutList& list, const TKX_ShortCutBase* entry) {
    // Groups and shortcuts share one running number. With group A holding a1 and a2, then group B
    // holding b1, the positions are A 0, a1 1, a2 2, B 3 and b1 4. An entry that is not in the
    // list gives -1.
    int position = 0;
    for (const auto& group : list.Groups) {
        if (group.get() == entry) return position;
        ++position;
        for (const auto& shortCut : group->ShortCuts) {
            if (shortCut.get() == entry) return position;
            ++position;
        }
    }
    return -1;
}

// Each group counts as one more than its shortcuts, so the highest value TreePosition can return
// is this count minus one.
int EntryCount(const TKX_ShortCutList& list) {
    int count = 0;
    for (const auto& group : list.Groups) count += 1 + group->GetCount();
    return count;
}

}  // namespace

void TfrmShortcuts4::UpdateActions() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    const bool any = !selected.empty();
    actAddItem->setEnabled(vstItems->FocusedNode() != nullptr);
    actDelItem->setEnabled(any);
    acSExport->setEnabled(any);
    acVisibilityItem->setEnabled(vstItems->TotalCount() > 0);
    // Both start from whether anything is selected, then a single entry at its limit switches the
    // action off for the whole selection.
    bool up = any, down = any;
    const int last = EntryCount(WorkingCopy) - 1;
    const TKX_ShortCutGroup* lastGroup = WorkingCopy.GetGroup(WorkingCopy.GetGroupCount() - 1);
    for (const TKX_ShortCutBase* entry : selected) {
        const int at = TreePosition(WorkingCopy, entry);
        // The first node and the one after it cannot go higher; the last group and node no lower.
        up = up && at > 1;
        // The last group is tested on its own because its shortcuts follow it in tree order, so
        // its position is below the last one whenever it has any.
        down = down && at != last && entry != lastGroup;
    }
    actMoveUp->setEnabled(up);
    actMoveDown->setEnabled(down);
    UpdateVisibilityAction();
}

// The caption names what the next ToggleVisibility will do, so both must judge a mixed selection
// alike: with two of three entries shown, the caption offers to show all three. With nothing
// selected the old caption stays and just the tooltip is cleared.
void TfrmShortcuts4::UpdateVisibilityAction() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    const size_t shown = std::count_if(selected.begin(), selected.end(), [](auto* e) { return e->GetVisible(); });
    std::string caption, hint;
    if (selected.size() == 1) {
        caption = shown ? LangConst("CAPT_VISIBILITY_HIDE2", "Skrýt") : LangConst("CAPT_VISIBILITY_SHOW2", "Zobrazit");
        hint = caption + " \"" + selected[0]->GetCaption() + "\"";
    } else if (!selected.empty()) {
        const bool allShown = shown == selected.size();
        caption = allShown ? LangConst("CAPT_VISIBILITY_HIDE", "Skrýt vybrané")
                           : LangConst("CAPT_VISIBILITY_SHOW", "Zobrazit vybrané");
        const int count = static_cast<int>(selected.size());
        hint = allShown ? LangFormat("CAPT_VISIBILITY_HIDE_MULTI", {count}, "Skrýt vybrané položky (%d)")
                        : LangFormat("CAPT_VISIBILITY_SHOW_MULTI", {count}, "Zobrazit vybrané položky (%d)");
    }
    if (!caption.empty()) acVisibilityItem->setText(QString::fromStdString(caption));
    acVisibilityItem->setToolTip(QString::fromStdString(hint));
}

// ---- new entries and deletion ----

void TfrmShortcuts4::AddGroup() {
    // The pane's pending edits are stored first, because the rebuild below moves the selection,
    // and with it the pane, to the new group. An empty name stops the action before anything is
    // added.
    if (!CommitDetail()) return;
    // The action's own text is the base for the caption, and the callback answers true for
    // captions already taken by a group in the working copy.
    const std::string caption = FreeCaption(actAddGroup->text().toStdString(),
                                            [this](const std::string& c) { return WorkingCopy.IndexOfGroup(c) >= 0; });
    TKX_ShortCutGroup* group = WorkingCopy.AddGroup(false);
    group->SetCaption(caption);
    RebuildTree({group});
}

void TfrmShortcuts4::AddItem() {
    TKX_ShortCutGroup* group = FocusedGroup();
    if (!group || !CommitDetail()) return;
    try {
        // Captions are compared within the focused group alone, so shortcuts in different groups
        // may share one.
        const std::string caption = FreeCaption(actAddItem->text().toStdString(),
                                                [group](const std::string& c) { return group->IndexOfCaption(c) >= 0; });
        TKX_ShortCut* shortCut = group->AddShortCut(false);
        shortCut->SetCaption(caption);
        const auto [small, large] = NewShortCutIcons();
        shortCut->SetIcon(small, true);
        shortCut->SetIcon(large, false);
        RebuildTree({shortCut});
    } catch (const std::exception& e) {
        Box(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
    }
}

void TfrmShortcuts4::DeleteSelected() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    if (selected.empty()) return;
    const auto* focused = dynamic_cast<TKX_ShortCutGroup*>(EntryOf(vstItems->FocusedNode()));
    // A single shortcut or an empty group goes without a question. Several entries, or a focused
    // group that still holds shortcuts, need a yes.
    if ((selected.size() > 1 || (focused && focused->GetCount() > 0)) &&
        Box(LangConst("QRY_MULTI_DEL", "Opravdu odstranit vybrané řádky?"), LangConst("MT_QUESTION", "Dotaz"),
            MB_YESNO | MB_ICONQUESTION, {}) != IDYES)
        return;
    // The focus goes to the previous sibling, else an unselected next one, else the group.
    TVirtualNode* node = vstItems->FocusedNode();
    // The choice is made while the old nodes still exist. Deleting the first shortcut of a group
    // moves on to an unselected second one; deleting its only shortcut moves to the group. A sole
    // top-level group has the root as parent, so nothing is focused afterwards.
    TVirtualNode* next = node ? vstItems->GetPreviousSibling(node) : nullptr;
    if (!next && node && vstItems->GetNextSibling(node) && !vstItems->Selected(vstItems->GetNextSibling(node)))
        next = vstItems->GetNextSibling(node);
    if (!next && node && node->Parent != vstItems->RootNode()) next = node->Parent;
    TKX_ShortCutBase* focus = next ? EntryOf(next) : nullptr;
    // The detail frames let go of their entries before the deletion, or they would keep pointing
    // at objects that are gone.
    frmGroup->Group = nullptr;
    frmShortCut->Shortcut = nullptr;
    frmGroup->hide();
    frmShortCut->hide();
    // Sorted before anything goes: a deleted entry is not looked at again.
    std::vector<TKX_ShortCutGroup*> groups;
    std::vector<TKX_ShortCut*> shortCuts;
    for (TKX_ShortCutBase* entry : selected) {
        if (auto* group = dynamic_cast<TKX_ShortCutGroup*>(entry)) groups.push_back(group);
        else if (auto* shortCut = dynamic_cast<TKX_ShortCut*>(entry)) shortCuts.push_back(shortCut);
    }
    // Shortcuts whose group is also selected are left to the group's deletion. The index is asked
    // for at each deletion, since removing index 1 moves the shortcut at 2 down to 1.
    for (TKX_ShortCut* shortCut : shortCuts)
        if (std::find(groups.begin(), groups.end(), shortCut->Group) == groups.end())
            shortCut->Group->Delete(shortCut->GetIndex());
    // Groups go last because the loop above still reads shortcuts that belong to them.
    for (TKX_ShortCutGroup* group : groups) WorkingCopy.DeleteGroup(WorkingCopy.IndexOf(group));
    RebuildTree(focus ? std::vector<TKX_ShortCutBase*>{focus} : std::vector<TKX_ShortCutBase*>{});
}

// ---- visibility ----

void TfrmShortcuts4::ToggleVisibility() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    if (selected.empty() || !CommitDetail()) return;
    const bool allShown = std::all_of(selected.begin(), selected.end(), [](auto* e) { return e->GetVisible(); });
    // A mixed selection is shown first and hidden by the next call: with two of three visible, all
    // three become visible, then all three hidden.
    const bool show = selected.size() == 1 ? !selected[0]->GetVisible() : !allShown;
    for (TKX_ShortCutBase* entry : selected) {
        entry->SetVisible(show);
        // Showing a shortcut also shows its hidden group. Hiding one leaves the group as it is.
        if (auto* shortCut = dynamic_cast<TKX_ShortCut*>(entry); show && shortCut && !shortCut->Group->GetVisible())
            shortCut->Group->SetVisible(true);
    }
    // No entry changes place, so a repaint does instead of a rebuild and the selection stays;
    // UpdateActions then turns the caption round.
    vstItems->viewport()->update();
    UpdateActions();
}

// ---- moves and drops ----

void TfrmShortcuts4::MoveUp() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    // When the move reports that nothing changed, the tree is left alone.
    if (!CommitDetail() || !MoveEntriesUp(selected)) return;
    RebuildTree(SiblingsOfFirst(selected));
}

void TfrmShortcuts4::MoveDown() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    if (!CommitDetail() || !MoveEntriesDown(selected)) return;
    const TShortCutEntries moved = SiblingsOfFirst(selected);
    RebuildTree(moved);
    // The node is looked up after the rebuild, which makes new nodes. Scrolling to the last moved
    // entry keeps it in view as it travels down.
    if (TVirtualNode* last = moved.empty() ? nullptr : NodeOf(moved.back()))
        vstItems->scrollTo(vstItems->indexAt(vstItems->CellRect(last, 0).center()));
}

bool TfrmShortcuts4::CanDrop(TKX_ShortCutBase* target, TShortCutDrop mode) const {
    return CanDropEntries(SelectedEntries(), target, mode);
}

void TfrmShortcuts4::Drop(TKX_ShortCutBase* target, TShortCutDrop mode) {
    // The selection is copied before the commit and the move. The same entry pointers are valid
    // afterwards, because entries are moved rather than recreated, and serve to select them again.
    const std::vector<TKX_ShortCutBase*> dragged = SelectedEntries();
    if (!CanDrop(target, mode) || !CommitDetail()) return;
    DropEntries(dragged, target, mode);
    RebuildTree(dragged);
}

QMimeData* TfrmShortcuts4::DragData() const {
    auto* data = new QMimeData;
    data->setData(kEntriesFormat, {});
    return data;
}

bool TfrmShortcuts4::HandleDrag(QEvent* event) {
    // The cast holds because eventFilter passes on just drag enter, drag move and drop events,
    // whose classes all derive from QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->source() != vstItems || !drop->mimeData()->hasFormat(kEntriesFormat)) {
        drop->ignore();
        // Refused events are also reported as handled, so the tree's own drag handling does not
        // see them.
        return true;
    }
    const QPoint at = drop->position().toPoint();
    TVirtualNode* node = vstItems->NodeAt(at);
    TKX_ShortCutBase* target = EntryOf(node);
    const QRect cell = node ? vstItems->CellRect(node, 0) : QRect();
    const bool draggingShortCuts = !SelectedEntries().empty() && !IsGroup(SelectedEntries().front());
    // The upper half of the row means above, the rest below: for a row from y 20 to 39 the centre
    // is 29, so 28 is above and 29 is below.
    TShortCutDrop mode = at.y() < cell.center().y() ? sdAbove : sdBelow;
    // Shortcuts held over a group go into it whichever half is hit, while a dragged group keeps
    // above or below. The first selected entry decides which kind is being dragged.
    if (IsGroup(target) && draggingShortCuts) mode = sdOnto;
    const bool accepted = target && !vstItems->Selected(node) && CanDrop(target, mode);
    if (!accepted) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // Enter and move events run the same checks for the cursor's feedback; just the final drop
    // changes the list.
    if (event->type() == QEvent::Drop) Drop(target, mode);
    return true;
}

bool TfrmShortcuts4::eventFilter(QObject* watched, QEvent* event) {
    // Drag events reach the tree's viewport, not the tree itself. The null test covers events
    // filtered before the tree exists.
    if (vstItems && watched == vstItems->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return HandleDrag(event);
    return TQVC_Form::eventFilter(watched, event);
}

}  // namespace kx
