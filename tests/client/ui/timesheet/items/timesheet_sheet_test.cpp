// The time sheet's sheet view on its own offscreen: the periods of a week,
// a month and a year with their shaded and week-ending rows, items placed
// one per cell with the further ones of a cell in child rows of both trees,
// and drops that move an item by whole days or into another group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "common/files/folders.h"
#include "common/text/date_time.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

TDateTime At(int month, int day, int hour, int minute = 0) {
    return EncodeDate(2024, month, day) + (hour * 60 + minute) / 1440.0;
}

TEST(TimeSheetSheetRows, PeriodsHaveTheirRowsShadesAndWeekEnds) {
    struct Case {
        int Period;
        TDateTime Date;
        size_t Rows;
        TDateTime Start, End;
        std::vector<size_t> Shaded, WeekEnds;
    };
    const Case cases[] = {
        // The week of Wednesday 6 March 2024 starts on Monday the 4th.
        {spWeek, EncodeDate(2024, 3, 6), 7, EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 11), {5, 6}, {6}},
        // March 2024: Saturdays 2, 9, ... and Sundays 3, 10, ... (rows from 0).
        {spMonth, EncodeDate(2024, 3, 20), 31, EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 1),
         {1, 2, 8, 9, 15, 16, 22, 23, 29, 30}, {2, 9, 16, 23, 30}},
        {spMonth, EncodeDate(2024, 2, 29), 29, EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 1),
         {2, 3, 9, 10, 16, 17, 23, 24}, {3, 10, 17, 24}},
        {spYear, EncodeDate(2024, 7, 30), 12, EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), {1, 3, 5, 7, 9, 11}, {}},
    };
    for (const Case& c : cases) {
        const TSheetRows rows = BuildSheetPeriods(c.Date, c.Period, 2);
        ASSERT_EQ(rows.Rows.size(), c.Rows) << c.Period;
        EXPECT_EQ(rows.Start, c.Start);
        EXPECT_EQ(rows.End, c.End);
        std::vector<size_t> shaded, weekEnds;
        for (size_t i = 0; i < rows.Rows.size(); ++i) {
            if (rows.Rows[i].Weekend) shaded.push_back(i);
            if (rows.Rows[i].WeekEnd) weekEnds.push_back(i);
            EXPECT_EQ(rows.Rows[i].Cells.size(), 2u);
            if (i > 0) EXPECT_EQ(rows.Rows[i].Start, rows.Rows[i - 1].End);
        }
        EXPECT_EQ(shaded, c.Shaded) << c.Period;
        EXPECT_EQ(weekEnds, c.WeekEnds) << c.Period;
    }
}

class TimeSheetSheet : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        source.ItemClass = [] { return new TTSPlanItem; };
        for (const char* name : {"Alfa", "Beta"}) resources.Add(name);
        sheet = std::make_unique<TTimeSheetSheet>();
        sheet->resize(800, 900);
        sheet->show();
        sheet->SetColumns(resources);
        sheet->BuildRows(EncodeDate(2024, 3, 15), spMonth);
    }
    TTSPlanItem* Add(const std::string& text, TDateTime start, TDateTime end, int group = 0) {
        auto* item = static_cast<TTSPlanItem*>(source.AddItem({}, text, start, end));
        item->SetResourceItem(&resources.Items(group));
        item->MarkSaved();
        return item;
    }
    PVirtualNode Day(TVirtualStringTree* tree, int day) const { return tree->RootNode()->Children.at(size_t(day - 1)).get(); }
    // The items of a day's row and of its child rows in one column.
    std::vector<std::string> Cells(int day, int column) const {
        std::vector<std::string> texts;
        PVirtualNode root = Day(sheet->vstSheet, day);
        const auto text = [&](PVirtualNode node) {
            const TTSPlanItem* item = sheet->CellItem(node, column);
            texts.push_back(item ? item->Text() : "-");
        };
        text(root);
        for (const auto& child : root->Children) text(child.get());
        return texts;
    }
    void Focus(int day, int column) {
        sheet->vstSheet->SetFocusedNode(Day(sheet->vstSheet, day));
        sheet->vstSheet->SetFocusedColumn(column);
        sheet->vstSheet->SetSelected(Day(sheet->vstSheet, day), true);
    }
    bool DropOn(int day, int column) {
        return sheet->DropAt(sheet->vstSheet->CellRect(Day(sheet->vstSheet, day), column).center());
    }

    test::TestFolderRoots roots;
    TSPPlannerResources resources;
    TSPCustomSource source;
    std::unique_ptr<TTimeSheetSheet> sheet;
};

TEST_F(TimeSheetSheet, ThreeItemsOfOneDayAndGroupGiveARootAndTwoChildRowsInBothTrees) {
    Add("A", At(3, 5, 9), At(3, 5, 10));
    Add("B", At(3, 5, 9, 30), At(3, 5, 11));
    Add("C", At(3, 5, 14), At(3, 5, 15));
    Add("D", At(3, 5, 9), At(3, 5, 10), 1);
    sheet->Fill(source);
    EXPECT_EQ(Cells(5, 0), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Cells(5, 1), (std::vector<std::string>{"D", "-", "-"}));
    EXPECT_EQ(Day(sheet->vstHSheet, 5)->ChildCount(), 2u);
    EXPECT_TRUE(Day(sheet->vstHSheet, 5)->Expanded);
    EXPECT_EQ(Day(sheet->vstSheet, 4)->ChildCount(), 0u);
    // The header tree has every row and one empty row more.
    EXPECT_EQ(sheet->vstHSheet->RootNode()->ChildCount(), 32u);
    EXPECT_EQ(sheet->vstHSheet->TotalCount(), sheet->vstSheet->TotalCount() + 1);
    EXPECT_EQ(sheet->vstHSheet->Text(Day(sheet->vstHSheet, 5)->Children[0].get(), 0), "");
}

// The window empties its groups and items (closing, another time sheet):
// the sheet lets go of them first, and while its columns change it announces
// no selection, whose status text would paint cells of the old columns.
TEST_F(TimeSheetSheet, ItLetsGoOfItemsAndGroupsBeforeTheyGoAndAnnouncesOnlyFinishedColumns) {
    Add("A", At(3, 5, 9), At(3, 5, 10));
    Add("B", At(3, 5, 9, 30), At(3, 5, 11), 1);
    sheet->Fill(source);
    int announced = 0, wantColumns = 0;
    sheet->OnSelectionChanged = [&] {
        ++announced;
        EXPECT_EQ(sheet->vstSheet->ColumnCount(), wantColumns) << "announced while the columns changed";
        sheet->grab();  // paints now, as the status bar's repaint does
    };
    // Columns of other groups under a selected cell.
    wantColumns = 2;
    Focus(5, 1);
    TSPPlannerResources others;
    for (const char* name : {"Gama", "Delta", "Epsilon"}) others.Add(name);
    wantColumns = 3;
    sheet->SetColumns(others);
    EXPECT_EQ(sheet->vstSheet->ColumnCount(), 3);
    wantColumns = 2;
    sheet->SetColumns(resources);
    sheet->Fill(source);
    // Letting go announces nothing and leaves nothing to paint.
    Focus(5, 1);
    announced = 0;
    sheet->ForgetItemsAndGroups();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(sheet->vstSheet->TotalCount(), 0u);
    EXPECT_EQ(sheet->vstHSheet->TotalCount(), 0u);
    sheet->grab();
    for (int i = source.Count() - 1; i >= 0; --i) source.DeleteItem(source.Items(i));
    resources.Clear();
    wantColumns = 1;  // the one column without a group
    sheet->SetColumns(resources);
    EXPECT_EQ(sheet->vstSheet->ColumnCount(), 1);
    EXPECT_EQ(sheet->vstSheet->RootNode()->ChildCount(), 31u);
}

TEST_F(TimeSheetSheet, AnItemIsShownInEveryDayItOverlapsAndNotInTheDayItEndsAt) {
    Add("midnight", At(3, 10, 22), At(3, 11, 0));
    Add("night", At(3, 12, 22), At(3, 13, 2));
    Add("before", At(2, 20, 8), At(2, 20, 9));
    sheet->Fill(source);
    EXPECT_EQ(Cells(10, 0), (std::vector<std::string>{"midnight"}));
    EXPECT_EQ(Cells(11, 0), (std::vector<std::string>{"-"}));
    EXPECT_EQ(Cells(12, 0), (std::vector<std::string>{"night"}));
    EXPECT_EQ(Cells(13, 0), (std::vector<std::string>{"night"}));
    // Only items the window lets through are placed.
    sheet->Fill(source, [](const TTSPlanItem& item) { return item.Text() != "night"; });
    EXPECT_EQ(Cells(12, 0), (std::vector<std::string>{"-"}));
}

TEST_F(TimeSheetSheet, ADropOnAnotherDayKeepsTheTimeOfDayAndOnAnotherColumnChangesOnlyTheGroup) {
    TTSPlanItem* item = Add("A", At(3, 5, 9, 15), At(3, 5, 10, 45));
    int saved = 0;
    source.OnItemSave = [&](TSPCustomSource&, TSPPlanItem*) { ++saved; };
    sheet->OnItemsChanged = [&] { sheet->Fill(source); };
    sheet->Fill(source);
    Focus(5, 0);
    ASSERT_TRUE(DropOn(8, 0));
    EXPECT_EQ(item->StartTime(), At(3, 8, 9, 15));
    EXPECT_EQ(item->EndTime(), At(3, 8, 10, 45));
    EXPECT_EQ(item->Resource(), "Alfa");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Cells(8, 0), (std::vector<std::string>{"A"}));
    // The target row became the focused one.
    EXPECT_EQ(sheet->FocusedSheetItem(), item);
    ASSERT_TRUE(DropOn(8, 1));
    EXPECT_EQ(item->StartTime(), At(3, 8, 9, 15));
    EXPECT_EQ(item->Resource(), "Beta");
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(Cells(8, 1), (std::vector<std::string>{"A"}));
    // A drop on the cell it came from changes nothing.
    Focus(8, 1);
    ASSERT_TRUE(DropOn(8, 1));
    EXPECT_EQ(saved, 2);
}

// The row headers follow the cells' scrolling and expanding, and the reverse.
TEST_F(TimeSheetSheet, TheTwoTreesScrollAndExpandTogether) {
    for (int i = 0; i < 4; ++i) Add("A" + std::to_string(i), At(3, 20, 8 + i), At(3, 20, 9 + i));
    sheet->Fill(source);
    sheet->resize(600, 200);
    QApplication::processEvents();
    ASSERT_GT(sheet->vstSheet->verticalScrollBar()->maximum(), 60);
    sheet->vstSheet->verticalScrollBar()->setValue(60);
    EXPECT_EQ(sheet->vstHSheet->verticalScrollBar()->value(), 60);
    sheet->vstHSheet->verticalScrollBar()->setValue(25);
    EXPECT_EQ(sheet->vstSheet->verticalScrollBar()->value(), 25);
    sheet->vstSheet->SetExpanded(Day(sheet->vstSheet, 20), false);
    EXPECT_FALSE(Day(sheet->vstHSheet, 20)->Expanded);
    sheet->vstHSheet->SetExpanded(Day(sheet->vstHSheet, 20), true);
    EXPECT_TRUE(Day(sheet->vstSheet, 20)->Expanded);
}

}  // namespace
}  // namespace kx
