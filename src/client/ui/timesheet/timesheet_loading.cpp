// Loading a time sheet's data: the groups once per refresh, the items range
// by range as the planners show new ones, one request at a time from the
// 50 ms TimerWait; the replies routed back; moving in time.
#include <QCalendarWidget>
#include <QFont>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/data/timesheet_requests.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

// Takes the direct children of one root that are select statements, kind 7 or 1, and passes over
// the insert statements beside them. The requests and the readers of their replies both use this
// walk, so statement texts and definitions keep the same order as long as the tree is unchanged.
// Without a root the result is empty.
std::vector<PVirtualNode> TfrmTimeSheet::StatementNodes(bool items) const {
    std::vector<PVirtualNode> nodes;
    PVirtualNode root = items ? Editors->ItemsRoot : Editors->GroupsRoot;
    if (!root) return nodes;
    const int kind = items ? 7 : 1;
    for (PVirtualNode node = Editors->vstDataDef->GetFirstChild(root); node;
         node = Editors->vstDataDef->GetNextSibling(node))
        if (const TTSDataItem* data = TTimeSheetEditors::DataItemOf(node); data && data->Kind == kind)
            nodes.push_back(node);
    return nodes;
}

std::vector<std::string> TfrmTimeSheet::StatementTexts(bool items) const {
    std::vector<std::string> texts;
    // DataItemOf needs no null check here, as StatementNodes returns only nodes that have data.
    for (PVirtualNode node : StatementNodes(items)) texts.push_back(TTimeSheetEditors::DataItemOf(node)->Text());
    return texts;
}

// An active timer means that a loading step is still due, and a refresh would cut into it.
bool TfrmTimeSheet::CanRefresh() const {
    return Connection && templateOpen_ && !TimerWait->isActive() && !loading_;
}

// Starts the whole chain anew: groups, then the first range, then the queued ranges one by one.
// The old timer is stopped first, so that no step of the previous chain runs into the cleared
// data.
void TfrmTimeSheet::Refresh() {
    TimerWait->stop();
    UpdateStatus(usPanel0, LangConst("PG_LOADINGDATA"));
    TSPBasePlanner* planner = CurrentPlanner();
    if (planner) planner->EndInplaceEdit(true);
    // Has to come before ClearData, while the selected item still exists. With none or several
    // selected, null is passed and nothing is selected again after loading.
    RememberItem(planner && planner->SelectedCount() == 1 ? planner->SelectedItems(0) : nullptr, *RememberedItem);
    SaveParameterValues();
    ClearData();
    readFailure_.clear();
    awaitingReply_ = false;
    tbDataRefresh()->setFont(QFont());
    WaitTag = twGroups;
    // Called directly, so the first step does not wait for a timer tick.
    TimerWaitTimer();
}

void TfrmTimeSheet::RunWait(int tag) {
    WaitTag = tag;
    TimerWait->start();
}

// Runs the one step WaitTag names. The timer is stopped first, so each start gives a single tick
// and a step that wants another has to start it again. Without a connection the chain ends here.
void TfrmTimeSheet::TimerWaitTimer() {
    TimerWait->stop();
    if (!Connection) return;
    switch (WaitTag) {
        case twGroups:
            // With group statements the chain goes on when ProcessStream gets their reply; without
            // any there is no reply to wait for, so the next step is set at once.
            if (!StatementNodes(false).empty())
                SendGroupsRequest();
            else
                RunWait(twFirstRange);
            break;
        case twFirstRange: {
            TDateTime date = TimeSheetDate(mcNavigator->selectedDate());
            // The style's initial date counts only the first time. Later refreshes stay at the
            // calendar's date, as does the first one when the style gives none.
            if (firstRange_) {
                firstRange_ = false;
                const std::string init = Editors->StyleValue(tsspInitDate);
                if (!init.empty()) date = DateFromInitText(init, Clock());
            }
            GoToDate({}, date);
            // GoToDate may have caused no request at all. The next step is then still run once,
            // because its branch for an empty queue does the closing work: selecting the
            // remembered item and replacing the loading text.
            if (RequestQueue.Empty() && !awaitingReply_ && !TimerWait->isActive()) RunWait(twNextRange);
            break;
        }
        case twNextRange: SendNextItemsRequest(); break;
        case twFailure: ReportFailure(); break;
        case twRefresh:
            if (CanRefresh()) Refresh();
            break;
        case twDownload:
            if (TemplateTree->vstTemplates->SelectedNodes().size() == 1) {
                openAfterLoad_ = true;
                TemplateTree->DownloadTemplate();
            }
            break;
        default: break;
    }
}

void TfrmTimeSheet::SendGroupsRequest() {
    UpdateStatus(usPanel0, LangConst("PG_LOADINGDATA"));
    awaitingReply_ = true;
    SendStream(BuildGroupsRequest(Editors->Params, StatementTexts(false)), "tsGroupsRequest", "");
}

// Sends one range per call. The reply starts the timer again through ProcessStream, which leads
// back here until the queue is empty.
void TfrmTimeSheet::SendNextItemsRequest() {
    if (RequestQueue.Empty()) {
        // Duplicates are looked for only after the last range, and the list is refilled only if
        // some were removed.
        if (RemoveDuplicateItems(plSource) > 0) FillItemsList(true);
        // The remembered item may have come with any of the ranges, so it is selected only now. It
        // is then forgotten, or the next loaded range would pull the selection back to it.
        if (!KeyIsEmpty(RememberedItem->Key)) {
            SelectItemByKey(RememberedItem->Key, RememberedItem->StartTime(), RememberedItem->EndTime());
            RememberItem(nullptr, *RememberedItem);
        }
        ShowChosenItemInfo();
        // Shows the last read failure, or clears the loading text when there was none.
        UpdateStatus(usPanel0, readFailure_);
        return;
    }
    // The range is still in the queue at this point, so waiting for another tick loses nothing.
    if (ConnectionBusy(Connection->Socket.get())) {
        TimerWait->start();
        return;
    }
    UpdateStatus(usPanel0, LangConst("PG_LOADINGDATA"));
    // The range asked for last goes first, so the view the user has just moved to is served before
    // those already left. The dereference relies on the check for an empty queue above.
    const TItemRange range = *RequestQueue.TakeNewest();
    RequestFrom = range.From;
    RequestTo = range.To;
    const std::vector<std::string> statements = StatementTexts(true);
    if (statements.empty()) {
        UpdateStatus(usPanel0);
        return;
    }
    const TItemsRequest request{Editors->Params, statements, RequestFrom, RequestTo, RangeMode, &plTimeLine->Resources()};
    awaitingReply_ = true;
    SendStream(BuildItemsRequest(request), "tsItemsRequest", "");
}

// Queues a range and decides when it goes out. If the timer was running, it starts over, so ranges
// asked for in quick succession gather in the queue. If nothing is under way and the queue was
// empty, the request is sent at once. In the other cases it only waits: a reply still due starts
// the timer itself.
void TfrmTimeSheet::plSourceRequestItems(TDateTime start, TDateTime end) {
    if (loading_) return;
    const bool running = TimerWait->isActive();
    TimerWait->stop();
    if (!Connection) return;
    const bool wasEmpty = RequestQueue.Empty();
    RequestQueue.Push(start, end);
    if (WaitTag == twNextRange && wasEmpty && !running && !awaitingReply_)
        TimerWaitTimer();
    else if (running)
        TimerWait->start();
}

void TfrmTimeSheet::ProcessStream(TPrcResponse& r) {
    // The name ends at the first space. Without a space find gives npos and substr keeps the whole
    // name.
    const std::string name = r.StreamName.substr(0, r.StreamName.find(' '));
    // Leaves awaitingReply_ set, since this stream does not answer the request that is under way.
    if (SameTextAscii(name, "newFormInfo")) return;
    awaitingReply_ = false;
    if (SameTextAscii(name, "tsGroups")) {
        TakeGroups(r.Stream);
        RunWait(twFirstRange);
    } else if (SameTextAscii(name, "tsItems")) {
        TakeItems(r.Stream);
        // Keeps WaitTag as it is, normally twNextRange from GoToDate, so the next tick takes the
        // following range.
        TimerWait->start();
    } else {
        // A stream of another name counts as a failure, and its full name becomes the text to
        // report.
        ReplyText = r.StreamName;
        WaitTag = twFailure;
        TimerWaitTimer();
    }
}

// The time line's resources are the ones read into; the other planners and the sheet take theirs
// from it. The sheet gets its columns before its rows are built, because a row holds one cell per
// column.
void TfrmTimeSheet::TakeGroups(const std::string& stream) {
    const std::vector<PVirtualNode> nodes = StatementNodes(false);
    const std::vector<PTreeNode> definitions(nodes.begin(), nodes.end());
    TGroupsReading reading{plTimeLine->Resources(), Groups, definitions, {}};
    const TTimeSheetReadResult result = ReadGroups(stream, reading);
    // Set only on failure, so a later range that reads well does not wipe the message before it is
    // shown at the end of loading.
    if (result.Failed) readFailure_ = result.Message();
    // Relies on the pages from tpDay to tpYear being consecutive, with a planner for each.
    for (int page = tpDay; page <= tpYear; ++page) PlannerOfPage(page)->Resources().Assign(plTimeLine->Resources());
    Sheet->SetColumns(plTimeLine->Resources());
    BuildSheetRows();
}

void TfrmTimeSheet::TakeItems(const std::string& stream) {
    const std::vector<PVirtualNode> nodes = StatementNodes(true);
    const std::vector<PTreeNode> definitions(nodes.begin(), nodes.end());
    TItemsReading reading{plSource, &plTimeLine->Resources(), definitions, {}, [this](int percent) {
                              StatusPanels[0]->setText(
                                  QString::fromStdString(LangConst("PG_LOADINGDATA") + std::to_string(percent) + "%"));
                          }};
    const TTimeSheetReadResult result = ReadItems(stream, reading);
    if (result.Failed) readFailure_ = result.Message();
    FillItemsList(true);
    // Forced, because an unforced fill returns while ranges are queued or the connection is busy,
    // and the sheet would stay empty until the last reply.
    if (CurrentPage() == tpSheet) FillSheet(true);
}

void TfrmTimeSheet::ProcessCommand(TPrcResponse& r) {
    const std::string& text = r.Params;
    // These events do not say which request failed. They are put down to an item update only if
    // one is outstanding and no loading reply is awaited; otherwise they end the loading step.
    const bool failure = SameTextAscii(r.Event, "commandFail") || SameTextAscii(r.Event, "commandWarning") ||
                         SameTextAscii(r.Event, "Error");
    if (SameTextAscii(r.Event, "tsItemUpdateDone")) {
        ItemUpdateDone(text);
    } else if (SameTextAscii(r.Event, "tsItemUpdateFailed") || (failure && ItemRequestOutstanding() && !awaitingReply_)) {
        ItemUpdateFailed(text);
    } else if (failure) {
        awaitingReply_ = false;
        ReplyText = text;
        WaitTag = twFailure;
        TimerWaitTimer();
    }
}

// Window message 1025: the object a finished insert names opens in its form.
void TfrmTimeSheet::WMOpenObject() {
    // Takes the text out and leaves it empty, so a second message does not open the same object
    // again.
    const std::string text = std::exchange(PendingOpenText, {});
    const TRPL_KEY key = KeyFromNamedParam("key", text);
    if (OpenDatabase && !KeyIsEmpty(key)) OpenDatabase->OpenObject({}, {}, key);
}

void TfrmTimeSheet::ReportFailure() {
    UpdateStatus(usPanel0);
    // The reply carries line breaks as a backslash and the letter n; these become real ones for
    // the message. The known codes are searched for in the unchanged text.
    const std::string detail = ReplaceAll(ReplyText, "\\n", "\n");
    if (ReplyText.find("EXCEPT_FLAG_TREE_2") != std::string::npos) {
        ShowMessage(0, LangConst("STR_OBJECT_NEWFAILED_EXCEPT_FLAG_TREE_2"), {});
    } else if (ReplyText.find("EXCEPT_CHILD_TYPE") != std::string::npos) {
        ShowMessage(0, LangConst("STR_OBJECT_NEWFAILED_EXCEPT_CHILD_TYPE"), {});
    } else {
        ShowError(detail);
    }
}

void TfrmTimeSheet::ParameterChanged() {
    UpdateStatus(usParams);
    if (KartexConf().TSParamsRefresh) {
        if (CanRefresh()) Refresh();
        return;
    }
    // Without automatic refresh the old data no longer fits the parameters, so it is removed. The
    // bold button shows that a refresh is due until Refresh resets its font.
    ClearData();
    QFont bold;
    bold.setBold(true);
    tbDataRefresh()->setFont(bold);
}

// widgetForAction gives null for an action that is not on the toolbar, and callers use the result
// unchecked, so acRefresh has to stay on tlbDataRefresh.
QWidget* TfrmTimeSheet::tbDataRefresh() const { return tlbDataRefresh->widgetForAction(acRefresh); }

void TfrmTimeSheet::plTimeLineItemHint(const TSPPlanItem* item, QString& hint) const {
    // Without a pattern, or for an item of another class, hint keeps what the caller put in; the
    // sheet presets it with the item's text.
    const std::string pattern = Editors->StyleValue(tsspHint);
    if (const auto* sheetItem = dynamic_cast<const TTSPlanItem*>(item); sheetItem && !pattern.empty())
        hint = QString::fromStdString(ExpandHint(*sheetItem, pattern));
}

// --- Moving in time ---

TDateTime TfrmTimeSheet::ViewDate() const {
    // Month and year give the first day of their period, so every date in one year gives 1 January
    // on the year page. GoToDate compares this value to see whether the view has moved.
    switch (CurrentPage()) {
        case tpDay: return plDay->Date();
        case tpWeek: return plWeek->Date();
        case tpMonth: return plMonth->FirstOfMonth();
        case tpYear: return EncodeDate(plYear->Year(), 1, 1);
        case tpTimeLine: return plTimeLine->StartTime();
        case tpSheet: return Sheet->SheetStart();
        default: return 0;
    }
}

// With 0 steps it only works out the date and does not move. On the sheet page the start of the
// focused row replaces a planner's selection as the starting point.
TDateTime TfrmTimeSheet::StepRange(int steps, const std::string& group) {
    TStepRangeState state;
    state.Page = CurrentPage();
    if (TSPBasePlanner* planner = CurrentPlanner()) {
        std::string resource;
        TDateTime start = 0, end = 0;
        if (planner->GetSelectionRange(resource, start, end)) state.SelectionStart = start;
    }
    TDateTime sheetStart = 0, sheetEnd = 0;
    if (state.Page == tpSheet && Sheet->vstSheet->FocusedNode() && Sheet->SheetFocusedRange(sheetStart, sheetEnd))
        state.SelectionStart = sheetStart;
    state.SheetPeriod = Sheet->WantedPeriod();
    state.ViewDate = ViewDate();
    state.TimeLineDays = plTimeLine->ColTimeSpan() == ctDay;
    const TDateTime date = kx::StepRange(state, steps);
    if (steps != 0) GoToDate(group, date);
    return date;
}

std::string TfrmTimeSheet::GetSelectedResourceName() const {
    TSPBasePlanner* planner = CurrentPlanner();
    if (CurrentPage() == tpSheet && plTimeLine->Resources().Count() > 0) return Sheet->FocusedColumnCaption();
    if (!planner) return {};
    std::string resource;
    TDateTime start = 0, end = 0;
    return planner->GetSelectionRange(resource, start, end) ? resource : std::string();
}

void TfrmTimeSheet::GoToDate(const std::string& group, TDateTime date) {
    if (navigating_) return;
    // Turns away nested calls, such as one from a handler of the calendar's selection change,
    // which setSelectedDate below can raise. The pointer that follows owns nothing: its deleter
    // clears the flag on every way out, exceptions included.
    navigating_ = true;
    // A step that fails leaves the window free for the next one.
    const std::unique_ptr<bool, void (*)(bool*)> navigated(&navigating_, [](bool* flag) { *flag = false; });
    // Set before any view moves, because plSourceRequestItems sends a new range at once only under
    // this tag.
    WaitTag = twNextRange;
    // Read before setSelectedDate below overwrites it, as the target is worked out from the old
    // calendar date.
    const TDateTime calendar = TimeSheetDate(mcNavigator->selectedDate());
    const int page = CurrentPage();
    const TGoToDate target = kx::GoToDate(page, date, calendar, Sheet->SheetStart(), Sheet->WantedPeriod());
    mcNavigator->setSelectedDate(TimeSheetQDate(target.Date));
    const TDateTime before = ViewDate();
    switch (page) {
        case tpDay:
        case tpWeek: static_cast<TSPDayPlanner*>(CurrentPlanner())->SetDate(target.Date); break;
        case tpMonth:
            plMonth->ShowDate(target.Date);
            lbMonthCap->setText(QString::fromStdString(target.MonthCaption));
            break;
        case tpYear: plYear->SetYear(target.Year); break;
        case tpTimeLine: plTimeLine->SetStartTime(target.Date); break;
        case tpSheet:
            // The source asks only for what it never asked for, so a sheet
            // that stays in its period after a refresh is loaded again.
            if (target.SheetMoves || Sheet->SheetStart() == 0) {
                Sheet->SheetDate = target.Date;
                BuildSheetRows();
            }
            plSource.RequestItems(Sheet->SheetStart(), Sheet->SheetEnd());
            if (target.SheetMoves) FillItemsList(false);
            // Not forced: while ranges are still to come it does nothing, and TakeItems fills the
            // sheet when they arrive.
            FillSheet(false);
            break;
        default: break;
    }
    if (TSPBasePlanner* planner = CurrentPlanner()) {
        planner->SelectTimeRange(group, target.Date, target.Date);
        // A view that stays where it was asks again for what a refresh forgot.
        planner->RefreshItems();
    }
    // The same date as before means the view has not moved, as when going from the 3rd to the 20th
    // on the month page; the list is then refilled here.
    if (ViewDate() == before) FillItemsList(false);
}

}  // namespace kx
