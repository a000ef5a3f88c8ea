#pragma once
// The documents import wizard: turns a folder tree of files into objects that
// point to the files (see client/core/import/documents_import.h), inside one
// server transaction that the user commits or rolls back on the last page.
// TfrmDImpWiz serves 3.x databases, TfrmDImpWiz4 4.x databases.
#include <QPoint>
#include <QRect>

#include <functional>

#include <string>

#include "client/core/import/documents_import.h"
#include "client/core/records/client_records.h"
#include "common/records/object_records.h"
#include "client/ui/framework/qvc_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kx {

class TfrmDImpWiz : public TQVC_Form, public TImportRunSender {
    Q_OBJECT
public:
    explicit TfrmDImpWiz(QWidget* parent = nullptr);
    ~TfrmDImpWiz() override;

    std::string ClassName() const override { return "TfrmDImpWiz"; }
    virtual int Generation() const { return 3; }

    std::string ReportText;
    // The per-user plug-in folder that holds dimp.ini.
    std::string PlugInsFolder;

    void sbNextClick();
    void sbBackClick();
    void sbBrowseClick();
    void sbTargetClick();
    void sbClassClick();
    void sbPropertyClick();
    void edFolderChange();
    void LoadDimpSettings();
    void SaveDimpSettings();
    void BuildDocumentList();
    void StartDocumentImport();
    void EndDocumentImport();
    TDocumentsImportRun& Run() { return run_; }

    void SendRunCommand(const std::string& command, const std::string& params) override;
    void SendRunStream(const std::string& stream, const std::string& command, const std::string& params) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse&) override {}

    // The pickers of the three buttons, each at a screen point and starting
    // at a key; true with the record on a pick. The connection's pickers
    // unless replaced.
    struct TPickers {
        std::function<bool(QPoint at, const TRPL_KEY& start, TObjectData& picked)> Object;
        std::function<bool(QPoint at, const TRPL_KEY& start, TClassData& picked)> Class;
        std::function<bool(QPoint at, const TRPL_KEY& start, const TRPL_KEY& classKey, const std::string& className,
                           TPropertyData& picked)>
            Property;
    } Pickers;

    // A key kept in the hint of its edit, and set there.
    static TRPL_KEY HintKey(const QLineEdit* edit);
    static void SetHintKey(QLineEdit* edit, const TRPL_KEY& key);

    QStackedWidget* pcDImp = nullptr;
    QWidget *tsOptions = nullptr, *tsReady = nullptr, *tsProgress = nullptr, *tsCommit = nullptr;
    QLabel *lbPage = nullptr, *lbPageHint = nullptr, *lbFolder = nullptr, *lbStatus = nullptr, *lbStatus2 = nullptr,
           *lbRecommended = nullptr;
    QLineEdit *edFolder = nullptr, *edInclude = nullptr, *edExclude = nullptr, *edTarget = nullptr, *edClass = nullptr,
              *edProperty = nullptr;
    QPushButton *sbBrowse = nullptr, *sbTarget = nullptr, *sbClass = nullptr, *sbProperty = nullptr;
    QCheckBox* cbSubfolders = nullptr;
    QPlainTextEdit *mReady = nullptr, *reReport = nullptr;
    QProgressBar* pbProgress = nullptr;
    QRadioButton *rbCommit = nullptr, *rbRollback = nullptr;
    QPushButton *sbBack = nullptr, *sbNext = nullptr, *sbCancel = nullptr, *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void DoClose(TCloseAction& action) override;
    void ApplyTexts();

private:
    void CreatePages();
    QWidget* CreateOptionsPage();
    void ShowPage(QWidget* page);
    void End(int result);
    void RunReported(bool errors);
    void RunClosed(int result);
    std::string SettingsFile() const;

    TDocumentList list_;
    TDocumentsImportRun run_;
    bool shown_ = false;
};

class TfrmDImpWiz4 : public TfrmDImpWiz {
    Q_OBJECT
public:
    explicit TfrmDImpWiz4(QWidget* parent = nullptr);
    int Generation() const override { return 4; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
};

// 0 committed, 2 cancelled by the user, 1 otherwise; without a connection 1
// at once. An empty bounds centres the window. The name is not used.
int ShowDocumentsImportWizard(const std::string& name, std::string& report, TConnectionRec* connection,
                              const QRect& bounds);
int ShowDocumentsImportWizard4(const std::string& name, std::string& report, TConnectionRec* connection,
                               const QRect& bounds);

// The main window's documents import: the wizard of the connection's
// generation over the form's bounds; 1 and MT_NOACTIVECONNECTION as report
// without a logged-in connection.
int RunDocumentsImport(TConnectionRec* connection, QWidget* form, const std::string& name, std::string& report);

}  // namespace kx
