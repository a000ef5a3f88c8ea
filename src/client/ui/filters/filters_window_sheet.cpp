// The objects sheet of the filters window: the objectsSheet answer read
// into rows and columns, its sort and grouping, the widths kept per filter,
// the console line of a run and its diagnostic dump, and the rows' detail.
#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "client/core/connections/connection_rec.h"
#include "client/core/exports/xml_export.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filter_sheet.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/templates/template_popup.h"
#include "common/ui/model/component_model.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/text/date_format.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {



}  // namespace

// Turns the answer to a run into the rows, columns, groups and order of vstSheet, and serves the
// row actions and the detail from them. Nodes hold no row data: a positive Data is an index plus
// one into Sheet->Rows, a negative one points into groupRows_, so these lists must outlive the
// nodes. LoadObjectsSheetFromStream fills, sorts, groups and sizes the sheet, then AfterSheetRead
// reports the run and focuses the first node. A focus change starts TimerDetail, whose tick
// records DetailKey and asks for the preview or the history.
TSheetRowData* TfrmFilters4::SheetRow(PVirtualNode node) const {
    // Returns null for no node, for a group header and for a node not yet bound (Data 0), so
    // callers can use it as the test for an object row.
    if (!node || !Sheet || node->Data <= 0) return nullptr;
    // Data 3 means Rows[2]; the offset by one keeps 0 free for unbound nodes.
    const size_t index = size_t(node->Data - 1);
    return index < Sheet->Rows.size() ? &Sheet->Rows[index] : nullptr;
}

bool TfrmFilters4::IsHeaderNode(PVirtualNode node) const { return node && node->Data < 0; }

std::string TfrmFilters4::SheetText(PVirtualNode node, int column) const {
    if (IsHeaderNode(node)) {
        // Data -1 is groupRows_[0] and -2 is groupRows_[1]. A header shows its text in column 0
        // and leaves the others blank.
        const size_t index = size_t(-node->Data - 1);
        return column == 0 && index < groupRows_.size() ? groupRows_[index]->Object.Name : std::string();
    }
    const TSheetRowData* row = SheetRow(node);
    return row && Sheet ? SheetCellText(*Sheet, *row, column, PlainList) : std::string();
}

void TfrmFilters4::UpdateRecordCount() {
    // ClearSheet and RemoveObjectRow both end here; once destroying_ is set the label is no longer
    // touched.
    if (destroying_) return;
    pFltStats->setText(ToQString(LangFormat("STR_RECORDCOUNT", {recordCount_}, "Počet záznamů: %d") + "  "));
}

void TfrmFilters4::ClearSheet() {
    // Has to come before Clear, while the columns still have their widths. SheetLoaded keeps a
    // half-built sheet from being saved, and a sheet of one column is not saved at all.
    if (SheetLoaded && vstSheet->ColumnCount() > 1) SaveColumnWidths();
    SheetLoaded = false;
    // The nodes go before Sheet and groupRows_, because their Data refers into both.
    vstSheet->Clear();
    Sheet.reset();
    groupRows_.clear();
    SortColumn = -1;
    recordCount_ = 0;
    UpdateRecordCount();
}

void TfrmFilters4::SaveColumnWidths() {
    const std::string file = DesktopFile ? DesktopFile() : std::string();
    // Without a desktop file the widths are simply not kept.
    if (file.empty()) return;
    TIniDocument ini = std::filesystem::exists(file) ? TIniDocument::Load(file) : TIniDocument();
    const std::string section = SheetWidthSection(SolId, Designer->CurrentStorage.Location);
    // Erased first so that no keys remain from an earlier sheet with more columns;
    // LoadColumnWidths goes by position and would count them.
    ini.EraseSection(section);
    for (int c = 0; c < vstSheet->ColumnCount(); ++c)
        ini.WriteInteger(section, SheetWidthKey(c), WidthTo96(vstSheet->ColumnWidth(c), logicalDpiX()));
    try {
        ini.Save(file);
    } catch (const std::exception&) {
        // Widths that cannot be kept stay the defaults next time.
    }
}

void TfrmFilters4::LoadColumnWidths() {
    const std::string file = DesktopFile ? DesktopFile() : std::string();
    if (file.empty() || !std::filesystem::exists(file)) return;
    const TIniDocument ini = TIniDocument::Load(file);
    const auto values = ini.ReadSectionValues(SheetWidthSection(SolId, Designer->CurrentStorage.Location));
    // Values are matched to columns by position, not by key. With 5 stored widths and 3 columns
    // the first 3 are used; with 2 stored, the third column keeps its width.
    const size_t count = std::min(values.size(), size_t(vstSheet->ColumnCount()));
    for (size_t i = 0; i < count; ++i) {
        // Text that is no number gives 0, and a width of 0 or less leaves the column as it is.
        const int width = std::atoi(values[i].second.c_str());
        if (width > 0) vstSheet->setColumnWidth(int(i), WidthFrom96(width, logicalDpiX()));
    }
}

void TfrmFilters4::FillSheetColumns() {
    // A new tree model per sheet: columns are made once, in order.
    vstSheet->Clear();
    std::vector<std::pair<std::string, int>> columns;
    // An answer without column definitions is a plain list: one column, headed by the filter's
    // name, with no width of its own.
    if (!PlainList) {
        for (const TSheetColumnDef& def : Sheet->Columns) columns.emplace_back(def.Caption, def.Width);
    } else {
        columns.emplace_back(Designer->edName->text().toStdString(), 0);
    }
    const int present = vstSheet->ColumnCount();
    for (size_t c = 0; c < columns.size(); ++c) {
        // Columns still there after Clear get just a new caption. With 1 present and 3 wanted,
        // column 0 is renamed and 1 and 2 are added. A missing width becomes 10, which the loader
        // later takes as a sign to fit the column to its content.
        if (int(c) < present) vstSheet->SetColumnCaption(int(c), columns[c].first);
        else vstSheet->AddColumn(columns[c].first, columns[c].second > 0 ? columns[c].second : 10);
    }
    // Hides columns beyond those wanted, and shows again one that an earlier grouping had hidden.
    for (int c = 0; c < vstSheet->ColumnCount(); ++c) vstSheet->setColumnHidden(c, size_t(c) >= columns.size());
}

void TfrmFilters4::LoadObjectsSheetFromStream(const std::string& stream) {
    // Done before the answer is parsed, so that unreadable data also ends the wait and gives the
    // designer back.
    SheetLoading = false;
    Designer->setEnabled(true);
    ClearSheet();
    const int64_t start = SheetTickCount();
    Sheet = std::make_unique<TFilterDataSet>();
    if (!Sheet->LoadFromStream(stream)) {
        std::string detail;
        // The messages belong to Sheet and must be copied out before it is dropped. After this
        // branch the sheet is empty and SheetLoaded stays false.
        for (const std::string& m : Sheet->Messages) detail += m + "\n";
        Sheet.reset();
        if (ShowMessage) ShowMessage(2, LangConst("STR_FLT_INVALIDRESPONSE", "Příchozí data nemají správný formát"), detail);
        DiagnosticRun = false;
        UpdateActions();
        return;
    }
    std::vector<std::string> debugLines;
    for (size_t i = 0; i + 1 < Sheet->SQL.Params.size() + 1 && i < Sheet->SQL.Params.size(); ++i)
        debugLines.push_back(Sheet->SQL.Params[i]);
    if (!Sheet->Messages.empty()) {
        debugLines.push_back("//----------------------------");
        // Messages carry line breaks as a backslash followed by n; here they become real ones.
        for (const std::string& m : Sheet->Messages) debugLines.push_back(ReplaceAll(m, "\\n", "\n"));
    }
    Designer->ShowDebugSQL(Sheet->SQL.SQL, debugLines);
    // Must be known before the columns and cells are filled, since FillSheetColumns and SheetText
    // both depend on it.
    PlainList = Sheet->Columns.empty();
    vstSheet->BeginUpdate();
    FillSheetColumns();
    // The answer counts columns from 1 and the window from 0: a sort column of 3 becomes 2, and 0
    // becomes -1, meaning unsorted.
    SortColumn = Sheet->SortColumn - 1;
    SortDescending = Sheet->SortDescending;
    // Same shift, but with one more case: a group column of 1 becomes 0, which GroupSheet treats
    // as no grouping.
    Sheet->CurrentGroupColumn = Sheet->GroupByColumn - 1;
    Sheet->CurrentGroupDescending = Sheet->GroupByDescending;
    for (size_t i = 0; i < Sheet->Rows.size(); ++i) {
        PVirtualNode node = vstSheet->AddChild(nullptr);
        // Set before the cells are written, because SheetText finds the row through it.
        node->Data = intptr_t(i + 1);
        for (int c = 0; c < vstSheet->ColumnCount(); ++c) vstSheet->SetText(node, c, SheetText(node, c));
    }
    recordCount_ = int(Sheet->Rows.size());
    UpdateRecordCount();
    if (SortColumn >= 0) SortSheet(SortColumn, SortDescending);
    GroupSheet();
    vstSheet->EndUpdate();
    SheetLoaded = true;
    // A sole column without a width of its own is stretched over the whole view and skips the
    // fitting below. Columns[0] is read only when PlainList is false, so it exists.
    const bool single = vstSheet->ColumnCount() <= 1 && (PlainList || Sheet->Columns[0].Width == 0);
    vstSheet->Header()->setStretchLastSection(single);
    if (!single)
        for (int c = 0; c < vstSheet->ColumnCount(); ++c)
            if (vstSheet->ColumnWidth(c) <= 10) {
                // Fitted to the content first, then widened if the caption needs more. A caption
                // of 80 pixels with a TextMargin of 4 needs 80 + 8 + 24 = 112, so a content width
                // of 60 is raised to 112.
                vstSheet->resizeColumnToContents(c);
                const int caption = vstSheet->fontMetrics().horizontalAdvance(ToQString(PlainList ? std::string()
                                                                                          : Sheet->Columns[size_t(c)].Caption));
                vstSheet->setColumnWidth(c, std::max(vstSheet->ColumnWidth(c), caption + 2 * vstSheet->TextMargin + 24));
            }
    // Comes last, so that widths the user's file holds win over the fitted ones.
    LoadColumnWidths();
    AfterSheetRead(stream, start);
}

void TfrmFilters4::AfterSheetRead(const std::string& stream, int64_t start) {
    // The time before start counts as the server's and the time after it as the client's. With
    // SendTick 1000, start 3500 and end 3900, that is 2500 and 400 ticks.
    const int64_t end = SheetTickCount();
    std::string messages;
    for (const std::string& m : Sheet->Messages) messages += m + "\n";
    const std::string location = Designer->CurrentStorage.Location;
    // Messages in the answer take precedence: such a run reports them and writes no dump, even if
    // it was diagnostic.
    if (!TrimWhiteSpace(messages).empty()) {
        QueueMessage(1, LangConst("STR_FLT_RESPONSEFAIL", "Došlo k chybě při zpracování filtru."), messages);
    } else if (DiagnosticRun) {
        const std::string dump = SheetDumpFile(ClientFolders().LogsFolder, location);
        std::error_code ec;
        // The error_code form does not throw, so trouble with the folder does not keep the rest of
        // the read from finishing.
        std::filesystem::create_directories(std::filesystem::path(dump).parent_path(), ec);
        std::ofstream(dump, std::ios::binary) << stream;
        QueueMessage(3,
                     LangFormat("STR_FLT_RESPONSEINFO",
                                {int(Sheet->Rows.size()), SheetSizeMb(stream.size()), SheetSeconds(start - SendTick),
                                 SheetSeconds(end - start)},
                                "Bylo zpracováno %d řádků,\r\n velikost %s Mb\r\n časy:\r\n  server %s sec\r\n  klient %s sec."),
                     {});
    }
    if (Console) Console("FLT", SheetConsoleLine(location, Sheet->Rows.size(), stream.size(), start - SendTick, end - start));
    DiagnosticRun = false;
    // The rows a command asked for are shown in front, whatever opened meanwhile.
    if (CommandRequest && !commandShown_) {
        commandShown_ = true;
        BringFormToTop(this);
    }
    // In a grouped sheet the first node is a header; SheetRow gives null for it, so no detail is
    // requested.
    if (PVirtualNode first = vstSheet->GetFirst()) {
        vstSheet->SetFocusedNode(first);
        vstSheet->SetSelected(first, true);
    } else {
        ClearCurrentDetail();
    }
    UpdateActions();
}

// Orders the object rows on the root level and inside the groups, and records the choice in
// SortColumn and SortDescending, which GroupSheet relies on.
void TfrmFilters4::SortSheet(int column, bool descending) {
    if (!Sheet || column < 0) return;
    SortColumn = column;
    SortDescending = descending;
    const auto less = [this, column, descending](PVirtualNode a, PVirtualNode b) {
        const bool ha = IsHeaderNode(a), hb = IsHeaderNode(b);
        if (ha || hb) {
            // Headers compare as equal, so sorting by a column does not rank one group against
            // another.
            if (ha && hb) return false;
            return hb;  // object rows before headers
        }
        // Both rows are dereferenced unchecked, so a node that is no header must carry a valid row
        // index in Data.
        const int r = CompareSheetRows(*Sheet, *SheetRow(a), *SheetRow(b), column, descending, PlainList);
        return descending ? r > 0 : r < 0;
    };
    // Sorts one level at a time: the root first, then the rows below each header, which never
    // leave their group.
    vstSheet->SortChildren(nullptr, less);
    for (PVirtualNode node = vstSheet->GetFirst(); node; node = vstSheet->GetNextSibling(node))
        if (node->ChildCount() > 0) vstSheet->SortChildren(node, less);
    vstSheet->Header()->setSortIndicatorShown(true);
    vstSheet->Header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmFilters4::GroupSheet() {
    if (!Sheet || !vstSheet->GetFirst()) return;
    const int group = Sheet->CurrentGroupColumn;
    // Without a usable group column the sheet stays as it is, with any groups it already has.
    if (group < 0 || group >= vstSheet->ColumnCount()) return;
    bool hadGroups = false;
    for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNextSibling(n)) hadGroups = hadGroups || n->ChildCount() > 0;
    // Column 0 means ungrouped. If there are no groups there is nothing to undo; otherwise the
    // code below dissolves them and builds no new ones.
    if (group == 0 && !hadGroups) return;
    for (int c = 0; c < vstSheet->ColumnCount(); ++c) vstSheet->setColumnHidden(c, false);
    // Kept because sorting by the group column below overwrites both fields; the last SortSheet
    // call puts the chosen order back inside the groups.
    const int keptSort = SortColumn;
    const bool keptDesc = SortDescending;
    vstSheet->BeginUpdate();
    // Old headers hand their rows back to the root level.
    std::vector<PVirtualNode> headers;
    // Gathered first, because moving rows and deleting headers changes the sibling chain that this
    // loop walks.
    for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNextSibling(n))
        if (IsHeaderNode(n)) headers.push_back(n);
    // A header has to be emptied before it is deleted, or its rows would go with it.
    for (PVirtualNode h : headers) {
        while (h->ChildCount() > 0) vstSheet->MoveTo(h->Children.front().get(), nullptr);
        vstSheet->DeleteNode(h);
    }
    groupRows_.clear();
    if (group != 0) {
        // Brings equal texts next to each other, as a new header is opened wherever the text
        // changes. Texts A, A, B give header A with two rows and header B with one.
        SortSheet(group, Sheet->CurrentGroupDescending);
        vstSheet->setColumnHidden(group, true);
        // A copy of the root level, since the loop below adds headers to it and moves rows out of
        // it.
        std::vector<PVirtualNode> rows;
        for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNextSibling(n)) rows.push_back(n);
        PVirtualNode header = nullptr;
        std::string current;
        for (PVirtualNode n : rows) {
            const std::string text = SheetText(n, group);
            // The test for a missing header opens the first group even when its text is empty and
            // so equals the initial value of current.
            if (!header || text != current) {
                auto row = std::make_unique<TSheetRowData>();
                row->Object.Name = text;
                groupRows_.push_back(std::move(row));
                header = vstSheet->AddChild(nullptr, text);
                // Taken after the push, so the first header gets -1, which SheetText turns back
                // into index 0.
                header->Data = -intptr_t(groupRows_.size());
                current = text;
            }
            vstSheet->MoveTo(n, header);
        }
        for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNextSibling(n))
            if (IsHeaderNode(n)) vstSheet->SetExpanded(n, true);
    }
    vstSheet->EndUpdate();
    if (keptSort >= 0) SortSheet(keptSort, keptDesc);
    vstSheet->setRootIsDecorated(group != 0);
}

// Tries the focused node first, which spares the walk and prefers it if a key occurs twice.
// GetNext also goes into groups, and headers are passed over because they have no row.
PVirtualNode TfrmFilters4::FindSheetNode(const TRPL_KEY& key) const {
    PVirtualNode focused = vstSheet->FocusedNode();
    if (const TSheetRowData* row = SheetRow(focused); row && row->Object.Key == key) return focused;
    for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNext(n))
        if (const TSheetRowData* row = SheetRow(n); row && row->Object.Key == key) return n;
    return nullptr;
}

void TfrmFilters4::RemoveObjectRow(const TRPL_KEY& key) {
    PVirtualNode node = FindSheetNode(key);
    if (!node) return;
    if (DetailKey == key) ClearCurrentDetail();
    // The node goes but its entry in Sheet->Rows stays; erasing that would shift the indexes held
    // by the other nodes. This is why the count is kept in recordCount_ and not taken from Rows.
    vstSheet->DeleteNode(node);
    if (recordCount_ > 0) --recordCount_;
    UpdateRecordCount();
}

// Empty when nothing is focused and also when a group header is.
std::optional<TRPL_KEY> TfrmFilters4::FocusedItem() const {
    if (const TSheetRowData* row = SheetRow(vstSheet->FocusedNode())) return row->Object.Key;
    return std::nullopt;
}

void TfrmFilters4::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool sheetPage = nbFilter->currentWidget() != tsDesign;
    // Null on a group header, which turns off the actions on one object, while report, print and
    // export need just any node.
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    const bool hasNodes = vstSheet->GetFirst() != nullptr;
    acRefresh->setEnabled(connected);
    acEdit->setEnabled(connected && sheetPage && row);
    acDelete->setEnabled(connected && sheetPage && row && row->Object.SystemFlag == 0);
    acNewAfter->setEnabled(row != nullptr);
    acRefreshCurrent->setEnabled(connected && row);
    acSetBookmark->setEnabled(connected && sheetPage && row);
    acShowInTree->setEnabled(connected && sheetPage && row);
    for (QAction* a : {acDataToReport, acPrint, acExport}) a->setEnabled(sheetPage && hasNodes);
    acAutoColWidth->setEnabled(SheetLoaded && hasNodes);
    UpdateRowActions(sheetPage);
}

void TfrmFilters4::SheetFocusChanged() {
    // Stopped and started again on each change, so running quickly through the rows requests the
    // detail just for the row where the focus rests.
    TimerDetail.stop();
    if (destroying_) return;
    UpdateActions();
    if (vstSheet->FocusedNode()) TimerDetail.start();
    else ClearCurrentDetail();
}

void TfrmFilters4::TimerDetailTick() {
    TimerDetail.stop();
    if (!Connection || !pDetail->isVisible()) return;
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    // The detail of this row is already shown. An empty DetailKey does not count as shown, so a
    // row whose key is empty still passes.
    if (!row || (row->Object.Key == DetailKey && !DetailKey.IsEmpty())) return;
    // This empties DetailKey, so the new key has to be assigned after it.
    ClearCurrentDetail();
    DetailKey = row->Object.Key;
    if (pDetail->currentWidget() == tsPreview) TimerPreview.start();
    else RequestHistory();
}

void TfrmFilters4::RequestHistory() {
    vstHistory->clear();
    HistoryRows.clear();
    // The row may have left the sheet since DetailKey was set; its history is then cleared but not
    // requested.
    if (!Connection || DetailKey.IsEmpty() || !FindSheetNode(DetailKey)) return;
    std::string params = ",\"key=" + KeyToStr(DetailKey) + "\"";
    params += SolParamTail();
    ++HistoryRequests;
    SendCommand("getHistoryForObject", params);
}

void TfrmFilters4::ShowHistoryRows() {
    vstHistory->clear();
    for (const TObjHistRow& row : HistoryRows) {
        // Event 3 is shown with the text of STR_OBJHISTEVENT_3; a negative number falls back to
        // the name in the row. A stamp of 0 leaves the time blank.
        const int event = ObjHistEventNumber(row);
        const std::string text = event >= 0 ? LangConst("STR_OBJHISTEVENT_" + std::to_string(event)) : row.Data.Name;
        const TDateTime when = row.Data.Stamp;
        const FormatSettings& fs = *RegionalSettings();
        const QString time = when != 0 ? ToQString(FormatDateTime(fs.shortDateFormat + " " + fs.longTimeFormat, when, fs)) : QString();
        new QTreeWidgetItem(vstHistory, QStringList{ToQString(text), time, ToQString(row.Data.StampBy)});
    }
}

void TfrmFilters4::ClearCurrentDetail() {
    if (Preview) Preview->ClearPreview();
    // With the key empty, the next tick loads the detail again even for the same row.
    DetailKey = {};
    vstHistory->clear();
    HistoryRows.clear();
}

void TfrmFilters4::EditFocused() {
    // Brings the enabled state up to date with the current focus before it is used as the
    // permission to go on.
    UpdateActions();
    if (!acEdit->isEnabled() || !OpenDatabase) return;
    const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
    if (row) OpenDatabase->OpenObject({}, {}, row->Object.Key);
}

void TfrmFilters4::DeleteSelected() {
    UpdateActions();
    if (!acDelete->isEnabled()) return;
    std::vector<const TSheetRowData*> rows;
    // acDelete looks at the focused row alone, so the selection is filtered again here: headers
    // and rows with a SystemFlag other than 0 are left out without a message.
    for (PVirtualNode n : vstSheet->SelectedNodes())
        if (const TSheetRowData* row = SheetRow(n); row && row->Object.SystemFlag == 0) rows.push_back(row);
    if (rows.empty()) return;
    if (KartexConf().ConfirmDelete &&
        MsgBox(LangConst("MT_DELETERECORDS", "Odstranit vybrané záznamy?"), LangConst("MT_QUESTION", "Dotaz"), 4 | 32) != 6)
        return;
    // One object goes as a key parameter, several as a data set of keys in one request. The sheet
    // is not changed here; rows leave it through RemoveObjectRow.
    if (rows.size() == 1) {
        std::string params = "\"key=" + KeyToStr(rows[0]->Object.Key) + "\"";
        params += SolParamTail();
        SendCommand("deleteObject", params);
        return;
    }
    TRPL_KEYS keys;
    for (const TSheetRowData* row : rows) keys.push_back(row->Object.Key);
    SendStream(ObjectKeysDataSet(keys, GetDbVersion()), "deleteObjects", {});
}

void TfrmFilters4::DataToReport() {
    if (!Sheet || !vstSheet->GetFirst()) return;
    TListReport report;
    report.Title = vstSheet->ColumnCount() > 0 ? vstSheet->model()->headerData(0, Qt::Horizontal).toString().toStdString() : "";
    report.Subtitle = Connection ? std::string(Connection->Alias) : std::string();
    report.TitleImage = "Filter32.ico";
    report.SpecialImage = "DBOpened16.ico";
    std::string error;
    const std::string file = WriteListReport(vstSheet, report, error);
    // An empty file name means failure, and error then holds the details for the message.
    if (file.empty()) {
        MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), 16, error);
        return;
    }
    if (OnShowReport) OnShowReport(file);
}

void TfrmFilters4::PrintSheet() {
    std::vector<std::string> keys;
    // Takes all object rows in the order shown, inside groups too, whatever is selected.
    for (PVirtualNode n = vstSheet->GetFirst(); n; n = vstSheet->GetNext(n))
        if (const TSheetRowData* row = SheetRow(n)) keys.push_back(KeyToStr(row->Object.Key));
    if (keys.empty() || !OnChooseMultiReport) return;
    TTemplateStorage storage;
    if (!OnChooseMultiReport(storage)) return;
    auto request = std::make_unique<TOMS_Request>("showReport");
    request->SetParam("enum_obj", JoinCommaQuoted(keys));
    request->SetParam("tmplLocation", storage.Location);
    if (!storage.User.empty()) request->SetParam("tmplUserName", storage.User);
    ExecuteRequest(request);
}

void TfrmFilters4::ExportSheet() {
    if (!Sheet || !vstSheet->GetFirst()) return;
    const std::string dir = KartexConf().DefaultSaveDir;
    const std::string title = vstSheet->model()->headerData(0, Qt::Horizontal).toString().toStdString();
    std::string proposed = RemoveInvalidFileNameChars(title);
    // Without a valid default folder the bare name is proposed. The cleaned title serves as the
    // file name, while the exported data keep the title as shown.
    if (std::filesystem::is_directory(dir)) proposed = (std::filesystem::path(dir) / proposed).string();
    const std::string file = ChooseExportFile ? ChooseExportFile(proposed)
                                              : QFileDialog::getSaveFileName(this, acExport->text(), ToQString(proposed),
                                                                             "XML (*.xml);;CSV (*.csv);;DBF (*.dbf)")
                                                    .toStdString();
    if (file.empty()) return;
    try {
        TTreeWalk walk;
        // One selected row is taken as mere focus: with 1 of 200 selected all are exported, with 3
        // selected just those 3.
        walk.SelectedOnly = vstSheet->SelectedNodes().size() > 1;
        walk.ObjectOf = [this](PVirtualNode n) -> const TObjectData* {
            const TSheetRowData* row = SheetRow(n);
            return row ? &row->Object : nullptr;
        };
        const XmlDocument doc = ExportFilterListToDatasetXML(vstSheet, walk, title, false, true);
        // The extension alone decides the format, in either letter case: .CSV gives text, .dbf
        // gives DBF, and anything else, or no extension, gives XML.
        const std::string ext = AsciiLowerCase(std::filesystem::path(file).extension().string());
        if (ext == ".csv") ExportDatasetToText(doc, file);
        else if (ext == ".dbf") ExportDatasetToDbf(doc, file);
        else doc.saveFile(file, {.encoding = "windows-1250", .indent = true});
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), 16, e.what());
    }
}

}  // namespace kx
