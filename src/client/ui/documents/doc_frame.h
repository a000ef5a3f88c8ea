#pragma once
// TfrmDocFrame: the document host. It shows and edits one binary property
// value of a stored record: downloads it into a working file of the
// per-user cache folder (checking a cached copy against the server's CRC
// first), embeds the per-kind frame of the file's format, and posts the
// value back. It is the only document frame that talks to the server; the
// per-kind frames only show and edit the local file. A server reply only
// records its outcome and arms a 50 ms one-shot timer whose tag names the
// next step, so every step runs outside the reply dispatch.
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/documents/doc_cache_steps.h"
#include "client/ui/documents/doc_frame_rows.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/records/object_records.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QDragEnterEvent;
class QDropEvent;

namespace kx {

class TDocKindFrame;

class TfrmDocFrame : public TQVC_Frame {
    Q_OBJECT
public:
    using TNotify = std::function<void(TfrmDocFrame&)>;
    using TNewWindow = std::function<void(TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                          const TObjPropData& propData, bool readOnly, bool isHistory,
                                          bool isRelation)>;
    struct TCallbacks {
        TNewWindow OnNewWindow;
        TNotify OnPosted, OnIconChanged, OnCaptionChanged;
    };
    // The value a host shows. PropData may be null: the host then reads the
    // property first.
    struct TBinding {
        TRPL_KEY Key;
        const TObjPropData* PropData = nullptr;
        std::string ObjectFullName;
        bool ReadOnly = false, IsHistory = false, IsRelation = false;
    };

    // Timer tags of the load and post steps.
    enum TStep { stError = -1, stNone = 0, stCaption = 1, stCache = 2, stDownload = 3, stShow = 4, stPostFile = 5,
                 stDeleteFiles = 6 };

    explicit TfrmDocFrame(QWidget* owner = nullptr);
    ~TfrmDocFrame() override;

    // Create, Initialize and BeginLoad.
    static TfrmDocFrame* CreateEx(QWidget* owner, QWidget* parent, TConnectionRec* connection, const TBinding& binding,
                                  TCallbacks callbacks);
    void Initialize(QWidget* parent, TConnectionRec* connection, const TBinding& binding, TCallbacks callbacks);
    void BeginLoad();
    // Detaches the host from its value.
    void Reset();
    // Asks before an edited value goes; false keeps it open.
    bool CloseQuery();
    // Reloads the working file when another program changed it.
    void CheckFileChanged();
    // A download or post runs.
    bool IsLoading() const;
    void LanguageChanged();

    std::string FormCaption() const;
    std::string HelpTopic() const;
    // The working file; empty without a key.
    std::filesystem::path FileName() const;
    bool Modified() const { return Modified_; }
    bool ReadOnly() const { return ReadOnly_; }
    // Switches editing off (a preview) or on; the per-kind frame follows.
    void SetReadOnly(bool value);
    bool InOwnWindow() const { return InOwnWindow_; }
    void SetInOwnWindow(bool value) { InOwnWindow_ = value; }
    const TRPL_KEY& Key() const { return Value.Key; }
    int Kind() const { return Value.Kind; }
    const std::string& Extension() const { return Value.Extension; }
    const std::string& ErrorText() const { return ErrorText_; }
    TDocKindFrame* DocFrame() const { return KindFrame; }
    const std::vector<std::filesystem::path>& DeleteList() const { return DeleteList_; }
    std::string DataText() const;
    void SetDataText(const std::string& text);
    std::string DefaultMask;
    static constexpr int16_t kKindDocument = 10;  // pkDocument

    // The user's steps (what the actions run).
    void Post();
    void Clear();
    void OpenFile();
    // The open dialog's filter for this value: the document groups for
    // documents, else the per-kind frame's, else all files.
    std::string OpenDialogFilter() const;
    // Takes a chosen file as the new value.
    void LoadExternalFile(const std::filesystem::path& file);
    // Files dropped on the host: the first local file becomes the new value
    // when the host may open files; false when nothing was taken.
    bool OpenDroppedFiles(const QList<QUrl>& urls);
    void Paste();
    void SaveCopy();
    // Writes the working file to target; false after an error box.
    bool SaveCopyFile(const std::filesystem::path& target);
    void NewWindow();
    // Opens the working file in another program (its command line, or the
    // default one when empty).
    void ShellOpen(const std::string& command);

    QAction *acPost, *acClear, *acNewWindow, *acOpenWith, *acOpen, *acSaveCopy, *acPrintPreview, *acPrint,
        *acPrintDirect, *acCut, *acCopy, *acPaste;
    QMenu* pumOpenWith;
    QLineEdit* edData;
    QStatusBar* StatusBar;

    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The message boxes of the host (a test answers them itself).
    virtual int AskUser(const std::string& text, const std::string& caption, int flags, const std::string& detail);

private:
    static bool HasFile(const std::filesystem::path& file);
    void BuildUi();
    // The actions' captions and hints in the user's language.
    void ApplyActionTexts();
    // Sends a command (with stream: a stream); without a connection the
    // error step runs instead.
    bool Send(const std::string& command, const std::string& params, const std::string* stream = nullptr);
    void Arm(TStep step);
    void RunStep();
    void AfterProperty();
    void StepCaption();
    void StepCache();
    void StepDownload();
    void StoreBinary(const std::string* bytes);
    void StepShow();
    void StepError();
    void ShowDocument();
    void PlaceKindFrame();
    void DropKindFrame();
    bool ShowsClass(int frameClass) const;
    // False when the frame went meanwhile (see UpdateActions).
    bool SetModified(bool value);
    void OnSpecialSelfModified();
    void OnSpecialExtensionChanged(const std::string& newExt);
    std::string DefaultDataText() const;
    // Writes what the per-kind frame holds to the working file; false when
    // the frame went meanwhile (a page is saved by the engine, see UpdateActions).
    bool Flush();
    void PostFile();
    void PostDone();
    void PostFailed(const std::string& text);
    void ErrorBox(const std::string& text);
    bool DeleteListedFiles();
    void DropFile(const std::filesystem::path& file);
    void UpdateStatusBar();
    // What the per-kind frame offers; the page editor answers by running a
    // script, and the wait for it lets other events through: the window may
    // close and take the frame with it. False when the frame went.
    struct TKindAbilities {
        bool PrintPreview = false, Print = false, Cut = false, Copy = false, Paste = true;
    };
    bool AskKindFrame(TKindAbilities& can);
    bool UpdateActions();
    void RebuildOpenWith();
    // In a window of its own: the window's Edit menu keeps its first four
    // items and offers the per-kind frame's popup menu after them.
    void MergeContextMenu();
    // The first control of the per-kind frame that takes the focus by tab.
    void FocusKindFrame();
    void ShowProgress(const std::string& text, int position);
    void HideProgress();
    void ClearSendProgress();
    std::string PostedData() const;
    TDocCommands Commands() const { return DocCommandsOf(IsRelation, IsHistory); }
    std::filesystem::path CacheFolder() const;

    TObjPropData Value;
    bool InOwnWindow_ = false, IsRelation = false, IsHistory = false, ReadOnly_ = false, Modified_ = false;
    bool CloseAfterPost = false, BinaryCleared = false, Showing = false, Destroying = false;
    std::string ObjectFullName, CacheName, ErrorText_, NewDataName, OpenWithHint;
    TWorkingFileStamp Stamp;
    TDocKindFrame* KindFrame = nullptr;  // owned through its widget
    QWidget* KindWidget = nullptr;
    int KindClass = 0;
    std::vector<std::filesystem::path> DeleteList_;
    TCallbacks Callbacks;
    QTimer TimerWait;
    TStep Tag = stNone;

    QToolBar* ToolBar = nullptr;
    QWidget* pMain = nullptr;
    QLabel* lbUnknown = nullptr;
    QWidget* pProgress = nullptr;
    QLabel* lbProgress = nullptr;
    QProgressBar* pbProgress = nullptr;
    QLabel* Panels[6] = {};
    QPointer<QMenu> MergedMenu;  // the per-kind frame's popup, as merged
};

}  // namespace kx
