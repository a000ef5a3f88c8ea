// Opening a time sheet: a command request names the template (or the last
// used one is taken), the template list is awaited, the template downloaded
// and loaded with the remembered or given parameter values, then run.
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/reports/params_form_base.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_param_store.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/ini_file.h"
#include "common/templates/template_parser.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

namespace {

// The desktop file as it stands; a file that cannot be read gives nothing.
TIniDocument LoadTimeSheetDesktop(const std::string& fileName) {
    if (fileName.empty()) return TIniDocument::FromText({});
    try {
        return TIniDocument::Load(fileName);
    } catch (const std::exception&) {
        return TIniDocument::FromText({});
    }
}

}  // namespace

std::string TfrmTimeSheet::DesktopFileName() const { return ParamsDesktopFile(); }

std::string TfrmTimeSheet::LastUsedSection() const {
    return Connection ? TimeSheetLastUsedSection(Connection->Server.str(), Connection->Alias.str(), GetSolId())
                      : std::string();
}

// The location comes from the storage the editors hold, so LoadTemplate asks for this name after
// Editors->LoadTemplate and not before.
std::string TfrmTimeSheet::ParamsSection() const {
    return Connection ? TimeSheetParamsSection(Editors->Storage.Location, Connection->Server.str(),
                                               Connection->Alias.str(), GetSolId())
                      : std::string();
}

// Runs from the tree's OnHeadersLoaded. The flag is lowered first because ApplyCommand does
// nothing while it is up. A waiting command goes before a reopening and cancels it.
void TfrmTimeSheet::TemplatesLoaded() {
    applyAfterList_ = false;
    TemplateTree->vstTemplates->expandAll();
    RebuildTemplatesMenu();
    if (CommandRequest) {
        reopen_ = false;
        ApplyCommand();
    } else if (reopen_) {
        reopen_ = false;
        auto request = std::make_unique<TOMS_Request>("showTimeSheet");
        ExecuteRequest(request);
    }
}

// Folders as submenus, templates as entries that run the template.
void TfrmTimeSheet::RebuildTemplatesMenu() {
    pumTemplates->clear();
    std::function<void(QMenu*, PVirtualNode)> fill = [&](QMenu* menu, PVirtualNode parent) {
        for (PVirtualNode node = TemplateTree->vstTemplates->GetFirstChild(parent); node;
             node = TemplateTree->vstTemplates->GetNextSibling(node)) {
            const TTemplateItem* item = TemplateTree->Nodes.TemplateOf(node);
            const QString caption = QString::fromStdString(TemplateTree->vstTemplates->Text(node, 0));
            if (!item) {
                fill(menu->addMenu(caption), node);
                continue;
            }
            // The action outlives this call and the tree may be filled anew before it is chosen,
            // so it carries a copy of the location and not the item pointer.
            const std::string location = item->Storage.Location;
            menu->addAction(caption, this, [this, location] {
                try {
                    TemplateTree->SelectTemplate(location);
                    TemplateTree->acExecute->trigger();
                } catch (const std::exception&) {
                    // A template that went away meanwhile opens nothing.
                }
            });
        }
    };
    fill(pumTemplates, nullptr);
}

// Takes one or two passes. With the list there, the template is opened at once; without it, the
// flag is set and the list asked for, and TemplatesLoaded calls in again. A call in between finds
// the flag set and leaves the request waiting.
void TfrmTimeSheet::ApplyCommand() {
    if (!CommandRequest) return;
    std::string location = TrimWhiteSpace(CommandRequest->GetParam("tmplLocation"));
    if (location.empty()) {
        location = TrimWhiteSpace(LoadTimeSheetDesktop(DesktopFileName()).ReadString(LastUsedSection(), "Location", ""));
        // Written back so that the pass after the list has come finds the location in the request
        // and does not depend on the file again.
        CommandRequest->SetParam("tmplLocation", location);
    }
    if (!applyAfterList_ && TemplateTree->HeadersLoaded) {
        // The parameters are copied out before the request is freed. It is freed before the
        // opening because SelectTemplateToOpen handles events: a list arriving there would make
        // TemplatesLoaded apply the same request a second time.
        const std::string params = CommandRequest->GetParamsText();
        FreeCommandRequest();
        SelectTemplateToOpen(location, params);
    } else if (!applyAfterList_) {
        // Set before asking: should the list come within the call, TemplatesLoaded lowers the
        // flag, and setting it afterwards would leave it up.
        applyAfterList_ = true;
        TemplateTree->RefreshTemplates();
    }
}

// Connection is tested in each round because the events handled may take it away, and the round
// limit ends the wait if it stays busy. The node is looked up after the wait, as the list may have
// changed meanwhile.
void TfrmTimeSheet::SelectTemplateToOpen(const std::string& location, const std::string& params) {
    // The download must not overtake what the connection is busy with.
    for (int rounds = 0; Connection && ConnectionBusy(Connection->Socket.get()) && !QApplication::closingDown() &&
                         rounds < 10000;
         ++rounds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (location.empty() || !TemplateTree->FindTemplateNode(location, {})) return;
    TemplateTree->SelectTemplate(location);
    // Kept until the download comes back: LoadTemplate hands them to the parameters, then
    // ApplyStartStyle clears them.
    StartParams = ParseParamsText(params);
    RunWait(twDownload);
}

// Runs twice for a template that is not open yet. The first call sets openAfterLoad_ and
// downloads; LoadTemplate then calls again with the editors' own storage, which matches, so the
// second call refreshes the data.
void TfrmTimeSheet::ExecuteTemplate(const TTemplateStorage& storage) {
    if (templateOpen_ && SameTemplateStorage(storage, Editors->Storage)) {
        if (CanRefresh()) Refresh();
        return;
    }
    if (!MayCloseTemplate()) return;
    openAfterLoad_ = true;
    TemplateTree->DownloadTemplate();
}

void TfrmTimeSheet::NewTemplate(const TTemplateHeader& header, const TTemplateStorage& storage) {
    if (!MayCloseTemplate()) return;
    loading_ = true;
    try {
        CloseTemplate();
        TTemplateHeader newHeader = header;
        newHeader.Kind = tkTimeSheet;
        TTemplateStorage newStorage = storage;
        newStorage.AsNew = true;
        Editors->NewTemplate(newHeader, newStorage);
        templateOpen_ = true;
        AssignImages();
        BuildNewItemMenus();
        firstRange_ = true;
        SetModified(false);
        UpdateStatus(usNames | usParams);
    } catch (const std::exception& e) {
        ShowError(e.what());
        UpdateStatus(usAll);
    }
    loading_ = false;
    EnableTemplateControls(templateOpen_);
}

void TfrmTimeSheet::LoadTemplate(const TTemplateStorage& storage, const std::string& stream) {
    if (loading_ || TimerWait->isActive()) return;
    loading_ = true;
    UpdateStatus(usPanel0, LangConst("PG_LOADINGDATA"));
    try {
        CloseTemplate();
        TTimeSheetTemplate sheet;
        sheet.LoadFromStream(stream, false);
        if (!sheet.HasRoot()) throw ETemplateError(LangConst("MT_TSTEMPLATEERROR"));
        Editors->LoadTemplate(sheet, storage);
        // Needs the template in the editors, as their parameter list is filled here and their
        // storage names the section. It also has to precede ApplyStartStyle, which empties
        // StartParams.
        RestoreTimeSheetParams(Editors->Params, StartParams, LoadTimeSheetDesktop(DesktopFileName()), ParamsSection());
        Editors->ParamsChanged();
        templateOpen_ = true;
        AssignImages();
        BuildNewItemMenus();
        ApplyStartStyle();
        SetupPlanners();
        // The style value is read after ApplyStartStyle, so a view named by the command has
        // replaced the template's. The number is turned round on the way: 1 becomes 0, 2 becomes
        // -1 and 4 becomes -3.
        if (sheet.GetView() != 0) SelectView(-(ViewFromText(Editors->StyleValue(tsspView)) - 1));
        firstRange_ = true;
        SetModified(false);
        loading_ = false;
        UpdateStatus(usNames | usPanel0 | usParams);
        if (openAfterLoad_) {
            openAfterLoad_ = false;
            ExecuteTemplate(Editors->Storage);
        }
    } catch (const std::exception& e) {
        // Whichever step threw, the editors are emptied and the template counts as closed, so
        // FinishLoading below sets the controls for a window without a template and stops there.
        Editors->CloseTemplate();
        templateOpen_ = false;
        UpdateStatus(usNames | usPanel0);
        ShowError(e.what());
        loading_ = false;
    }
    FinishLoading();
}

// The command's date and view win over the template's; the start
// parameters are used up then.
void TfrmTimeSheet::ApplyStartStyle() {
    if (const auto date = FindParamValue(StartParams, "dtime")) Editors->SetStyleValue(tsspInitDate, *date);
    if (const auto view = FindParamValue(StartParams, "dview")) Editors->SetStyleValue(tsspView, *view);
    StartParams.clear();
    RangeMode = Editors->RangeMode();
}

void TfrmTimeSheet::FinishLoading() {
    EnableTemplateControls(templateOpen_);
    if (!templateOpen_) return;
    if (pcNavigators->currentWidget() == tsViews) pcNavigators->setCurrentWidget(tsCalendar);
    if (TSPBasePlanner* planner = CurrentPlanner()) planner->setFocus();
}

void TfrmTimeSheet::SaveParameterValues() {
    if (!templateOpen_ || !Connection || Editors->Storage.Location.empty()) return;
    const std::string fileName = DesktopFileName();
    if (fileName.empty()) return;
    TIniDocument ini = LoadTimeSheetDesktop(fileName);
    StoreTimeSheetParams(ini, ParamsSection(), Editors->Params);
    // This is the key ApplyCommand reads when a command names no template.
    ini.WriteString(LastUsedSection(), "Location", Editors->Storage.Location);
    ini.WriteString(LastUsedSection(), "User", Editors->Storage.User);
    try {
        ini.Save(fileName);
    } catch (const std::exception&) {
        // Remembering is a convenience: the data are loaded all the same.
    }
}

}  // namespace kx
