#include "client/ui/documents/doc_frame.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "client/core/connection_data.h"
#include "client/core/connection_rec.h"
#include "client/core/prc_response.h"
#include "client/core/record_readers.h"
#include "client/ui/documents/doc_cache_files.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/documents/doc_frame_classes.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_paste.h"
#include "client/ui/documents/open_with_menu.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/ui/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

constexpr int kStepDelayMs = 50;
constexpr int16_t kKindImage = 7;
constexpr int16_t kKindLongString = 16;
constexpr size_t kLongStringData = 255;

bool FileExists(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

// The name of a notification (its event) or of a stream (its header text
// up to the first blank).
std::string AnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

std::string SystemErrorText(int code) { return "Windows error: #" + std::to_string(code) + " " + std::strerror(code); }

bool ReadWholeFile(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return false;
    bytes = std::move(out).str();
    return true;
}

}  // namespace

TfrmDocFrame::TfrmDocFrame(QWidget* owner) : TQVC_Frame(owner) {
    setObjectName("frmDocFrame");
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
    for (const fs::path& file : DeleteList_) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

void TfrmDocFrame::BuildUi() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setOrientation(Qt::Vertical);
    body->addWidget(ToolBar);
    auto action = [this](const char* name, const QKeySequence& key = {}) {
        auto* a = new QAction(QString::fromLatin1(name), this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    acPost = action("acPost", QKeySequence(Qt::CTRL | Qt::Key_S));
    acClear = action("acClear");
    acNewWindow = action("acNewWindow");
    acOpenWith = action("acOpenWith");
    acOpen = action("acOpen", QKeySequence(Qt::CTRL | Qt::Key_O));
    acSaveCopy = action("acSaveCopy");
    acPrintPreview = action("acPrintPreview");
    acPrint = action("acPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    acPrintDirect = action("acPrintDirect");
    acCut = action("acCut");
    acCopy = action("acCopy");
    acPaste = action("acPaste");
    pumOpenWith = new QMenu(this);
    pumOpenWith->setObjectName("pumOpenWith");
    acOpenWith->setMenu(pumOpenWith);
    ToolBar->addActions({acPost, acClear});
    ToolBar->addSeparator();
    ToolBar->addActions({acNewWindow, acOpenWith});
    ToolBar->addSeparator();
    ToolBar->addActions({acOpen, acSaveCopy, acPrintPreview, acPrintDirect});
    ToolBar->addSeparator();
    ToolBar->addActions({acCut, acCopy, acPaste});
    addAction(acPrint);

    connect(acPost, &QAction::triggered, this, [this] { Post(); });
    connect(acClear, &QAction::triggered, this, [this] { Clear(); });
    connect(acNewWindow, &QAction::triggered, this, [this] { NewWindow(); });
    connect(acOpenWith, &QAction::triggered, this, [this] { ShellOpen({}); });
    connect(acOpen, &QAction::triggered, this, [this] { OpenFile(); });
    connect(acSaveCopy, &QAction::triggered, this, [this] { SaveCopy(); });
    connect(acPrintPreview, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->PrintPreview(DataText());
    });
    connect(acPrint, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->Print(DataText(), false);
    });
    connect(acPrintDirect, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->Print(DataText(), true);
    });
    connect(acCut, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->CutToClipboard();
    });
    connect(acCopy, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->CopyToClipboard();
    });
    connect(acPaste, &QAction::triggered, this, [this] { Paste(); });

    auto* area = new QVBoxLayout;
    body->addLayout(area, 1);
    pMain = new QWidget(this);
    pMain->setObjectName("pMain");
    pMain->setAutoFillBackground(true);
    QPalette palette = pMain->palette();
    palette.setColor(QPalette::Window, QColor(0xEF, 0xE9, 0xE0));  // 14739951 as BGR
    pMain->setPalette(palette);
    auto* mainLayout = new QVBoxLayout(pMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    lbUnknown = new QLabel(pMain);
    lbUnknown->setObjectName("lbUnknown");
    lbUnknown->setAlignment(Qt::AlignCenter);
    lbUnknown->setWordWrap(true);
    mainLayout->addWidget(lbUnknown);
    area->addWidget(pMain, 1);

    pProgress = new QWidget(this);
    pProgress->setObjectName("pProgress");
    auto* progressLayout = new QVBoxLayout(pProgress);
    lbProgress = new QLabel(pProgress);
    pbProgress = new QProgressBar(pProgress);
    pbProgress->setRange(0, 100);
    progressLayout->addWidget(lbProgress);
    progressLayout->addWidget(pbProgress);
    area->addWidget(pProgress);
    pProgress->hide();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    edData = new QLineEdit(StatusBar);
    edData->setObjectName("edData");
    edData->setFixedWidth(125);
    StatusBar->addWidget(edData);
    for (int i = 1; i < 6; ++i) {
        Panels[i] = new QLabel(StatusBar);
        StatusBar->addWidget(Panels[i]);
    }
    Panels[5]->setMinimumWidth(187);
    outer->addWidget(StatusBar);
    connect(edData, &QLineEdit::textEdited, this, [this] { UpdateActions(); });
}

TfrmDocFrame* TfrmDocFrame::CreateEx(QWidget* owner, QWidget* parent, TConnectionRec* connection,
                                     const TBinding& binding, TCallbacks callbacks) {
    auto* frame = new TfrmDocFrame(owner);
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
    } else if (FileExists(FileName())) {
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
    ShowProgress(LangConst("PG_CREATINGPREVIEW"), 100);
    lbUnknown->setText(QString::fromStdString(LangConst("PG_CREATINGPREVIEW")));
    acSaveCopy->setEnabled(false);
    const fs::path file = FileName();
    const bool exists = FileExists(file);
    TDocFrameClass cls = GetDocumentFrameClass(Value.Kind == kKindLongString ? "txt" : Value.Extension, false);
    if (cls == TDocFrameClass::None && !exists && Value.Kind == kKindImage) cls = TDocFrameClass::Image;
    // A kind whose frame this build lacks shows as an unknown format.
    if (!IsDocFrameClassAvailable(cls)) cls = TDocFrameClass::None;
    bool loaded = true;
    if (cls != TDocFrameClass::None) {
        if (!ShowsClass(static_cast<int>(cls))) {
            DropKindFrame();
            auto* image = new TfrmDocImage(pMain);
            KindWidget = image;
            KindFrame = image;
            KindClass = static_cast<int>(cls);
            PlaceKindFrame();
        }
        if (exists) loaded = KindFrame->LoadFromFile(file.string());
        else KindFrame->ClearDocument();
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

void TfrmDocFrame::SetModified(bool value) {
    Modified_ = value;
    Stamp = TWorkingFileStamp::Of(FileName());
    UpdateStatusBar();
    if (Modified_ && edData->text().trimmed().isEmpty()) edData->setText(QString::fromStdString(DefaultDataText()));
    UpdateActions();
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
        if (FileExists(old)) {
            const fs::path target = DocWorkingFileName(CacheFolder(), CacheName, ext);
            std::error_code ec;
            if (target != old) fs::remove(target, ec);
            fs::rename(old, target, ec);
            if (ec) throw EKxError("DocFrame.ExtChanged: Windows error: #" + std::to_string(ec.value()));
        }
        Value.Extension = ext;
        Flush();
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

void TfrmDocFrame::Flush() {
    if (!KindFrame || !KindFrame->SelfModified()) return;
    KindFrame->SaveToFile(FileName().string());
    Stamp = TWorkingFileStamp::Of(FileName());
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
    Flush();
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
    if (FileExists(file) && fs::file_size(file, ec) > 0) {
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
    SetModified(false);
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

void TfrmDocFrame::Clear() {
    if (TimerWait.isActive() && Tag != stDeleteFiles) {
        ErrorBox("DocFrame.Clear: internal error, a step is pending");
        return;
    }
    if (KindFrame) KindFrame->ClearDocument();
    DropFile(FileName());
    Value.DocFlag = 0;
    Value.Extension.clear();
    ShowDocument();
    Value.DocFlag = 0;
    if (!Value.Key.IsEmpty()) SetModified(true);
}

void TfrmDocFrame::Reset() {
    Value.Key = {};
    CacheName.clear();
    Clear();
    Modified_ = false;
    edData->clear();
    edData->setModified(false);
    UpdateActions();
}

void TfrmDocFrame::OpenFile() {
    std::string filter;
    if (KindFrame) filter = KindFrame->OpenDialogFilter();
    if (filter.empty()) filter = LangConst("FF_ALL_FILES", "*|*");
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) entries << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    const QString chosen = QFileDialog::getOpenFileName(this, {}, {}, entries.join(";;"));
    if (!chosen.isEmpty()) LoadExternalFile(chosen.toStdString());
}

void TfrmDocFrame::LoadExternalFile(const fs::path& file) {
    if (file == FileName()) return;
    ShowProgress(LangConst("PG_SAVINGTOCACHE"), 10);
    if (FileExists(FileName())) DropFile(FileName());
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    Value.Extension = SafeFileExtension(ext);
    pbProgress->setValue(30);
    std::string bytes;
    int error = 0;
    if (!ReadWholeFile(file, bytes)) {
        error = errno ? errno : EIO;
    } else {
        try {
            WriteDocWorkingFile(FileName(), bytes);
        } catch (const EKxError&) {
            error = errno ? errno : EIO;
        }
    }
    if (error) Value.Extension.clear();
    pbProgress->setValue(80);
    ShowDocument();
    if (edData->text().trimmed().isEmpty()) SetDataText(ExtractFileNameNoExt(file.filename().string()));
    SetModified(true);
    if (error) ErrorBox("Nelze načíst dokument z cesty: " + file.string() + "\r\n" + SystemErrorText(error));
    HideProgress();
}

void TfrmDocFrame::Paste() {
    if (!KindFrame) return;
    const fs::path saved = PasteIntoWorkingFile(*KindFrame, FileName(), Value.Extension, DeleteList_);
    if (saved.empty()) return;
    DeleteListedFiles();
    SetModified(true);
    acSaveCopy->setEnabled(true);
}

void TfrmDocFrame::SaveCopy() {
    const std::string& ext = Value.Extension;
    QString filter;
    if (!ext.empty()) {
        const int format = FindFileFormat(ext);
        filter = format ? QString::fromStdString(std::string(FileFormatInfo(format).Description) + " (*." + ext + ")")
                        : QString::fromStdString(ext + " (*." + ext + ")");
        filter += ";;";
    }
    filter += "* (*)";
    const std::string proposed = RemoveInvalidFileNameChars(DataText() + (ext.empty() ? "" : "." + ext));
    QString chosen = QFileDialog::getSaveFileName(this, {}, QString::fromStdString(proposed), filter);
    if (chosen.isEmpty()) return;
    fs::path target = chosen.toStdString();
    if (!target.has_extension() && !ext.empty()) target += "." + ext;
    SaveCopyFile(target);
}

bool TfrmDocFrame::SaveCopyFile(const fs::path& target) {
    if (target == FileName()) return true;
    Flush();
    std::error_code ec;
    fs::copy_file(FileName(), target, fs::copy_options::overwrite_existing, ec);
    if (!ec) return true;
    ErrorBox("DocFrame.SaveCopyFile: Windows error: #" + std::to_string(ec.value()));
    return false;
}

void TfrmDocFrame::NewWindow() {
    Flush();
    if (Callbacks.OnNewWindow)
        Callbacks.OnNewWindow(Connection, Value.Key, ObjectFullName, Value, ReadOnly_, IsHistory, IsRelation);
    SetModified(false);
    edData->setModified(false);
}

void TfrmDocFrame::ShellOpen(const std::string& command) {
    Flush();
    const fs::path file = FileName();
    if (IsRefusedDocumentFile(file)) {
        ErrorBox("DocFrame.ShellExec: " + file.string());
        return;
    }
    QAction* chosen = nullptr;
    for (QAction* a : pumOpenWith->actions())
        if (!command.empty() ? OpenWithCommand(*a) == command : a == pumOpenWith->defaultAction()) chosen = a;
    if (!chosen || !StartOpenWith(*chosen, file.string()))
        AskUser(LangFormat("MC_SHELLEXECERROR", {command + " " + file.string()}), LangConst("MT_ERROR"),
                MB_ICONERROR, "Windows error " + std::to_string(ENOENT));
}

void TfrmDocFrame::RebuildOpenWith() {
    pumOpenWith->clear();
    try {
        FillOpenWithMenu(Value.Extension, *pumOpenWith);
    } catch (const std::exception&) {
        return;  // nothing offered
    }
    for (QAction* a : pumOpenWith->actions()) {
        if (a == pumOpenWith->defaultAction()) a->setText(QString::fromStdString(LangConst("STR_SHELL_OPEN", "open")));
        const std::string command = OpenWithCommand(*a);
        connect(a, &QAction::triggered, this, [this, command] { ShellOpen(command); });
    }
    UpdateActions();
}

void TfrmDocFrame::CheckFileChanged() {
    if (Destroying || Showing || ReadOnly_) return;
    if (!InOwnWindow_ && DocFormShowsKey(Value.Key, this)) return;
    if (!Stamp.ChangedIn(FileName())) return;
    ShowDocument();
    SetModified(true);
}

bool TfrmDocFrame::CloseQuery() {
    if (!Modified_ && !edData->isModified()) return true;
    const int answer =
        AskUser(LangConst("MT_RECORDCHANGE"), LangConst("MT_QUESTION"), MB_YESNOCANCEL | MB_ICONQUESTION, {});
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        CloseAfterPost = true;
        Post();
        return false;
    }
    if (Modified_) DeleteList_.push_back(FileName());
    return true;
}

bool TfrmDocFrame::IsLoading() const { return !pProgress->isHidden() || Tag != stNone; }

void TfrmDocFrame::LanguageChanged() {
    NewDataName = LangConst("STR_NEWDATANAME");
    if (Callbacks.OnCaptionChanged) Callbacks.OnCaptionChanged(*this);
    if (KindFrame) KindFrame->LanguageChanged();
    UpdateStatusBar();
    OpenWithHint = acOpenWith->toolTip().toStdString();
    RebuildOpenWith();
}

std::string TfrmDocFrame::FormCaption() const {
    const std::string suffix = ConnectionCaptionSuffix(Connection);
    return ObjectFullName.empty() ? Value.Name + suffix : ObjectFullName + " - " + Value.Name + suffix;
}

std::string TfrmDocFrame::HelpTopic() const {
    return "../../Common/" + LanguageManager().GetLangID() + "/DocFrame.htm";
}

void TfrmDocFrame::UpdateStatusBar() {
    for (int i = 1; i < 6; ++i) {
        Panels[i]->clear();
        Panels[i]->setToolTip({});
    }
    if (Stamp.Size <= 0) {
        Panels[1]->setText(QString::fromStdString(LangConst("STR_EMPTY")));
    } else {
        Panels[1]->setText(QString::fromStdString(Value.Extension));
        if (const int format = FindFileFormat(Value.Extension))
            Panels[1]->setToolTip(QString::fromStdString(LangConst("FF_FILEKIND") + " " +
                                                         std::string(FileFormatInfo(format).Description) + "\r\n" +
                                                         LangConst("FF_FILESIZE") + " " +
                                                         FileSizeToStr(static_cast<double>(Stamp.Size))));
    }
    Panels[5]->setText(QString::fromStdString(ReadOnly_   ? LangConst("STR_READONLY")
                                              : Modified_ ? LangConst("STR_MODIFIED")
                                                          : std::string()));
    if (KindFrame) KindFrame->UpdateStatus();
    for (int i = 1; i < 5; ++i)
        Panels[i]->setMinimumWidth(std::max(48, Panels[i]->fontMetrics().horizontalAdvance(Panels[i]->text()) + 12));
}

void TfrmDocFrame::UpdateActions() {
    const bool hasFile = Stamp.Size > 0;
    const bool keyed = !Value.Key.IsEmpty();
    acPost->setEnabled(!ReadOnly_ && (Modified_ || edData->isModified()) && keyed);
    acClear->setEnabled(!ReadOnly_ && hasFile && keyed);
    acNewWindow->setEnabled(static_cast<bool>(Callbacks.OnNewWindow));
    acOpenWith->setEnabled(hasFile);
    acOpen->setEnabled(!ReadOnly_);
    acPrintPreview->setEnabled(KindFrame && KindFrame->CanPrintPreview());
    acPrint->setEnabled(KindFrame && KindFrame->CanPrint());
    acPrintDirect->setEnabled(KindFrame && KindFrame->CanPrint());
    acCut->setEnabled(KindFrame && KindFrame->CanCut());
    acCopy->setEnabled(KindFrame && KindFrame->CanCopy());
    acPaste->setEnabled(!ReadOnly_ && (!KindFrame || KindFrame->CanPaste()));
    const QString extra = "\n" + QString::fromStdString(LangConst("DFRAME_DISABLEDHINT"));
    for (QAction* a : {acPrintPreview, acPrint, acPrintDirect, acCut, acCopy, acPaste}) {
        QString hint = a->toolTip();
        if (hint.endsWith(extra)) hint.chop(extra.size());
        if (!a->isEnabled() && hasFile) hint += extra;
        a->setToolTip(hint);
    }
}

void TfrmDocFrame::ShowProgress(const std::string& text, int position) {
    lbProgress->setText(QString::fromStdString(text));
    pbProgress->setValue(position);
    pProgress->show();
    ToolBar->setEnabled(false);
    pMain->setEnabled(false);
}

void TfrmDocFrame::HideProgress() {
    pProgress->hide();
    ToolBar->setEnabled(true);
    pMain->setEnabled(true);
}

}  // namespace kx
