// The shortcuts window offscreen on a copy of a real list: moves, drops,
// new entries, deletion, visibility, export and import through real files,
// and closing with or without taking the copy.
#include "client/ui/shortcuts/shortcuts_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/ui/shortcuts/shortcut_moves.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// Gives each shortcut a command named after its caption, "a1" becoming "system.a1", so no two of
// them in a test share a command unless they share a caption.
TKX_ShortCutGroup* AddGroup(TKX_ShortCutList& list, const std::string& caption, const Names& shortCuts) {
    TKX_ShortCutGroup* group = list.AddGroup(false);
    group->SetCaption(caption);
    for (const std::string& name : shortCuts) {
        TKX_ShortCut* s = group->AddShortCut(false);
        s->SetCaption(name);
        s->Command.SetName("system." + name);
    }
    return group;
}

// Lists the shortcuts in stored order and includes hidden ones, so it checks position and presence
// but not visibility.
Names Captions(const TKX_ShortCutGroup& group) {
    Names names;
    for (const auto& s : group.ShortCuts) names.push_back(s->Caption);
    return names;
}

Names GroupCaptions(const TKX_ShortCutList& list) {
    Names names;
    for (const auto& g : list.Groups) names.push_back(g->Caption);
    return names;
}

// Reads in binary so that line ends are compared as they are. A file that cannot be opened gives
// an empty string, and two missing files would look equal, so callers check existence first.
std::string FileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// B and C are selected. Moving them down one at a time in list order would undo itself: B passes
// C, then C passes B, and the order is A, B, C, D again. The block has to be worked from the end
// it moves towards.
TEST(ShortcutsWindowMoves, SelectedShortcutsMoveTogether) {
    struct Case {
        bool down;
        Names expected;
    } cases[] = {{true, {"A", "D", "B", "C"}}, {false, {"B", "C", "A", "D"}}};
    for (const Case& c : cases) {
        TKX_ShortCutList list;
        TKX_ShortCutGroup* group = AddGroup(list, "G", {"A", "B", "C", "D"});
        const TShortCutEntries selected{group->GetItem(1), group->GetItem(2)};
        EXPECT_TRUE(c.down ? MoveEntriesDown(selected) : MoveEntriesUp(selected));
        EXPECT_EQ(Captions(*group), c.expected);
    }
}

TEST(ShortcutsWindowMoves, AtTheEdgeOfAGroupAShortcutChangesGroup) {
    TKX_ShortCutList list;
    TKX_ShortCutGroup* first = AddGroup(list, "G1", {"a", "b"});
    TKX_ShortCutGroup* second = AddGroup(list, "G2", {"c", "d"});
    // Being the first of its group, "c" has no place above it there and goes to the end of the
    // group before.
    EXPECT_TRUE(MoveEntriesUp({second->GetItem(0)}));
    EXPECT_EQ(Captions(*first), (Names{"a", "b", "c"}));
    // Now "b" and "c" stand at the end of the first group. Both cross to the top of the second one
    // and keep their order.
    EXPECT_TRUE(MoveEntriesDown({first->GetItem(1), first->GetItem(2)}));
    EXPECT_EQ(Captions(*first), (Names{"a"}));
    EXPECT_EQ(Captions(*second), (Names{"b", "c", "d"}));
    EXPECT_FALSE(MoveEntriesUp({first->GetItem(0)}));    // nothing above the first group
    EXPECT_FALSE(MoveEntriesDown({second->GetItem(2)}));  // nothing below the last
    // Entries may be groups as well; these trade places as wholes, with their shortcuts.
    EXPECT_TRUE(MoveEntriesUp({second}));
    EXPECT_EQ(GroupCaptions(list), (Names{"G2", "G1"}));
}

TEST(ShortcutsWindowMoves, DropsFollowTheirKind) {
    TKX_ShortCutList list;
    TKX_ShortCutGroup* first = AddGroup(list, "G1", {"a", "b", "c"});
    TKX_ShortCutGroup* second = AddGroup(list, "G2", {"d"});
    TKX_ShortCutGroup* third = AddGroup(list, "G3", {});
    EXPECT_FALSE(CanDropEntries({first}, second->GetItem(0), sdAbove));   // a group onto a shortcut's place
    EXPECT_FALSE(CanDropEntries({first->GetItem(0)}, second, sdAbove));  // a shortcut between groups
    // An entry cannot be dropped beside itself.
    EXPECT_FALSE(CanDropEntries({first->GetItem(0)}, first->GetItem(0), sdBelow));
    // Several entries land below the target in the order they were given: "d" is followed by "a"
    // and then "b".
    DropEntries({first->GetItem(0), first->GetItem(1)}, second->GetItem(0), sdBelow);
    EXPECT_EQ(Captions(*second), (Names{"d", "a", "b"}));
    // Item 1 is "a" after the drop before; each step here starts from the order the previous one
    // left.
    DropEntries({second->GetItem(1)}, second->GetItem(0), sdAbove);
    EXPECT_EQ(Captions(*second), (Names{"a", "d", "b"}));
    // Onto a group means into it, whereas above or below a shortcut gives an exact place. The
    // third group was empty, so "a" is its only entry.
    DropEntries({second->GetItem(0)}, third, sdOnto);
    EXPECT_EQ(Captions(*third), (Names{"a"}));
    DropEntries({third}, first, sdAbove);
    EXPECT_EQ(GroupCaptions(list), (Names{"G3", "G1", "G2"}));
}

// Sets up two lists: the client's own, and the window's working copy made from it. Actions change
// the copy; tests look at the client's list to see whether closing or OK carried the changes over.
class ShortcutsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddGroup(client, "A", {"a1", "a2"});
        AddGroup(client, "B", {"b1"});
        // Building the groups may have marked the list as changed. Clearing the mark makes a later
        // true mean that the window changed it.
        client.Modified = false;
        window = new TfrmShortcuts4;
        // TearDown deletes the window. Were it also to delete itself on closing, the test that
        // closes it would leave a dangling pointer.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ClientList = &client;
        // Replaces the message box: the text is kept for the checks and the answer comes from a
        // member, which a test may change between two questions.
        window->Box = [this](const std::string& text, const std::string&, int, const std::string&) {
            questions.push_back(text);
            return answer;
        };
        // Comes last, since it fills the copy from the client list set above.
        window->LoadWorkingCopy();
    }
    void TearDown() override { delete window; }
    TKX_ShortCutList& Copy() { return window->WorkingCopy; }

    TKX_ShortCutList client;
    TfrmShortcuts4* window = nullptr;
    Names questions;
    int answer = IDYES;
};

TEST_F(ShortcutsWindowTest, TheTreeShowsTheCopyAndMovesKeepThemAlike) {
    // Two groups and three shortcuts, each a node of its own.
    EXPECT_EQ(window->vstItems->TotalCount(), 5u);
    EXPECT_FALSE(window->Modified());
    EXPECT_FALSE(window->acOK->isEnabled());
    window->Select({Copy().GetGroup(1)->GetItem(0)});
    window->actMoveUp->trigger();
    EXPECT_EQ(Captions(*Copy().GetGroup(0)), (Names{"a1", "a2", "b1"}));
    // The selection follows the moved shortcut to its new group, where it is third, so repeated
    // moves act on the same entry.
    EXPECT_EQ(window->SelectedEntries(), (TShortCutEntries{Copy().GetGroup(0)->GetItem(2)}));
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->acOK->isEnabled());
    // Tree order follows the copy.
    TVirtualNode* node = window->vstItems->GetFirst();
    Names order;
    // The walk goes down into each group before the next one, so "b1" appears ahead of "B", which
    // has lost its only child.
    for (; node; node = window->vstItems->GetNext(node)) order.push_back(node->Texts.at(0));
    EXPECT_EQ(order, (Names{"A", "a1", "a2", "b1", "B"}));
    EXPECT_EQ(Captions(*client.GetGroup(0)), (Names{"a1", "a2"}));  // the client's list waits for OK
}

TEST_F(ShortcutsWindowTest, NewGroupsAndShortcutsGetFreeCaptions) {
    window->actAddGroup->trigger();
    window->actAddGroup->trigger();
    // The second one finds the plain caption taken and adds a number, starting at 1.
    EXPECT_EQ(GroupCaptions(Copy()), (Names{"A", "B", "Nová skupina", "Nová skupina 1"}));
    window->Select({Copy().GetGroup(0)});
    // The shortcuts go into the selected group. The second is added without selecting again and
    // still lands there.
    window->actAddItem->trigger();
    window->actAddItem->trigger();
    EXPECT_EQ(Captions(*Copy().GetGroup(0)), (Names{"a1", "a2", "Nový zástupce", "Nový zástupce 1"}));
    // A fresh shortcut already has an image in the list; a negative index would mean none.
    EXPECT_GE(Copy().GetGroup(0)->GetItem(3)->GetImageIndex(), 0);
}

TEST_F(ShortcutsWindowTest, DeletingAGroupWithShortcutsAsksFirst) {
    window->Select({Copy().GetGroup(0)->GetItem(0)});
    window->actDelItem->trigger();
    // A single shortcut goes without a question; only a group that still holds some, like the one
    // tried next, is worth asking about.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Captions(*Copy().GetGroup(0)), (Names{"a2"}));
    answer = IDNO;
    window->Select({Copy().GetGroup(0)});
    window->actDelItem->trigger();
    EXPECT_EQ(questions, (Names{"Opravdu odstranit vybrané řádky?"}));
    EXPECT_EQ(Copy().GetGroupCount(), 2);
    answer = IDYES;
    // Refusing left the selection as it was, so the same action can be repeated without selecting
    // again.
    window->actDelItem->trigger();
    EXPECT_EQ(GroupCaptions(Copy()), (Names{"B"}));
}

TEST_F(ShortcutsWindowTest, AVisibleAndAHiddenShortcutBothShow) {
    // With a mixed selection the action shows everything first. It hides only when all selected
    // entries are visible, as the second trigger finds them.
    Copy().GetGroup(0)->GetItem(1)->SetVisible(false);
    window->Select({Copy().GetGroup(0)->GetItem(0), Copy().GetGroup(0)->GetItem(1)});
    window->acVisibilityItem->trigger();
    EXPECT_TRUE(Copy().GetGroup(0)->GetItem(0)->GetVisible());
    EXPECT_TRUE(Copy().GetGroup(0)->GetItem(1)->GetVisible());
    window->acVisibilityItem->trigger();
    EXPECT_FALSE(Copy().GetGroup(0)->GetItem(0)->GetVisible());
    // Showing a shortcut of a hidden group shows the group.
    Copy().GetGroup(1)->SetVisible(false);
    // Both the group and its shortcut are hidden; making only the shortcut visible would change
    // nothing on the screen.
    Copy().GetGroup(1)->GetItem(0)->SetVisible(false);
    window->Select({Copy().GetGroup(1)->GetItem(0)});
    window->acVisibilityItem->trigger();
    EXPECT_TRUE(Copy().GetGroup(1)->GetVisible());
}

TEST_F(ShortcutsWindowTest, AnExportedSelectionImportsBackToTheSameFile) {
    test::TempDir dir;
    const std::string first = (fs::path(dir.path()) / "first.sml").string();
    const std::string second = (fs::path(dir.path()) / "second.sml").string();
    std::string proposed;
    window->AskExportFile = [&](const std::string&, const std::string& name) {
        proposed = name;
        return first;
    };
    // A single shortcut and a whole group. The shortcut is exported within its group, so group A
    // comes back on import holding only "a2". The first selected entry gives the proposed file
    // name.
    window->Select({Copy().GetGroup(0)->GetItem(1), Copy().GetGroup(1)});
    window->acSExport->trigger();
    EXPECT_EQ(proposed, "a2.sml");
    ASSERT_TRUE(fs::exists(first));
    // Imported into an empty window and exported whole, the file is the same.
    TfrmShortcuts4 other;
    TKX_ShortCutList empty;
    other.ClientList = &empty;
    // This window needs its own answer to the box, as a finished import also reports through it.
    other.Box = [](const std::string&, const std::string&, int, const std::string&) { return IDOK; };
    other.LoadWorkingCopy();
    other.AskImportFiles = [&](const std::string&) { return std::vector<std::string>{first}; };
    other.AskExportFile = [&](const std::string&, const std::string&) { return second; };
    other.acSImport->trigger();
    EXPECT_EQ(GroupCaptions(other.WorkingCopy), (Names{"A", "B"}));
    other.acSExportAll->trigger();
    // Byte for byte equality covers everything the file stores, not just the captions checked
    // above.
    EXPECT_EQ(FileText(second), FileText(first));
}

TEST_F(ShortcutsWindowTest, ABrokenImportIsReportedAndTheOthersMerge) {
    test::TempDir dir;
    const std::string broken = (fs::path(dir.path()) / "broken.sml").string();
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the import reads it.
    std::ofstream(broken) << "<SHORTCUTS><GROUP";
    TKX_ShortCutList update;
    AddGroup(update, "C", {"c1"});
    update.Modified = true;
    const std::string good = (fs::path(dir.path()) / "good.sml").string();
    ASSERT_TRUE(update.SaveToFile(good));
    // The broken file comes first, so group C can be merged only if the import goes on after a
    // failure.
    window->AskImportFiles = [&](const std::string&) { return std::vector<std::string>{broken, good}; };
    window->acSImport->trigger();
    ASSERT_EQ(questions.size(), 1u);  // the error box; no "done" box after a failure
    EXPECT_NE(questions[0].find("broken.sml"), std::string::npos);
    EXPECT_EQ(GroupCaptions(Copy()), (Names{"A", "B", "C"}));
}

TEST_F(ShortcutsWindowTest, ClosingAsksAndNoKeepsTheClientsList) {
    TConnectionRec connection;
    window->TQVC_Form::SetConnection(&connection);  // closing asks only with a connection
    // Cancel has to be tried before No, because the window is still needed for the next case and
    // No lets it close.
    struct Case {
        int answer;
        bool closed;
        Names groups;
    } cases[] = {{IDCANCEL, false, {"A", "B"}}, {IDNO, true, {"A", "B"}}};
    for (const Case& c : cases) {
        // Makes a change in each round, so that there is something to ask about on closing.
        window->actAddGroup->trigger();
        answer = c.answer;
        questions.clear();
        QCloseEvent close;
        // Sending the event directly runs the window's close handling at once, and whether the
        // event is still accepted afterwards tells if the window agreed to close.
        QCoreApplication::sendEvent(window, &close);
        EXPECT_EQ(close.isAccepted(), c.closed);
        EXPECT_EQ(questions, (Names{"Uložit provedené změny?"}));
        EXPECT_EQ(GroupCaptions(client), c.groups);
    }
    // The connection is a local of this test while the window lives until TearDown, so the pointer
    // is taken back before it goes out of scope.
    window->TQVC_Form::SetConnection(nullptr);
}

TEST_F(ShortcutsWindowTest, OkMakesTheClientsListEqualToTheCopy) {
    window->Select({Copy().GetGroup(1)});
    window->actMoveUp->trigger();
    window->acOK->trigger();
    // The client's list takes over the order of the groups, and the mark cleared in SetUp is set
    // again, which shows that it now differs from its stored state.
    EXPECT_EQ(GroupCaptions(client), (Names{"B", "A"}));
    EXPECT_TRUE(client.Modified);
}

// Commands are matched with their prefix and in exact letter case, while a request for reusing the
// open window names the method without the prefix.
TEST(ShortcutsWindowCommand, OnlyEditShortcutsIsTaken) {
    TfrmShortcuts4 window;
    EXPECT_TRUE(window.AcceptsCommand("system.EditShortcuts"));
    EXPECT_FALSE(window.AcceptsCommand("system.editshortcuts"));
    EXPECT_TRUE(window.CanReuseForCommand(TOMS_Request("EditShortcuts")));
    EXPECT_FALSE(window.CanReuseForCommand(TOMS_Request("showFilter")));
}

}  // namespace
}  // namespace kx
