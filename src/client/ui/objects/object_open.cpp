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
        TUserObjectForms forms;
        GetCachedUserObjectForms(LanguageManager().GetLangID(), data->ClassKey, Connection->LoginUser.str(), forms,
                                 FormsDatabaseName(Connection->Server.str(), Connection->Alias.str()));
        const int index = item->property("Tag").toInt();
        if (index < 0 || index >= static_cast<int>(forms.size())) return;
        const TUserObjectForm& form = forms[static_cast<size_t>(index)];
        const std::string caption = GetDbVersion() >= 4 ? TrimWhiteSpace(data->Name)
                                                        : TrimWhiteSpace(data->ClassName + " " + data->Name);
        QObject* window = nullptr;
        OpenDatabase->OnOpenObjectForm(*OpenDatabase, data->Key, {}, caption, 0, true, form.UserName.str(),
                                       form.Location.str(), form.LangId.str(), window);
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
    TUserObjectForms forms;
    GetCachedUserObjectForms(LanguageManager().GetLangID(), data->ClassKey, Connection->LoginUser.str(), forms,
                             FormsDatabaseName(Connection->Server.str(), Connection->Alias.str()));
    for (size_t i = 0; i < forms.size(); ++i) {
        const TUserObjectForm& form = forms[i];
        auto* item = new QAction(ToQString(form.Name.empty() ? form.Location.str() : form.Name.str()), pumEdit);
        item->setToolTip(ToQString(form.Descr.str()));
        item->setProperty("Tag", static_cast<int>(i));
        if (form.Default) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        connect(item, &QAction::triggered, this, [this, item] { EditObjectByForm(item); });
        pumEdit->insertAction(NUFS, item);
        UserFormItems.push_back(item);
    }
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
    if (!data || !OpenDatabase || !OpenDatabase->OnOpenObjectForm) return;
    RemoveCachedUserObjectForms(LanguageManager().GetLangID(), data->ClassKey, Connection->LoginUser.str(),
                                FormsDatabaseName(Connection->Server.str(), Connection->Alias.str()));
    OpenDatabase->RequestObjectForms(data->ClassKey);
}

}  // namespace kx
