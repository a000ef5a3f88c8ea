/*
 * Carries one object request from its command to an opened form. A Prepare method checks the keys
 * and fills Request, Execute sends the command, and the answers come back through ProcessCommand
 * and ProcessStream. An object answer starts the timer, whose tick runs ChooseForm outside the
 * answer handling; that method takes a form from the cache or calls RequestForms, and the list's
 * answer leads back to it by the timer. Step tells how far the request is and State whether it
 * still runs, so an ending sets a final Step together with rsIdle.
 */
#include "client/core/session/object_cmm.h"

#include <charconv>

#include "client/core/records/client_records.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/forms/object_form_select.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The whole text has to be a number: "12x" is refused, yet value already holds 12 by then, so
// callers put their own default back on false.
bool ParseInt(std::string_view text, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "db,id", or "id" alone with database part 0; anything else is no key.
TRPL_KEY KeyFromText(std::string_view text) {
    TRPL_KEY key;
    if (text.find(',') != std::string_view::npos) {
        if (!ParseKeyValue(text, key.DbID, key.ID)) key = {};
    } else if (!ParseInt(text, key.ID)) {
        key = {};
    }
    return key;
}

int64_t NumberParam(const StringList& params, std::string_view name) {
    int64_t value = 0;
    return ParseInt(ParamValue(params, name), value) ? value : 0;
}

std::string CurrentLangId() { return LanguageManager().GetLangID(); }

int NextTimerNumber() {
    static int number = 0;
    return ++number;
}

}  // namespace

TObjectCMM::TObjectCMM(TKartexOpenDatabase& session) : TKODDataCMM(100), session_(session) {
    // The timer repeats, so TimerTick has to stop it itself; the lambda may hold this because the
    // timer is a member and its connection ends with it.
    Timer.setInterval(1);
    Timer.setObjectName(QString::fromStdString("ObjectCMM_" + std::to_string(NextTimerNumber())));
    QObject::connect(&Timer, &QTimer::timeout, [this] { TimerTick(); });
}

TObjectCMM::~TObjectCMM() { Timer.stop(); }

void TObjectCMM::SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager) {
    TKODDataCMM::SetConnection(connection, progressManager);
    // Steps in where the base call left Session empty. SolId is taken over too, as Execute and
    // RequestForms write it into the SOL_ID parameter of 4.x databases.
    if (!Session && connection && session_.Connection == connection) {
        Session = &session_;
        SolId = session_.GetSolId();
    }
}

int TObjectCMM::Generation() const { return GetDbVersion() == 4 ? 4 : 3; }

std::string TObjectCMM::LoginUser() const { return Connection ? Connection->LoginUser.str() : std::string(); }

// Part of the form cache's key: storing, looking up and marking a default have to use this same
// text, or the stored forms are not found again.
std::string TObjectCMM::DatabaseName() const {
    return Connection ? FormsDatabaseName(Connection->Server.str(), Connection->Alias.str()) : std::string();
}

// ---- preparing ----

void TObjectCMM::CheckPrepare(std::initializer_list<TRPL_KEY> keys) const {
    // Called before Request is touched, so a refused Prepare leaves the previous request and its
    // Step as they were.
    if (!Connection) throw EObjectRequestError("TObjectCMM: no connection");
    for (const TRPL_KEY& key : keys)
        if (key.IsEmpty()) throw EObjectRequestError("TObjectCMM: empty key");
}

void TObjectCMM::PrepareNewObject(const TRPL_KEY& classKey, const std::string& formName, const std::string& extra,
                                  int64_t levelIndex, const std::string& objectName, const TRPL_KEY& parentKey) {
    CheckPrepare({classKey, parentKey});
    // The arguments are references and are read after this reset, so they must not refer to
    // members of Request itself. The reset also drops forms, errors and the dialog pointer of the
    // previous operation.
    Request = {};
    Request.Operation = ooNewObject;
    Request.ClassKey = classKey;
    Request.ParentKey = parentKey;
    Request.LevelIndex = levelIndex;
    Request.ObjectName = objectName;
    Request.FormName = formName;
    Request.Extra = extra;
    Step = osPrepared;
}

void TObjectCMM::PrepareGetObject(const TRPL_KEY& key, const std::string& formName, const std::string& extra) {
    CheckPrepare({key});
    Request = {};
    Request.Operation = ooOpenObject;
    Request.ObjectKey = key;
    Request.FormName = formName;
    Request.Extra = extra;
    Step = osPrepared;
}

void TObjectCMM::PrepareDuplicateObject(const TRPL_KEY& key, const TRPL_KEY& parentKey) {
    if (Generation() == 4)
        CheckPrepare({key});
    else
        CheckPrepare({key, parentKey});
    Request = {};
    Request.Operation = ooDuplicateObject;
    Request.ObjectKey = key;
    Request.ParentKey = parentKey;
    Request.LevelIndex = -1;
    Step = osPrepared;
}

void TObjectCMM::PrepareGetObjectForms(const TRPL_KEY& classKey) {
    CheckPrepare({classKey});
    Request = {};
    Request.Operation = ooObjectForms;
    Request.ClassKey = classKey;
    Step = osPrepared;
}

// ---- sending ----

void TObjectCMM::Execute() {
    ErrorText.clear();
    const TFormRequest& r = Request;
    std::string command, params;
    switch (r.Operation) {
    case ooNewObject:
        command = "newObject";
        // The name is quoted together with its label as one item, since commas separate the items
        // of the list and a name may hold one.
        params = KeyParamItem("parentKey", r.ParentKey.DbID, r.ParentKey.ID) + "," +
                 KeyParamItem("classesKey", r.ClassKey.DbID, r.ClassKey.ID) +
                 ",levelIndex=" + std::to_string(r.LevelIndex) + "," + QuoteParamItem("name=" + r.ObjectName);
        break;
    case ooOpenObject:
        command = "getObject";
        params = KeyParamItem("key", r.ObjectKey.DbID, r.ObjectKey.ID);
        if (Generation() == 4) params = "SOL_ID=" + (SolId.empty() ? std::string("0") : SolId) + "," + params;
        break;
    case ooDuplicateObject:
        command = "duplicateObject";
        params = KeyParamItem("parentKey", r.ParentKey.DbID, r.ParentKey.ID) + "," +
                 KeyParamItem("key", r.ObjectKey.DbID, r.ObjectKey.ID) + ",levelIndex=" +
                 std::to_string(r.LevelIndex) + ",properties=1,relations=1,relprops=1,children=1,copies=1";
        break;
    case ooObjectForms:
        RequestForms(nullptr);
        return;
    default: throw EObjectRequestError("TObjectCMM: unknown operation " + std::to_string(r.Operation));
    }
    // Step changes before the send, because ProcessCommand accepts newObject in osObjectSent
    // alone; an answer handled during SendCommand would otherwise be refused. A result other than
    // srRefused counts as sent.
    Step = osObjectSent;
    if (SendCommand(command, params) == srRefused) throw EObjectRequestError("TObjectCMM: " + command + " not sent");
}

void TObjectCMM::RequestForms(TObjectFormSelect* dialog) {
    // One list request at a time: while an answer is awaited a second call does nothing, and the
    // dialog it names is not recorded.
    if (Step == osFormsRequested) return;
    // Borrowed, not owned. The pointer decides in the answer methods whether the list goes to an
    // open dialog or back to ChooseForm; ShowSelection clears it when the dialog is done.
    Request.FormSelect = dialog;
    Step = osFormsRequested;
    const TFormRequest& r = Request;
    std::string params = "langid=" + CurrentLangId();
    if (Generation() == 4)
        params += ",SOL_ID=" + (SolId.empty() ? std::string("0") : SolId) +
                  ",OBJECT_ID=" + std::to_string(r.ObjectKey.ID) + ",CSOL_ID=" + std::to_string(r.ClassKey.DbID) +
                  ",CLASS_ID=" + std::to_string(r.ClassKey.ID);
    else
        params += ",OBJECTS_DB=" + std::to_string(r.ObjectKey.DbID) + ",OBJECTS_ID=" +
                  std::to_string(r.ObjectKey.ID) + ",CLASSES_DB=" + std::to_string(r.ClassKey.DbID) +
                  ",CLASSES_ID=" + std::to_string(r.ClassKey.ID);
    if (SendCommand("getAllObjectForms", params) == srRefused)
        throw EObjectRequestError("TObjectCMM: getAllObjectForms not sent");
    SetState(rsWaiting);
    DoResponse(false);
}

void TObjectCMM::Cancel() {
    // A running timer means one pending count is held that its tick would have released. Stopping
    // it here has to release that count, and comes before Request is emptied so that no tick works
    // on an empty request.
    if (Timer.isActive()) {
        Timer.stop();
        DecPending();
    }
    TKODDataCMM::Cancel();
    Request = {};
    Step = osPrepared;
}

// ---- answers ----

void TObjectCMM::End(int step) {
    Step = step;
    SetState(rsIdle);
}

void TObjectCMM::StartTimer() {
    IncPending();
    Timer.start();
}

void TObjectCMM::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    if (SameTextAscii(name, "newObject")) {
        if (Step != osObjectSent ||
            (Request.Operation != ooNewObject && Request.Operation != ooDuplicateObject))
            throw EObjectRequestError("newObject " + response.Params);
        const StringList params = ParseParamsText(response.Params);
        Request.ObjectKey = KeyFromText(ParamValue(params, "key"));
        Request.ParentKey = KeyFromText(ParamValue(params, "parentKey"));
        if (!ParseInt(ParamValue(params, "levelIndex"), Request.LevelIndex)) Request.LevelIndex = -1;
        // Written before the key is tested, so an unusable answer leaves an empty key in the
        // session and not the one of an earlier object.
        session_.FormObjectKey = Request.ObjectKey;
        if (Request.ObjectKey.IsEmpty()) {
            End(osObjectFailed);
        } else {
            TRefreshEvent event;
            event.Sender = this;
            event.SenderType = rstRequest;
            event.Key = TDataKey::ForKeys(Connection, {Request.ObjectKey, Request.ParentKey}, rdkObjectCreated);
            RefreshManager->Broadcast(event);
            IncPending();
            SetState(rsProcessing);
            DoResponse(false);
            // The form step may open a selection dialog that blocks until the user answers, so it
            // waits for the tick and lets this answer finish first.
            Timer.start();
        }
    } else if (SameTextAscii(name, "commandFail") || SameTextAscii(name, "commandException")) {
        // An exception on the server ends the operation as a failure does.
        if (Step == osFormsRequested && Request.FormSelect) {
            // A shown dialog asked for a fresh list: it keeps the one it has,
            // as ending the request would free it under the open dialog.
            ErrorText = response.Params;
            Step = osChoosing;
            Request.FormSelect->FillChoices(Request.Forms);
        } else if (Step == osFormsRequested) {
            ErrorText = response.Params;
            End(osFormsFailed);
        } else if (Step == osObjectSent) {
            ErrorText = response.Params;
            End(osObjectFailed);
        } else {
            throw EObjectRequestError(name + " " + response.Params);
        }
    } else {
        throw EObjectRequestError(name + " " + response.Params);
    }
    if (State != rsIdle) DoResponse(false);
}

void TObjectCMM::ProcessStream(TPrcResponse& response) {
    const std::string& commandText = response.StreamName;
    if (commandText.empty()) throw EObjectRequestError("TObjectCMM: data without a command");
    // StreamName is the command, a blank and its parameters: "objectForms langid=1,CSOL_ID=2"
    // splits into "objectForms" and "langid=1,CSOL_ID=2". Without a blank the parameters are
    // empty.
    const size_t blank = commandText.find(' ');
    const std::string name = commandText.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : commandText.substr(blank + 1);
    if (SameTextAscii(name, "objectForms")) {
        if (Step != osFormsRequested) throw EObjectRequestError("objectForms in step " + std::to_string(Step));
        FormsAnswered = true;
        ErrorText = ParamValue(ParseParamsText(params), "err");
        if (!ReadFormsAnswer(params, response.Stream)) {
            End(osNoForm);
        } else if (Request.Operation == ooObjectForms) {
            End(osFormChosen);
        } else if (Request.FormSelect) {
            // Request.Forms is the vector ShowSelection was given by reference; refilling it in
            // place makes the index the dialog returns later count in the new list.
            GetCachedUserObjectForms(CurrentLangId(), Request.ClassKey, LoginUser(), Request.Forms, DatabaseName());
            Request.FormSelect->FillChoices(Request.Forms);
            Step = osChoosing;
            SetState(rsProcessing);
        } else {
            StartTimer();
        }
    } else if (SameTextAscii(name, "object")) {
        ErrorText = ParamValue(ParseParamsText(params), "err");
        if (ReadObject(response.Stream)) {
            IncPending();
            SetState(rsProcessing);
            DoResponse(false);
            Timer.start();
        } else {
            End(osObjectFailed);
        }
    } else {
        throw EObjectRequestError("TObjectCMM: unexpected data " + name);
    }
    if (State != rsIdle) DoResponse(false);
}

// Takes the first row of the answer and fills the three keys of Request only when every test has
// passed; on false ErrorText holds the reason and Request is unchanged. ClassKey is the one
// ChooseForm needs to look up the forms.
bool TObjectCMM::ReadObject(const std::string& stream) {
    TObjectData data;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "object");
        const XmlNode row = doc.root() ? doc.root().child() : XmlNode();
        if (!row) {
            ErrorText = LangConst("OBJECT_NOT_FOUND");
            return false;
        }
        ReadObjectData(Generation(), row, &data);
    } catch (const EKxError& e) {
        ErrorText = e.what();  // not a DATASET: nothing to open
        return false;
    }
    if (data.StateFlag != 0) {
        ErrorText = LangConst("OBJECT_IS_DELETED");
        return false;
    }
    if (Generation() == 4 && (!data.RightSelect || data.Key.IsEmpty())) {
        ErrorText = LangConst("ACCESS_DENIED");
        return false;
    }
    Request.ObjectKey = data.Key;
    Request.ClassKey = data.ClassKey;
    Request.ParentKey = data.ParentKey;
    return true;
}

bool TObjectCMM::ReadFormsAnswer(const std::string& params, const std::string& stream) {
    const StringList list = ParseParamsText(params);
    const bool g4 = Generation() == 4;
    const TRPL_KEY classKey{NumberParam(list, g4 ? "CSOL_ID" : "CLASSES_DB"),
                            NumberParam(list, g4 ? "CLASS_ID" : "CLASSES_ID")};
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "objectForms");
    } catch (const EKxError&) {
        // No document: the class's forms are dropped and none come.
    }
    return StoreObjectFormsAnswer(doc.root(), ParamValue(list, "langid"), classKey, LoginUser(), DatabaseName());
}

// ---- the form step ----

void TObjectCMM::TimerTick() {
    // A tick that was already on its way when Cancel stopped the timer must not release the
    // pending count a second time.
    if (!Timer.isActive()) return;
    DecPending();
    // Stopped before ChooseForm, or the 1 ms timer would fire again inside the event loop of the
    // selection dialog.
    Timer.stop();
    try {
        ChooseForm();
    } catch (const std::exception& e) {
        // Nothing may escape into the event loop: the operation fails.
        ErrorText = e.what();
        Step = osObjectFailed;
        SetState(rsIdle);
        return;
    }
    if (Step == osNoChoice || Step == osFormChosen || Step == osNoForm || Step == osObjectFailed) {
        SetState(rsIdle);
    } else {
        SetState(rsWaiting);
        DoResponse(false);
    }
}

void TObjectCMM::ChooseForm() {
    const std::string langId = CurrentLangId();
    GetCachedUserObjectForms(langId, Request.ClassKey, LoginUser(), Request.Forms, DatabaseName());
    // Cleared on first use: the next pass, after the list has come, must read the cache and not
    // drop it again.
    if (ReloadForms) {
        Request.Forms.clear();
        ReloadForms = false;
    }
    if (Request.Forms.empty()) {
        // The server's list came and still holds no form for us: asking
        // again would bring the same list for ever.
        if (FormsAnswered) {
            Step = osNoForm;
            return;
        }
        RequestForms(nullptr);
        return;
    }
    int chosen = -1;
    if (Request.Forms.size() == 1) {
        // A single form is taken even if FormName names another, and it is not marked as the
        // default.
        chosen = 0;
    } else {
        if (!Request.FormName.empty()) {
            for (size_t i = 0; i < Request.Forms.size(); ++i)
                if (Request.Forms[i].LangId == langId && Request.Forms[i].Location == Request.FormName) {
                    chosen = static_cast<int>(i);
                    break;
                }
            if (chosen < 0) {
                // Still osObjectSent means no list was requested yet, so the cache may be out of
                // date and is refreshed once. On the next pass Step is osFormsRequested, and a
                // name that is still absent leads to the dialog with FormError.
                if (Step == osObjectSent) {
                    RequestForms(nullptr);
                    return;
                }
                Request.FormError = "Požadovaný formulář '" + Request.FormName + "' nebyl nalezen.";
            }
        }
        if (chosen < 0) {
            chosen = ShowSelection(Request.Forms);
            if (chosen < 0 || chosen >= static_cast<int>(Request.Forms.size())) {
                Request.ChosenForm.clear();
                Step = osNoChoice;
                return;
            }
        }
        const TUserObjectForm& form = Request.Forms[chosen];
        MarkDefaultUserObjectForm(langId, Request.ClassKey, LoginUser(), DatabaseName(), form.Location.str(),
                                  form.UserName.str());
    }
    // A copy, because the form window's handler runs foreign code, and a Cancel from there would
    // clear Request.Forms.
    const TUserObjectForm form = Request.Forms[chosen];
    Request.ChosenForm = form.Location.str();
    Step = osFormChosen;
    if (session_.OnOpenObjectForm) {
        QObject* window = nullptr;
        Request.FormResult = session_.OnOpenObjectForm(session_, Request.ObjectKey, Request.Extra, Request.ObjectName, 0,
                                                       true, form.UserName.str(), form.Location.str(),
                                                       form.LangId.str(), window);
        Request.FormWindow = window;
    }
}

int TObjectCMM::ShowSelection(TUserObjectForms& forms) {
    const int step = Step;
    // Leaving osFormsRequested matters here: on the second pass Step still has that value, and
    // RequestForms would ignore the dialog's wish for a fresh list.
    Step = osChoosing;
    IncPending();
    int chosen = -1;
    try {
        chosen = ChooseObjectForm(
            Request.ObjectKey, Request.ClassKey, forms, [this](TObjectFormSelect& dialog) { RequestForms(&dialog); },
            Request.ObjectName, Request.FormError);
    } catch (...) {
        // The dialog pointer, the pending count and Step are put back before the error goes on to
        // TimerTick, which ends the request as osObjectFailed.
        Request.FormSelect = nullptr;
        DecPending();
        Step = step;
        throw;
    }
    Request.FormSelect = nullptr;
    DecPending();
    Step = step;
    SetState(rsProcessing);
    DoResponse(false);
    return chosen;
}

}  // namespace kx
