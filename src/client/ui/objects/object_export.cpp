// The object list written out: as a report of its expanded branches, printed
// through a report template of lists, and exported as XML, CSV or DBF.
#include <QAction>
#include <QApplication>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/main/main_form.h"
#include "client/ui/objects/object_list_actions.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/reports/list_export_dialog.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {


}  // namespace

// Writes the object list out in three ways: a report of the visible rows, a print of the selected
// objects through a template, and a file export of one level of the tree. The report method
// returns the written file's name, or an empty string when there was none. The export collects
// rows through a callback that narrows the tree walk, and wraps the work in a progress display and
// a wait cursor. The template picker and save dialog are callbacks, installed at the end.
std::string TfrmObjects4::DataToReport() {
    if (!Connection || !vstTree->GetFirst()) return {};
    TListReport report;
    report.Title = LangProperty("TfrmObjects4.Hint", "Objekty");
    report.Subtitle = ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"));
    report.TitleImage = "VclTmpl32.ico";
    report.SpecialImage = "DBOpened16.ico";
    report.Range = 1;  // the rows of expanded branches
    report.VisibleOnly = true;
    const std::vector<QIcon> icons = SmallIconList();
    // The report holds a pointer to this local list and the callback below a reference to it, so
    // the report must not outlive this method.
    report.Images = &icons;
    report.OnGetImageIndex = [this, &icons](TVirtualStringTree*, PVirtualNode node, int column) {
        const TObjectData* data = Nodes->Contains(node) ? NodeData(node) : nullptr;
        // With 40 icons the indexes 0 to 39 pass; 40 or a negative one gives -1, as do the columns
        // after the first.
        const bool known = data && data->ImageIndex >= 0 && data->ImageIndex < static_cast<int>(icons.size());
        return column <= 0 && known ? data->ImageIndex : -1;
    };
    // Cleared first, so that a report that wasn't written returns an empty name and not the
    // previous file.
    LastReportFile.clear();
    ShowListReport(vstTree, report);  // hands the file on only when it was written
    return LastReportFile;
}

void TfrmObjects4::PrintSelected() {
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode node : SelectedObjectNodes()) keys.push_back(NodeData(node)->Key);
    // The origin is taken once and reset before printing, so a later print started elsewhere
    // doesn't open its picker at the old button.
    const QWidget* origin = PrintOrigin;
    PrintOrigin = nullptr;
    PrintRecordsWithTemplate(*this, Connection, keys, ReportTemplatePickerRect(origin), SelectTemplate);
}

void TfrmObjects4::ExportToFile(const std::filesystem::path& file) {
    PVirtualNode focused = vstTree->FocusedNode();
    if (!focused || !Nodes->Contains(focused)) return;
    TProgressRec* progress = nullptr;
    // This return comes before the cursor is changed, so there is nothing to restore yet.
    if (!BeginProgress(progress, acExport->text().remove('&').toStdString(), TProgressState::Process)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The focused object's siblings; only the selected ones when several are.
        PVirtualNode parent = focused->Parent == vstTree->RootNode() ? nullptr : focused->Parent;
        TTreeWalk walk;
        walk.ParentNode = parent;
        // With one of 12 siblings selected all 12 are walked; with three selected the walk is
        // limited to the selection.
        walk.SelectedOnly = SelectedObjectNodes().size() > 1;
        // Nodes on another level or under another parent are answered with null, even when they
        // are selected.
        walk.ObjectOf = [this, focused](PVirtualNode node) -> const TObjectData* {
            return node->Parent == focused->Parent && Nodes->Contains(node) ? NodeData(node) : nullptr;
        };
        // The document is built in full before the save is called, so a failure while building
        // leaves the file untouched. The catch lets the cursor and progress be put back after an
        // error.
        SaveExportDocument(ExportTreeToDatasetXML(vstTree, walk, "", false, false), file);
    } catch (const std::exception& error) {
        ShowMessage(mtError, LangConst("MT_COMMONERROR", "Chyba"), error.what());
    }
    QApplication::restoreOverrideCursor();
    EndProgress(progress);
}

void InstallObjectOutputDialogs(TfrmObjects4& w) {
    w.SelectTemplate = SelectListReportTemplate;
    w.AskExportFile = [&w](std::string& file) {
        // Strips the shortcut marker, so "&Export" titles the dialog "Export"; text() returns a
        // copy, so the action keeps its own.
        return AskListExportFile(&w, w.acExport->text().remove('&').toStdString(), file);
    };
}

}  // namespace kx
