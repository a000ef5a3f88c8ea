// The time sheet's items list on the real window offscreen: the rows of the
// shown week, the text and group filters on the list and on every planner,
// the summary of what they let through, the status bar's range texts, the
// drag hint, the list's place, and the zoom and grouping steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/admin/classes/source_language.h"
#include "client/ui/connections/search_text_tree.h"
#include "client/ui/timesheet/list/timesheet_drag_hint.h"
#include "client/ui/timesheet/list/timesheet_list_rules.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/text/date_time.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// A time in March 2024 as a day number plus the fraction of the day. At(4, 10, 30) is 4 March plus
// 630 / 1440 = 0.4375, and hour 0 gives exactly the midnight at which a week begins or ends.
TDateTime At(int day, int hour, int minute = 0) { return EncodeDate(2024, 3, day) + (hour * 60 + minute) / 1440.0; }

class TimeSheetList : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        test::UseSourceLanguage("czech.xml");
        window = std::make_unique<TfrmTimeSheet>();
        // Stands in for the filter's question. It records the text the window proposes, then hands
        // over the next scripted answer. An exhausted script means the question was cancelled and
        // leaves value untouched, while an empty string in the script is a real answer.
        window->AskFilterText = [this](const std::string&, std::string& value) {
            asked.push_back(value);
            if (answer.empty()) return false;
            value = answer.front();
            answer.erase(answer.begin());
            return true;
        };
        window->SelectView(-tpWeek);
        // 4 March 2024 is a Monday, so the shown week runs from At(4, 0) up to At(11, 0). The
        // expected rows and sums below depend on these two edges.
        window->plWeek->SetDate(EncodeDate(2024, 3, 4));
    }
    // Puts an item straight into the window's source, past any server. The tests call
    // FillItemsList(true) afterwards, before they read rows or the summary.
    TTSPlanItem* Add(const std::string& text, TDateTime start, TDateTime end, const std::string& note = {},
                     const std::string& group = {}) {
        auto* item = static_cast<TTSPlanItem*>(window->plSource.AddItem(group, text, start, end));
        item->Note = note;
        return item;
    }
    // Joins column 0, the row's number with its dot, and column 2, its text, into strings such as
    // "1.inside". Rows a filter has hidden are left out unless visibleOnly is false.
    std::vector<std::string> Rows(bool visibleOnly = true) const {
        std::vector<std::string> rows;
        TSearchTextVTree* list = window->vstItems;
        for (PVirtualNode row = list->GetFirst(); row; row = list->GetNextSibling(row))
            if (!visibleOnly || list->IsVisible(row)) rows.push_back(list->Text(row, 0) + list->Text(row, 2));
        return rows;
    }
    // The planner shows the item when its source is attached.
    bool Shown(TSPBasePlanner* planner, const TSPPlanItem* item) const { return planner->CanShowItem(item); }
    // Replaces whatever is left of the old script before it triggers the button. Triggering
    // toggles a checkable action, so this presses the button down only if it was up before.
    void Filter(QAction* button, std::vector<std::string> answers) {
        answer = std::move(answers);
        button->trigger();
    }
    std::string Panel(int i) const { return window->StatusPanels[i]->text().toStdString(); }

    // Declared before the window, so the folder roots exist before it is created and are destroyed
    // after it.
    test::TestFolderRoots roots;
    std::unique_ptr<TfrmTimeSheet> window;
    std::vector<std::string> answer, asked;
};

TEST_F(TimeSheetList, TheWeeksItemsAreListedByStartAndItsEdgesCountAsTheyShould) {
    // An item belongs to the week when it starts before the week's end and ends after its start,
    // both strictly. From 22:00 on the 3rd to midnight of the 4th only touches the edge and is
    // out; two hours longer and it is in.
    const struct {
        const char* text;
        TDateTime start, end;
        bool listed;
    } cases[] = {
        {"ends at the week's start", At(3, 22), At(4, 0), false},
        {"starts at the week's end", At(11, 0), At(11, 2), false},
        {"crosses the week's start", At(3, 22), At(4, 2), true},
        {"ends at the week's end", At(2, 0), At(11, 0), true},
        {"covers the week", At(1, 0), At(12, 0), true},
        {"inside", At(6, 9), At(6, 10), true},
    };
    for (const auto& c : cases) Add(c.text, c.start, c.end);
    window->FillItemsList(true);
    // The order comes from the starts on the 1st, 2nd, 3rd and 6th, not from the order in which
    // the items were added.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.covers the week", "2.ends at the week's end",
                                                "3.crosses the week's start", "4.inside"}));
    // Three items of one day and group are three rows of the flat list.
    window->plSource.Clear();
    // The letter sets the start: a at 8:00, b at 9:00, c at 10:00. Since c is added first, the
    // expected a, b, c can't come from the order of adding.
    for (const char* text : {"c", "a", "b"}) Add(text, At(5, text[0] - 'a' + 8), At(5, 12), {}, "Sál");
    window->FillItemsList(true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.a", "2.b", "3.c"}));
    // The text column sorts by its text, a second click reverses it.
    window->vstItems->Header()->sectionClicked(2);
    window->vstItems->Header()->sectionClicked(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.c", "2.b", "3.a"}));
}

TEST_F(TimeSheetList, TheTextFilterMatchesTextOrNoteInAnyCaseInTheListAndEveryPlanner) {
    TTSPlanItem* room = Add("Meeting ROOM 2", At(4, 9), At(4, 10));
    TTSPlanItem* noted = Add("Porada", At(5, 9), At(5, 11), "v zasedací room A");
    TTSPlanItem* other = Add("Oběd", At(6, 12), At(6, 13), "jídelna");
    window->FillItemsList(true);
    // One, two and one hours make 4 / 24 of a day.
    EXPECT_EQ(Panel(2), ItemsSummaryText(3, 4 / 24.0));
    Filter(window->tbItemsFilter, {"room"});
    EXPECT_TRUE(window->Filtered);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.Meeting ROOM 2", "2.Porada"}));
    // Runs over the page numbers from tpDay to tpTimeLine, so each planner in that range must take
    // the filter over, not only the one on screen.
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        TSPBasePlanner* planner = window->PlannerOfPage(page);
        EXPECT_TRUE(planner->Filtered()) << page;
        // The year planner shows all-day items only.
        if (page == tpYear) continue;
        // The first item matches by its text in capitals, the second only by its note.
        EXPECT_TRUE(Shown(planner, room) && Shown(planner, noted)) << page;
        EXPECT_FALSE(Shown(planner, other)) << page;
    }
    EXPECT_EQ(Panel(2), ItemsSummaryText(2, 3 / 24.0));
    // Up again: everything, the summary of all rows.
    window->tbItemsFilter->trigger();
    EXPECT_FALSE(window->Filtered);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(Shown(window->plWeek, other));
    // Down and cancelled: the button stays down with the text it had.
    Filter(window->tbItemsFilter, {});
    EXPECT_EQ(asked.back(), "room");
    EXPECT_TRUE(window->tbItemsFilter->isChecked());
    EXPECT_EQ(Rows().size(), 2u);
    // An empty text puts the button up.
    window->tbItemsFilter->setChecked(false);
    Filter(window->tbItemsFilter, {""});
    EXPECT_FALSE(window->tbItemsFilter->isChecked());
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(TimeSheetList, TheSummaryCountsTheShownRowsWithTheirTimesClippedToTheView) {
    // The groups are added as resources first, because items whose group has no resource are
    // hidden as soon as any resource exists.
    for (const char* group : {"Alfa", "Beta"}) window->plTimeLine->Resources().Add(group);
    // Only the two hours after midnight lie in the week; of the weekend item below only the hour
    // from 23:00 to 24:00 does.
    Add("night", At(3, 22), At(4, 2), {}, "Alfa");
    Add("morning", At(4, 9), At(4, 10, 30), {}, "Beta");
    Add("weekend", At(10, 23), At(11, 5), {}, "Alfa");
    window->FillItemsList(true);
    // 2 + 1.5 + 1 hours of the week.
    EXPECT_EQ(Panel(2), ItemsSummaryText(3, 4.5 / 24.0));
    EXPECT_EQ(Panel(2), "Položek: 3, celkem 4:30 hod.");
    // Part of the group's name in another case is enough: "alf" keeps both Alfa items, 2 + 1 = 3
    // hours.
    Filter(window->tbItemsGroupFilter, {"alf"});
    EXPECT_EQ(Panel(2), ItemsSummaryText(2, 3 / 24.0));
    // Text and group together.
    Filter(window->tbItemsFilter, {"WEEK"});
    // The row keeps number 3, since numbers count the hidden rows too.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3.weekend"}));
    // One step clears the text and the group filter together.
    window->miClearFilter->trigger();
    EXPECT_EQ(Rows().size(), 3u);
    window->plSource.Clear();
    window->FillItemsList(true);
    // With no rows the panel is empty instead of showing a count of zero.
    EXPECT_EQ(Panel(2), "");
}

TEST_F(TimeSheetList, ItemsOfNoResourceAreHiddenWhileResourcesExistAndRowsShowTheirItems) {
    // A single resource is enough to hide the item of "Sál B", which has none of its own.
    window->plWeek->Resources().Add().SetName("Sál A");
    TTSPlanItem* inA = Add("a", At(4, 9), At(4, 10), {}, "Sál A");
    TTSPlanItem* nowhere = Add("b", At(4, 11), At(4, 12), {}, "Sál B");
    EXPECT_TRUE(Shown(window->plWeek, inA));
    EXPECT_FALSE(Shown(window->plWeek, nowhere));
    EXPECT_FALSE(Shown(window->plWeek, nullptr));
    window->AttachSource(tpWeek);
    window->FillItemsList(true);
    // SelectItemByKey finds the item by this key, so the key must be set before the call.
    inA->Key = {5, 17};
    window->SelectItemByKey({5, 17}, inA->StartTime(), inA->EndTime());
    ASSERT_EQ(window->plWeek->SelectedCount(), 1);
    EXPECT_EQ(window->plWeek->SelectedItems(0), inA);
    EXPECT_EQ(Panel(3), FormatItemTime(*inA, false, 0, true));
    window->RemoveItemRow(nowhere);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1.a"}));
    // An item that leaves the source takes its row along.
    window->plSource.DeleteItem(inA);
    // Asks for hidden rows as well, so both rows must really be gone and not just filtered out.
    EXPECT_TRUE(Rows(false).empty());
}

TEST_F(TimeSheetList, TheListMovesUnderThePlannerAndBack) {
    window->SetItemsAtBottom(true);
    // The same panel changes its parent; there is no second list to keep in step. Its navigator
    // tab is hidden meanwhile, as it would have nothing to show.
    EXPECT_EQ(window->pItems->parentWidget(), window->seItems);
    EXPECT_TRUE(window->miItemsAtBottom->isChecked());
    EXPECT_FALSE(window->pcNavigators->isTabVisible(window->pcNavigators->indexOf(window->tsItems)));
    window->miItemsAtBottom->trigger();
    EXPECT_EQ(window->pItems->parentWidget(), window->tsItems);
    EXPECT_FALSE(window->GetItemsAtBottom());
}

TEST_F(TimeSheetList, RangesAreDescribedWithTheirDurations) {
    const TItemTimeFormats f{"d.m.yyyy", "h:nn"};
    // The first argument asks for the date of a range within one day. A range without length shows
    // its start alone, with no duration.
    EXPECT_EQ(RangeInfoText(false, At(4, 9), At(4, 10, 30), f), "9:00 - 10:30, 1:30 hod.");
    EXPECT_EQ(RangeInfoText(true, At(4, 9), At(4, 10, 30), f), "4.3.2024 9:00 - 10:30, 1:30 hod.");
    EXPECT_EQ(RangeInfoText(true, At(4, 9), At(4, 9), f), "4.3.2024 9:00");
    // From midnight to midnight the times are dropped. One day shows a single date; for three days
    // the second date is the exclusive end, so 4.3. to 7.3. is 72 hours.
    EXPECT_EQ(RangeInfoText(false, At(4, 0), At(5, 0), f), "4.3.2024, 24:00 hod.");
    EXPECT_EQ(RangeInfoText(false, At(4, 0), At(7, 0), f), "4.3.2024 - 7.3.2024, 72:00 hod.");
    // A range across midnight names both dates even though the flag is false.
    EXPECT_EQ(RangeInfoText(false, At(4, 22), At(5, 2), f), "4.3.2024 22:00 - 5.3.2024 2:00, 4:00 hod.");
}

TEST_F(TimeSheetList, ASelectionOfTheDayPlannerIsDescribedInTheStatusBar) {
    window->SelectView(-tpDay);
    window->AttachSource(tpDay);
    // The scale decides the result. The selection ends at 10:15, and with 15 minute cells the cell
    // beginning there is included, so the text runs to 10:30 and the duration is 1:30.
    window->plDay->SetTimeScale(ts15Minutes);
    window->plDay->SetDate(EncodeDate(2024, 3, 4));
    window->plDay->SelectTimeRange({}, At(4, 9), At(4, 10, 15));
    window->ShowRangeInfo(false, 0, 0);
    EXPECT_EQ(Panel(3), RangeInfoText(false, At(4, 9), At(4, 10, 30), ClientItemTimeFormats()));
    // The expected text above comes from the same function as the panel's, so these two checks pin
    // down the separator and the duration on their own.
    EXPECT_NE(Panel(3).find(" - "), std::string::npos);
    EXPECT_NE(Panel(3).find(", 1:30 hod."), std::string::npos);
}

TEST_F(TimeSheetList, ZoomAndGroupingStepAsTheButtonsSay) {
    // Steps change the span, the count or both: 96 hours zoom out to 5 days and 5 days zoom back
    // in to 96 hours, while 24 hours zoom in to 22. The steps whose from and to are equal must
    // leave the zoom as it is.
    const struct {
        TTimelineZoom from;
        bool in;
        TTimelineZoom to;
    } steps[] = {
        {{ctHour, 96}, false, {ctDay, 5}},      {{ctDay, 5}, true, {ctHour, 96}},
        {{ct30Minutes, 12}, false, {ctHour, 8}}, {{ctHour, 8}, true, {ct30Minutes, 12}},
        {{ct30Minutes, 2}, true, {ct30Minutes, 2}}, {{ctDay, 93}, false, {ctDay, 93}},
        {{ctHour, 24}, true, {ctHour, 22}},      {{ct1Minute, 10}, true, {ct1Minute, 10}},
    };
    for (const auto& s : steps) EXPECT_EQ(ZoomTimeline(s.from, s.in), s.to) << s.from.Span << " " << s.from.Count;
    window->SelectView(-tpTimeLine);
    window->plTimeLine->SetColTimeSpan(ctHour);
    window->plTimeLine->SetColCount(96);
    window->tbZoomOutClick();
    EXPECT_EQ(window->plTimeLine->ColTimeSpan(), ctDay);
    EXPECT_EQ(window->plTimeLine->ColCount(), 5);
    window->SelectView(-tpDay);
    window->plDay->SetTimeScale(ts5Minutes);
    window->tbZoomInClick();
    // Five minutes stay as they are when zoomed in; one step out gives ten.
    EXPECT_EQ(window->plDay->TimeScale(), ts5Minutes);
    window->tbZoomOutClick();
    EXPECT_EQ(window->plDay->TimeScale(), ts10Minutes);
    // The grouping button steps the timeline's grouping on four planners.
    window->miGBNoneClick(0);
    window->tbGroupByClick();
    EXPECT_EQ(window->plTimeLine->GroupBy(), grResource);
    window->tbGroupByClick();
    EXPECT_EQ(window->plMonth->GroupBy(), grDate);
    // Opening the menu is what ticks the entry of the current grouping.
    window->pumGroupByPopup();
    EXPECT_TRUE(window->miGBDate->isChecked());
    window->tbGroupByClick();
    EXPECT_EQ(window->plDay->GroupBy(), grNone);
}

TEST_F(TimeSheetList, AfterAHideTheDragHintSkipsOneShow) {
    window->ShowDragHint({100, 100}, "9:00 - 10:00");
    ASSERT_NE(TimeSheetDragHintWindow(), nullptr);
    window->HideDragHint();
    // Hiding makes the next show do nothing; the one after it shows the hint again.
    window->ShowDragHint({100, 100}, "9:00 - 10:00");
    EXPECT_FALSE(TimeSheetDragHintWindow()->isVisible());
    window->ShowDragHint({100, 100}, "9:00 - 10:00");
    EXPECT_TRUE(TimeSheetDragHintWindow()->isVisible());
    // The hint ends 8 pixels above the point. QRect::bottom() is the last row inside the
    // rectangle, hence the further 1: 100 - 8 - 1 = 91.
    EXPECT_EQ(TimeSheetDragHintWindow()->geometry().bottom(), 100 - 8 - 1);
    window->HideDragHint();
}


// At the window's first size, with a time sheet open and its name and
// description in the caption, the navigator's page tabs and the view tabs
// show their whole texts: no tab cut short, no scroll arrows (before, the
// navigator's tabs read "Pohl...", "Kalen..." and the view tabs scrolled).
TEST_F(TimeSheetList, TheNavigatorAndViewTabsShowWholeAtTheFirstSize) {
    window->show();
    window->EnableTemplateControls(true);
    window->lbCurrentName->setText("Rozvrh místností");
    window->lbCurrentDescr->setText("Rezervace místností po týdnech a jejich vybavení podle skupin uživatelů");
    // The new texts and the showing take effect through posted events, so sizes are measured only
    // after these have run.
    test::DrainEvents();
    const QTabBar* navigators = window->pcNavigators->tabBar();
    int shown = 0;
    for (int i = 0; i < navigators->count(); ++i) {
        if (!navigators->isTabVisible(i)) continue;
        SCOPED_TRACE(navigators->tabText(i).toStdString());
        ++shown;
        // tabText returns the full text even when the tab draws it shortened, so only the tab's
        // width compared with the text's width reveals a cut.
        EXPECT_GT(navigators->tabRect(i).width(), navigators->fontMetrics().horizontalAdvance(navigators->tabText(i)));
        EXPECT_LE(navigators->tabRect(i).right(), navigators->width());
    }
    // Keeps the loop from passing with too few tabs looked at.
    EXPECT_EQ(shown, 4);
    // A tab bar narrower than its size hint has to shorten its tabs or scroll them.
    EXPECT_GE(navigators->width(), navigators->sizeHint().width());
    const QTabBar* views = window->tsViewCards;
    ASSERT_TRUE(views->isVisible());
    EXPECT_GE(views->width(), views->sizeHint().width());
    for (int i = 0; i < views->count(); ++i)
        if (views->isTabVisible(i)) EXPECT_LE(views->tabRect(i).right(), views->width()) << i;
}

}  // namespace
}  // namespace kx
