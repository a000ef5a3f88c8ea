// The class tree's preview panel offscreen: the layout items and buttons,
// the panel's desktop properties, and the options both class trees take.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

#include "client/core/options/kartex_conf.h"
#include "common/language/language_manager.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "recording_preview_pane.h"

namespace kx {
namespace {

// Drives the class tree window and the classes manager without a server and reads the result back
// from their widgets and properties. The layout tests work on a tree paired with a recording pane,
// which keeps the pages and files it is given, so a test can see both what was shown and that
// nothing was. The panel's state can be changed through menu actions, tool buttons or named
// properties, and the tests check that these views agree after a change. The options test writes
// to the shared settings object and puts a saved copy back at its end.
struct TShownChoice {
    int tag;
    Qt::Orientation orientation;
    bool visible;
    const char* checked;
};

// The choices run in the order bottom, hidden, right. Hiding directly after bottom shows that the
// splitter keeps its vertical orientation while the pane is away, and ending on right brings the
// second pass back to the state the tree was created in.
TEST(ClassTree3Layout, ItemsAndButtonsPlaceOrHideThePreview) {
    test::TTreeWithPane with;
    TfrmClasses& tree = *with.tree;
    tree.resize(600, 400);
    tree.show();
    auto* split = tree.findChild<QSplitter*>("sDetail");
    ASSERT_NE(split, nullptr);
    // Created with the panel on the right.
    EXPECT_EQ(tree.property("DetailLayout").toInt(), 0);
    EXPECT_TRUE(tree.property("DetailVisible").toBool());
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    EXPECT_TRUE(tree.miDetailsRight->isChecked());
    const TShownChoice choices[] = {
        {1, Qt::Vertical, true, "miDetailsBottom"},
        {-1, Qt::Vertical, false, "miHideDetails"},
        {0, Qt::Horizontal, true, "miDetailsRight"},
    };
    // A button is paired with its action here because the checks below compare the two: same
    // checked state, same text.
    const std::pair<QAction*, QToolButton*> pairs[] = {{tree.miHideDetails, tree.tbHideDetails},
                                                       {tree.miDetailsRight, tree.tbDetailsRight},
                                                       {tree.miDetailsBottom, tree.tbDetailsBottom}};
    // The first pass triggers the actions and the second clicks the buttons, so both ways in must
    // lead to the same state.
    for (bool byButton : {false, true})
        for (const TShownChoice& c : choices) {
            // The pair is found by the number stored in the action's data, not by its place in the
            // array: tag 1 matches miDetailsBottom, which stands last.
            for (const auto& [item, button] : pairs)
                if (item->data().toInt() == c.tag) byButton ? button->click() : item->trigger();
            SCOPED_TRACE(c.checked);
            EXPECT_EQ(split->orientation(), c.orientation);
            EXPECT_EQ(with.pane->widget->isVisible(), c.visible);
            EXPECT_EQ(tree.GetDetailVisible(), c.visible);
            for (const auto& [item, button] : pairs) {
                // The three object names differ, so this demands one checked action per step and
                // also that the previous one was released.
                EXPECT_EQ(item->isChecked(), item->objectName() == c.checked) << item->objectName().toStdString();
                EXPECT_EQ(button->isChecked(), item->objectName() == c.checked);
                EXPECT_EQ(button->text(), item->text());
            }
        }
    // A menu item of the tree's popup holds the three choices.
    EXPECT_TRUE(tree.pumList->actions().contains(tree.miDetails->menuAction()));
}

TEST(ClassTree3Layout, DesktopPropertiesRestoreThePanel) {
    test::TTreeWithPane with;
    TfrmClasses& tree = *with.tree;
    tree.resize(600, 400);
    tree.show();
    StringList paths;
    bool visible = false;
    tree.GetDesktopProperties(paths, visible);
    for (const char* p : {"DetailLayout", "DetailVisible", "DetailSize"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
    // The layout goes first because the size is measured along the splitter: with the panel at the
    // bottom, 120 is read back as the pane's height.
    ASSERT_TRUE(tree.setProperty("DetailLayout", 1));
    ASSERT_TRUE(tree.setProperty("DetailSize", 120));
    // Lets the pending layout run, as the pane's geometry is read on the next line.
    QApplication::processEvents();
    EXPECT_EQ(with.pane->widget->height(), 120);
    EXPECT_EQ(tree.property("DetailSize").toInt(), 120);
    EXPECT_TRUE(tree.miDetailsBottom->isChecked());
    // Never smaller than the splitter allows.
    tree.setProperty("DetailSize", 0);
    QApplication::processEvents();
    EXPECT_GT(tree.property("DetailSize").toInt(), 0);
    ASSERT_TRUE(tree.setProperty("DetailVisible", false));
    EXPECT_FALSE(with.pane->widget->isVisible());
    EXPECT_TRUE(tree.miHideDetails->isChecked());
    EXPECT_TRUE(tree.tbHideDetails->isChecked());
    // A hidden panel shows nothing when the focus moves.
    EXPECT_TRUE(with.pane->pages.empty() && with.pane->files.empty());
}

TEST(ClassTree3Layout, ErrorPagesShowTheTextAsText) {
    // An empty text and the literal "Template not found." both lead to this translated sentence.
    const std::string notFound = LangConst("STR_ERROR", "Chyba") + " " + LangConst("MT_TEMPLATENOTFOUND", "Šablona nenalezena.");
    const std::pair<std::string, std::string> cases[] = {
        {"", notFound},
        {"Template not found.", notFound},
        {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"a & \"b\"\nc", "a &amp; &quot;b&quot;<br>c"},
    };
    // In the last case the ampersand has to be escaped before the quotes. The other way round, the
    // &quot; made from a quote would itself turn into &amp;quot;. The line break becomes a tag
    // after escaping, or it would show as text.
    for (const auto& [text, shown] : cases) {
        const std::string page = ClassPreviewErrorPage(text);
        EXPECT_EQ(page, "<BODY style=\"font-family:Tahoma, Arial; font-size:0.66em;margin:8px;border:none;overflow:auto;\">" +
                            shown + "</BODY>")
            << text;
    }
}

TEST(ClassTree3Layout, BothClassTreesTakeColourAndHotTrackingFromTheOptions) {
    // A copy by value, since KartexConf() gives access to the one object that the lines below
    // change.
    const TKartexConf saved = KartexConf();
    // Set before either window exists, so the first checks cover what the windows take up while
    // being built.
    KartexConf().WColor_Classes = 0x00FFEEDD;
    KartexConf().useHotTrack = true;
    test::TTreeWithPane with;
    TfrmKxcClasses manager;
    for (TVirtualStringTree* tree : {with.tree->vstTree, manager.vstTree}) {
        EXPECT_EQ(tree->palette().color(QPalette::Base), ToQColor(0x00FFEEDD));
        EXPECT_TRUE(tree->hasMouseTracking());
    }
    // Changing the setting alone does not reach windows that are already open; AfterOptionsChange
    // makes them read it again.
    KartexConf().useHotTrack = false;
    with.tree->AfterOptionsChange();
    manager.AfterOptionsChange();
    EXPECT_FALSE(with.tree->vstTree->hasMouseTracking());
    EXPECT_FALSE(manager.vstTree->hasMouseTracking());
    KartexConf() = saved;
}

}  // namespace
}  // namespace kx
