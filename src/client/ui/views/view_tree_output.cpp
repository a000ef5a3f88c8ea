// The tree view's lookup field (search or filter), its detail pane, and
// its rows as a report, a print over a report template and an export file.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "client/core/caches/picture_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "client/ui/reports/list_export_dialog.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/templates/report_template_print.h"
#include "client/ui/views/view_tree_detail_area.h"
#include "client/ui/views/view_tree_window.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// --- lookup ---

bool TfrmView_Tree::LookUpGrey() const { return edLookup->text().isEmpty(); }

void TfrmView_Tree::ShowLookUpPrompt() {
    const std::string prompt = lookUpAsFilter_ ? LangConst("ED_FILTER_IN_TREE", "Filtrovat ve stromu")
                                               : LangConst("ED_FIND_IN_TREE", "Hledat ve stromu");
    edLookup->setPlaceholderText(QString::fromStdString(prompt));
}

// A new text in filter mode goes through FindUniViewRowByText, which also reports how many rows
// match. Search mode and repeated calls step from hit to hit with FindUniViewRowNext. SearchAnew
// separates the cases: a hit clears it, so the next call goes on from the focused row, and a miss
// sets it, so the next call starts over.
void TfrmView_Tree::LookUp() {
    const std::string text = edLookup->text().toStdString();
    // The flag is held until after the message below, so a call that comes in meanwhile returns
    // here. An empty text is left to EndFiltering.
    if (!Connection || updatingLookUp_ || text.empty()) return;
    updatingLookUp_ = true;
    int column = -1;
    PTreeNode found = nullptr;
    PVirtualNode focused = vstList->FocusedNode();
    if (lookUpAsFilter_ && SearchAnew) {
        int count = -1;
        found = FindUniViewRowByText(Nodes, text, column, count);
        MatchCount = count;
        UpdateCount();
    } else {
        found = FindUniViewRowNext(Nodes, SearchAnew ? nullptr : focused, text, SearchBackwards, column);
        // The direction serves one step; the next one goes forward unless the flag is set again.
        SearchBackwards = false;
    }
    if (found) {
        FocusRow(static_cast<PVirtualNode>(found));
        // The column is still -1 if the search named none, and the first column is focused then.
        vstList->SetFocusedColumn(std::max(column, 0));
        SearchAnew = false;
    } else {
        // The old value is kept to choose the message: a miss on a fresh search says the text was
        // not found, a miss after a hit says there is no further occurrence.
        const bool anew = SearchAnew;
        SearchAnew = true;
        Inform(anew ? LangFormat("MT_NOSEARCHRESULT", {text}, "Hledaný řetězec \"%s\" nebyl nalezen.")
                    : LangFormat("MT_NONEXTSEARCH", {text}, "Další výskyt řetězce \"%s\" nebyl nalezen."),
               LangConst("MT_INFORMATION", "Informace"));
    }
    updatingLookUp_ = false;
    UpdateActions();
}

void TfrmView_Tree::LookUpTextChanged() {
    SearchAnew = true;
    // In filter mode the lookup follows from the timer. In search mode typing only marks the text
    // as new, and LookUp has to be called by other means.
    if (lookUpAsFilter_) TimerLookUp.start();
    UpdateActions();
}

void TfrmView_Tree::LookUpTimerTick() {
    // Stopped first, so one start gives one tick.
    TimerLookUp.stop();
    // A text that cannot be looked up now, for want of a connection or because a lookup is
    // running, is dropped without a retry; the filter is ended only when the field is empty.
    if (Connection && !updatingLookUp_ && !edLookup->text().isEmpty())
        LookUp();
    else if (edLookup->text().isEmpty())
        EndFiltering();
}

// Runs the filtering function with an empty text and takes over the count it reports, so the shown
// number matches the unfiltered view.
void TfrmView_Tree::EndFiltering() {
    int column = -1, count = -1;
    FindUniViewRowByText(Nodes, {}, column, count);
    MatchCount = count;
    UpdateCount();
}

void TfrmView_Tree::SetLookUpAsFilter(bool value) {
    if (value == lookUpAsFilter_) return;
    SearchAnew = true;
    // Set before the prompt is renewed, since ShowLookUpPrompt reads it.
    lookUpAsFilter_ = value;
    ShowLookUpPrompt();
    if (value) {
        // The tooltip names the opposite mode to the one now on, while the prompt in the field
        // names the current one.
        imgLookup->setToolTip(QString::fromStdString(LangConst("ED_FIND_IN_TREE", "Hledat ve stromu")));
        // SearchAnew was set above, so this call takes the filter branch and not the step to the
        // next hit.
        if (!edLookup->text().isEmpty()) LookUp();
    } else {
        imgLookup->setToolTip(QString::fromStdString(LangConst("ED_FILTER_IN_TREE", "Filtrovat ve stromu")));
        EndFiltering();
    }
}

// --- detail ---

void TfrmView_Tree::SetDetailVisible(bool value) {
    if (value == detailVisible_) return;
    detailVisible_ = value;
    miShowDetail->setChecked(value);
    // The side is passed on unchanged; the call is made because SetDetailAtRight hands the new
    // visibility to the area.
    SetDetailAtRight(detailAtRight_);
    // Fills the pane at once instead of waiting for the timer.
    if (value) DetailTimerTick();
}

void TfrmView_Tree::SetDetailAtRight(bool value) {
    detailAtRight_ = value;
    miDetailAtRight->setChecked(value);
    Panel1->SetPlacement(detailVisible_, value);
}

// Loads the preview of the focused row, or clears the pane when there is no connection or no row.
// It is called by SetDetailVisible as well as for a tick, so each condition is checked again here
// and not taken over from the moment the timer was started.
void TfrmView_Tree::DetailTimerTick() {
    TimerDetail.stop();
    if (!PreviewFrame) return;
    if (!Connection) return PreviewFrame->ClearPreview();
    // The preview waits for a busy connection instead of queueing behind it.
    if (ConnectionBusy(Connection->Socket.get())) return TimerDetail.start();
    if (Destroying() || !detailVisible_) return;
    TCommonData* row = Row(vstList->FocusedNode());
    if (!row) return PreviewFrame->ClearPreview();
    // std::get_if gives null for the alternative the row does not hold, so at most one of the two
    // pointers is set, and neither for other kinds of row. They point into the row's own data.
    const TPreviewTarget target{row->Kind, std::get_if<TObjectData>(&row->Data), std::get_if<TClassData>(&row->Data)};
    PreviewFrame->SetPaneConnection(Connection, GetSolId());
    PreviewFrame->ShowObjectPreview(&target);
}

void TfrmView_Tree::FocusChanged() {
    // Stopping and starting anew means that quick moves through the rows load only the preview of
    // the row where the focus rests.
    TimerDetail.stop();
    UpdateActions();
    if (Destroying() || !detailVisible_) return;
    if (vstList->FocusedNode())
        TimerDetail.start();
    else if (PreviewFrame)
        PreviewFrame->ClearPreview();
}

// --- report, print, export ---

namespace {

void ShowViewExportError(const std::string& detail) {
    MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, detail);
}

}  // namespace

// Writes the rows as a report file in the reports folder and returns its path. The result is empty
// when the view has no rows, which passes silently, or when writing failed, which is shown to the
// user first.
std::string TfrmView_Tree::DataToReport() {
    namespace fs = std::filesystem;
    if (vstList->TotalCount() == 0) return {};
    const std::string title = lbCurrentName->text().toStdString();
    const std::string subtitle = lbCurrentDescr->text().toStdString();
    const fs::path reports(ClientFolders().ReportsFolder);
    const std::string name = ListReportFileName(title, subtitle);
    // The images go into a folder beside the report, named after its file name without the
    // extension.
    const fs::path images = reports / MakeValidIdent(fs::path(name).stem().string());
    std::error_code ec;
    // This overload reports through ec instead of throwing, and a folder that already exists is no
    // error.
    fs::create_directories(images, ec);
    // The title image: the template's own icon, else the window's.
    const fs::path mainIcon = images / "_main.ico";
    std::string ico;
    if (OpenDatabase && HeaderImage >= 0) DecodeIcoPicture(OpenDatabase->GetLargeImages().Picture(HeaderImage), ico);
    // Reached with an empty picture when no database is open, the template has no image or the
    // decoding gave nothing; a generated icon then takes its place.
    if (ico.empty()) ico = MakeIcoPicture(32, 0x3060A0);
    // The temporary stream closes at the end of the statement, so the icon is complete on disk
    // before the report is written. Binary mode keeps its bytes from newline translation.
    std::ofstream(mainIcon, std::ios::binary).write(ico.data(), static_cast<std::streamsize>(ico.size()));
    std::vector<QIcon> icons = OpenDatabase ? PictureIcons(OpenDatabase->GetSmallImages()) : std::vector<QIcon>{};
    TListReport report;
    report.Title = title;
    report.Subtitle = subtitle;
    report.TitleImageFile = BackslashToSlash(mainIcon.string());
    report.SpecialImage = "DBOpened16.ico";
    // The report and the callback below only refer to the local icons, so neither may be used
    // after this function returns.
    report.Images = &icons;
    report.OnGetImageIndex = [this, &icons](TVirtualStringTree*, PVirtualNode node, int column) {
        TCommonData* row = Row(node);
        // Only the first column carries an icon. An index past the loaded icons becomes -1, which
        // covers the empty list used when no database is open.
        const int image = row && column <= 0 ? UniViewRowImageIndex(*row, false) : -1;
        return image < static_cast<int>(icons.size()) ? image : -1;
    };
    std::string error;
    const std::string file = WriteListReport(vstList, report, error);
    if (file.empty()) {
        ShowViewExportError(error);
        return {};
    }
    if (OnDataToReport) OnDataToReport(file, Connection);
    return file;
}

// Prints the selected rows by key, leaving out nodes that have no row data. SelectTemplate, when
// set, replaces the standard template picker.
void TfrmView_Tree::PrintSelected() {
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode node : vstList->SelectedNodes())
        if (TCommonData* row = Row(node)) keys.push_back(UniViewRowKey(*row));
    PrintRecordsWithTemplate(*this, Connection, keys, ReportTemplatePickerRect(nullptr),
                             SelectTemplate ? SelectTemplate : TSelectReportTemplate(SelectListReportTemplate));
}

// Exports the rows to the file, whose extension decides between the whole tree and a single level.
// Progress and wait cursor begin before the try block and are ended on both ways out; on failure
// that happens before the error box, so the user does not meet it under a wait cursor.
void TfrmView_Tree::ExportToFile(const std::string& file) {
    TProgressRec* progress = nullptr;
    BeginProgress(progress, acExport->text().remove('&').toStdString(), TProgressState::Process);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Every row of the view as a record: object rows as they are, the
        // others by their text and key.
        std::vector<std::unique_ptr<TObjectData>> others;
        TTreeWalk walk;
        // Two or more selected rows restrict the export to the selection; a single one does not.
        walk.SelectedOnly = vstList->SelectedNodes().size() > 1;
        walk.ObjectOf = [this, &others](PVirtualNode node) -> const TObjectData* {
            TCommonData* row = Row(node);
            if (!row) return nullptr;
            if (const auto* object = std::get_if<TObjectData>(&row->Data)) return object;
            auto record = std::make_unique<TObjectData>();
            record->Key = UniViewRowKey(*row);
            record->Name = UniViewRowText(*row);
            record->Note = UniViewRowHint(*row);
            // The vector owns the made-up records while the walk sees raw pointers. Held by
            // unique_ptr, they keep their addresses when the vector grows, and it is declared
            // outside the callback so that they last until the export is done.
            others.push_back(std::move(record));
            return others.back().get();
        };
        const std::string extension = AsciiLowerCase(std::filesystem::path(file).extension().string());
        // In effect only .csv and .dbf take the other branch; an unknown or absent extension is
        // written in tree order like .xml.
        if (extension == ".xml" || (extension != ".csv" && extension != ".dbf")) {
            walk.TreeOrder = true;
        } else {
            // A table holds one level: the focused row's siblings.
            PVirtualNode focused = vstList->FocusedNode();
            // A top-level row has the hidden root as its parent, which is passed as null, the same
            // as when no row has the focus.
            walk.ParentNode = focused && focused->Parent != vstList->RootNode() ? focused->Parent : nullptr;
        }
        SaveExportDocument(ExportViewTreeToDatasetXML(vstList, walk, lbCurrentName->text().toStdString()), file);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        EndProgress(progress);
        ShowViewExportError(error.what());
        return;
    }
    QApplication::restoreOverrideCursor();
    EndProgress(progress);
}

void TfrmView_Tree::InstallExportDialog() {
    AskExportFile = [this](std::string& file) {
        // Whatever name the caller passed in is overwritten by the view's title, stripped of
        // characters a file name cannot hold.
        file = RemoveInvalidFileNameChars(lbCurrentName->text().toStdString());
        // The action's text serves as the title, without the & that marks its shortcut key.
        return AskListExportFile(this, acExport->text().remove('&').toStdString(), file);
    };
}

}  // namespace kx
