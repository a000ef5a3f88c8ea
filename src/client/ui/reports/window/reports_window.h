#pragma once
// TfrmReportsUI: where users run report templates and read reports. The left
// side lists the report templates of the window's database and the report
// files of a folder; the right side shows the finished report in the
// browser, or a status panel while a report is made or after a failure. One
// report engine at a time writes into the user's Reports folder.
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "common/templates/reports/query_param.h"
#include "common/templates/template_header.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace kx {

class TEmptyTextVTree;
class TKxWebBrowser;
class TReportEngine;
class TfrmTemplTree;

// Status panel modes: the browser, working, failed.
enum TReportStatusMode : int { rsmBrowser = 0, rsmWorking = 1, rsmError = 2 };

class TfrmReportsUI : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int Zoom READ GetZoom WRITE SetZoom)
public:
    explicit TfrmReportsUI(QWidget* owner = nullptr);
    ~TfrmReportsUI() override;

    std::string ClassName() const override { return "TfrmReportsUI"; }
    bool AcceptsCommand(std::string_view commandName) const override;
    void ApplyCommand() override;
    bool CanReuseForCommand(const TOMS_Request& request) const override;
    int GetSecHideIndex() const override { return 16; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 1; }
    void ApplySecurityLevel(int level) override;
    bool HandlesOwnRefresh() const override { return true; }
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    int GetRequesterFlag() const override { return 1; }
    bool IsBusy() const override;
    std::string GetWindowHint() const override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void DesktopPropertyLoaded(const std::string& path) override;
    int GetZoom() const { return Zoom; }
    void SetZoom(int zoom) { ChangeZoom(zoom - Zoom); }

    // Runs a report template; refused with an information while one runs.
    void ShowTemplate(const TTemplateStorage& storage, const std::string& caption, const std::string& params);
    // Reloads the documents for a folder (no connection) or the connection.
    void RefreshSource(const std::string& folder, TConnectionRec* connection);
    // Shows a document; an internet shortcut shows the address it names.
    void OpenReportsDocument(const std::string& document);
    void ShowReportStatus(int mode, const std::string& text);
    void Refresh();
    void ChangeZoom(int delta);
    void ShowLeftSide(bool shown);
    void LoadDocuments();
    // An engine is making a report.
    bool EngineRunning() const;
    // The documents list's menu of a file, at a screen point; the list is
    // read again afterwards.
    void ShowDocumentMenu(const std::string& path, QPoint at);
    void DeleteDocument(const std::string& path);
    // The Favorites menu of a folder: sub-folders and internet shortcuts.
    void FillFavorites(QMenu* menu, const std::string& folder);
    std::string FavoritesRoot() const;

    // The engine's events.
    void ReportFinished(TReportEngine& engine);
    void ReportFailed(TReportEngine& engine, const std::string& text, const std::string& fileName);
    void ReportCanceled(TReportEngine& engine);

    int Zoom = 100;
    TfrmTemplTree* TemplateTree = nullptr;
    std::unique_ptr<TReportEngine> Engine;
    TTemplateStorage CurrentStorage;
    std::string CurrentCaption, CurrentParams;
    bool ParamsSupplied = false;
    std::string SuppliedParams;
    std::vector<TQueryParamEnum> SelectionItems;
    std::string PendingURL;
    std::string LastPrintTemplate;
    std::string FocusedDocument;
    bool LoadingDocuments = false;
    bool Refreshing = false;
    // Where the documents page and the run write; the user's Reports folder when empty.
    std::string ReportsFolder;
    // The Favorites folder; the user's own when empty.
    std::string FavoritesPath;

    // Boxes and the errors list, replaceable where no one can answer them.
    std::function<void(const std::string& text, const std::string& detail)> ShowInformation;
    std::function<void(const std::string& text, const std::string& detail)> ShowWarning;
    std::function<void(const std::string& text)> AddErrorLine;
    std::function<bool(const std::string& text)> AskQuestion;
    // The parameter forms; the modal forms when unset.
    std::function<bool(TReportEngine&, TQueryParamList&, const StringList& values)> AskQueryParams;

    QTabWidget* pcContents;
    QWidget *tsTemplates, *tsDocuments, *pTemplates, *pWebBrowser, *pWbProgress, *pErrTop, *pAddressBar;
    TEmptyTextVTree* vtDocuments;
    TKxWebBrowser* WebBrowser;
    QPlainTextEdit* wbProgress;
    QProgressBar* pProgress;
    QPushButton* btnErrRefresh;
    QLineEdit *edAddress, *edSource;
    QToolBar* tbMain;
    QToolButton *tbZoomPageInc, *tbZoomPageDec;
    QMenu *miFavorites, *miPPTemplate, *pumOpenWith;
    QAction *acRefresh, *acStop, *acTemplates, *acTransformXML, *acSynchro, *acOffline, *acBackward, *acForward,
        *acPrint, *acPreview, *acPageSetup, *acSaveHTML, *acExport, *acSendMail, *acSendAsAttach, *acFind, *acOpenDoc,
        *acGoTo, *acRefreshReports, *acOpenWith, *acSrcFldr, *acSaveAs, *acProperties, *acOptions;
    QTimer* TimerNavigate;

protected:
    void DoClose(TCloseAction& action) override;
    void showEvent(QShowEvent* e) override;

private:
    void CreateActions();
    void CreateLayout();
    void TranslateTexts();
    void UpdateActions();
    void CreateEngine();
    void ReleaseEngineLater();
    std::string FolderOfReports() const;
    void NavigateLater();
    void ShowDocument(const std::string& path);
    void ShowFinishedDocument(const std::string& path);
    void CommandFailed(const std::string& text);
    void SaveHtml();
    void ExportXml();
    void SendMail(int mode);
    void PrintDocument(bool preview);
    void PageSetup();
    void FindInPage();
    void FillPrintStyles();
    void RebuildOpenWith();
    void RunOpenWith(QAction* program);
    void UpdateCaption(const std::string& title);
    void WirePageCommands();
    void SetFavoritesMenuItem();
    void OpenFocusedDocument();
    void ShowMessageBox(bool warning, const std::string& text, const std::string& detail);
    bool HasDocument() const;
    std::string ShownLocation() const;

    std::string caption_;
    std::vector<std::string> documentPaths_;  // by the documents list's node data
};

// Registers the window class for the main window and its commands.
class TfrmMain;
void InstallReportsWindow(TfrmMain& main);
// The commands' part alone: system.showReport(s) open this window class.
void RegisterReportsCommandClass();

}  // namespace kx
