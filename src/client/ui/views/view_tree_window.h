#pragma once
// TfrmView_Tree: a universal tree view. A query template of the database
// gives its caption, its add commands and its display options; its query's
// rows (objects, classes, properties, ... of mixed kinds) make the tree.
// The window asks for the template (getTemplate), then for the rows
// (uniViewRequest with the template's parameters), shows the answer and
// follows the server's notices about deleted and changed rows. A lookup
// field searches or filters the rows, a detail pane previews the focused
// row, and the rows are reported, printed and exported.
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/session/uni_view_rows.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/selection_source.h"
#include "client/ui/templates/report_template_print.h"
#include "client/ui/virtual_tree_nodes.h"
#include "client/ui/views/view_tree_hooks.h"
#include "client/ui/views/view_tree_params.h"
#include "common/templates/reports/query_template.h"
#include "common/templates/template_header.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace kx {

class IPreviewPane;

class TfrmView_Tree : public TQVC_Form, public ISelectionSource, public IViewTreeWindow {
    Q_OBJECT
    Q_PROPERTY(bool DetailVisible READ GetDetailVisible WRITE SetDetailVisible)
    Q_PROPERTY(bool DetailAtRight READ GetDetailAtRight WRITE SetDetailAtRight)
    Q_PROPERTY(bool LookUpAsFilter READ GetLookUpAsFilter WRITE SetLookUpAsFilter)
    Q_PROPERTY(QString Caption READ CaptionText WRITE SetCaptionText)
public:
    explicit TfrmView_Tree(QWidget* parent = nullptr);
    ~TfrmView_Tree() override;
    std::string ClassName() const override { return "TfrmView_Tree"; }

    // --- what the main window calls ---
    void RequestTemplate();
    void ApplyObjectChange(const TRPL_KEY& key) override;
    void ClearAfterAddAction() override { AfterAddAction.clear(); }
    void RemoveRow(uint8_t kind, const TRPL_KEY& key) override;
    void ApplyNaviSize();
    const TObjectData* GetFocusedObjectRow() const;
    void LoadTemplateFromStream(const std::string& stream);
    std::optional<TFocusedObjectRow> FocusedObjectRow() const override;

    // --- window base ---
    void SetConnection(TConnectionRec* connection) override;
    void ApplySecurityLevel(int level) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void RefreshData() override { RequestTemplate(); }

    // --- rows ---
    void Reload();
    void ApplyResult(const std::string& stream);
    // Runs the add command of the parameter at index.
    void AddObject(int paramIndex);
    void EditFocused();
    void DeleteSelected();
    void SecurityOfFocused();
    void RequestDetail(PVirtualNode node);
    TCommonData* Row(PVirtualNode node) const;
    PVirtualNode FindRow(int kind, const TRPL_KEY& key) const;

    // --- lookup, detail, output ---
    void LookUp();
    void LookUpTextChanged();
    void LookUpTimerTick();
    bool GetLookUpAsFilter() const { return lookUpAsFilter_; }
    void SetLookUpAsFilter(bool value);
    bool GetDetailVisible() const { return detailVisible_; }
    void SetDetailVisible(bool value);
    bool GetDetailAtRight() const { return detailAtRight_; }
    void SetDetailAtRight(bool value);
    void DetailTimerTick();
    // The rows as a report file; its name, empty when nothing was written.
    std::string DataToReport();
    void PrintSelected();
    // The rows as XML, CSV or DBF by the file's extension; errors are shown.
    void ExportToFile(const std::string& file);
    QString CaptionText() const;
    void SetCaptionText(const QString& text);
    std::string StatusText(int panel) const;

    // --- main window's callbacks ---
    std::function<int(QObject* sender, const std::string& command, const std::string& params)> OnExecuteCommand;
    std::function<void(const std::string& file, TConnectionRec*)> OnDataToReport;
    std::function<void(TfrmView_Tree*)> OnConnectionChanged;
    // The save dialog of the export: false when cancelled, else the file.
    std::function<bool(std::string& file)> AskExportFile;
    // An information box (text, caption); the message box by default.
    std::function<void(const std::string& text, const std::string& caption)> Inform;
    // The report template of a print.
    TSelectReportTemplate SelectTemplate;

    // --- state ---
    TQueryTemplate Template;
    TTemplateHeader Header;
    int HeaderImage = -1;
    TTemplateStorage Storage;
    TQueryParamList Params;
    int PendingLoads = 0;
    uint8_t RememberedKind = 0;
    TRPL_KEY RememberedKey;
    std::string AfterAddAction;
    uint8_t NewRowKind = 0;
    bool AddAvailable = false;
    bool SearchAnew = true;
    bool SearchBackwards = false;
    int MatchCount = -1;
    // Names of OPTION parameters that took no effect, for the log.
    std::vector<std::string> IgnoredOptions;
    int SortColumn = -1;
    bool SortDescending = false;

    // --- controls ---
    TVirtualStringTree* vstList;
    TVirtualTreeNodes<TCommonData> Nodes;
    QSplitter* seDetail;
    QWidget* pDetail;
    IPreviewPane* PreviewFrame = nullptr;
    QLabel *lbCurrentName, *lbCurrentDescr, *imgLookup;
    QLineEdit* edLookup;
    QToolBar *ToolBar, *ToolBarAdd;
    QToolButton *tbAdd, *tbPrint;
    QMenu *pumInsert, *miAdd, *pumList, *pumPrint;
    QAction *acEdit, *acDelete, *acRefresh, *acLookUp, *acSecurity, *acDataToReport, *acPrint, *acExport,
        *miShowDetail, *miDetailAtRight;
    QLabel* StatusPanels[3];
    QTimer TimerDetail, TimerWait, TimerLookUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void InstallExportDialog();
    void UpdateActions();
    void UpdateCaptions();
    void UpdateCount();
    void SetStatus(int panel, const std::string& text);
    void ApplyOptions();
    void ApplyOption(const TQueryParam& param);
    void SortRows();
    void FillAddMenus();
    void RemoveListedRows(int kind, const std::string& stream);
    void UpdateListedRows(int kind, const std::string& stream);
    PVirtualNode RemoveOne(PVirtualNode node, PVirtualNode& fallback);
    void FocusRow(PVirtualNode node);
    void FocusChanged();
    void ShowLookUpPrompt();
    bool LookUpGrey() const;
    void EndFiltering();
    bool Idle() const;
    QVariant CellData(PVirtualNode node, int column, int role) const;

    bool detailVisible_ = false;
    bool detailAtRight_ = true;
    bool lookUpAsFilter_ = false;
    bool updatingLookUp_ = false;
    bool templateAsked_ = false;
    int waitTag_ = 0;
};

// The window of a desktop section's detail ("location|user"), with the main
// window's callbacks.
TfrmView_Tree* CreateViewTreeWindow(QWidget* owner, const std::string& detail);

}  // namespace kx
