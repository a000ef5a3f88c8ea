// The user form window: creation, opening and the request of the filled
// form, the connection, the server's replies, the deferred steps, the error
// list lines and closing.
#include "client/ui/userforms/ufd_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QAction>
#include <QMenu>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/connections/tmp_connection_request.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/qvc_frame.h"
#include "client/ui/userforms/reg_list_tree_item.h"
#include "client/ui/userforms/ufd_files.h"
#include "client/ui/userforms/ufd_request.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_time.h"
#include "common/ui/components/component_factory.h"
#include "common/text/time_utils.h"
#include "client/core/records/record_keys.h"
#include "client/ui/framework/requester_link.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Window messages of the window's own deferred work.
const QEvent::Type kSavingLoopEvent = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kAfterLoadEvent = static_cast<QEvent::Type>(QEvent::User + 2);

class TAfterLoadEvent : public QEvent {
public:
    explicit TAfterLoadEvent(bool final) : QEvent(kAfterLoadEvent), Final(final) {}
    bool Final;
};

int64_t IntOrZero(const std::string& text) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) return 0;
    try {
        size_t used = 0;
        const int64_t value = std::stoll(t, &used);
        return used == t.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string PlacementSection(const TfrmUFDForm& form) {
    return form.TemplateLocation + "_" + form.TemplateUserName;
}

}  // namespace

TfrmUFDForm::TfrmUFDForm(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmUFDForm");
    FormCreate();
}

TfrmUFDForm::~TfrmUFDForm() {
    destroying_ = true;
    BeginDestroy();
    TimerProgress.stop();
    EndRequestProgress();
    try {
        DetachControlHandlers(true);
    } catch (const std::exception& e) {
        ShowMessage(mtError, LangConst("MT_EXCEPT_UFDCALCCOMP", "Vyjímka při mazání počítaných komponent."),
                    LangFormat("MT_EXCEPT", {"std::exception", e.what()},
                               "Třída: \"%s\"\r\nZpráva: \"%s\""));
    }
    if (PlugInsNotified) NotifyPlugIns(false);
    CodeListTrees.clear();
}

std::function<void(QObject*, const std::string&)>& TfrmUFDForm::BrowserNavigator() {
    static std::function<void(QObject*, const std::string&)> navigator;
    return navigator;
}

void TfrmUFDForm::FormCreate() {
    CreateTime = Now();
    Template = std::make_unique<TCachedUserFormTemplate>(nullptr);
    Mappings = std::make_unique<TMappingList>();
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(10);
    connect(&TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
    TimerProcessAfterLoadActions.setSingleShot(true);
    TimerProcessAfterLoadActions.setInterval(1);
    TimerProgress.setInterval(200);
    TimerRecVer.setSingleShot(true);
    TimerRecVer.setInterval(30000);
    connect(&TimerRecVer, &QTimer::timeout, this, [this] {
        // An unanswered record-version request does not hold the save for ever.
        if (!RecVerPending) return;
        RecVerPending = false;
        SavingLoopStep(nullptr);
    });
    pumFileEdit = new QMenu(this);
    pumFileEdit->setObjectName("pumFileEdit");
    pumFileEdit->addAction(QString::fromStdString(LangConst("UF_REF_SELECT")))->setObjectName("miSelectFile");
    pumFileEdit->addAction(QString::fromStdString(LangConst("UF_REF_SHELLEXEC")))->setObjectName("miOpenFile");
    pumFileEdit->addSeparator();
    pumFileEdit->addAction(QString::fromStdString(LangConst("UF_REF_REFRESH")))->setObjectName("miRefreshPreview");
    pumDateTimeEdit = new QMenu(this);
    pumDateTimeEdit->setObjectName("pumDateTimeEdit");
    pumDateTimeEdit->addAction(QString::fromStdString(LangConst("UF_PROPVAL_EMPTY")))->setObjectName("miEmptyValue");
    pumRels = new QMenu(this);
    pumRels->setObjectName("pumRels");
    pumRels->addAction(QString::fromStdString(LangConst("UF_REL_EMPTY")))->setObjectName("miEmptyRel");
    pumRels->addAction(QString::fromStdString(LangConst("UF_REL_GOTO")))->setObjectName("miGotoRel");
    // Each item acts on the control its menu was opened for.
    const auto item = [this](QMenu* menu, const char* name, void (TfrmUFDForm::*handler)(QObject*)) {
        QAction* action = menu->findChild<QAction*>(name);
        connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    };
    item(pumFileEdit, "miSelectFile", &TfrmUFDForm::SelectAFileReference);
    item(pumFileEdit, "miOpenFile", &TfrmUFDForm::ShellExecAFileReference);
    item(pumFileEdit, "miRefreshPreview", &TfrmUFDForm::RefreshFileReferences);
    item(pumDateTimeEdit, "miEmptyValue", &TfrmUFDForm::miEmptyValueClick);
    item(pumRels, "miEmptyRel", &TfrmUFDForm::miEmptyRelClick);
    item(pumRels, "miGotoRel", &TfrmUFDForm::miGotoRelClick);
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    TimerProgress.start();
    BeginProgress(ProgressItem, LangConst("PG_LOADINGDATA", "Načítání dat"), static_cast<TProgressState>(3));
}

std::unique_ptr<TQVC_Notifier> TfrmUFDForm::CreateNotifier() { return std::make_unique<TUFDForm_Notifier>(); }

void TfrmUFDForm::GetDesktopProperties(StringList& paths, bool&) { paths.clear(); }

std::string TfrmUFDForm::GetHelpTopic(const std::string& topic) const {
    if (TemplateLocation.empty()) return "ObjectEdit.htm";
    const std::string help = GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/";
    if (!TrimWhiteSpace(topic).empty()) return "file:///" + help + TrimWhiteSpace(topic);
    const QVariant file = property("HelpFile");
    if (file.isValid() && !file.toString().isEmpty()) return "file:///" + help + file.toString().toStdString();
    return "ObjectEdit.htm";
}

int TfrmUFDForm::SchemaVersion() const { return GetDbVersion() == 3 ? 3 : 4; }

TKartexOpenDatabase* TfrmUFDForm::Session() const { return OpenDatabase; }

// ------------------------------------------------------------------ opening

void TfrmUFDForm::OpenForm(TConnectionRec* connection, const TRPL_KEY& key, const std::string& params,
                           const std::string& caption, bool editable, const std::string& userName,
                           const std::string& location, const std::string& langId) {
    ObjectKey = key;
    ExtraParameters = SplitCommaQuoted(params);
    if (ObjectKey.IsEmpty() && ExtraParameters.size() > 1) {
        const bool v4 = connection && DbGenerationOf(connection) == 4;
        const std::string sol = ParamValue(ExtraParameters, "SOL_ID");
        ObjectKey.DbID = IntOrZero(v4 && !TrimWhiteSpace(sol).empty() ? sol : ParamValue(ExtraParameters, "RPL_GUID_DB"));
        ObjectKey.ID = IntOrZero(ParamValue(ExtraParameters, "RPL_GUID_ID"));
    }
    OwnPost = KeepOpenAfterPost = false;
    Editable = editable;
    BaseCaption = caption;
    SetCaption(caption.empty() ? "?" : caption);
    TemplateLocation = location;
    TemplateUserName = userName;
    TemplateLangID = langId;
    TDesktopManager* desktop = frmMain() ? frmMain()->DesktopManager() : nullptr;
    PlacementPending = !(desktop && desktop->LoadFormPlacement(this, PlacementSection(*this), 0, false, false));
    SetConnection(connection);
    if (TKartexOpenDatabase* session = Session()) {
        IsNew = !ObjectKey.IsEmpty() && SameKey(ObjectKey, session->FormObjectKey);
        session->FormObjectKey = {};
    }
    // A location that would leave the reports folder gives no files at all.
    const std::string tail = "_" + std::to_string(ObjectKey.DbID) + "_" + std::to_string(ObjectKey.ID);
    if (const auto base = FormFilePath(ClientFolders().ReportsFolder, TemplateLocation, tail, "ifm")) {
        FormFileBase = base->string();
        std::error_code ec;
        std::filesystem::create_directories(base->parent_path(), ec);
    } else {
        FormFileBase.clear();
        ReportError("OpenForm", "Invalid template location \"" + TemplateLocation + "\"");
    }
    if (!Connection) return;
    TObjectFormRequest request;
    request.Generation = SchemaVersion();
    request.Location = TemplateLocation;
    request.LangId = TemplateLangID;
    request.User = TemplateUserName;
    request.SolId = GetSolId();
    request.ObjectDb = ObjectKey.DbID;
    request.ObjectId = ObjectKey.ID;
    request.Extras = ExtraParameters;
    if (TIFMDBItem* database = IFMDBList().FindOrAdd(Connection)) {
        TCachedIFM* item = nullptr;
        if (database->GetForms().Find(TemplateLangID, GetSolId(), TemplateUserName, TemplateLocation, item) ==
                TCachedIFMList::kFound &&
            item)
            request.LastUpdate = item->LastUpdate;
    }
    if (TKartexOpenDatabase* session = Session())
        request.CacheStamps = session->PropertyValues.SaveStateToParams("pv_") + session->RegLists.SaveStateToParams("rl_");
    StringList dropped;
    RequestText = ObjectFormRequestText(request, &dropped);
    for (const std::string& line : dropped) ReportError("OpenForm", "Parameter dropped: " + line);
    SendCommand("getObjectForm", RequestText);
    setEnabled(false);
}

// ------------------------------------------------------------------ connection

void TfrmUFDForm::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) {
        TQVC_Form::SetConnection(connection);
        return;
    }
    if (Connection) {
        if (TPlugInCache* cache = PlugInCache(); cache && PlugInsNotified) cache->SetupConnections(this, true);
        if (Connection->Socket) {
            Connection->Socket->OnSendProgress = nullptr;
            Connection->Socket->OnReceiveProgress = nullptr;
        }
        for (TQVC_Frame* frame : findChildren<TQVC_Frame*>()) frame->SetConnection(nullptr);
    }
    TQVC_Form::SetConnection(connection);
    Template = [&] {
        auto fresh = std::make_unique<TCachedUserFormTemplate>(Connection);
        if (Template && Template->HasRoot()) fresh->LoadFromNode(Template->Document().root(), false);
        return fresh;
    }();
}

int TfrmUFDForm::SendCommand(const std::string& command, const std::string& params, const std::string& requesterId) {
    return Connection ? TQVC_Form::SendCommand(command, params, requesterId) : 1;
}

int TfrmUFDForm::SendStream(std::string_view stream, const std::string& command, const std::string& params,
                            const std::string& requesterId, int kind) {
    return Connection ? TQVC_Form::SendStream(stream, command, params, requesterId, kind) : 1;
}

// ------------------------------------------------------------------ replies

void TfrmUFDForm::EndRequestProgress() {
    if (ProgressItem) EndProgress(ProgressItem);
}

void TfrmUFDForm::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    const auto is = [&](const char* what) { return SameTextAscii(name, what); };
    const bool own = is("objectFormNotFound") || is("objectFormFailed") || is("RecVer") || is("objectFormPosted") ||
                     is("objectFormPostFailed");
    if (!own && !ScriptReceivers.empty()) return DispatchScriptReply(name, response.Params, false, false, {});
    if (is("objectFormNotFound") || is("objectFormFailed")) {
        setEnabled(true);
        TimerProgress.stop();
        EndRequestProgress();
        if (is("objectFormFailed")) HintText = response.Params;
        RunWait(is("objectFormNotFound") ? uwNotFound : uwLoadFailed);
    } else if (is("RecVer")) {
        RecVerPending = false;
        TimerRecVer.stop();
        const StringList values = SplitCommaQuoted(response.Params);
        const int64_t oid = IntOrZero(ParamValue(values, "oid"));
        if (oid != 0) setRecVersion(oid, DotStrToFloat(ParamValue(values, "lump")));
        SavingLoopStep(nullptr);
    } else if (is("objectFormPosted")) {
        SavingLoopStep(nullptr);
    } else if (is("objectFormPostFailed")) {
        HintText = response.Params;
        RunWait(uwPostFailed);
    } else if (is("commandFail") || is("commandWarning") || is("Error")) {
        setEnabled(true);
        if (RecVerPending) {
            RecVerPending = false;
            TimerRecVer.stop();
            SavingLoopStep(nullptr);
        }
    }
}

void TfrmUFDForm::ProcessStream(TPrcResponse& response) {
    setEnabled(true);
    const std::string& header = response.StreamName;
    const size_t blank = header.find(' ');
    const std::string command = header.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : header.substr(blank + 1);
    const bool own = SameTextAscii(command, "objectForm") || SameTextAscii(command, "objectFormPosted2");
    if (!own && !ScriptReceivers.empty())
        return DispatchScriptReply(header.empty() ? std::string() : command, rest, true, response.IsMfStream,
                                   response.Stream);
    if (SameTextAscii(command, "objectForm")) {
        LoadFormFromStream(rest, response.Stream);
    } else if (SameTextAscii(command, "objectFormPosted2")) {
        ApplyPostResult(response.Stream);
        SavingLoopStep(nullptr);
    }
}

// ------------------------------------------------------------------ deferred steps

void TfrmUFDForm::RunWait(int tag) {
    TimerWaitTag = tag;
    TimerWait.start();
}

void TfrmUFDForm::TimerWaitTimer() {
    const int tag = TimerWaitTag;
    switch (tag) {
    case uwNotFound: {
        // Before the object's forms are read again, so the box is not left under the form that follows.
        // The empty window goes first: the box alone stands for the form that is not there.
        if (SayWhenNotFound) hide();
        if (SayWhenNotFound)
            ShowMessage(mtError,
                        LangFormat("MT_USERFORM_NOTFOUND", {TemplateLocation},
                                   "Formulář nelze otevřít: šablona formuláře \"%s\" nebyla nalezena."),
                        {});
        if (TKartexOpenDatabase* session = Session()) {
            try {
                session->RequestOpenObjectReloadForms(IsNew, ObjectKey);
            } catch (const std::exception& e) {
                ReportError("TimerWaitTimer", e.what());
            }
        }
        const bool oldAsk = DoNotAskToSave;
        const int oldCancel = KartexConf().NewObjectCancel;
        DoNotAskToSave = true;
        KartexConf().NewObjectCancel = 3;
        Close();
        KartexConf().NewObjectCancel = oldCancel;
        DoNotAskToSave = oldAsk;
        break;
    }
    case uwLoadFailed:
        TimerWaitTag = uwNone;
        AskUser(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, HintText);
        Close();
        break;
    case uwLoaded:
        TimerWaitTag = uwNone;
        PostAfterLoadMessage(true);
        break;
    case uwPost:
        TimerWaitTag = uwNone;
        PostChanges();
        break;
    case uwPostFailed:
        TimerWaitTag = uwNone;
        ShowPostFailure();
        break;
    case uwSavingLoop:
        TimerWaitTag = uwNone;
        SavingLoop();
        break;
    default: break;
    }
}

void TfrmUFDForm::PostAfterLoadMessage(bool final) {
    QCoreApplication::postEvent(this, new TAfterLoadEvent(final));
}

bool TfrmUFDForm::event(QEvent* e) {
    if (e->type() == kAfterLoadEvent) {
        const bool final = static_cast<TAfterLoadEvent*>(e)->Final;
        if (ProcessAfterLoadAction(final)) {
            TimerProcessAfterLoadActions.disconnect();
            connect(&TimerProcessAfterLoadActions, &QTimer::timeout, this, [this, final] {
                TimerProcessAfterLoadActions.stop();
                PostAfterLoadMessage(final);
            });
            TimerProcessAfterLoadActions.start();
        } else if (final) {
            AfterLoadFinished();
        }
        return true;
    }
    if (e->type() == kSavingLoopEvent) {
        SavingLoop();
        return true;
    }
    return TQVC_Form::event(e);
}

void TfrmUFDForm::AfterLoadFinished() {
    Loading = true;
    RecalcComponents(nullptr);
    Loading = false;
    if (CloseRequested) Close();
}

void TfrmUFDForm::SavingLoopStep(QObject* frame) {
    if (frame && !DocumentFramesToSave.empty()) {
        OwnPost = true;
        DocumentFramesToSave.pop_back();
    }
    if (destroying_) {
        ReportError("SavingLoopStep", "TfrmUFDForm (" + GetCaption() + ") destroying while SavingLoop is opened!");
        return;
    }
    QCoreApplication::postEvent(this, new QEvent(kSavingLoopEvent));
}

// ------------------------------------------------------------------ errors and boxes

void TfrmUFDForm::ReportError(const std::string& place, const std::string& text) {
    std::string line = "UFD [" + GetCaption() + "]";
    if (!place.empty()) line += "." + place;
    line += " " + text;
    ErrorLines.push_back(line);
    if (OnErrorLine) OnErrorLine(line);
    else if (TfrmMain* main = frmMain()) main->AddServerError(line);
}

void TfrmUFDForm::Log(const std::string& text) {
    LogLines.push_back(text);
    LogIFMActivity("IFM", GetCaption() + " " + TemplateLocation, text);
}

void TfrmUFDForm::HostError(const std::string& text) {
    if (OnHostError) OnHostError(Connection, text, 2);
    else ReportError({}, text);
}

int TfrmUFDForm::AskUser(const std::string& text, const std::string& caption, int flags, const std::string& detail) {
    return MsgBox(text, caption, flags, detail);
}

void TfrmUFDForm::ShowMessage(uint8_t kind, const std::string& text, const std::string& detail) {
    MsgDlg(kind, text, detail);
}

// ------------------------------------------------------------------ closing

bool TfrmUFDForm::FormCloseQuery() {
    if (Loading) {
        CloseRequested = true;
        return false;
    }
    bool canClose = true;
    if (Connection && ModalResult() != 3 && !JustPosted && !DoNotAskToSave && Modified()) {
        const int answer = AskUser(LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?"),
                                   LangConst("MT_QUESTION", "Dotaz"), MB_YESNOCANCEL | MB_ICONQUESTION, {});
        if (answer == IDCANCEL) return false;
        if (answer == IDYES) {
            RunWait(uwPost);
            return false;
        }
    }
    if (OnFormCloseQuery) OnFormCloseQuery(this, canClose);
    if (!canClose) return false;
    if (OnHostCancelled) OnHostCancelled(*this, ObjectKey);
    Notifier().NotifyFrom(static_cast<void*>(this), ClassName(), "AfterCancelForm");
    return true;
}

void TfrmUFDForm::FormClose() {
    try {
        // The form's components: whatever the definition or a script made, visual or not.
        std::vector<QObject*> components;
        for (QObject* o : findChildren<QObject*>())
            if (!StoredClassName(o).empty()) components.push_back(o);
        const int last = static_cast<int>(components.size()) - 1;
        for (int i = 0; i <= last; ++i)
            if (components[i]->objectName().isEmpty())
                ReportError("FormClose",
                            LangFormat("ERR_UFD_NONAMECOMPONENT", {StoredClassName(components[i]), i, last},
                                       "Nepojmenovaná komponenta třídy %s, index %d/%d."));
        // Their timers tick no more.
        for (QObject* o : components)
            if (auto* timer = qobject_cast<QTimer*>(o); timer && timer->isActive()) {
                timer->stop();
                disconnect(timer, &QTimer::timeout, nullptr, nullptr);
            }
        TDesktopManager* desktop = frmMain() ? frmMain()->DesktopManager() : nullptr;
        if (desktop && TimerWaitTag != uwNotFound) desktop->SaveFormPlacement(this, PlacementSection(*this));
    } catch (const std::exception& e) {
        ReportError("FormClose", e.what());
    }
    try {
        SetConnection(nullptr);
    } catch (const std::exception& e) {
        ReportError("FormClose", e.what());
    }
}

void TfrmUFDForm::DoClose(TCloseAction& action) {
    if (!Destroying() && !FormCloseQuery()) {
        action = caNone;
        return;
    }
    FormClose();
    action = caFree;
    // A script waiting for the server runs on this form: it goes when the wait is over.
    if (WaitingRequests > 0 && !Destroying()) {
        ClosedWhileWaiting = true;
        action = caHide;
    }
    TQVC_Form::DoClose(action);
}

// ------------------------------------------------------------------ for the main window

void CheckFormDocumentsChanged(TfrmUFDForm& form) {
    for (TfrmDocFrame* frame : form.findChildren<TfrmDocFrame*>()) frame->CheckFileChanged();
}

}  // namespace kx
