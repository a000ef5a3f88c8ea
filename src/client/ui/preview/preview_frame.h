#pragma once
// TfrmPreviewFrame: the preview of one object or class as a page the server
// builds from a preview template. The reply's container is unpacked into
// the reports folder and its main file shown; for an object the frame also
// lists the preview templates that may show it, keeps the user's default
// one per class and language, uploads templates and saves one to a file.
// In-program links ("app:", "tsp?") never load: the host's link event gets
// them once the browser is idle.
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/net/prc_response.h"
#include "client/ui/browser/browser_hooks.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/records/rpl_key.h"
#include "common/templates/template_header.h"

class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QToolBar;

namespace kx {

class TFileDialog;
class TKxWebBrowser;

struct TCurrentPreview {
    uint8_t Kind = 0;  // 0 none, 1 object, 8 class
    TRPL_KEY Key, ClassKey;
    std::string Location, User;
};

struct TPreviewEntry {
    TTemplateItem Item;
    bool Shown = false;
};

// The frame's own link: what the host's link event gets.
struct TPreviewLink {
    QPointer<QObject> Browser;
    std::string URL;
};

class TfrmPreviewFrame : public TQVC_Frame, public IPreviewPane, public IBrowserHost, public IUserFormPreview {
    Q_OBJECT
    Q_PROPERTY(QString Location READ LocationText WRITE SetLocationText)
    Q_PROPERTY(int LocationsCount READ GetPreviewCount)
    Q_PROPERTY(bool LocationListVisible READ GetLocationListVisible WRITE SetLocationListVisible)
    Q_PROPERTY(bool ToolBarVisible READ GetToolBarVisible WRITE SetToolBarVisible)
public:
    TfrmPreviewFrame(QWidget* owner, QWidget* parent);
    ~TfrmPreviewFrame() override;
    std::string ClassName() const override { return "TfrmPreviewFrame"; }

    void SetEmbedded(bool embedded);
    bool Embedded() const { return embedded_; }
    void Translate();
    void SetConnection(TConnectionRec* connection) override;
    void ClearPreview() override;
    void ShowObjectPreview(const TPreviewTarget* target) override;
    void ShowPageFile(const std::string& fileName) override;
    void ShowPageHtml(const std::string& html) override;
    void ShowTemplate(const std::string& location);
    void ReloadTemplate();
    std::string GetLocation() const { return Current.Location; }
    void SetupForUserForm(TConnectionRec* connection, const TRPL_KEY& objectKey) override;
    void ScriptClearPreview() { ClearPreview(); }

    // The previews list.
    int GetPreviewCount() const { return static_cast<int>(Previews.size()); }
    std::string GetPreviewLocation(int index) const;
    bool GetLocationListVisible() const { return listTag_ == 0; }
    void SetLocationListVisible(bool visible);
    bool GetToolBarVisible() const;
    void SetToolBarVisible(bool visible);
    QString LocationText() const { return QString::fromStdString(Current.Location); }
    void SetLocationText(const QString& location) { ShowTemplate(location.toStdString()); }
    Q_INVOKABLE QString Locations(int index) const { return QString::fromStdString(GetPreviewLocation(index)); }

    // The preview pane of the framework's windows.
    QWidget* PaneWidget() override { return this; }
    void SetPaneConnection(TConnectionRec* connection, int solId) override;
    bool PaneBusy() const override;

    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) override;
    void BrowserKeyEvent(int, Qt::KeyboardModifiers, bool, bool, QWebEngineView*) override {}

    // Shows the entry at a list position as the chosen template; making it
    // the default of the class as a focus change does.
    void ChoosePreview(int index, bool show);
    // The upload of these files, one after another.
    void UploadTemplateFiles(const std::vector<std::string>& files);
    // acSavePreviewToFile for the entry at index with the chosen file name.
    void SavePreviewToFile(int index);

    std::function<void(TfrmPreviewFrame*)> OnPreviewBegin, OnPreviewEnd;
    // The server's text of a failed upload (an error box unless replaced).
    std::function<void(const std::string& text)> OnUploadFailed;

    TCurrentPreview Current;
    std::vector<TPreviewEntry> Previews;  // sorted by name
    std::vector<std::string> UploadQueue;
    bool PreviewFailed = false, BlankShown = false;
    // A message page (not a preview document) is in the browser.
    bool MessageShown = false;

    TKxWebBrowser* wbPreview;
    QFrame* pPreviewList;
    QListWidget* vstPreviews;
    QToolBar* tlbPreviewsBar;
    QMenu* internalPreviews;
    QTimer TimerPreviews, TimerNavigate;
    QAction *acPreviewSetDefault, *acPreviewUnsetDefault, *acLoadPreviewFromFile, *acSavePreviewToFile, *acOPPrint,
        *acOPPreview, *acOPSaveAsHTML, *acOPSaveAs, *acOPSend, *acOPSendAsAttach, *acCopy;

    // The open and save dialogs of the list actions.
    static TFileDialog& OpenDialog();
    static TFileDialog& SaveDialog();

    enum TMessageKind { mkText = -1, mkTemplateNotFound = 1, mkNoTemplate = 2 };
    void ShowMessagePage(int kind, const std::string& text);
    std::string PreviewFolder() const;

private:
    void CreateParts();
    void CreateActions();
    void UpdateActions();
    void SendObjectPreview(const std::string& location, const std::string& user);
    void SendClassPreview();
    void ShowProgressPage(const std::string& name, bool bold);
    void LoadMessageHtml(const QString& body);
    void NavigateTimerTick();
    void NavigatePreviewTemplate();
    void InterceptLink(const TPreviewLink& link);

    // previews list
    void TimerPreviewsTick();
    void FillPreviewList(const std::string& stream);
    void MarkShownPreview();
    void ArrangePreviewList();
    void RebuildListWidget();
    void ShowPreviewTemplate(const TTemplateItem& item, const std::string& name);
    void SetDefaultPreview(const TTemplateItem& item);
    void UnsetDefaultPreview();
    void UploadNextTemplate();
    void UploadTemplateFile(const std::string& file);
    void LoadPreviewFromFile();
    void MoveUploadQueue();
    int SelectedPreview() const;

    bool embedded_ = false;
    bool destroying_ = false;
    int listTag_ = 0;
    int navigateTag_ = 0;
    std::optional<TPrcResponse> pendingStream_;
    TPreviewLink pendingLink_;
    std::string saveFileName_;
    friend class TPreviewPage;
};

// The frame as the framework's preview pane: registered once at start-up.
void RegisterPreviewFrame();

}  // namespace kx
