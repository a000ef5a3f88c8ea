#pragma once
// The import chooser: the one entry point of the data import. It lists the
// import plug-ins of the all-users plug-ins folder, the universal import and
// the documents import; a plug-in returns a database setup script that the
// host runs, the two built-in imports run as their own wizards through host
// callbacks. The chooser ends on a report page and writes the report into a
// numbered log. Run unattended, it picks the named module and closes itself.
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "common/ui/kx_form_base.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace kx {

using TImportDataEvent = std::function<void(const std::string& script)>;
// (chooser, scheme file name, report, automatic mode, source file) -> 0, 2 or failure.
using TUniversalImportEvent = std::function<int(QWidget* form, const std::string& scheme, std::string& report,
                                                bool autoMode, const std::string& sourceFile)>;
// (chooser, module name, report) -> 0, 2 or failure.
using TDocumentsImportEvent = std::function<int(QWidget* form, const std::string& name, std::string& report)>;

// The module list; an empty list shows a centred "no items" text.
class TImportModuleList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Row kinds of the module list; a row's image index is its kind.
enum TImportModuleKind { imkPlugIn = 0, imkUniversal = 1, imkDocuments = 2 };

class TfrmImpWiz : public TKxFormBase {
    Q_OBJECT
public:
    explicit TfrmImpWiz(QWidget* parent = nullptr);
    ~TfrmImpWiz() override;

    std::string ImportData;
    bool AutoRun = false;
    std::string AutoModule;
    std::string AutoParams;
    bool ImportSucceeded = false;
    TImportDataEvent OnImportData;
    TUniversalImportEvent OnUniversalImport;
    TDocumentsImportEvent OnDocumentsImport;
    // Where plug-ins are looked for and the logs go (the client's folders
    // unless set otherwise before the window shows).
    std::string PlugInsFolder;
    std::string LogsFolder;
    // The log written when the window closed last; empty when none.
    std::string LastLogFile;

    void FillModuleList();
    void sbNextClick();
    void sbBackClick();
    void RunImportPlugIn();
    void RunBuiltInImport();
    void StartImport();
    // The host has run the script: empty text for success, else the server's error.
    void ImportFinished(const std::string& errorText);

    // The selected row's parts.
    int SelectedKind() const;
    std::string SelectedPath() const;
    std::string SelectedCaption() const;
    std::string ReportText() const;

    QStackedWidget* pcImp = nullptr;
    QWidget *tsWelcome = nullptr, *tsPlugIns = nullptr, *tsReady = nullptr, *tsFinish = nullptr, *tsProgress = nullptr;
    QWidget* pHeader = nullptr;
    // The spacer lines under the header and over the buttons.
    QFrame *bvHeader = nullptr, *bvButtons = nullptr;
    // The wizard picture left of the welcome page.
    QLabel* imWizard = nullptr;
    // The bottom panel; its buttons are placed from the right (PlaceButtons).
    QWidget* pButtons = nullptr;
    QLabel *lbPage = nullptr, *lbPageHint = nullptr, *lbDatabase = nullptr, *lbWelcomeNext = nullptr;
    TImportModuleList* lvPlugins = nullptr;
    QPlainTextEdit *mPDetail = nullptr, *mReady = nullptr, *reReport = nullptr;
    QWidget* pProgress = nullptr;
    QLabel* imProgress = nullptr;
    QPushButton *sbBack = nullptr, *sbNext = nullptr, *sbCancel = nullptr;
    QTimer TimerAuto, TimerProgress;

protected:
    void showEvent(QShowEvent* event) override;
    void DoClose(TCloseAction& action) override;

private:
    void CreatePages();
    void ApplyTexts();
    void ShowPage(QWidget* page);
    // Cancel at the right, its top offset from the edge; Next the same gap
    // to its left, Back half the gap left of Next (in Next's place when Next
    // is hidden).
    void PlaceButtons();
    void AddRow(const std::string& caption, const std::string& description, const std::string& path, int kind);
    void SelectionChanged();
    void AutoTimer();
    void ProgressTimer();
    // The finish page with the failure of the selected module.
    void ReportFailure(const std::string& className, const std::string& message);
    bool RowMatchesAutoModule(const QTreeWidgetItem* item) const;
    int progressStep_ = 0;
    bool shown_ = false;
};

// The chooser while it runs (the host routes its server answers to it), else null.
extern TfrmImpWiz* ImportWizard;

bool ShowImportWizard(const std::string& databaseName, TImportDataEvent onImportData,
                      TUniversalImportEvent onUniversalImport, TDocumentsImportEvent onDocumentsImport);
bool ShowImportWizardEx(const std::string& module, const std::string& params, bool autoRun,
                        TImportDataEvent onImportData, TUniversalImportEvent onUniversalImport,
                        TDocumentsImportEvent onDocumentsImport, const std::string& databaseName);

}  // namespace kx
