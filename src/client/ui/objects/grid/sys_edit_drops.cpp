// Drops onto the system edit grid: a property asks for its definition, a
// class changes the object's class, an object becomes a link's target and
// an icon the object's icon; each on the kind of row it belongs to.
#include <QDragMoveEvent>
#include <QDropEvent>

#include "client/ui/objects/objects_window.h"
#include "client/ui/records_mime_data.h"

namespace kx {

namespace {

constexpr int kTagProperties = 102, kTagIcons = 104, kTagClasses = 105, kTagObjectTrees = 106, kTagObjectLists = 107;

}  // namespace

bool TfrmObjects4::SysEditDropAccepted(const TRecordsMimeData& drag, PVirtualNode target) const {
    const TSysEditRow* row = SysEditRow(target);
    if (!row || drag.Count() != 1 || SysEditReadOnly() || SysEditPosting) return false;
    const bool relation = !row->IsGroup && row->Relation;
    switch (drag.SourceTag) {
    case kTagProperties:
        return drag.Properties.size() == 1 && (row->Category == secProperties || relation);
    case kTagClasses:
        return drag.Classes.size() == 1 && !row->IsGroup && row->Object && row->Category == secObject && row->Code == 0;
    case kTagObjectTrees:
    case kTagObjectLists:
        return drag.Objects.size() == 1 && relation && !row->Relation->TargetNA;
    case kTagIcons:
        return drag.Icons.size() == 1 && !row->IsGroup && row->Object && row->Category == secObject && row->Code == 1;
    default:
        return false;
    }
}

void TfrmObjects4::SysEditDrop(const TRecordsMimeData& drag, PVirtualNode target) {
    if (!SysEditDropAccepted(drag, target)) return;
    vstSysEdit->CancelEditNode();
    const TSysEditRow* row = SysEditRow(target);
    switch (drag.SourceTag) {
    case kTagProperties: {
        // On a link or one of its values the property joins that link.
        PVirtualNode link = row->Relation ? target : nullptr;
        if (!link && target->Parent && SysEditRow(target->Parent) && SysEditRow(target->Parent)->Relation)
            link = target->Parent;
        RequestPropertyDef(link, drag.Properties.front().Key);
        break;
    }
    case kTagClasses:
        NewClassKey = drag.Classes.front().Key;
        AskChangeClass();
        break;
    case kTagIcons:
        SetSysEditIcon(target, drag.Icons.front().Key, drag.Icons.front().ImageIndex);
        break;
    default:
        _SetRelation(vstSysEdit, target, drag.Objects.front());
        break;
    }
}

bool TfrmObjects4::SysEditDragEvent(QEvent* e) {
    auto* drag = static_cast<QDropEvent*>(e);
    const auto* records = qobject_cast<const TRecordsMimeData*>(drag->mimeData());
    PVirtualNode target = vstSysEdit->NodeAt(drag->position().toPoint());
    const bool accepted = records && SysEditDropAccepted(*records, target);
    if (e->type() == QEvent::DragEnter) {
        // Enter is accepted for any records, so that the moves over other rows are asked.
        if (records) drag->acceptProposedAction();
        return true;
    }
    if (!accepted) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (e->type() == QEvent::Drop) SysEditDrop(*records, target);
    return true;
}

}  // namespace kx
