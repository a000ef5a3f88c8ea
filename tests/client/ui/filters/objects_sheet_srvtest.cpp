// The objects sheet of a real objectsSheet answer: its columns, their
// alignment, group header rows and the sort order (equal values keep class
// and name ascending in a descending sort), the widths written when the
// window closes, and rows leaving on objectDeleted.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "client/core/options/kartex_conf.h"
#include "client/ui/filters/filter_sheet.h"
#include "common/files/ini_file.h"
#include "filters_server.h"

namespace kx {
namespace {

using test::NameFilter;
using test::WaitUntil;

class ObjectsSheet : public test::FiltersServer {
protected:
    // Hidden columns are left out, so a position in this list equals the sheet's column index only
    // while no hidden column stands before it. The sort test relies on that when it turns the
    // place of "Typ" into a column number.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (int c = 0; c < window->vstSheet->ColumnCount(); ++c)
            if (!window->vstSheet->isColumnHidden(c))
                captions.push_back(window->vstSheet->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        return captions;
    }
};

TEST_F(ObjectsSheet, ColumnsAlignmentGroupsAndSortFollowTheAnswer) {
    // An ASSERT inside a helper leaves only the helper. The wrapper stops the test as well, so the
    // later lines don't run on a filter that was not stored or applied.
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Nov", 
                                                  "<COLUMNS><NAME>Název</NAME><CLASS>Typ</CLASS><LAST_UPDATE>Změněno</LAST_UPDATE></COLUMNS>"
                                                  "<SORT column=\"2\" descending=\"1\"/><GROUPBY column=\"0\"/>")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    ASSERT_NE(window->Sheet, nullptr);
    // Type and caption of each column, printed with a failure so that an unexpected column layout
    // shows at once.
    std::string kinds;
    for (const auto& def : window->Sheet->Columns) kinds += std::to_string(def.Type) + ":" + def.Caption + " ";
    const std::vector<std::string> captions = Captions();
    ASSERT_GE(captions.size(), 2u) << kinds;
    // The class column is sorted descending: Osoba before Firma, and within
    // the equal class Osoba the names stay ascending.
    const int classColumn = int(std::find(captions.begin(), captions.end(), "Typ") - captions.begin());
    // When "Typ" is missing, std::find returns the end and the index equals the size, which this
    // check catches before the index is used.
    ASSERT_LT(classColumn, int(captions.size())) << kinds;
    // Sorts explicitly by the class column, so the expected order does not rest on the SORT
    // element stored with the filter.
    window->SortSheet(classColumn, true);
    std::vector<std::string> rows;
    for (PVirtualNode n = window->vstSheet->GetFirst(); n; n = window->vstSheet->GetNext(n))
        rows.push_back(window->SheetText(n, classColumn) + "/" + window->SheetRow(n)->Object.Name);
    EXPECT_EQ(rows, (std::vector<std::string>{"Osoba/Novák", "Osoba/Nováková", "Firma/Novák a syn"})) << kinds;
    // Times stand right, texts left.
    for (size_t c = 0; c < window->Sheet->Columns.size(); ++c)
        EXPECT_EQ(SheetColumnRightAligned(window->Sheet->Columns[c]), window->Sheet->Columns[c].Type == 6) << kinds;

    // Grouping by the class column: a header row per class, the rows under it.
    window->Sheet->CurrentGroupColumn = classColumn;
    window->GroupSheet();
    std::vector<std::string> tree;
    // The outer loop steps over top-level nodes only and the inner one reads their children, so
    // the indent in the list shows the nesting. SheetRow is asked only for nodes that are not
    // headers.
    for (PVirtualNode n = window->vstSheet->GetFirst(); n; n = window->vstSheet->GetNextSibling(n)) {
        tree.push_back(window->IsHeaderNode(n) ? "[" + window->SheetText(n, 0) + "]" : window->SheetRow(n)->Object.Name);
        for (const auto& child : n->Children) tree.push_back("  " + window->SheetRow(child.get())->Object.Name);
    }
    EXPECT_EQ(tree, (std::vector<std::string>{"[Firma]", "  Novák a syn", "[Osoba]", "  Novák", "  Nováková"}));
    // The class is already told by the header rows, so its own column is hidden while the sheet is
    // grouped by it.
    EXPECT_TRUE(window->vstSheet->isColumnHidden(classColumn));
    // Column 0 removes the groups.
    window->Sheet->CurrentGroupColumn = 0;
    window->GroupSheet();
    // Counts top-level nodes only: while grouped there were two, Firma and Osoba, and without
    // groups the three object rows stand there again.
    int top = 0;
    for (PVirtualNode n = window->vstSheet->GetFirst(); n; n = window->vstSheet->GetNextSibling(n)) ++top;
    EXPECT_EQ(top, 3);
}

TEST_F(ObjectsSheet, ClosingKeepsTheWidthsAt96DpiAndDeletedRowsLeave) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Nov",
                                                  "<COLUMNS><NAME>Název</NAME><CLASS>Typ</CLASS></COLUMNS>")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    const int columns = window->vstSheet->ColumnCount();
    ASSERT_GE(columns, 2);
    window->vstSheet->setColumnWidth(1, 150);
    // Read while the window still exists; the expected stored width below is worked out from it
    // after the window is gone.
    const int dpi = window->logicalDpiX();

    // The server deletes a row's object: the row goes, the count drops.
    KartexConf().ConfirmDelete = false;
    // The row's object ID is taken before the delete, since the row node leaves the tree with its
    // object.
    PVirtualNode first = window->vstSheet->GetFirst();
    window->vstSheet->SetFocusedNode(first);
    window->vstSheet->SetSelected(first, true);
    const int64_t id = window->SheetRow(first)->Object.Key.ID;
    ASSERT_TRUE(window->acDelete->isEnabled()) << window->vstSheet->SelectedNodes().size() << " " << (window->SheetRow(window->vstSheet->FocusedNode()) != nullptr);
    window->acDelete->trigger();
    // The answer comes from the server later, so the count is polled; it goes from three rows to
    // two.
    ASSERT_TRUE(WaitUntil([&] { return window->RecordCount() == 2; })) << ui.AllConsole() << server.ReadLog();
    // The object's row stays in the table after the delete and is only marked by STATE_FLAG 1.
    EXPECT_EQ(Value("SELECT STATE_FLAG AS V FROM OBJECTS WHERE OBJECT_ID = " + std::to_string(id)), "1");
    // Replays the event for the same object by hand. Its row has already left, so the count must
    // stay at 2 rather than drop again.
    TPrcResponse again;
    again.Event = "objectDeleted";
    again.Params = "\"key=1," + std::to_string(id) + "\"";
    window->ProcessCommand(again);
    EXPECT_EQ(window->RecordCount(), 2);

    // The file name is asked for before the reset, because the reset destroys the window and the
    // widths are read from the file afterwards.
    const std::string file = window->DesktopFile();
    window.reset();
    const TIniDocument ini = TIniDocument::Load(file);
    const std::string section = SheetWidthSection(1, "X");
    // Stored widths are scaled to 96 dpi with integer division: 150 pixels stay 150 on a 96 dpi
    // screen and become 100 at 144 dpi.
    EXPECT_EQ(ini.ReadInteger(section, "COL[1]", -1), 150 * 96 / dpi);
    // Column 0 was not resized by the test, so only the presence of a positive width is checked.
    EXPECT_GT(ini.ReadInteger(section, "COL[0]", -1), 0);
}

// Sizes come in bytes and times in milliseconds, both rounded to tenths with a zero tenth dropped:
// 209715 / 1048576 is just under 0.2, 1250 ms gives 1.3, 1000 ms gives "1" and 40 ms rounds down
// to "0".
TEST(ObjectsSheetFigures, SizesAndTimesInTenths) {
    EXPECT_EQ(SheetSizeMb(209715), "0.2");
    EXPECT_EQ(SheetSizeMb(0), "0");
    EXPECT_EQ(SheetSeconds(1250), "1.3");
    EXPECT_EQ(SheetConsoleLine("X", 3, 209715, 1000, 40), "X: 3 řádků, velikost 0.2 Mb, server 1 sec, klient 0 sec.");
    EXPECT_EQ(SheetWidthSection(1, "X"), "Special.FLT.1.X");
    EXPECT_EQ(SheetWidthKey(2), "COL[2]");
    EXPECT_EQ(WidthTo96(150, 144), 100);
}

}  // namespace
}  // namespace kx
