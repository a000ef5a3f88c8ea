// Shortcuts made from a window's focused tree or list row, and from the program.
#include "client/ui/shortcuts/shortcut_from_control.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/shortcuts/shortcut_bar.h"
#include "client/ui/shortcuts/shortcut_group_bar.h"
#include "client/ui/shortcuts/shortcut_test_records.h"

namespace kx {
namespace {

// A window of records: an object tree and an object list, whose focused row it tells.
class RecordsWindow : public QWidget, public TShortCutRecordSource {
public:
    // The tag goes to the tree alone; the list is 106 whatever the argument. Tests pass 104 to get
    // a tree that names no command, while the list would still give one. The window title matters
    // too: without a tooltip it becomes the caption of the group the shortcut goes into.
    explicit RecordsWindow(int treeTag) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tree = new QTreeWidget(this));
        layout->addWidget(list = new QListWidget(this));
        tree->setProperty("Tag", treeTag);
        list->setProperty("Tag", 106);
        setWindowTitle("Objekty");
    }
    // The widget asked about is ignored, so the tree and the list tell the same row. Until a test
    // fills Row it stays empty, which stands for a window where nothing is focused.
    std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget&) const override { return Row; }

    QTreeWidget* tree;
    QListWidget* list;
    std::optional<TShortCutRecord> Row;
};

TShortCutRecord Person() { return test::PersonRecord(); }

// Carries what one test shares over several calls: the target list, the options and the error
// texts shown. The options are not reset between calls, so a Shift key or a group set for one call
// still holds for the next.
struct Made {
    TKX_ShortCutList list;
    std::vector<std::string> boxes;
    TShortCutCreation how;
    Made() {
        // The callback captures this, so the object must stay where it was built; a copy would
        // still add its texts to the boxes of the first one.
        how.ErrorBox = [this](const std::string& text) { boxes.push_back(text); };
    }
};

// The calls build on one another: the tooltip and the Shift key set halfway stay in force to the
// end, and the counts below rely on that order.
TEST(ShortcutCreation, AWindowsRowGoesIntoTheGroupOfItsHintOrCaption) {
    RecordsWindow window(106);
    window.Row = Person();
    Made m;
    TKX_ShortCut* shown = CreateShortCut(m.list, window.tree, m.how);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Group->Caption, "Objekty");
    EXPECT_EQ(shown->Command.GetName(), "system.showObject");
    window.setToolTip("Adresář");
    // Shift turns the tree's command from showing the object into making a new one, so this call
    // cannot match the shortcut made above. The tooltip now set also wins over the caption, which
    // sends it to a second group.
    m.how.Keys.Shift = true;
    TKX_ShortCut* fresh = CreateShortCut(m.list, window.tree, m.how);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Group->Caption, "Adresář");
    EXPECT_EQ(fresh->Command.GetName(), "system.newObject");
    // The same row again updates the shortcut; the list view gives its own.
    EXPECT_EQ(CreateShortCut(m.list, window.tree, m.how), fresh);
    // Shift is still down here, yet the list gives the show command: the key changes the outcome
    // for the tree only. The different command makes this a second shortcut in the tooltip's
    // group.
    EXPECT_EQ(CreateShortCut(m.list, window.list, m.how)->Command.GetName(), "system.showObject");
    // Four calls so far, two groups: the caption's at index 0 and the tooltip's at index 1. The
    // latter holds the new-object shortcut and the list's one; the repeated call added nothing.
    EXPECT_EQ(m.list.GetGroupCount(), 2);
    EXPECT_EQ(m.list.GetGroup(1)->GetCount(), 2);
    // A given group wins over the window's.
    m.how.Group = m.list.GetGroup(0);
    // The tooltip would lead to group 1, so landing in group 0 shows that the window's texts are
    // not consulted once a group is given.
    EXPECT_EQ(CreateShortCut(m.list, window.tree, m.how)->Group, m.list.GetGroup(0));
    EXPECT_TRUE(m.boxes.empty());
}

TEST(ShortcutCreation, ASourceWithoutACommandShowsTheBoxAndChangesNothing) {
    // Two ways to have no command: a tree tag that stands for none, although a row is told, and a
    // good tag with no row at all.
    RecordsWindow unknownTag(104), nothingFocused(106);
    unknownTag.Row = Person();
    QWidget plain;
    Made m;
    EXPECT_FALSE(CreateShortCut(m.list, unknownTag.tree, m.how));
    EXPECT_FALSE(CreateShortCut(m.list, nothingFocused.tree, m.how));
    // An assertion that stops the test, because the next line indexes into the vector.
    ASSERT_EQ(m.boxes.size(), 2u);
    EXPECT_EQ(m.boxes[0], "Nelze určit příkaz pro zástupce. (icIndex=-1)\r\nZástupce nebude vytvořen.");
    // The command is settled before the group is made, so a refused source leaves no empty group
    // behind.
    EXPECT_EQ(m.list.GetGroupCount(), 0);
    // A window without hint or caption names no group.
    nothingFocused.Row = Person();
    // With a row set, the command can now be found and the failure moves on to the group. The
    // tooltip was never set, so clearing the title leaves no text to name the group by.
    nothingFocused.setWindowTitle("");
    EXPECT_FALSE(CreateShortCut(m.list, nothingFocused.tree, m.how));
    ASSERT_EQ(m.boxes.size(), 3u);
    EXPECT_EQ(m.boxes[2], "Nepodařilo se najít nebo vytvořit sekci zástupců \"\".\r\nNelze pokračovat ve vytvoření zástupce.");
    EXPECT_EQ(m.list.GetGroupCount(), 0);
    // Other controls are no source at all: no box.
    EXPECT_FALSE(CreateShortCut(m.list, &plain, m.how));
    EXPECT_FALSE(CreateShortCut(m.list, nullptr, m.how));
    EXPECT_EQ(m.boxes.size(), 3u);
}

TEST(ShortcutCreation, TheApplicationObjectOpensTheProgramInTheRunOrOpenGroup) {
    Made m;
    // The path serves twice: whole as the filename parameter, and its base name as the caption.
    // The caption expected below is therefore the name of this test executable, and renaming the
    // target means changing that line.
    m.how.ProgramFile = QCoreApplication::applicationFilePath().toStdString();
    TKX_ShortCut* made = CreateShortCut(m.list, QCoreApplication::instance(), m.how);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Group->Caption, "Spustit nebo otevřít");
    EXPECT_EQ(made->Command.GetName(), "system.shellExec");
    EXPECT_EQ(made->Command.GetParam("filename"), m.how.ProgramFile);
    EXPECT_EQ(made->Caption, "client_ui_shortcuts_tests");
}

TEST(ShortcutCreation, APendingLargeIconIsAskedOfTheSession) {
    RecordsWindow window(106);
    window.Row = Person();
    // Both images are present, so the shortcut is complete at once; the pending index and key ask
    // for a better large image on top of that.
    window.Row->SmallIcon = MakeIcoPicture(16, 0x0000FF);
    window.Row->LargeIcon = MakeIcoPicture(32, 0x0000FF);
    window.Row->PendingImageIndex = 9;
    window.Row->PendingIconKey = "1,77";
    Made m;
    std::vector<std::pair<int, std::string>> asked;
    // The connection is not looked at, since the test window has none to compare; just the index
    // and the key are recorded.
    m.how.RequestLargeIcon = [&asked](TConnectionRec*, int index, const std::string& key) {
        asked.emplace_back(index, key);
    };
    ASSERT_TRUE(CreateShortCut(m.list, window.tree, m.how));
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{9, "1,77"}}));
    // An index of -1 means nothing is pending. The second call still succeeds, but the count stays
    // at the one request made before.
    window.Row->PendingImageIndex = -1;
    ASSERT_TRUE(CreateShortCut(m.list, window.tree, m.how));
    EXPECT_EQ(asked.size(), 1u);
}

// Follows a drop all the way round: the bar calls its hook with its own group, the hook creates
// the shortcut in the list, and the bar then shows the change of that list as an item.
TEST(ShortcutCreation, ASourceDroppedOnABarBecomesAShortcutOfThatGroupInTheBar) {
    Made m;
    QWidget host;
    TShortCutBarHooks hooks;
    hooks.CreateShortCut = [&m](TKX_ShortCutGroup* group, QObject* source, const QMimeData* data) {
        // Group and data are overwritten on each drop, so a later drop on another bar would not
        // keep the earlier group.
        m.how.Group = group;
        m.how.Dropped = data;
        CreateShortCut(m.list, source, m.how);
    };
    // The bar is built over an empty list and the group is added afterwards, so the bar count of 1
    // below proves that it follows the list. Being declared last of these, it is also destroyed
    // before the host and the list it uses.
    TShortCutBar bar(&host, m.list, hooks);
    m.list.AddGroup(false)->SetCaption("Oblíbené");
    ASSERT_EQ(bar.BarCount(), 1);
    RecordsWindow window(106);
    window.Row = Person();
    // Calling an empty std::function throws, so the handler is checked before it is used.
    ASSERT_TRUE(bar.Bar(0)->OnDrop);
    bar.Bar(0)->OnDrop(window.tree, nullptr);
    ASSERT_EQ(bar.Bar(0)->ItemCount(), 1);
    EXPECT_EQ(bar.Bar(0)->Item(0)->text().toStdString(), "Osoba Novák");
    // Still one group: the window's caption would have made a second one had the bar's group not
    // been passed on.
    EXPECT_EQ(m.list.GetGroupCount(), 1);
    // A drag from the tree's viewport is the tree's.
    bar.Bar(0)->OnDrop(window.tree->viewport(), nullptr);
    // The viewport is resolved to its tree, giving the same row and group as before, so the
    // existing shortcut is updated and no second item appears.
    EXPECT_EQ(bar.Bar(0)->ItemCount(), 1);
}

// The selections and bookmarks lists keep their rows to themselves: the
// records they drag tell the object.
TEST(ShortcutCreation, AListThatTellsNoRowGivesTheFirstObjectItDragged) {
    Made m;
    // A plain widget, not a record source, so the row can come from nowhere but the dragged data.
    QWidget window;
    window.setWindowTitle("Výběry");
    auto* tree = new QTreeWidget(&window);
    tree->setProperty("Tag", 107);
    TRecordsMimeData dragged(107);
    TObjectData object;
    object.Name = "Novák";
    object.ClassName = "Osoba";
    object.Key = {1, 77};
    object.ClassKey = {1, 5};
    // The empty second object shows that the first one alone decides; one shortcut with the first
    // object's keys is expected.
    dragged.Objects = {object, TObjectData{}};
    EXPECT_FALSE(CreateShortCut(m.list, tree, m.how));  // nothing dragged, nothing told
    // Only a pointer is stored, so the dragged data has to outlive the call below.
    m.how.Dropped = &dragged;
    TKX_ShortCut* made = CreateShortCut(m.list, tree, m.how);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Command.GetName(), "system.showObject");
    EXPECT_EQ(made->Caption, "Osoba Novák");
    // The numeric key pair is written as text with a comma: {1, 77} becomes "1,77".
    EXPECT_EQ(made->Command.GetParam("key"), "1,77");
    EXPECT_EQ(made->Command.GetParam("ckey"), "1,5");
    EXPECT_EQ(made->Group->Caption, "Výběry");
}

}  // namespace
}  // namespace kx
