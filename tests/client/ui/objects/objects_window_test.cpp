// The objects window offscreen without a server: the order of siblings,
// the desktop entry and its restore, the detail pane and the rows of the
// system edit grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "client/ui/objects/tree/object_tree_order.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/objects/objects_window_parts.h"
#include "client/ui/objects/grid/sys_edit_rows.h"
#include "common/files/folders.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "common/ui/model/property_paths.h"

namespace kx {
namespace {

// Checks helper functions called directly and objects windows built inside the tests, with results
// read from return values, public widgets and property paths. Node makes the two sides of a
// comparison for the sibling order table. The table-driven tests attach the case's text to a
// failure, since one loop runs all their rows. Layout checks show the window first and let events
// run before they read widths. Regional settings are shared by the whole process, so the test that
// replaces them puts them back before it checks its result.
TObjectData Node(const std::string& cls, const std::string& name, int level, uint8_t children = 0,
                 uint8_t securityRoot = 0) {
    TObjectData d;
    d.ClassName = cls;
    d.Name = name;
    d.LevelIndex = level;
    d.HasChildren = children;
    d.SecurityRoot = securityRoot;
    return d;
}

// One comparison and the sign it must give: -1 puts left before right, 0 is a tie, 1 puts left
// after right.
struct OrderCase {
    const char* what;
    TObjectSortOptions options;
    TObjectData left, right;
    int sign;  // of the comparison
};

TEST(ObjectTree, SiblingOrderFollowsTheSortOptions) {
    // The three values are the sort mode, descending order and children first. Mode 0 sorts by
    // level index, 1 by class and then name, 2 by name alone.
    const TObjectSortOptions byIndex{0, false, true}, byIndexDesc{0, true, true}, byClass{1, false, true},
        byName{2, false, true}, byNameNoChildrenFirst{2, false, false}, byNameDesc{2, true, true};
    // Rows are built so that a wrong rule changes the sign. A child count of 128 has its low seven
    // bits zero, so that node counts as childless and "z" against "a" decides: 1. With a security
    // root on the left, levels 9 and 1 alone would give 1, but the texts "Ax" and "Bx" give -1.
    // Joined without a blank, "Abc" comes before "Abd"; with a blank, "Ab c" would come after "A
    // bd" and the sign would flip.
    const std::vector<OrderCase> cases = {
        {"level index only, names ignored", byIndex, Node("B", "a", 1), Node("A", "z", 2), -1},
        {"level index, equal", byIndex, Node("B", "a", 5), Node("A", "z", 5), 0},
        {"level index descending", byIndexDesc, Node("B", "a", 1), Node("A", "z", 2), 1},
        {"any other mode counts as level index", {7, false, true}, Node("", "z", 1), Node("", "a", 2), -1},
        {"class and name, case-insensitive", byClass, Node("osoba", "Eva", 9), Node("Osoba", "eva", 1), 0},
        {"class before name", byClass, Node("A", "z", 0), Node("B", "a", 0), -1},
        {"name alone", byName, Node("B", "alfa", 0), Node("A", "Beta", 0), -1},
        {"children first", byName, Node("", "z", 0, 1), Node("", "a", 0, 0), -1},
        {"children first off", byNameNoChildrenFirst, Node("", "z", 0, 1), Node("", "a", 0, 0), 1},
        {"children first counts the low seven bits", byName, Node("", "z", 0, 128), Node("", "a", 0, 0), 1},
        {"name descending", byNameDesc, Node("", "a", 0), Node("", "b", 0), 1},
        {"security root on the left compares by text in index order", byIndex, Node("A", "x", 9, 0, 1),
         Node("B", "x", 1), -1},
        {"security root on the right does not", byIndex, Node("B", "x", 9), Node("A", "x", 1, 0, 1), 1},
        {"security root: class and name without a blank", byIndex, Node("Ab", "c", 0, 0, 1), Node("A", "bd", 0),
         -1},
        {"security root ignores children first", byName, Node("Z", "z", 0, 0, 1), Node("A", "a", 0, 1), 1},
    };
    for (const OrderCase& c : cases) {
        const int result = CompareObjectNodes(c.left, c.right, c.options);
        // The comparison promises a sign and no magnitude, so the result is reduced to -1, 0 or 1
        // first; a result of 7 would count as 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.what;
    }
}

TEST(SysEditGrid, FormatErrorDetailsStayInsideTheStream) {
    // The two tags take 12 characters, so position 30 falls among the x's and a window starting 20
    // earlier begins at index 10, inside the first tag.
    const std::string stream = "<DATASET><R>" + std::string(200, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        int64_t position;
        std::string tail;  // after the reason line and the FilePos line
    };
    // The number after # is the decimal code of the character at the position: 60 for "<", 120 for
    // "x". A dash stands there when no character exists, as in an empty stream or at and past the
    // end. A negative position reads the first character, so -4 gives 60 just as 0 does.
    const std::vector<Case> cases = {
        {"empty stream", "", 0, "#-\r\n"},
        {"position 0", "<A>", 0, "#60\r\n<A>"},
        {"position at the end", "<A>", 3, "#-\r\n<A>"},
        {"position past the end", "<A>", 50, "#-\r\n<A>"},
        {"negative position", "<A>", -4, "#60\r\n<A>"},
        {"middle: 20 before, 100 bytes", stream, 30, "#120\r\n" + stream.substr(10, 100)},
    };
    for (const Case& c : cases) {
        const std::string text = FormatErrorDetails(c.bytes, "Reason", c.position);
        // The position is printed as it was passed, so -4 stays -4 here although the excerpt
        // starts from the first character.
        const std::string head = "Reason\r\nFilePos: " + std::to_string(c.position) + "\r\n";
        // Must stop the test on failure: substr with a start beyond the end of a shorter text
        // would throw in the next check.
        ASSERT_EQ(text.substr(0, head.size()), head) << c.what;
        EXPECT_EQ(text.substr(head.size()), c.tail) << c.what;
    }
}

TEST(SysEditGrid, SystemGroupHasTenRowsOn4xAndSixOn3x) {
    // Comparing whole vectors fixes the order of the rows as well as the set of codes. Version 4
    // keeps the six codes of version 3 in front and appends 14, 15, 17 and 18.
    EXPECT_EQ(SystemGroupCodes(4), (std::vector<uint8_t>{11, 12, 13, 8, 9, 10, 14, 15, 17, 18}));
    EXPECT_EQ(SystemGroupCodes(3), (std::vector<uint8_t>{11, 12, 13, 8, 9, 10}));
    TObjectData o;
    o.Key = {1, 5};
    o.Note = "a\r\nb\r\nc";
    o.ClassName = "";
    // Code 12 shows the second number of the key, so {1, 5} gives "5".
    EXPECT_EQ(SysEditObjectValue(o, 12, {}, {}), "5");
    // A CR LF pair turns into one blank, not two, which keeps a note of several lines on a single
    // grid row.
    EXPECT_EQ(SysEditObjectValue(o, 3, {}, {}), "a b c");
    // The path is not part of the object: the caller supplies it and code 0 hands it through
    // unchanged.
    EXPECT_EQ(SysEditObjectValue(o, 0, "Path\\Class", {}), "Path\\Class");
    EXPECT_EQ(SysEditObjectValue(o, 4, {}, {}), "");  // a zero time stays empty
}

// The desktop entry's property paths in the order the window reports them. The test compares
// complete lists, so adding, dropping, renaming or reordering a path must be matched here. Paths
// may step through a child widget and an indexed column before they reach the property.
const std::vector<std::string> kGoldenPaths = {
    "DetailVisible", "nbDetail.Width", "DetailIndex", "vstSysEdit.Header.Columns[0].Width",
    "vstSysEdit.Header.Columns[1].Width", "vstSysEdit.Header.Columns[2].Width", "SE_Expanded_Properties",
    "SE_Expanded_Relations", "SE_Expanded_Times", "SE_Expanded_System", "DocPreviewVisible", "pDocPreview.width",
    "pDocPreview.height", "HistDocPreviewVisible", "pHistDocPreview.width", "pHistDocPreview.height",
    "vstHistory.Header.Columns[0].Width", "vstHistory.Header.Columns[1].Width", "vstHistory.Header.Columns[2].Width",
    "vstHistory.Header.Columns[3].Width", "vstHistory.Header.Columns[4].Width", "tbHistLocation.Down",
    "tbHistContent.Down", "tbHistProperties.Down", "tbHistRelations.Down", "tbHistRelProps.Down"};

TEST(ObjectsWindow, TheWindowIsNamedInItsTitle) {
    TfrmObjects4 window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Objekty");
}

TEST(ObjectsWindow, TheSystemEditPagePostsAndCancelsByItsButtons) {
    TfrmObjects4 window;
    auto* post = window.tsSysEdit->findChild<QToolButton*>("tbPost");
    auto* cancel = window.tsSysEdit->findChild<QToolButton*>("tbCancel");
    // Both lookups go by object name and give null when the name is missing, so they are checked
    // before being dereferenced.
    ASSERT_TRUE(post && cancel);
    // Sharing the window's action lets the button take its text, enabled state and trigger from
    // one place instead of keeping its own.
    EXPECT_EQ(post->defaultAction(), window.acPost);
    EXPECT_EQ(cancel->defaultAction(), window.acCancel);
    EXPECT_EQ(post->text().toStdString(), "Uložit");
    EXPECT_FALSE(window.acPost->isEnabled()) << "nothing to post yet";
}

TEST(ObjectsWindow, TheSystemEditKeysAreCtrlSAndCtrlUOfThisWindow) {
    TfrmObjects4 window;
    EXPECT_EQ(window.acPost->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(window.acCancel->shortcut(), QKeySequence("Ctrl+U"));
    // With this context the key works while the focus is in the widget that holds the action or in
    // one of its children, so another window can use the same keys without an ambiguous shortcut.
    EXPECT_EQ(window.acPost->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_EQ(window.acCancel->shortcutContext(), Qt::WidgetWithChildrenShortcut);
}

TEST(ObjectsWindow, ColumnsFillTheirPanesAsThePanesWiden) {
    TfrmObjects4 window;
    window.resize(1000, 600);
    window.show();
    // The history page is brought to the front before the wait, so that its tree has a real layout
    // when its widths are read.
    window.SetDetailIndex(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The section widths together must reach the viewport's width; one pixel is allowed for
    // rounding.
    const auto fills = [](TVirtualStringTree* tree, int column) {
        int others = 0;
        for (int c = 0; c < tree->header()->count(); ++c)
            if (c != column) others += tree->header()->sectionSize(c);
        return others + tree->header()->sectionSize(column) >= tree->viewport()->width() - 1;
    };
    const struct {
        const char* what;
        TVirtualStringTree* tree;
        int column;
    } cases[] = {{"the object tree's names", window.vstTree, 0}, {"the history's values", window.vstHistory, 3}};
    for (const auto& c : cases) EXPECT_TRUE(fills(c.tree, c.column)) << c.what;
    window.SetDetailIndex(1);
    QApplication::processEvents();
    // A function rather than a stored number, because the tree's width changes between the checks.
    const auto third = [&] { return window.vstSysEdit->width() / 3; };
    EXPECT_NEAR(window.vstSysEdit->header()->sectionSize(0), third(), 1);
    // The name column follows the tree at a third of its width: if the tree gains the full 200
    // pixels, the column gains about 66.
    window.nbDetail->resize(window.nbDetail->width() + 200, window.nbDetail->height());
    QApplication::processEvents();
    EXPECT_NEAR(window.vstSysEdit->header()->sectionSize(0), third(), 1) << "a wider pane, a wider name column";
    window.vstSysEdit->header()->resizeSection(0, 90);  // the user's own width stays
    // Another change of width after the manual resize shows that the column no longer follows the
    // third; a recomputed width would replace the 90.
    window.nbDetail->resize(window.nbDetail->width() - 100, window.nbDetail->height());
    QApplication::processEvents();
    EXPECT_EQ(window.vstSysEdit->header()->sectionSize(0), 90);
}

TEST(SysEditGrid, TimesShowTheirSecondsWhateverTheOptionsTimeFormat) {
    // Held so that the process-wide settings can be put back; the changes below go into a copy.
    const auto settings = RegionalSettings();
    FormatSettings hoursAndMinutes = *settings;
    hoursAndMinutes.shortTimeFormat = hoursAndMinutes.longTimeFormat = "H:mm";
    SetRegionalSettings(hoursAndMinutes);
    const std::string text = SysEditTimeText(EncodeDate(2026, 12, 28) + EncodeTime(14, 5, 37, 0), "d.m.yyyy");
    SetRegionalSettings(*settings);
    // The date and the blank after it take 11 characters, which leaves the time to the next check.
    EXPECT_EQ(text.substr(0, 11), "28.12.2026 ");
    // The hour is left out of the search, so its notation does not matter. The seconds, 37, could
    // not appear if the installed H:mm format were used.
    EXPECT_NE(text.find("05:37"), std::string::npos) << text;
}

TEST(ObjectsWindow, DesktopEntryKeepsItsPathsAndRestoresThem) {
    TfrmObjects4 window;
    window.resize(900, 500);
    window.show();
    StringList paths;
    bool visible = false;
    window.GetDesktopProperties(paths, visible);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), kGoldenPaths);

    const std::vector<std::pair<std::string, std::string>> changed = {
        {"DetailIndex", "2"},
        {"nbDetail.Width", "333"},
        {"vstSysEdit.Header.Columns[0].Width", "77"},
        {"vstSysEdit.Header.Columns[2].Width", "55"},
        {"SE_Expanded_Relations", "False"},
        {"SE_Expanded_System", "False"},
        {"vstHistory.Header.Columns[3].Width", "44"},
        {"tbHistContent.Down", "False"},
        {"tbHistRelProps.Down", "False"},
    };
    for (const auto& [path, value] : changed) SetPropertyByPathStr(&window, path, value);
    // Values are read back for the full list of paths, not just the changed ones, so the second
    // window also receives the settings left at their defaults, in the text form that the getter
    // produces.
    std::map<std::string, std::string> saved;
    for (const std::string& path : paths) GetPropertyByPathEx(&window, path, saved[path]);

    TfrmObjects4 reopened;
    reopened.resize(900, 500);
    reopened.show();
    for (const std::string& path : paths) SetPropertyByPathStr(&reopened, path, saved[path]);
    // A separate loop after everything is set: a later path that disturbs an earlier one, such as
    // a layout change altering a width, shows up here and would be missed by checking right after
    // each assignment.
    for (const std::string& path : paths) {
        std::string value;
        GetPropertyByPathEx(&reopened, path, value);
        EXPECT_EQ(value, saved[path]) << path;
    }
    // The widgets and flags are read directly as well, since a value could survive as text and yet
    // have no effect on the window.
    EXPECT_EQ(reopened.nbDetail->currentIndex(), 2);
    EXPECT_EQ(reopened.nbDetail->width(), 333);
    EXPECT_FALSE(reopened.SE_Expanded_Relations);
    EXPECT_TRUE(reopened.SE_Expanded_Properties);
    EXPECT_FALSE(reopened.HistoryButtons[1]->isChecked());
    EXPECT_TRUE(reopened.HistoryButtons[0]->isChecked());
}

TEST(ObjectsWindow, HidingTheDetailDropsThePreviewFolderAndKeepsTheShare) {
    InitClientFolders();
    TfrmObjects4 window;
    window.resize(1000, 500);
    window.show();
    window.nbDetail->resize(400, window.nbDetail->height());
    // Takes the share from the present widths: 400 of 1000 pixels is 0.4. The pane must therefore
    // have its width before this call.
    window.AfterDesktopLoad();
    EXPECT_DOUBLE_EQ(window.DetailWidthRatio, 400.0 / window.width());
    // 0.4 of 801 is 320.4, so the pane has to come out at 320.
    window.resize(801, 500);
    EXPECT_EQ(window.nbDetail->width(), 320);  // the same share, truncated to whole pixels

    // Names the object whose preview is on show; hiding the detail must both remove that object's
    // folder and empty this key.
    window.DetailKey = {1, 5};
    const std::filesystem::path folder = window.GetPreviewFolder({1, 5});
    EXPECT_EQ(folder.filename().string(), "OBJPREVIEW_1_5");
    // A file in a subfolder makes the removal recursive: deleting a directory that is not empty
    // fails otherwise.
    std::filesystem::create_directories(folder / "sub");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // pane is hidden.
    std::ofstream(folder / "sub" / "page.htm") << "x";
    window.SetDetailVisible(false);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(window.DetailKey.IsEmpty());
    EXPECT_FALSE(window.nbDetail->isVisible());
    EXPECT_FALSE(window.tbStyleShowDetail->isChecked());
    window.SetDetailVisible(true);
    EXPECT_TRUE(window.nbDetail->isVisible());
}

TEST(ObjectsWindow, HintsShowServerTextsAsTheyAre) {
    // The samples hold tags and an ampersand, an empty line in the middle, and a leading qt tag,
    // which Qt would itself take for rich text.
    for (const std::string text : {std::string("<b>bold</b> & <i>more</i>"), std::string("line 1\r\n\r\nline 2"),
                                   std::string("<qt>markup</qt>")}) {
        QTextDocument doc;
        // The hint is parsed as HTML and turned back into plain text, so markup that was not
        // escaped would vanish from the result and fail the comparison.
        doc.setHtml(PlainToolTip(text));
        std::string shown = doc.toPlainText().toStdString();
        std::string wanted = text;
        // A document ends its lines with a line feed alone, so the carriage returns are dropped
        // from the expected text; the empty line still has to be there.
        std::erase(wanted, '\r');
        EXPECT_EQ(shown, wanted);
    }
}

TEST(ObjectTree, TheKeysThatOpenEverythingAreNotTheTrees) {
    TfrmObjects4 window;
    window.show();
    // Three levels are needed: the child must have a node of its own below it, or its staying
    // closed would prove nothing.
    PVirtualNode top = static_cast<PVirtualNode>(window.Nodes->AddChild(nullptr));
    PVirtualNode child = static_cast<PVirtualNode>(window.Nodes->AddChild(top));
    window.Nodes->AddChild(child);
    window.vstTree->SetFocusedNode(top);
    window.vstTree->setFocus();
    // By default a Qt tree view opens everything below the current item on the asterisk, which
    // here would open both top and child.
    QTest::keyClick(window.vstTree, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(window.vstTree, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_FALSE(window.vstTree->isExpanded(window.vstTree->currentIndex()));
    EXPECT_FALSE(child->Expanded);
    // The plain keys still work.
    QTest::keyClick(window.vstTree, Qt::Key_Right);
    EXPECT_TRUE(top->Expanded);
    EXPECT_FALSE(child->Expanded);
}

TEST(ObjectsWindow, WithoutAConnectionTheTreeSaysSo) {
    TfrmObjects4 window;
    EXPECT_EQ(window.EmptyTreeText(), "Není vybrána databáze");
    EXPECT_EQ(window.GetHelpTopic(""), "Objects.htm");
    // A topic named by the caller wins over the window's own page.
    EXPECT_EQ(window.GetHelpTopic("Other.htm"), "Other.htm");
    EXPECT_EQ(window.GetSecHideIndex(), 1);
    EXPECT_EQ(window.GetRequesterFlag(), 1);
    EXPECT_TRUE(window.HandlesOwnRefresh());
}

}  // namespace
}  // namespace kx
