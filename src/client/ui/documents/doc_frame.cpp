#include "client/ui/documents/doc_frame.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>


#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/record_readers.h"
#include "client/ui/documents/doc_cache_files.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/documents/doc_frame_classes.h"
#include "client/ui/documents/doc_frame_name.h"
#include "client/ui/documents/doc_kind_frames.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_view_settings.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

constexpr int kStepDelayMs = 50;
constexpr int16_t kKindImage = 7;

// User forms name their controls themselves.
bool IsUserFormOwner(const QObject* owner) {
    if (!owner) return false;
    const std::string_view cls = owner->metaObject()->className();
    return cls.ends_with("TfrmUFDForm") || cls.ends_with("TfrmUFDFormD");
}
constexpr int16_t kKindLongString = 16;
constexpr size_t kLongStringData = 255;

// The name of a notification (its event) or of a stream (its header text
// up to the first blank).
std::string AnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

bool ReadWholeFile(const fs::path& file, std::string& bytes) { return LoadStreamFromFile(bytes, file.string()); }

}  // namespace

bool TfrmDocFrame::HasFile(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

TfrmDocFrame::TfrmDocFrame(QWidget* owner) : TQVC_Frame(owner) {
    setObjectName("frmDocFrame");
    setAcceptDrops(true);
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(kStepDelayMs);
    connect(&TimerWait, &QTimer::timeout, this, [this] { RunStep(); });
    BuildUi();
    Value.Kind = -1;
}

TfrmDocFrame::~TfrmDocFrame() {
    Destroying = true;
    TimerWait.stop();
    ClearSendProgress();
    DropKindFrame();
    delete MergedMenu.data();
    // A status bar lent to the window goes with the host.
    if (StatusBar && !isAncestorOf(StatusBar)) delete StatusBar;
    for (const fs::path& file : DeleteList_) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}
TfrmDocFrame* TfrmDocFrame::CreateEx(QWidget* owner, QWidget* parent, TConnectionRec* connection,
                                     const TBinding& binding, TCallbacks callbacks) {
    auto* frame = new TfrmDocFrame(owner);
    if (!IsUserFormOwner(owner)) frame->setObjectName(QString::fromStdString(UniqueNameInOwner(owner, "TfrmDocFrame", frame)));
    frame->Initialize(parent, connection, binding, std::move(callbacks));
    frame->BeginLoad();
    return frame;
}

std::filesystem::path TfrmDocFrame::CacheFolder() const { return ClientFolders().CacheFolder; }

void TfrmDocFrame::Initialize(QWidget* parent, TConnectionRec* connection, const TBinding& binding,
                              TCallbacks callbacks) {
    setParent(parent);
    // A window of its own (not a user form's control): caption and icon
    // follow the document.
    InOwnWindow_ = parent && parent->isWindow();
    setFrameShape(InOwnWindow_ ? QFrame::Box : QFrame::NoFrame);
    PrepareDocCacheFolder(CacheFolder());

    Value = TObjPropData();
    Value.Key = binding.Key;
    Value.Kind = -1;
    if (binding.PropData) {
        Value.OwnerKey = binding.PropData->OwnerKey;
        Value.Extension = SafeFileExtension(binding.PropData->Extension);
        Value.Data = binding.PropData->Data;
        Value.Name = binding.PropData->Name;
        Value.Kind = binding.PropData->Kind;
        Value.DocFlag = binding.PropData->DocFlag;
    }
    StatusBar->setVisible(Value.Kind != kKindLongString);
    edData->clear();
    edData->setModified(false);
    edData->setReadOnly(binding.ReadOnly);
    IsRelation = binding.IsRelation;
    IsHistory = binding.IsHistory;
    ReadOnly_ = binding.ReadOnly;
    ObjectFullName = binding.ObjectFullName;
    Callbacks = std::move(callbacks);
    CloseAfterPost = Modified_ = BinaryCleared = false;
    ErrorText_.clear();
    Stamp = {};
    const QString hint = toolTip();
    if (hint.contains("#HIDESTATUS")) StatusBar->hide();
    if (hint.contains("#HIDETOOLS")) ToolBar->hide();
    SetConnection(connection);
    LanguageChanged();
}

void TfrmDocFrame::BeginLoad() {
    ShowProgress(LangConst("PG_LOADINGDATA"), 0);
    CacheName = DocCacheName(Value.Key, IsRelation, IsHistory);
    if (Value.Kind != -1) {
        AfterProperty();
        return;
    }
    ShowProgress(LangConst("PG_LOADINGDATA"), 2);
    TRPL_KEY key = Value.Key;
    if (GetDbVersion() == 4) key.DbID = SolId;
    Send(Commands().GetProperty, DocKeyParam(key) + " simple");
}

void TfrmDocFrame::AfterProperty() {
    setToolTip(QString::fromStdString(Value.Name));
    if (Value.Kind == -1 || Value.OwnerKey.IsEmpty()) {
        ErrorText_ = LangConst("MT_RECORDNOTFOUND");
        Arm(stError);
        return;
    }
    Value.Extension = SafeFileExtension(Value.Extension);
    edData->setText(QString::fromStdString(Value.Data));
    edData->setModified(false);
    if (Callbacks.OnIconChanged) Callbacks.OnIconChanged(*this);
    if (Callbacks.OnCaptionChanged) Callbacks.OnCaptionChanged(*this);
    Arm(stCaption);
}

bool TfrmDocFrame::Send(const std::string& command, const std::string& params, const std::string* stream) {
    if (!Connection) {
        ClearSendProgress();
        ErrorText_ = "DocFrame: no connection";
        Arm(stError);
        return false;
    }
    if (stream) SendStream(*stream, command, params);
    else SendCommand(command, params);
    return true;
}

void TfrmDocFrame::Arm(TStep step) {
    Tag = step;
    TimerWait.start();
}

void TfrmDocFrame::RunStep() {
    if (Destroying) return;
    const TStep step = Tag;
    Tag = stNone;
    switch (step) {
        case stCaption: StepCaption(); break;
        case stCache: StepCache(); break;
        case stDownload: StepDownload(); break;
        case stShow: StepShow(); break;
        case stPostFile: PostFile(); break;
        case stDeleteFiles:
            if (!DeleteListedFiles()) Arm(stDeleteFiles);
            break;
        case stError: StepError(); break;
        case stNone: break;
    }
}

void TfrmDocFrame::StepCaption() {
    ShowProgress(LangConst("PG_LOADINGDATA"), 7);
    if (!ObjectFullName.empty() || !InOwnWindow_ || !Connection) {
        StepCache();
        return;
    }
    std::string params = DocKeyParam(Value.OwnerKey);
    if (IsRelation && IsHistory) params += " objrelprop";
    else if (IsRelation) params += " objrel";
    else if (IsHistory) params += " objprop";
    Send("getObjectFullName", params);
}

void TfrmDocFrame::StepCache() {
    ShowProgress(LangConst("PG_LOADINGDATA"), 12);
    switch (NextCacheStep(Value.DocFlag != 0, FileName(), Value.Key)) {
        case TDocCacheStep::Show: StepShow(); break;
        case TDocCacheStep::AskCrc: {
            std::string params = DocKeyParam(Value.Key);
            if (IsRelation) params += " relation";
            if (IsHistory) params += " history";
            Send("getDataBinaryCrc", params);
            break;
        }
        case TDocCacheStep::Download: StepDownload(); break;
        case TDocCacheStep::ShowEmpty: StoreBinary(nullptr); break;
    }
}

void TfrmDocFrame::StepDownload() {
    ShowProgress(LangConst("PG_LOADINGDATA"), 20);
    Send(Commands().GetBinary, DocKeyParam(Value.Key));
}

void TfrmDocFrame::StoreBinary(const std::string* bytes) {
    ClearSendProgress();
    if (bytes) {
        ShowProgress(LangConst("PG_SAVINGTOCACHE"), 70);
        try {
            const TStoredDocValue stored =
                StoreDownloadedValue(CacheFolder(), CacheName, Value.Extension, *bytes, FileName());
            Value.Extension = stored.Extension;
        } catch (const EKxError&) {
            ErrorText_ = LangFormat("MT_CANNOTCACHEBINARY", {FileName().string()});
            Arm(stError);
            return;
        }
    } else if (HasFile(FileName())) {
        // The server holds nothing: an older cached copy must not be shown.
        DropFile(FileName());
    }
    ShowProgress(LangConst("PG_SAVINGTOCACHE"), 90);
    Arm(stShow);
}

void TfrmDocFrame::StepShow() {
    ShowDocument();
    SetModified(false);
    if (KindFrame) KindFrame->SetSelfModified(false);
}

void TfrmDocFrame::StepError() {
    lbProgress->setText(QString::fromStdString(ErrorText_));
    pbProgress->setValue(0);
    HideProgress();
    if (qobject_cast<TfrmDocForm*>(parentWidget())) ErrorBox(ErrorText_);
    lbUnknown->setText(QString::fromStdString(ErrorText_));
    lbUnknown->show();
}

void TfrmDocFrame::ProcessCommand(TPrcResponse& r) {
    const std::string name = AnswerName(r.Event);
    const TDocCommands c = Commands();
    if (name == "commandFail" || name == "commandWarning") {
        ClearSendProgress();
        ErrorText_ = r.Params;
        BinaryCleared = false;
        Arm(stError);
    } else if (name == "objectFullName") {
        ObjectFullName = r.Params;
        if (Callbacks.OnCaptionChanged) Callbacks.OnCaptionChanged(*this);
        Arm(stCache);
    } else if (name == "dataBinaryCrc") {
        const std::string crc = ParamValue(ParseParamsText(r.Params), "crc");
        Arm(StepAfterCrc(FileName(), crc) == TDocCacheStep::Show ? stShow : stDownload);
    } else if (name == c.BinaryEmptyReply) {
        StoreBinary(nullptr);
    } else if (name == c.PropertyUpdated) {
        if (BinaryCleared) PostDone();
        else Arm(stPostFile);
    } else if (name == c.BinaryUpdated) {
        PostDone();
    }
}

void TfrmDocFrame::ProcessStream(TPrcResponse& r) {
    const std::string name = AnswerName(r.StreamName);
    const TDocCommands c = Commands();
    if (name == c.BinaryReply) {
        StoreBinary(&r.Stream);
    } else if (name == c.PropertyReply) {
        ShowProgress(LangConst("PG_LOADINGDATA"), 5);
        Value.Kind = -1;
        try {
            const XmlDocument doc = XmlDocument::LoadMemory(r.Stream, "objectProperty");
            if (XmlNode row = doc.root() ? doc.root().child("R") : XmlNode())
                ReadObjPropData(GetDbVersion(), nullptr, &Value, row, nullptr);
        } catch (const EKxError&) {
            Value.Kind = -1;
        }
        AfterProperty();
    } else {
        ProcessCommand(r);
    }
}

bool TfrmDocFrame::ShowsClass(int frameClass) const { return KindWidget && KindClass == frameClass; }

void TfrmDocFrame::ShowDocument() {
    if (Destroying) return;
    Showing = true;
    // Loading a page waits for the engine, which lets other events through:
    // the window may close meanwhile and take this frame with it.
    const QPointer<TfrmDocFrame> self(this);
    ShowProgress(LangConst("PG_CREATINGPREVIEW"), 100);
    lbUnknown->setText(QString::fromStdString(LangConst("PG_CREATINGPREVIEW")));
    acSaveCopy->setEnabled(false);
    const fs::path file = FileName();
    const bool exists = HasFile(file);
    TDocFrameClass cls = GetDocumentFrameClass(Value.Kind == kKindLongString ? "txt" : Value.Extension, false);
    if (cls == TDocFrameClass::None && !exists && Value.Kind == kKindImage) cls = TDocFrameClass::Image;
    // A new document value (no key yet) starts in the format the user chose;
    // a cleared one keeps no extension, so the post stores none.
    if (cls == TDocFrameClass::None && !exists && Value.Kind == kKindDocument && Value.Key.IsEmpty()) {
        Value.Extension = NewDocumentExtension(DocViewSettings().DocNewAs);
        cls = GetDocumentFrameClass(Value.Extension, false);
    }
    // A kind whose frame this build lacks shows as an unknown format.
    if (!IsDocFrameClassAvailable(cls)) cls = TDocFrameClass::None;
    bool loaded = true;
    if (cls != TDocFrameClass::None) {
        if (!ShowsClass(static_cast<int>(cls))) {
            DropKindFrame();
            const TDocKindFrameParts parts = CreateDocKindFrame(cls, pMain);
            KindWidget = parts.Widget;
            KindFrame = parts.Frame;
            KindClass = static_cast<int>(cls);
            PlaceKindFrame();
            ApplyDocViewSettings(*KindFrame);
            if (!self) return;
            KindFrame->SetReadOnly(ReadOnly_);
        }
        if (exists) loaded = KindFrame->LoadFromFile(file.string());
        else KindFrame->ClearDocument();
        if (!self) return;
        lbUnknown->hide();
    } else {
        DropKindFrame();
        lbUnknown->setText(QString::fromStdString(LangConst("STR_UNKNOWNFORMATDESC")));
        lbUnknown->show();
    }
    acSaveCopy->setEnabled(exists);
    Value.DocFlag = exists ? 1 : 0;
    RebuildOpenWith();
    if (!loaded) AskUser(LangConst("STR_UNKNOWNFORMATDESC"), LangConst("MT_INFORMATION"), MB_ICONINFORMATION, {});
    HideProgress();
    if (InOwnWindow_) {
        MergeContextMenu();
        FocusKindFrame();
    }
    Showing = false;
}

void TfrmDocFrame::PlaceKindFrame() {
    KindFrame->OnSelfModified = [this] { OnSpecialSelfModified(); };
    KindFrame->OnExtensionChanged = [this](const std::string& ext) { OnSpecialExtensionChanged(ext); };
    KindFrame->StatusText = [this](int panel, const std::string& text) {
        if (panel >= 2 && panel <= 4) Panels[panel]->setText(QString::fromStdString(text));
    };
    pMain->layout()->addWidget(KindWidget);
    KindWidget->show();
}

void TfrmDocFrame::DropKindFrame() {
    if (!KindWidget) return;
    KindFrame->OnSelfModified = nullptr;
    KindFrame->OnExtensionChanged = nullptr;
    KindFrame->StatusText = nullptr;
    delete KindWidget;
    KindWidget = nullptr;
    KindFrame = nullptr;
    KindClass = 0;
}

fs::path TfrmDocFrame::FileName() const { return DocWorkingFileName(CacheFolder(), CacheName, Value.Extension); }

std::string TfrmDocFrame::DataText() const { return edData->text().toStdString(); }

void TfrmDocFrame::SetDataText(const std::string& text) {
    edData->setText(QString::fromStdString(text));
    edData->setModified(true);
    UpdateActions();
}

bool TfrmDocFrame::SetModified(bool value) {
    Modified_ = value;
    Stamp = TWorkingFileStamp::Of(FileName());
    UpdateStatusBar();
    if (Modified_ && edData->text().trimmed().isEmpty()) edData->setText(QString::fromStdString(DefaultDataText()));
    return UpdateActions();
}

void TfrmDocFrame::OnSpecialSelfModified() {
    Modified_ = true;
    acSaveCopy->setEnabled(true);
    Panels[5]->setText(QString::fromStdString(LangConst("STR_MODIFIED")));
    if (edData->text().trimmed().isEmpty()) edData->setText(QString::fromStdString(DefaultDataText()));
    UpdateActions();
}

void TfrmDocFrame::OnSpecialExtensionChanged(const std::string& newExt) {
    const std::string ext = SafeFileExtension(newExt);
    const fs::path old = FileName();
    try {
        if (HasFile(old)) {
            const fs::path target = DocWorkingFileName(CacheFolder(), CacheName, ext);
            std::error_code ec;
            if (target != old) fs::remove(target, ec);
            fs::rename(old, target, ec);
            if (ec) throw EKxError("DocFrame.ExtChanged: Windows error: #" + std::to_string(ec.value()));
        }
        Value.Extension = ext;
        if (!Flush()) return;
    } catch (const EKxError& e) {
        ErrorBox(e.what());
    }
    SetModified(true);
}

std::string TfrmDocFrame::DefaultDataText() const {
    std::string text = RemoveInvalidFileNameChars(DataText());
    if (!TrimWhiteSpace(text).empty()) return text;
    const std::string name = RemoveInvalidFileNameChars(Value.Name);
    return (TrimWhiteSpace(name).empty() ? NewDataName : name) + " " + std::to_string(Value.Key.ID);
}

bool TfrmDocFrame::Flush() {
    if (!KindFrame || !KindFrame->SelfModified()) return true;
    const QPointer<TfrmDocFrame> self(this);
    KindFrame->SaveToFile(FileName().string());
    if (!self) return false;
    Stamp = TWorkingFileStamp::Of(FileName());
    return true;
}

std::string TfrmDocFrame::PostedData() const {
    if (Value.Kind != kKindLongString) return DataText();
    std::string text;
    if (!ReadWholeFile(FileName(), text)) return {};
    return ShortenText(text, kLongStringData);
}

void TfrmDocFrame::Post() {
    ShowProgress(LangConst("PG_UPDATINGRECORD"), 0);
    if (!Connection) {
        HideProgress();
        return;
    }
    ClearSendProgress();
    BinaryCleared = false;
    if (!Flush()) return;
    const std::string data = PostedData();
    const std::string ext = Value.Kind == kKindLongString ? std::string() : Value.Extension;
    Value.Data = data;
    const std::string row = DocValueRowDataSet(GetDbVersion(), Value.Key, IsRelation, data, ext);
    Send(Commands().UpdateProperty, "", &row);
}

void TfrmDocFrame::PostFile() {
    if (!Modified_) {
        PostDone();
        return;
    }
    ShowProgress(LangConst("PG_SAVINGDATA"), 20);
    const fs::path file = FileName();
    std::error_code ec;
    if (HasFile(file) && fs::file_size(file, ec) > 0) {
        std::string bytes;
        if (!ReadWholeFile(file, bytes)) {
            PostFailed(LangFormat("MT_CANNOTPOSTBINARY", {file.string()}));
            return;
        }
        if (Connection && Connection->Socket)
            Connection->Socket->OnSendProgress = [this](TConnectionData&, int64_t sent, int64_t total) {
                if (total > 0) pbProgress->setValue(20 + static_cast<int>((sent * 50 + total / 2) / total));
            };
        Send(Commands().UpdateBinary, DocKeyParam(Value.Key), &bytes);
    } else {
        BinaryCleared = true;
        ShowProgress(LangConst("PG_SAVINGDATA"), 60);
        const std::string row = DocBinaryNullDataSet(GetDbVersion(), Value.Key, IsRelation);
        Send(Commands().UpdateProperty, "", &row);
    }
}

void TfrmDocFrame::PostDone() {
    BinaryCleared = false;
    pbProgress->setValue(100);
    ClearSendProgress();
    if (Callbacks.OnPosted) Callbacks.OnPosted(*this);
    edData->setModified(false);
    if (!SetModified(false)) return;
    HideProgress();
    if (CloseAfterPost && InOwnWindow_ && window())
        QMetaObject::invokeMethod(window(), "close", Qt::QueuedConnection);
}

void TfrmDocFrame::PostFailed(const std::string& text) {
    ErrorBox(text);
    ClearSendProgress();
    HideProgress();
}

void TfrmDocFrame::ErrorBox(const std::string& text) {
    AskUser(LangConst("MT_COMMONERROR"), LangConst("MT_ERROR"), MB_ICONERROR, text);
}

int TfrmDocFrame::AskUser(const std::string& text, const std::string& caption, int flags, const std::string& detail) {
    return MsgBox(text, caption, flags, detail);
}

void TfrmDocFrame::ClearSendProgress() {
    if (Connection && Connection->Socket) Connection->Socket->OnSendProgress = nullptr;
}

void TfrmDocFrame::DropFile(const fs::path& file) {
    std::error_code ec;
    if (fs::remove(file, ec) || !fs::exists(file, ec)) return;
    DeleteList_.push_back(file);
    Arm(stDeleteFiles);
}

bool TfrmDocFrame::DeleteListedFiles() {
    std::vector<fs::path> kept;
    for (const fs::path& file : DeleteList_) {
        std::error_code ec;
        fs::remove(file, ec);
        if (fs::exists(file, ec)) kept.push_back(file);
    }
    DeleteList_ = std::move(kept);
    return DeleteList_.empty();
}
bool TfrmDocFrame::IsLoading() const {
    // A retried deletion is housekeeping, not a transfer.
    return !pProgress->isHidden() || (Tag != stNone && Tag != stDeleteFiles);
}
}  // namespace kx
