// Opening objects of the objects window in their forms: the default form
// through the session, a cached user form of the object's class, or the
// detail pane when the form is hidden from the user; and renewing the list
// of user forms.
#include <QAction>
#include <QMenu>

#include "client/core/connections/connection_rec.h"
#include "client/core/forms/user_object_forms.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/objects/user_form_items.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

void TfrmObjects4::EditObject(PVirtualNode node, bool clearDetail) {
    const bool detailRunning = TimerDetail.isActive();
    TimerDetail.stop();
    const TObjectData* data = NodeData(node);
    if (!data) {
        if (detailRunning) TimerDetail.start();
        return;
    }
    EditNode = node;
    if (clearDetail && DetailKey != data->Key) ClearCurrentDetail();
    if (OpenDatabase) {
        OpenDatabase->OpenObject({}, {}, data->Key);
        // The detail still loads (once the connection is idle): a class
        // without a form opens none, and a new object would stay unshown.
        if (detailRunning) TimerDetail.start();
        return;
    }
    if (!KartexConf().NoAutoQuickIfNoForm || detailVisible_) ShowHiddenDenied();
}

void TfrmObjects4::EditObjectByForm(QAction* item) {
    const bool detailRunning = TimerDetail.isActive();
    TimerDetail.stop();
    PVirtualNode node = vstTree->FocusedNode();
    const TObjectData* data = NodeData(node);
    if (!data || !item) {
        if (detailRunning) TimerDetail.start();
        return;
    }
    EditNode = node;
    if (OpenDatabase && OpenDatabase->OnOpenObjectForm) {
        const TUserObjectForms forms = ClassUserForms(*Connection, data->ClassKey);
        const int index = item->property("Tag").toInt();
        if (index < 0 || index >= static_cast<int>(forms.size())) return;
        OpenInUserForm(*OpenDatabase, *data, forms[static_cast<size_t>(index)], GetDbVersion() >= 4);
        return;
    }
    if (!KartexConf().NoAutoQuickIfNoForm || detailVisible_) ShowHiddenDenied();
}

void TfrmObjects4::FillUserFormItems() {
    for (QAction* item : UserFormItems) {
        pumEdit->removeAction(item);
        item->deleteLater();
    }
    UserFormItems.clear();
    UpdateObjectActions();
    const TObjectData* data = NodeData(vstTree->FocusedNode());
    if (!acEdit->isEnabled() || !data || !Connection) return;
    UserFormItems = InsertUserFormItems(*pumEdit, NUFS, ClassUserForms(*Connection, data->ClassKey),
                                        [this](QAction* item) { EditObjectByForm(item); });
}

void TfrmObjects4::ShowHiddenDenied() {
    const TObjectData* data = NodeData(EditNode);
    if (!data) return;
    if (DetailKey != data->Key) ClearCurrentDetail();
    if (DetailKey.IsEmpty()) {
        DetailKey = data->Key;
        DetailClassKey = data->ClassKey;
        UpdateActions();
    }
    vstSysEdit->SetFocusedNode(nullptr);
    FocusSysEditOnLoad = true;
    SetDetailVisible(true);
    if (OpenDatabase)
        ShowMessage(mtWarning, LangFormat("SEC_HIDE_DENIED", {OpenDatabase->SecHideItems[2].Caption}));
}

void TfrmObjects4::RefreshFormList() {
    const TObjectData* data = NodeData(vstTree->FocusedNode());
    if (data && OpenDatabase && Connection) RefreshClassUserForms(*OpenDatabase, *Connection, data->ClassKey);
}

}  // namespace kx
