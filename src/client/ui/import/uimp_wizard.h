#pragma once
// The universal import wizard: a modal window that reads one source file
// (text, spreadsheet, DBF or XML) by a saved scheme, lets the user adjust
// the reading options and checks the mapping of its columns. TfrmUImpWiz
// serves 3.x databases, TfrmUImpWiz4 4.x databases; both share the pages
// and the flow.
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "client/core/import/import_column.h"
#include "client/core/records/client_records.h"
#include "common/records/object_records.h"
#include "client/core/import/import_run.h"
#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "client/ui/framework/qvc_form.h"

class QCheckBox;
class QComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QsciScintilla;

namespace kx {

class Tscr_func_dm;
class TEditorSearchActions;

class TImportPreviewModel;
class TVirtualStringTree;

// The window's end: mrOk after a committed import, mrAbort by Cancel,
// mrCancel in every other case.
inline constexpr int mrAbort = 3;

class TfrmUImpWiz : public TQVC_Form, public TImportRunSender {
    Q_OBJECT
public:
    explicit TfrmUImpWiz(QWidget* parent = nullptr);
    ~TfrmUImpWiz() override;

    std::string ClassName() const override { return "TfrmUImpWiz"; }
    virtual int Generation() const { return 3; }
    // Raises EKxError when the connection's database is of the other generation.
    void SetConnection(TConnectionRec* connection) override;

    // Given by the caller before the window shows.
    std::string SchemeFileName;
    std::string CallerSource;
    bool AutoMode = false;
    std::string ReportText;
    // The per-user plug-in folder that holds the schemes and uimp.ini.
    std::string PlugInsFolder;

    // The page flow.
    void sbNextClick();
    void sbBackClick();
    void InitSourcePage();
    void sbBrowseClick();
    std::string SourceFilter() const;
    void LoadScheme(const std::string& listText, bool sourceOnly);
    void SaveScheme();
    void SavePrivateSettings();
    void RowColDefinition();
    void UpdateSource();
    void MappingDefinition();
    void ReadyToImport();
    // The run of the rows (ready page) and its end on the commit page.
    void PerformImport();
    void Finish();
    TImportRun& Run() { return run_; }

    void SendRunCommand(const std::string& command, const std::string& params) override;
    void SendRunStream(const std::string& stream, const std::string& command, const std::string& params) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    const TImportSourceTable& SourceTable() const { return table_; }
    const TImportColumns& Items() const { return items_; }
    // The mapping grid: cell texts, the choices of a list cell (text, value),
    // a constant row added, the focused row deleted.
    std::string MappingCellText(int p, int column) const;
    std::vector<std::pair<std::string, int>> GetMapItemList(int p, int column) const;
    // The pickers of the grid's button editors, each at a screen point and
    // starting at a key; true with the record on a pick. The connection's
    // pickers unless replaced.
    struct TGridPickers {
        std::function<bool(QPoint at, const TRPL_KEY& start, TPropertyData& picked)> Property;
        std::function<bool(QPoint at, const TRPL_KEY& start, TRelationData& picked)> Relation;
        std::function<bool(QPoint at, const TRPL_KEY& start, TClassData& picked)> Class;
        std::function<bool(QPoint at, const TRPL_KEY& start, TObjectData& picked)> Object;
    } Pickers;
    // The picker of row p's cell (0: the constant's value, 2: the property);
    // true when the row changed.
    bool PickForRow(int p, int column, QPoint at);
    void acAddConstExecute();
    void acDelColumnExecute();
    bool acDelColumnEnabled() const;
    int SourceKind() const { return sourceKind_; }

    // Fixed-width text: the widths, the add and delete buttons, a header
    // click (the width dialog) and a dragged column border.
    std::vector<int> FixedWidths() const;
    void sbAddColClick();
    void sbDelColClick();
    void vstTableHeaderClick(int column);
    void vstTableColumnResize(int column);
    void vstTableHeaderMouseUp();
    // Characters a preview column of that many pixels shows, and back.
    int FixedColumnChars(int pixels) const;
    int FixedColumnPixels(int chars) const;
    int ResizedColumn = -1;
    // The scheme buttons of the first page: delete, import and export the
    // selected scheme file.
    void sbDeleteSchemeClick();
    void sbImportSchemeClick();
    void sbExportSchemeClick();
    // The dialogs they use: a message (flags as MsgBox) giving its answer,
    // and the open (save false) or save dialog of a scheme file.
    std::function<int(const std::string& text, int flags)> AskUser;
    std::function<bool(bool save, const std::string& proposed, std::string& chosen)> ChooseSchemeFile;
    // The width dialog: true with the answer on OK.
    std::function<bool(const std::string& title, const std::string& text, std::string& value)> AskColumnWidth;

    QStackedWidget* pcUImp = nullptr;
    QWidget *tsSource = nullptr, *tsRC_TXT = nullptr, *tsRC_XLS = nullptr, *tsRC_DBF = nullptr, *tsRC_XML = nullptr,
            *tsMapping = nullptr, *tsReady = nullptr, *tsProgress = nullptr, *tsCommit = nullptr;
    QLabel *lbPage = nullptr, *lbPageHint = nullptr;
    QPushButton *sbBack = nullptr, *sbNext = nullptr, *sbCancel = nullptr, *sbBrowse = nullptr;
    QPushButton *sbDeleteScheme = nullptr, *sbImportScheme = nullptr, *sbExportScheme = nullptr;
    QPushButton* btnHelp = nullptr;  // 4.x only
    QListWidget* cbScheme = nullptr;
    QLineEdit* edSource = nullptr;
    // Text options.
    QLineEdit *edTxtSep = nullptr, *edTxtQuote = nullptr, *edTxtFixedCols = nullptr;
    QCheckBox* cbTxtFixed = nullptr;
    QPushButton *sbAddCol = nullptr, *sbDelCol = nullptr;
    QComboBox* cbTxtCP = nullptr;
    QSpinBox *edTxtFirst = nullptr, *edTxtHRow = nullptr;
    // Spreadsheet, DBF and XML options.
    QSpinBox *edXlsSheet = nullptr, *edXlsFirst = nullptr, *edXlsHRow = nullptr;
    QComboBox* cbDbfCP = nullptr;
    QComboBox* cbXmlPath = nullptr;
    QRadioButton *cbXmlValIsAttr = nullptr, *cbXmlValIsChildAttr = nullptr;
    QLineEdit* edXmlAttr = nullptr;
    QCheckBox *cbXmlTrim = nullptr, *cbXmlCDataMime = nullptr;
    QTableView* vstTable = nullptr;
    // Mapping, ready, progress and commit pages.
    QCheckBox* cbSaveScheme = nullptr;
    QLineEdit* edSaveScheme = nullptr;
    QComboBox* cbRowKind = nullptr;
    QTabWidget* pcMapping = nullptr;
    QWidget *tsRecMap = nullptr, *tsRecDBS = nullptr;
    TVirtualStringTree* vstMapping = nullptr;
    QPushButton *sbAddConst = nullptr, *sbDelItem = nullptr;
    // The script editor with its find and replace (the program's shared
    // search service, see ScriptServices).
    QsciScintilla* seDBS = nullptr;
    QMenu* pumDBS = nullptr;
    QAction *acFind = nullptr, *acFindNext = nullptr, *acReplace = nullptr;
    void acFindExecute();
    void acFindNextExecute();
    void acReplaceExecute();
    // Find next needs a remembered search text, replace a writable editor.
    void UpdateScriptActions();
    // The main window's highlighters and search service, else the window's own.
    Tscr_func_dm* ScriptServices() const { return scriptServices_; }
    QPlainTextEdit* meReady = nullptr;
    QLabel *lbStatus = nullptr, *lbStatus2 = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPlainTextEdit* reReport = nullptr;
    QRadioButton *rbCommit = nullptr, *rbRollback = nullptr;
    QTimer TimerAuto, TimerChange;

protected:
    void showEvent(QShowEvent* event) override;
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void ApplyTexts();

private:
    void CreatePages();
    QWidget* CreateSourcePage();
    QWidget* CreateTextPage();
    QWidget* CreateSheetPage();
    QWidget* CreateDbfPage();
    QWidget* CreateXmlPage();
    QWidget* CreateMappingPage();
    void CreateScriptEditor();
    void ShowPage(QWidget* page);
    QWidget* OptionsPage() const;
    void End(int result, const std::string& report = {});
    void RunReported(bool commit);
    void RunClosed(int result);
    void ReleaseSource();
    void OptionChanged();
    void SchemeToControls(const TImportScheme& scheme);
    TImportScheme ControlsToScheme() const;
    void RefreshTable();
    bool FixedPreview() const;
    void SetFixedWidths(const std::vector<int>& widths, bool now);
    void cbTxtFixedClick();
    void RefreshMapping();
    void SetupMappingGrid();
    void SetupGridPickers();
    bool IsOrphan(int p) const;
    std::string SchemeFilePath(const std::string& name) const;

    bool loading_ = true;
    bool shown_ = false;
    int sourceKind_ = 0;
    TImportSource source_;
    TImportSourceTable table_;
    TImportColumns items_;
    std::vector<int> fixedCols_;
    TImportScheme scheme_;  // values that no control holds (fixed widths, script, items)
    std::unique_ptr<TImportPreviewModel> preview_;
    TImportRun run_;
    Tscr_func_dm* scriptServices_ = nullptr;
    TEditorSearchActions* search_ = nullptr;
};

class TfrmUImpWiz4 : public TfrmUImpWiz {
    Q_OBJECT
public:
    explicit TfrmUImpWiz4(QWidget* parent = nullptr);
    int Generation() const override { return 4; }
    void AfterLanguageChange() override;
};

// 0 imported, 2 cancelled by the user, 1 otherwise (report says why). Without
// a connection 1 at once, report unchanged. An empty bounds centres the
// window.
int ShowUniversalImportWizard(const std::string& schemeFileName, std::string& report, TConnectionRec* connection,
                              const QRect& bounds, bool autoMode, const std::string& sourceFile);
int ShowUniversalImportWizard4(const std::string& schemeFileName, std::string& report, TConnectionRec* connection,
                               const QRect& bounds, bool autoMode, const std::string& sourceFile);

// The main window's universal import: the wizard of the connection's
// generation over the form's bounds; 1 and MT_NOACTIVECONNECTION as report
// without a logged-in connection.
int RunUniversalImport(TConnectionRec* connection, QWidget* form, const std::string& schemeFileName,
                       std::string& report, bool autoMode, const std::string& sourceFile);

}  // namespace kx
