// What every object list's drop handling shares: the drop menu's items, the
// clipboard as a drop's source and the drag events of the list's viewport.
#include <QAction>
#include <QDropEvent>
#include <QMenu>

#include "client/core/options/internal_clipboard.h"
#include "client/ui/objects/drop/object_drop.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"

namespace kx {

// acoo is indexed by operation code, so it must hold an action for each code in
// kDropMenuOperations. The wizard and cancel actions are created by the menu and belong to it, so
// the returned pointers are valid only as long as the menu.
void FillDropMenu(QMenu& menu, QAction* const* acoo, QAction*& wizard, QAction*& cancel) {
    for (int code : kDropMenuOperations) menu.addAction(acoo[code]);
    menu.addSeparator();
    wizard = menu.addAction(QString::fromStdString(LangConst("STR_BOA_CAPTION", "Operace mezi objekty")));
    wizard->setObjectName("acooBetweenWizard");
    menu.addSeparator();
    cancel = menu.addAction(QString::fromStdString(LangConst("STR_DROPCANCEL", "Storno")));
    cancel->setObjectName("miIBOpCancel");
}

// The place is written twice, for the drop and for the wizard, and the two must agree. A null
// target leaves the wizard's earlier TargetObject as it was.
void SetDropPlace(TObjectDrop& drop, TVirtualStringTree* list, PVirtualNode node, uint8_t mode, QPoint screenPoint,
                  const TObjectData* target) {
    drop.TargetTree = list;
    drop.TargetNode = node;
    drop.DropMode = mode;
    drop.ScreenPoint = screenPoint;
    drop.Wiz.DropMode = mode;
    drop.Wiz.DropX = screenPoint.x();
    drop.Wiz.DropY = screenPoint.y();
    if (target) drop.Wiz.TargetObject = *target;
}

// Entries are appended, so the drop must come in with an empty SourceObjects. LevelIndex and
// ClassKey of the entries keep their defaults.
void TakeClipboardAsDropSource(TObjectDrop& drop, const TKartexOpenDatabase* session) {
    const TInternalClipboard& clipboard = InternalClipboard();
    TDropSource& s = drop.Info;
    s.Clipboard = true;
    s.ClipboardCut = clipboard.IsCut();
    // Without a session this is false, and then OfferedObjectDropOperations offers nothing.
    s.SameConnection = session && clipboard.Source() == session;
    s.Count = clipboard.GetCount();
    for (int i = 0; i < clipboard.GetCount(); ++i) {
        TObjectData entry;
        entry.Key = clipboard.Key(i);
        entry.ParentKey = clipboard.ParentKey(i);
        entry.Name = clipboard.Label(i);
        drop.Wiz.SourceObjects.push_back(entry);
    }
    if (s.Count > 0) {
        s.FirstKey = clipboard.Key(0);
        s.FirstParentKey = clipboard.ParentKey(0);
    }
    drop.Source = &clipboard;
}

// Returns true when the event was a drag event and has been answered, even if the answer was a
// refusal.
bool HandleRecordsDrag(QEvent* e, TVirtualStringTree& list, const TDropAccepts& accepts, const TDropDone& drop) {
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop) return false;
    auto* drag = static_cast<QDropEvent*>(e);
    const TRecordsMimeData* records = TRecordsMimeData::Of(drag->mimeData());
    if (e->type() == QEvent::DragEnter) {
        // Entering is accepted for any records, wherever the pointer is, because Qt sends no move
        // events after a refused enter.
        if (records) drag->acceptProposedAction();
        else drag->ignore();
        return true;
    }
    const QPoint at = drag->position().toPoint();
    PVirtualNode target = list.NodeAt(at);
    const QRect row = target ? list.CellRect(target, list.ColumnCount() > 0 ? 0 : -1) : QRect();
    // Over empty space the mode is odmNowhere, and accepts is still asked with a null target.
    const uint8_t mode = target ? ObjectDropModeAt(at.y(), row.top(), row.height()) : uint8_t(odmNowhere);
    if (!records || !accepts(*records, target, mode)) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (e->type() == QEvent::Drop)
        drop(*records, target, mode, drag->modifiers(), drag->buttons() & Qt::RightButton,
             list.viewport()->mapToGlobal(at));
    return true;
}

}  // namespace kx
