// The selections and locks windows and the selections popup offscreen,
// without a server: the list's loads as the windows show them, the detail
// page's full name, the set operation menu and the popup's place.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "client/core/options/kartex_conf.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/pickers/selections_tree.h"
#include "client/ui/selections/locks_window.h"
#include "client/ui/selections/selection_popup.h"
#include "client/ui/selections/selections_window.h"

namespace kx {
namespace {

// Builds the DATASET text that LoadObjects reads, one R element per pair. The id 12 alone gets
// STATE_FLAG 1, which the tests use as a deleted row; another id gets 0. Names go in unescaped, so
// a test name must not hold characters such as & or <.
std::string Objects(const std::vector<std::pair<int, const char*>>& rows) {
    std::string xml = "<DATASET>";
    for (const auto& [id, name] : rows)
        xml += "<R><SOL_ID>1</SOL_ID><OBJECT_ID>" + std::to_string(id) + "</OBJECT_ID><NAME>" + name +
               "</NAME><STATE_FLAG>" + (id == 12 ? "1" : "0") + "</STATE_FLAG></R>";
    return xml + "</DATASET>";
}

// Walks the siblings from the first node and reads column 0, so the names come back in display
// order. Hidden nodes are skipped, because a row can stay in the tree without being shown.
std::vector<std::string> ShownNames(const TObjectsListForm& w) {
    std::vector<std::string> names;
    for (PVirtualNode n = w.vstObjects->GetFirst(); n; n = w.vstObjects->GetNextSibling(n))
        if (w.vstObjects->IsVisible(n)) names.push_back(w.vstObjects->Text(n, 0));
    return names;
}

TEST(ObjectsList, TheWindowsShowTheLoadedRowsSortedByNameAndCountHiddenOnes) {
    TfrmLocks4 w;
    w.show();
    // The rows arrive as Cyril, Adam, Bára, so the expected order can come only from sorting, not
    // from the order of the load.
    w.LoadObjects(Objects({{3, "Cyril"}, {1, "Adam"}, {2, "Bára"}}), ooReplace);
    EXPECT_EQ(ShownNames(w), (std::vector<std::string>{"Adam", "Bára", "Cyril"}));
    w.OperationMode = ooDifference;
    // The second load is combined with the rows already there: {3, 1, 2} minus {1} leaves 2 and 3,
    // that is Bára and Cyril.
    w.LoadObjects(Objects({{1, "Adam"}}), w.OperationMode);
    EXPECT_EQ(ShownNames(w), (std::vector<std::string>{"Bára", "Cyril"}));
    // The locks window focuses nothing after a replace.
    EXPECT_EQ(w.FocusedRow(), -1);
    w.acClearAll->trigger();
    EXPECT_TRUE(ShownNames(w).empty());
    // Two rows were on show before the clear, so a 2 must appear in this status text. Only the
    // digit is looked for, which leaves the wording around it free.
    EXPECT_NE(w.StatusText(2).find('2'), std::string::npos);
}

TEST(LocksWindow, UndeleteWithoutADeletedRowSendsNothingAndIsAlwaysOffered) {
    TfrmLocks4 w;
    w.show();
    w.LoadObjects(Objects({{1, "Adam"}}), ooReplace);
    w.FocusRow(0);
    w.UpdateActions();
    // The focused row has STATE_FLAG 0 and there is no connection, yet the locks window keeps the
    // action enabled. The check therefore sits in UndeleteDocument, which returns nothing for such
    // a row.
    EXPECT_TRUE(w.actUndeleteObject->isEnabled());
    EXPECT_TRUE(w.Rows.UndeleteDocument(w.SelectedRows()).empty());
    w.actUndeleteObject->trigger();  // no connection, no deleted row: nothing happens
    EXPECT_EQ(w.Rows.Count(), 1u);
}

// One full name and the two fields it must split into. The full name is both the input and the
// value expected back from GetFullName.
struct TFullNameCase {
    const char* full;
    const char* path;
    const char* name;
};

class SelectionsWindowFullName : public ::testing::TestWithParam<TFullNameCase> {};

// SetFullName must cut at the last backslash: A\B\C gives the path A\B and the name C. Joining
// them again must return the same text, and an empty path must not leave a leading backslash.
TEST_P(SelectionsWindowFullName, SplitsAtTheLastBackslashAndJoinsBack) {
    TfrmSelections4 w;
    w.SetFullName(GetParam().full);
    EXPECT_EQ(w.cmbPath->currentText().toStdString(), GetParam().path);
    EXPECT_EQ(w.txtName->text().toStdString(), GetParam().name);
    EXPECT_EQ(w.GetFullName(), GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(SelectionsWindow, SelectionsWindowFullName,
                         ::testing::Values(TFullNameCase{"Jen jméno", "", "Jen jméno"},
                                           TFullNameCase{"A\\B\\C", "A\\B", "C"},
                                           TFullNameCase{"Složka\\Výběr", "Složka", "Výběr"}));

// A path made only of blanks counts as no path. Joined literally it would give three blanks, a
// backslash and X instead of plain X.
TEST(SelectionsWindow, APathOfBlanksIsIgnored) {
    TfrmSelections4 w;
    w.cmbPath->setEditText("   ");
    w.txtName->setText("X");
    EXPECT_EQ(w.GetFullName(), "X");
}

TEST(SelectionsWindow, TheSetOperationMenuOffersTheOtherSelectionsFoldersFirst) {
    TfrmSelections4 w;
    // Fills a selection the way the list needs it: Name keeps the whole path, Caption the part
    // after the last backslash. Složka\Beta gives Beta; without a backslash the cut starts at 0
    // and the caption is the whole name.
    auto make = [](const char* name, const char* id) {
        TSelection s;
        s.Name = name;
        const std::string n = name;
        s.Caption = n.substr(n.rfind('\\') == std::string::npos ? 0 : n.rfind('\\') + 1);
        s.Db = "1";
        s.Id = id;
        return s;
    };
    // All the rows share database 1 and differ in Id. Two of them have the caption Alfa (ids 2 and
    // 4), so leaving out the open one by its caption would lose the wrong entry too.
    w.Tree->AddListRow(make("Zeta", "1"));
    w.Tree->AddListRow(make("Alfa", "2"));
    w.Tree->AddListRow(make("Složka\\Beta", "3"));
    // The open selection is left out, and with it the folder it alone fills.
    QTreeWidgetItem* open = w.Tree->AddListRow(make("Prázdná\\Alfa", "4"));
    // Zeta was added before Alfa, so the order expected below depends on the sort. The item
    // returned for the open row is still used after it.
    w.Tree->SortRows();
    w.Tree->Current = open;
    w.MatOperationWithSelections(2);
    EXPECT_EQ(w.OperationMode, ooIntersection);
    std::vector<std::string> captions;
    for (QAction* a : w.ppmSelectionList->actions()) captions.push_back(a->text().toStdString());
    // Four selections less the open one leave Beta, Alfa and Zeta. Beta is reached through its
    // folder Složka, so the top level has three entries, the folder first.
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Složka");
    EXPECT_EQ(captions[1], "Alfa");
    EXPECT_EQ(captions[2], "Zeta");
}

TEST(SelectionsWindow, TheListMenuOffersTheOtherSelectionsUnderEachSetOperation) {
    TfrmSelections4 w;
    TSelection open, other;
    open.Name = open.Caption = "Otevřený";
    other.Name = other.Caption = "Jiný";
    for (TSelection* s : {&open, &other}) s->Db = "1";
    open.Id = "1";
    other.Id = "2";
    w.Tree->Current = w.Tree->AddListRow(open);
    w.Tree->AddListRow(other);
    // Starts from a mode other than ooReplace, so that the reset made when the list menu opens can
    // be seen.
    w.OperationMode = ooUnion;
    // Emitting the signal fills the submenus without putting a menu on the screen.
    emit w.pumList->aboutToShow();
    EXPECT_EQ(w.OperationMode, ooReplace);
    for (int i = 0; i < 4; ++i) {
        // Stops the test when a submenu is empty; the lines below read its first action without
        // another check.
        ASSERT_EQ(w.ListSetMenus[i]->actions().size(), 1) << i;
        EXPECT_EQ(w.ListSetMenus[i]->actions()[0]->text().toStdString(), "Jiný");
        EXPECT_EQ(w.ListSetMenus[i]->title(), w.SetActions[i]->text());
        // Picked there, it combines by that item's operation.
        w.ListSetMenus[i]->actions()[0]->trigger();
        // The submenus follow the order of the operation values, shifted by one: index 0 must set
        // mode 1 and index 3 mode 4.
        EXPECT_EQ(w.OperationMode, i + 1);
    }
}

TEST(SelectionsWindow, ExportWritesTheRowsOrTheSelectedOnes) {
    TfrmSelections4 w;
    w.show();
    w.LoadObjects(Objects({{1, "Adam"}, {2, "Bert"}, {3, "Cyril"}}), ooReplace);
    QTemporaryDir dir;
    // The files are in the program's 8-bit encoding: plain names are read back.
    const auto text = [&](const char* name) {
        // A file that cannot be opened reads as an empty text, so the checks for a contained name
        // fail instead of the test crashing.
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    w.ExportToFile(dir.filePath("vse.csv").toStdString());
    const QString csv = text("vse.csv");
    EXPECT_TRUE(csv.contains("NAME")) << csv.toStdString();
    for (const char* name : {"Adam", "Bert", "Cyril"}) EXPECT_TRUE(csv.contains(QString::fromUtf8(name))) << name;
    w.vstObjects->clearSelection();
    // Selects Adam and Cyril and leaves Bert out, so the next export has a real subset to write.
    for (PVirtualNode n = w.vstObjects->GetFirst(); n; n = w.vstObjects->GetNextSibling(n))
        if (w.vstObjects->Text(n, 0) != "Bert") w.vstObjects->SetSelected(n, true);
    w.ExportToFile(dir.filePath("vyber.xml").toStdString());
    const QString xml = text("vyber.xml");
    // This must hold for the check after it to mean anything: an empty or unread file would lack
    // Bert as well.
    EXPECT_TRUE(xml.contains("Adam") && xml.contains("Cyril")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("Bert")) << xml.toStdString();
}

TEST(SelectionsWindow, CopyAndPasteKeysBelongToTheListAloneAndNeedAConnection) {
    TfrmSelections4 w;
    w.LoadObjects(Objects({{1, "Adam"}}), ooReplace);
    // A widget shortcut fires only while a widget that owns the action has the focus. The list
    // must therefore hold both actions, and the edit fields keep the same keys for their own text.
    for (QAction* action : {w.acCopy, w.acPaste}) {
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
        EXPECT_TRUE(w.vstObjects->actions().contains(action));
    }
    // With the list and a row focused, the missing connection is what is left to disable copy and
    // print. Export works from the loaded rows and stays enabled.
    w.vstObjects->setFocus();
    w.FocusRow(0);
    w.UpdateActions();
    EXPECT_FALSE(w.acCopy->isEnabled());
    EXPECT_FALSE(w.acPrint->isEnabled());
    EXPECT_TRUE(w.acExport->isEnabled());
}

TEST(SelectionsWindow, TheTreesHotTrackingFollowsTheOption) {
    TfrmSelections4 w;
    // The configuration is shared by the tests in this program, so the old value is put back at
    // the end.
    const bool was = KartexConf().useHotTrack;
    for (bool on : {true, false}) {
        KartexConf().useHotTrack = on;
        w.AfterOptionsChange();
        EXPECT_EQ(w.Tree->vstSelections->hasMouseTracking(), on);
    }
    KartexConf().useHotTrack = was;
}

TEST(SelectionsWindow, OpeningASelectionDoesNotMarkItChanged) {
    TfrmSelections4 w;
    TSelection s;
    s.Name = "Složka\\Výběr";
    s.Caption = "Výběr";
    s.Note = "Poznámka";
    s.Db = "1";
    s.Id = "5";
    w.Tree->Current = w.Tree->AddListRow(s);
    const std::string stream = Objects({{1, "Adam"}});
    // The rows come from the given text, so no server is asked. Showing a selection fills the same
    // fields that the user edits, and that filling must not count as a change.
    w.ShowSelection(&w.Tree->SelectionOf(w.Tree->Current), &stream);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.pnlCurrentSelection->text().toStdString(), "  Složka\\Výběr");
    w.txtName->setText("Jiný");
    EXPECT_TRUE(w.IsModified());
    // Only the name field was edited, so the path Složka stays in the title. The star at the end
    // marks the unsaved change.
    EXPECT_EQ(w.pnlCurrentSelection->text().toStdString(), "  Složka\\Jiný*");
}

// Unlike the locks window, this one enables undelete by its state. The rows sort as Adam and
// Smazaný, so row 0 is the plain one and row 1 the one flagged as deleted.
TEST(SelectionsWindow, UndeleteFollowsTheRows) {
    TfrmSelections4 w;
    w.show();
    w.LoadObjects(Objects({{1, "Adam"}, {12, "Smazaný"}}), ooReplace);
    w.FocusRow(0);
    w.UpdateActions();
    EXPECT_FALSE(w.actUndeleteObject->isEnabled());  // no connection and no deleted row
    w.FocusRow(1);
    w.UpdateActions();
    EXPECT_FALSE(w.actUndeleteObject->isEnabled());  // a deleted row, still no connection
}

// The four numbers are edges, not a place and a size: right and bottom are coordinates. The
// expected QRect takes left, top, width and height.
struct TPlaceCase {
    int left, top, right, bottom;
    QRect expected;
};

class SelectionsPopupPlace : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(SelectionsPopupPlace, TheRectanglePlacesThePopupInsideTheWorkArea) {
    const TPlaceCase& c = GetParam();
    // The work area is 1000 by 800 and the default size 451 by 328, so a centred popup starts at
    // (1000 - 451) / 2 = 274 and (800 - 328) / 2 = 236, rounded down.
    const QRect work(0, 0, 1000, 800);
    EXPECT_EQ(SelectionPopupBounds(c.left, c.top, c.right, c.bottom, QSize(451, 328), work), c.expected);
}

// A left of 0 without a size centres the popup, even with a top of 200. A place without a size
// keeps the default one. A full rectangle keeps its size and is pushed back inside: 800 to 1100 is
// 300 wide and moves to 700, and 700 to 900 is 200 high and moves up to 600.
INSTANTIATE_TEST_SUITE_P(
    SelectionsPopup, SelectionsPopupPlace,
    ::testing::Values(TPlaceCase{0, 0, 0, 0, QRect(274, 236, 451, 328)},
                      TPlaceCase{100, 200, 0, 0, QRect(100, 200, 451, 328)},
                      TPlaceCase{0, 200, 0, 0, QRect(274, 236, 451, 328)},
                      TPlaceCase{800, 100, 1100, 300, QRect(700, 100, 300, 200)},
                      TPlaceCase{10, 700, 210, 900, QRect(10, 600, 200, 200)}));

// The false result tells the caller that nothing was picked, and the selection passed in must come
// back as it was.
TEST(SelectionsPopup, WithoutAConnectionNothingShowsAndTheSelectionStays) {
    TSelection s;
    s.Name = "stays";
    EXPECT_FALSE(SelectSelection(nullptr, 0, 0, 0, 0, s));
    EXPECT_EQ(s.Name, "stays");
}

}  // namespace
}  // namespace kx
