// The time sheet window's state: caption and status, the template closed and
// the data cleared, the controls a template enables, the options, the views
// and panels, the language and the connection.
#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/search_text_tree.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

namespace {

// Looks the text up under the form name TfrmTimeSheet, so component must be the name the language
// files use; def is handed along as the default text.
std::string TimeSheetText(const char* component, const char* property, const char* def) {
    return LangComponentProperty("TfrmTimeSheet", component, property, def);
}

// The action's objectName is the lookup key for both texts, so the name has to be set before this
// runs. Without an own hint the caption doubles as the default tooltip.
void TimeSheetCaption(QAction* action, const char* caption, const char* hint = nullptr) {
    action->setText(QString::fromStdString(TimeSheetText(action->objectName().toUtf8().constData(), "Caption", caption)));
    const std::string tip = TimeSheetText(action->objectName().toUtf8().constData(), "Hint", hint ? hint : caption);
    action->setToolTip(QString::fromStdString(tip));
}

// The planner's time scale from an option's index, kept inside the scale's range.
TSPTimeScale TimeSheetScale(int index) { return TSPTimeScale(std::clamp(index, 0, int(ts1Hour))); }

}  // namespace

bool TfrmTimeSheet::AcceptsCommand(std::string_view commandName) const { return AcceptsTimeSheetCommand(commandName); }

// Reuse depends on the request's name alone: whatever template the window has open, it may take
// over another time sheet command.
bool TfrmTimeSheet::CanReuseForCommand(const TOMS_Request& request) const { return AcceptsCommand(request.GetName()); }

// Level 0 or below hides the actions that add, delete, copy, import, export or save templates. It
// may be called again with a higher level, which shows them again but leaves the designers closed.
void TfrmTimeSheet::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    securityLevel_ = level;
    const bool edit = level > 0;
    for (QAction* a : {TemplateTree->acAddTemplate, TemplateTree->acDelTemplate, TemplateTree->acDuplicate,
                       TemplateTree->acLoadFromFile, TemplateTree->acSaveToFile, tbDesigners, Editors->acSave,
                       Editors->acDiscard})
        a->setVisible(edit);
    // Hiding tbDesigners does not close designers that are already open, so they are closed here
    // as well.
    if (!edit) SetShowDesigners(false);
}

// Adds the property paths that are kept with the desktop. Each path names a component and its
// property, so renaming a component or moving a column of vstItems loses or misplaces the stored
// widths.
void TfrmTimeSheet::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // The list's height travels in the dynamic property Tag, listed below as pItems.Tag. It is
    // taken only while the list is docked at the bottom; otherwise Tag keeps what it held before.
    if (itemsAtBottom_) pItems->setProperty("Tag", pItems->height());
    for (const char* path : {"ShowDesigners", "ShowNavigators", "pDesigners.Width", "pTmpl.Width", "pSQL.Height",
                             "vstHeader.Header.Columns[0].Width", "vstStyle.Header.Columns[0].Width",
                             "vstItems.Header.Columns[0].Width", "vstItems.Header.Columns[2].Width",
                             "vstItems.Header.Columns[3].Width", "vstItems.Header.Columns[4].Width", "pItems.Tag",
                             "ItemsAtBottom"})
        paths.push_back(path);
}

// Sets the window's own texts and also overrides two actions of the template tree. It must run
// before UpdateStatus with usCaption, which builds the window caption from baseCaption_.
void TfrmTimeSheet::TranslateTexts() {
    // The client's date format, whose four-digit years reach every date; it follows the language.
    dtpGoto->setDisplayFormat(PickerFormatToQt(DisplayFormatToPicker(KartexConf().DateFormat)));
    baseCaption_ = TimeSheetText("Self", "Hint", "Časový plán");
    TimeSheetCaption(acRefresh, "Obnovit", "Obnovit data");
    TimeSheetCaption(acEdit, "Otevřít");
    TimeSheetCaption(acDelete, "Odstranit");
    TimeSheetCaption(acGoTo, "Přejít");
    TimeSheetCaption(acPrint, "Tisk");
    TimeSheetCaption(tbRangePrior, "<", "Předchozí");
    TimeSheetCaption(tbRangeNext, ">", "Následující");
    TimeSheetCaption(tbCalPicker, "Kalendář");
    TimeSheetCaption(tbNavigators, "Navigátor");
    TimeSheetCaption(tbDesigners, "Návrh");
    TimeSheetCaption(tbZoomIn, "+", "Zvětšit");
    TimeSheetCaption(tbZoomOut, "-", "Zmenšit");
    TimeSheetCaption(tbGroupBy, "Seskupit");
    TimeSheetCaption(tbPrint2, "Tisk");
    // The order here is the order of the tabs in tsViewCards and of the buttons in SelectView,
    // where the position is the page number. A new view has to take the same position in all of
    // them.
    const std::pair<QAction*, const char*> views[] = {{tbDay, "Den"},        {tbWeek, "Týden"},
                                                      {tbMonth, "Měsíc"},    {tbYear, "Rok"},
                                                      {tbTimeline, "Časová osa"}, {tbSheet, "Tabulka"},
                                                      {tbGantt, "Gantt"}};
    int tab = 0;
    for (const auto& [action, text] : views) {
        TimeSheetCaption(action, text);
        // The tab shows the tooltip that TimeSheetCaption has just set, so the two calls cannot be
        // swapped.
        tsViewCards->setTabText(tab++, action->toolTip());
    }
    tbAdd->setText(QString::fromStdString(TimeSheetText("tbAdd", "Caption", "Nový")));
    tbAdd->setAccessibleName(tbAdd->text());
    lbTmplSel->setText("<a href=\"views\">" + QString::fromStdString(TimeSheetText("lbTmplSel", "Caption", "Pohledy ...")) +
                       "</a>");
    const std::pair<QWidget*, const char*> tabs[] = {
        {tsViews, "Pohledy"}, {tsCalendar, "Kalendář"}, {tsParameters, "Parametry"}, {tsItems, "Položky"}};
    for (const auto& [page, text] : tabs)
        pcNavigators->setTabText(pcNavigators->indexOf(page),
                                 QString::fromStdString(TimeSheetText(page->objectName().toUtf8().constData(), "Caption", text)));
    // The tree's general actions get the time sheet wording here, which is why this has to come
    // after the tree has set its own texts.
    TemplateTree->acExecute->setText(QString::fromStdString(LangConst("STR_OPENTIMESHEET")));
    TemplateTree->acExecute->setToolTip(TemplateTree->acExecute->text());
    TemplateTree->acAddTemplate->setText(QString::fromStdString(LangConst("STR_NEWTIMESHEET")));
    TemplateTree->acAddTemplate->setToolTip(TemplateTree->acAddTemplate->text());
}

// Translates, then closes the open template unless the user cancels. On Cancel the window already
// has the new texts while the modified template stays open.
void TfrmTimeSheet::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    TranslateTexts();
    UpdateStatus(usAll);
    TemplateTree->LanguageChanged();
    // Repeated after the tree's own language change so that the time sheet wording of acExecute
    // and acAddTemplate is the last one set.
    TranslateTexts();
    TranslateOutputTexts();
    Editors->AfterLanguageChange();
    if (!MayCloseTemplate()) return;
    CloseTemplate();
    EnableTemplateControls(false);
}

// The caption is renewed even when CanRefresh says no, so it follows the connection's state
// without any data being requested.
void TfrmTimeSheet::RefreshData() {
    UpdateStatus(usCaption);
    if (CanRefresh()) Refresh();
}

// Returns true at once when no template is open or nothing was changed. Otherwise Yes saves and
// goes on, No goes on with the changes dropped by the caller's CloseTemplate, and Cancel gives
// false, on which callers must leave the template alone.
bool TfrmTimeSheet::MayCloseTemplate() {
    if (!TemplateOpen() || !Modified()) return true;
    const int answer = AskSave(LangConst("MT_TSCHANGED"));
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) Editors->SaveTemplate();
    return true;
}

// Asks about the modified template before anything is touched, so after Cancel the window still
// works on the old connection. The same connection again is a no-op and keeps the open template.
void TfrmTimeSheet::SetConnection(TConnectionRec* connection) {
    if (connection == GetConnection()) return;
    if (!MayCloseTemplate()) return;
    // The tree lets go of the old connection before the form switches, and gets the new one only
    // after the template is closed and the editors have switched too.
    TemplateTree->SetConnection(nullptr);
    TQVC_Form::SetConnection(connection);
    CloseTemplate();
    plDay->Images.clear();
    // The new-item entries belong to the old connection's template; with the menu empty,
    // EnableTemplateControls keeps tbAdd disabled.
    pumNewItems->clear();
    Editors->SetConnection(connection);
    TemplateTree->SetConnection(connection);
    if (connection) {
        // Both flags are set before the list is requested, so that they are in place whenever the
        // loaded list is handled.
        reopen_ = true;
        applyAfterList_ = true;
        TemplateTree->RefreshTemplates();
    } else {
        EnableTemplateControls(false);
    }
    acOutlookSync->setVisible(false);
    UpdateStatus(usAll);
}

bool TfrmTimeSheet::Modified() const { return Editors->Modified(); }

// An unchanged value returns early, so repeated edits do not rebuild the labels and repaint the
// status bar each time. A real change redraws the name, where the star marks a modified template.
void TfrmTimeSheet::SetModified(bool value) {
    if (Editors->Modified() == value) return;
    Editors->SetModified(value);
    UpdateStatus(usNames | usParams);
}

// One text serves every panel named in flags, so two panels with different texts need two calls. A
// flag given without text clears its panel.
void TfrmTimeSheet::UpdateStatus(int flags, const std::string& text) {
    // usAll stops short of panels 2 and 3: UpdateStatus(1) becomes 1+2+4+8+16 = 31, which leaves
    // the bits 32 and 64 unset and those two texts standing. Panel 0 is overwritten, with an empty
    // text by default.
    if (flags & usAll) flags |= usCaption | usNames | usPanel0 | usParams;
    if (flags & usCaption)
        SetCaption(baseCaption_ + ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní")));
    if (flags & usPanel0) StatusPanels[0]->setText(QString::fromStdString(text));
    if (flags & usNames) {
        if (TemplateOpen()) {
            lbCurrentName->setText(QString::fromStdString(Editors->Header.Name + (Modified() ? "*" : "")));
            lbCurrentDescr->setText(QString::fromStdString(Editors->Header.Description));
            StatusPanels[1]->setText(Modified() ? QString::fromStdString(LangConst("STR_MODIFIED")) : QString());
        } else {
            lbCurrentName->setText(QString::fromStdString(LangConst("LB_NOTSEDITED")));
            lbCurrentDescr->clear();
            StatusPanels[1]->clear();
        }
    }
    if (flags & usParams) UpdateParamsInfo();
    if (flags & usPanel2) StatusPanels[2]->setText(QString::fromStdString(text));
    if (flags & usPanel3) StatusPanels[3]->setText(QString::fromStdString(text));
    StatusBar->repaint();
}

// The parameter's value as the summary shows it; empty when it has none to show.
std::string TfrmTimeSheet::ParamSummaryText(const TQueryParam& param) {
    // A special parameter shows its alias, never the raw value; an alias left over from a cleared
    // value is not shown.
    if (!param.Special.empty()) return param.Value.empty() ? std::string() : param.ValueAlias;
    if (!param.EnumItems.empty()) {
        // The entry is looked up before the empty value is ruled out, so an enumeration with an
        // entry for the empty value still shows that entry's text. A value outside the enumeration
        // falls through to the general display text.
        const int entry = IndexOfQueryParamEnumValue(param, param.Value);
        if (entry >= 0) return param.EnumItems[size_t(entry)].Text;
        if (param.Value.empty()) return {};
    }
    return QueryParamDisplayText(param);
}

// Parameters without a value to show are left out, so that empty ones make
// no row of bare commas.
void TfrmTimeSheet::UpdateParamsInfo() {
    const TQueryParamList& params = Editors->Params;
    // A template without parameters hides the label, while one whose parameters are all empty
    // shows the STR_NOPARAMSFILLED text, so the label stays there to be clicked.
    if (params.empty()) {
        lbParamsInfo->setVisible(false);
        return;
    }
    std::string summary;
    for (const TQueryParam& param : params) {
        const std::string text = ParamSummaryText(param);
        if (text.empty()) continue;
        // The comma depends on what is already collected, not on the position: the texts "A", ""
        // and "B" give "(A, B)".
        if (!summary.empty()) summary += ", ";
        summary += text;
    }
    lbParamsInfo->setText(QString::fromStdString("(" + (summary.empty() ? LangConst("STR_NOPARAMSFILLED") : summary) + ")"));
    lbParamsInfo->setVisible(true);
}

// Leaves the window without a template, but does not ask about changes; callers go through
// MayCloseTemplate first. It does not disable the controls either, which is the job of
// EnableTemplateControls.
void TfrmTimeSheet::CloseTemplate() {
    ClearData();
    Editors->CloseTemplate();
    RangeMode = false;
    templateOpen_ = false;
    lbMonthCap->clear();
    StatusPanels[0]->clear();
    StatusPanels[2]->clear();
    // Comes after templateOpen_ is cleared, because the name labels are chosen by TemplateOpen.
    // The missing text empties panels 2 and 3.
    UpdateStatus(usNames | usParams | usPanel2 | usPanel3);
}

// Drops items, groups and waiting requests but keeps the template. Whatever points to a record is
// cleared before the record itself: sheet and list rows before the items, resources and sheet
// columns before Groups.
void TfrmTimeSheet::ClearData() {
    Sheet->ForgetItemsAndGroups();
    vstItems->Clear();
    plSource.BeginUpdate();
    // Runs from the end so that each deletion leaves the indices still to be visited unchanged.
    for (int i = plSource.Count() - 1; i >= 0; --i) plSource.DeleteItem(plSource.Items(i));
    for (int page = tpDay; page <= tpTimeLine; ++page) PlannerOfPage(page)->Resources().Clear();
    // The sheet's columns point at the groups just cleared.
    Sheet->SetColumns(plTimeLine->Resources());
    // Only now does no resource or sheet column refer to these records any more; clearing them
    // earlier would leave dangling pointers.
    Groups.clear();
    plSource.EndUpdate();
    // Ranges still waiting belong to the data just dropped; left in the queue they would be
    // requested for the next template. The source's own requests are cleared for the same reason.
    RequestQueue.Clear();
    plSource.ClearRequests();
    FillItemsList(true);
}

// Switches everything that needs an open template. The views page itself stays available, since
// templates are opened from there.
void TfrmTimeSheet::EnableTemplateControls(bool open) {
    for (QWidget* page : {tsCalendar, tsParameters, tsItems})
        pcNavigators->setTabVisible(pcNavigators->indexOf(page), open);
    tbDesigners->setEnabled(open);
    Editors->setVisible(open && showDesigners_);
    if (!open) Editors->setVisible(false);
    // Needs the new-item menu to be filled beforehand; a template without insert entries leaves
    // the button disabled.
    tbAdd->setEnabled(open && !pumNewItems->isEmpty());
    for (QAction* a : {tbRangePrior, tbRangeNext, tbCalPicker, tbDay, tbWeek, tbMonth, tbYear, tbTimeline, tbSheet})
        a->setEnabled(open);
    tsViewCards->setEnabled(open);
    nbViews->setVisible(open);
    acRefresh->setEnabled(open && Connection);
    const int page = CurrentPage();
    // Month and year have no zoom. SelectView decides this again on each change of page.
    const bool zoom = open && (page == tpDay || page == tpWeek || page == tpTimeLine || page == tpSheet);
    tbZoomIn->setEnabled(zoom);
    tbZoomOut->setEnabled(zoom);
    PlaceItemsList();
}

// Has to be called again whenever the tab texts or the designers' visibility change, as both
// widths are computed from the current state.
void TfrmTimeSheet::KeepTabsWhole() {
    pcNavigators->setMinimumWidth(pcNavigators->tabBar()->sizeHint().width());
    // The designers, while shown, have the room before the view tabs.
    tsViewCards->setMinimumWidth(showDesigners_ ? 0 : tsViewCards->sizeHint().width());
}

void TfrmTimeSheet::ApplyOptions() {
    const TKartexConf& conf = KartexConf();
    pTemplates->setStyleSheet(QString("background-color: %1").arg(ToQColor(conf.WColor_Data).name()));
    SetupPlanners();
    tbGantt->setVisible(false);
    // The views are offered either as toolbar buttons or as tabs, never both; SelectView keeps the
    // two in step so the option can change at any time.
    const bool tabs = conf.TimeSheetKindTabs;
    for (QAction* a : {tbDay, tbWeek, tbMonth, tbYear, tbTimeline, tbSheet}) a->setVisible(!tabs);
    tsViewCards->setVisible(tabs);
    TemplateTree->OptionsChanged();
}

// With TSForceUser the user's options win over everything. Otherwise an open template starts from
// fixed values, and without a template the planners keep the settings they have.
void TfrmTimeSheet::SetupPlanners() {
    const TKartexConf& conf = KartexConf();
    if (conf.TSForceUser) {
        for (int page = tpDay; page <= tpTimeLine; ++page) PlannerOfPage(page)->SetBackgroundColor(conf.TSColor_Back);
        plDay->SetTimeScale(TimeSheetScale(conf.TS_Diary_TimeScale));
        // Option values come from stored settings, so counts are raised to at least 1 and scales
        // clamped into their enumeration: a stored 0 or -3 days shows one day.
        plDay->SetDayCount(std::max(1, conf.TS_Diary_DayCount));
        plWeek->SetTimeScale(TimeSheetScale(conf.TS_Week_TimeScale));
        // Seven days means the calendar week mode; any other count, say 5, shows that many days in
        // vmDays.
        if (conf.TS_Week_DayCount == 7) {
            plWeek->SetViewMode(vmWeek);
        } else {
            plWeek->SetViewMode(vmDays);
            plWeek->SetDayCount(std::max(1, conf.TS_Week_DayCount));
        }
        plDay->SetActiveDayStart(conf.TS_ActStart);
        plDay->SetActiveDayEnd(conf.TS_ActEnd);
        plTimeLine->SetColTimeSpan(TSPColumnTimeSpan(std::clamp(conf.TS_TL_TimeSpan, 0, int(ct1Minute))));
        plTimeLine->SetColCount(std::max(1, conf.TS_TL_ColCount));
    } else if (TemplateOpen()) {
        plDay->SetTimeScale(ts15Minutes);
        plDay->SetDayCount(1);
        plWeek->SetTimeScale(ts30Minutes);
        plWeek->SetViewMode(vmWeek);
        // Times of day are fractions of a day: 8 / 24.0 is 8:00 and 17 / 24.0 is 17:00. The .0
        // matters, since integer division would give 0 for both.
        plDay->SetActiveDayStart(8 / 24.0);
        plDay->SetActiveDayEnd(17 / 24.0);
        plTimeLine->SetColTimeSpan(ct30Minutes);
        plTimeLine->SetColCount(24);
    }
    // The week follows the day planner's active hours in every branch, so this has to stay below
    // both of them.
    plWeek->SetActiveDayStart(plDay->ActiveDayStart());
    plWeek->SetActiveDayEnd(plDay->ActiveDayEnd());
    for (int page = tpDay; page <= tpTimeLine; ++page) PlannerOfPage(page)->PrintFont = plTimeLine->font();
}

// All planners are detached first, so at most one is fed by plSource at a time. For the sheet and
// Gantt pages PlannerOfPage gives null and none is attached.
void TfrmTimeSheet::AttachSource(int page) {
    for (int p = tpDay; p <= tpTimeLine; ++p) PlannerOfPage(p)->SetSource(nullptr);
    if (TSPBasePlanner* planner = PlannerOfPage(page)) planner->SetSource(&plSource);
}

// A page of 0 or more keeps the place in time: date and resource are read from the old view before
// the switch and applied to the new one. A negative page switches without moving: -4 shows the
// timeline, page 4, with date still 0, and the steps that test for date are skipped.
void TfrmTimeSheet::SelectView(int page) {
    TDateTime date = 0;
    std::string group;
    if (page >= 0) {
        // Without a selection the view shows the navigator's day.
        date = StepRange(0, {});
        if (date == 0) date = TimeSheetDate(mcNavigator->selectedDate());
        group = GetSelectedResourceName();
    } else {
        page = -page;
    }
    page = std::clamp(page, int(tpDay), int(tpGantt));
    QAction* const buttons[] = {tbDay, tbWeek, tbMonth, tbYear, tbTimeline, tbSheet, tbGantt};
    for (QAction* button : buttons) button->setChecked(false);
    // Signals are blocked because setting the tab from code would otherwise report a tab change,
    // as if the user had clicked it.
    tsViewCards->blockSignals(true);
    tsViewCards->setCurrentIndex(page);
    tsViewCards->blockSignals(false);
    nbViews->setCurrentIndex(page);
    buttons[page]->setChecked(true);
    if (page == tpTimeLine && date != 0) plTimeLine->SetStartTime(date);
    if (page == tpSheet && date != 0) Sheet->BuildRows(0, Sheet->WantedPeriod());
    const bool zoom = nbViews->isVisible() && (page <= tpWeek || page >= tpTimeLine);
    tbZoomIn->setEnabled(zoom);
    tbZoomOut->setEnabled(zoom);
    // The planner must have its source before GoToDate moves it to the remembered date and
    // resource.
    AttachSource(page);
    if (date != 0) GoToDate(group, date);
}

void TfrmTimeSheet::SetShowDesigners(bool value) {
    if (value == showDesigners_) return;
    Editors->SetShowDesigners(value);  // refused below the designers' level
    // Reads back what the editors accepted instead of trusting value, so a refusal leaves the flag
    // and the button at off.
    showDesigners_ = Editors->ShowDesigners();
    tbDesigners->setChecked(showDesigners_);
    KeepTabsWhole();
}

void TfrmTimeSheet::SetShowNavigators(bool value) {
    if (value == showNavigators_) return;
    showNavigators_ = value;
    tbNavigators->setChecked(value);
    pTmpl->setVisible(value);
}

void TfrmTimeSheet::ShowError(const std::string& detail) { ShowMessage(0, LangConst("MT_COMMONERROR"), detail); }

// Setting caNone keeps the window open when FormCloseQuery refuses. A window already being
// destroyed is not asked, since it can no longer stay.
void TfrmTimeSheet::DoClose(TCloseAction& action) {
    if (!Destroying() && !FormCloseQuery()) {
        action = caNone;
        return;
    }
    // Timers stop and the tree lets go of its connection before the base class closes the form, so
    // no tick runs on a closing window.
    TimerWait->stop();
    TimerMsg->stop();
    TemplateTree->SetConnection(nullptr);
    TQVC_Form::DoClose(action);
}

}  // namespace kx
