// The items list and the sheet as report documents: a TREE_GRID file in the
// user's reports folder, rendered by the templates' TreeGrid.xsl, shown in
// the reports window once it is saved.
#include <QAction>
#include <QLabel>

#include "client/ui/connections/search_text_tree.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/file_utils.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

std::string TimeSheetLabelText(const QLabel* label) { return label->text().toStdString(); }

// While written the list drops its bar marks column (1), which holds no text.
class TItemsColumnsForReport {
public:
    explicit TItemsColumnsForReport(TVirtualStringTree* tree) : tree_(tree) {
        // Hides the column only if it is visible and notes that in hidden_, so a column that was
        // already hidden stays hidden afterwards.
        if (tree_->ColumnCount() > 1 && !tree_->isColumnHidden(1)) {
            tree_->setColumnHidden(1, true);
            hidden_ = true;
        }
    }
    // Being a destructor, this restores the column on an exception too.
    ~TItemsColumnsForReport() {
        if (hidden_) tree_->setColumnHidden(1, false);
    }

private:
    TVirtualStringTree* tree_;
    bool hidden_ = false;
};

// The row header column carries the sheet's caption while written.
class TSheetCaptionForReport {
public:
    TSheetCaptionForReport(TVirtualStringTree* tree, const std::string& caption) : tree_(tree) {
        // A null tree turns the guard into a no-op, which is how a report without a header tree
        // passes through it.
        if (!tree_ || tree_->ColumnCount() == 0) return;
        old_ = tree_->model()->headerData(0, Qt::Horizontal).toString().toStdString();
        tree_->SetColumnCaption(0, caption);
    }
    ~TSheetCaptionForReport() {
        if (tree_ && tree_->ColumnCount() > 0) tree_->SetColumnCaption(0, old_);
    }

private:
    TVirtualStringTree* tree_;
    std::string old_;
};

}  // namespace

// Returns the path of the written file, or an empty string after showing the error. The labels
// supply title and subtitle, so the report describes what the window currently displays.
std::string TfrmTimeSheet::WriteTimeSheetReport(TVirtualStringTree* tree, TVirtualStringTree* headerTree, bool sheet) {
    const std::string description = TrimWhiteSpace(TimeSheetLabelText(lbCurrentDescr));
    const std::string params = lbParamsInfo->isHidden() ? std::string() : TimeSheetLabelText(lbParamsInfo);
    TListReport report;
    report.Title = TimeSheetLabelText(lbCurrentName);
    // The outer trim removes the joining space when one part is empty: "May" without parameters
    // gives "May " and then "May".
    report.Subtitle = TrimWhiteSpace(description + " " + params);
    report.TitleImage = "TimeSheet32.ico";
    // Only the sheet sets a file name, a header tree and grid lines; the items list keeps the
    // defaults of TListReport.
    if (sheet) {
        report.FileName = RemoveInvalidFileNameChars(MakeIdentifier(report.Title + " - " + report.Subtitle)) + ".xml";
        report.FixedTree = headerTree;
        report.GridLines = true;
    }
    std::string error, file;
    {
        // Both guards live in this inner block alone, so the trees look as before by the time an
        // error is shown or the report opens.
        TItemsColumnsForReport columns(tree);
        TSheetCaptionForReport caption(sheet ? headerTree : nullptr, TrimWhiteSpace(TimeSheetLabelText(Sheet->pSheetCap)));
        file = WriteListReport(tree, report, error);
    }
    // An empty path is the sign of failure; error then holds the text to show.
    if (file.empty()) {
        ShowError(error);
        return {};
    }
    auto request = std::make_unique<TOMS_Request>("showReport");
    request->SetParam("URL", file);
    ExecuteRequest(request);
    return file;
}

void TfrmTimeSheet::acPrintItemsUpdate() { acPrintItems->setEnabled(vstItems->TotalCount() > 0); }

void TfrmTimeSheet::acPrintItemsExecute() {
    // Evaluated again here, so that an empty list writes nothing whatever state the action was
    // left in.
    acPrintItemsUpdate();
    if (acPrintItems->isEnabled()) WriteTimeSheetReport(vstItems, nullptr, false);
}

void TfrmTimeSheet::acPrintExecute() {
    // On other pages the call does nothing.
    if (CurrentPage() == tpSheet) WriteTimeSheetReport(Sheet->vstSheet, Sheet->vstHSheet, true);
}

}  // namespace kx
