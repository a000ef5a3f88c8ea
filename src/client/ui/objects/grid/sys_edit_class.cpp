// Changing the class of the system edit's object: the class picker of the
// class row, the question, and the change sent at once (not with posting).
#include <QPoint>

#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/class_popup4.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

int TfrmObjects4::ConfirmSysEdit() {
    return MessageBox(mtQuestionCancel, LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?"), {});
}

void TfrmObjects4::ClassBtnClick(PVirtualNode node) {
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Object || !Connection) return;
    const TObjectData& object = *row->Object;
    const QPoint at = vstSysEdit->viewport()->mapToGlobal(vstSysEdit->CellRect(node, 1).bottomRight());
    if (GetDbVersion() >= 4) {
        TClassData chosen;
        chosen.Key = object.ClassKey;
        NewClassKey = SelectClassEx(Connection, 2, at, &object.ParentKey, chosen, {}) ? chosen.Key : TRPL_KEY{};
    } else {
        NewClassKey = SelectClassKey(Connection, at, &object.ClassKey, {});
    }
    AskChangeClass();
}

void TfrmObjects4::AskChangeClass() {
    const TObjectData* object = NodeData(vstTree->FocusedNode());
    if (NewClassKey.IsEmpty() || !object || NewClassKey == object->ClassKey) return;
    // Unposted changes are not dropped without a word: Cancel stops, Yes
    // posts first (and stops while the checks refuse), No drops them.
    bool posting = false;
    if (acPost->isEnabled()) {
        const int answer = ConfirmSysEdit();
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            acPost->trigger();
            if (acPost->isEnabled()) return;
            posting = SysEditPosting;
        }
    }
    if (MessageBox(mtQuestion, LangConst("MT_CHANGEOBJECTCLASS", "Opravdu chcete změnit třídu objektu?"), {}) !=
        IDYES)
        return;
    // The class changes once the server has taken the posted values; a
    // refused post keeps both the changes and the old class.
    if (posting && SysEditPosting)
        ChangeClassAfterPost = true;
    else
        TimerChangeClass.start();
}

void TfrmObjects4::TimerChangeClassTimer() {
    TimerChangeClass.stop();
    PVirtualNode node = vstTree->FocusedNode();
    const TObjectData* object = NodeData(node);
    if (NewClassKey.IsEmpty() || !object) return;
    vstSysEdit->CancelEditNode();
    vstTree->CancelEditNode();
    SetSysEditModified(false);
    const TRPL_KEY key = object->Key;
    ClearCurrentDetail();
    LoadingNode = node;
    FocusSysEditOnLoad = true;
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("changeObjectClass", "\"key=" + KeyToStr(key) + "\",\"classesKey=" + KeyToStr(NewClassKey) + "\"" + sol);
}

}  // namespace kx
