// The session's object requests: opening, creating and duplicating objects
// and refreshing a class's form list, one TObjectCMM at a time, and what the
// session shows when one ends.
#include <QMetaObject>

#include "client/core/session/object_cmm.h"
#include "client/core/session/open_databases.h"
#include "common/language/language_manager.h"

namespace kx {

int TKartexOpenDatabase::StartObjectRequest(const std::function<void(TObjectCMM&)>& prepare) {
    if (ObjectRequest) return -2;
    ObjectRequest = std::make_unique<TObjectCMM>(*this);
    TObjectCMM* request = ObjectRequest.get();
    request->OnFinished = [this](TBaseDataCMM& r) { ObjectRequestDone(static_cast<TObjectCMM&>(r)); };
    try {
        request->SetConnection(Connection);
        prepare(*request);
        request->Execute();
    } catch (const EKxError&) {
        // A request that ended while starting was handed over already.
        if (ObjectRequest.get() == request) ObjectRequest.reset();
        return -3;
    }
    return 0;
}

int TKartexOpenDatabase::OpenObject(const std::string& extra, const std::string& formName, const TRPL_KEY& key) {
    return RequestOpenObject(extra, formName, key);
}

int TKartexOpenDatabase::RequestOpenObject(const std::string& extra, const std::string& formName,
                                           const TRPL_KEY& key) {
    return StartObjectRequest([&](TObjectCMM& r) { r.PrepareGetObject(key, formName, extra); });
}

void TKartexOpenDatabase::RequestOpenObjectReloadForms(bool newMode, const TRPL_KEY& key) {
    if (ObjectRequest) throw EObjectRequestError("RequestOpenObjectReloadForms: an object request runs");
    StartObjectRequest([&](TObjectCMM& r) {
        r.PrepareGetObject(key);
        r.ReloadForms = true;
        r.Request.NewMode = newMode;
    });
}

int TKartexOpenDatabase::RequestNewObject(const TRPL_KEY& classKey, const TRPL_KEY& parentKey, int64_t levelIndex,
                                          const std::string& objectName, const std::string& formName,
                                          const std::string& extra,
                                          std::function<void(TObjectCMM&, int64_t objectId)> onCreated) {
    return StartObjectRequest([&](TObjectCMM& r) {
        r.PrepareNewObject(classKey, formName, extra, levelIndex, objectName, parentKey);
        r.OnCreated = std::move(onCreated);
    });
}

int TKartexOpenDatabase::RequestDuplicateObject(const TRPL_KEY& key, const TRPL_KEY& parentKey) {
    return StartObjectRequest([&](TObjectCMM& r) { r.PrepareDuplicateObject(key, parentKey); });
}

int TKartexOpenDatabase::RequestObjectForms(const TRPL_KEY& classKey) {
    return StartObjectRequest([&](TObjectCMM& r) { r.PrepareGetObjectForms(classKey); });
}

void TKartexOpenDatabase::ErrorBox(const std::string& text, const std::string& detail) {
    if (OnErrorBox) OnErrorBox(text, detail);
}

void TKartexOpenDatabase::ObjectRequestDone(TObjectCMM& request) {
    const TFormRequest& r = request.Request;
    switch (request.Step) {
    case osFormsFailed:
        FormObjectKey = {};
        ErrorBox(LangConst("STR_IFM_FAILED", "Otevření editačního formuláře selhalo."), request.ErrorText);
        break;
    case osNoChoice:
        if (r.Operation == ooNewObject && !r.ObjectKey.IsEmpty() && OnNewObjectFormCancelled) {
            FormObjectKey = r.ObjectKey;
            OnNewObjectFormCancelled(*this, r.ObjectKey, r.ObjectName);
            FormObjectKey = {};
        }
        break;
    case osFormChosen:
        if (request.OnCreated) request.OnCreated(request, r.ObjectKey.ID);
        break;
    case osNoForm: {
        FormObjectKey = r.Operation == ooNewObject ? r.ObjectKey : TRPL_KEY{};
        std::string text;
        if (r.Operation == ooNewObject || r.Operation == ooDuplicateObject || r.NewMode)
            text = LangConst("STR_OBJECT_NEW_NOFORM", "Vytvoření nového objektu selhalo,\\n neexistuje šablona formuláře.");
        else if (r.Operation == ooObjectForms)
            text = LangConst("STR_OBJECT_REFRESHLIST_NOFORM", "Pro typ objektu nebyly nalezeny žádné formuláře.");
        else
            text = LangConst("STR_OBJECT_EDIT_NOFORM", "Editace objektu selhala,\\n neexistuje šablona formuláře.");
        ErrorBox(text, request.ErrorText);
        break;
    }
    case osObjectFailed:
        FormObjectKey = {};
        if (request.ErrorText.find("EXCEPT_FLAG_TREE_2") != std::string::npos)
            ErrorBox(LangConst("STR_OBJECT_NEWFAILED_EXCEPT_FLAG_TREE_2",
                               "Vybrané umístění nesmí obsahovat podřízené objekty\\n(pravidlo omezení stromu)."),
                     "");
        else if (request.ErrorText.find("EXCEPT_CHILD_TYPE") != std::string::npos)
            ErrorBox(LangConst("STR_OBJECT_NEWFAILED_EXCEPT_CHILD_TYPE",
                               "Požadované umístění objektu není povoleno \\n(pravidlo dle typu objektu)."),
                     "");
        else
            ErrorBox(LangConst("STR_OBJECT_NEWFAILED", "Vytvoření nového objektu selhalo."), request.ErrorText);
        break;
    default: break;
    }
    if (ObjectRequest.get() == &request) DropObjectRequest();
}

void TKartexOpenDatabase::DropObjectRequest() {
    if (!ObjectRequest) return;
    ObjectRequest->Cancel();
    // The request may still be on the stack (its state change called the
    // done handler): it is freed once that call has returned.
    finishedRequests_.push_back(std::move(ObjectRequest));
    QMetaObject::invokeMethod(&TimerWait, [this] { finishedRequests_.clear(); }, Qt::QueuedConnection);
}

}  // namespace kx
