// The 4.x class picker offscreen against the real KxSrv4: its three modes,
// the eager loading of every level, and opening at a marked class through
// the path of its parents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "client/ui/pickers/class_picker_server.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "client/ui/pickers/class_popup4.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class ClassPicker4Server : public test::ClassPickerServer {
protected:
    // Waits until nothing is pending and returns the names of the tree, each
    // indented by its level below the database.
    std::vector<std::string> LoadedTree(TfrmClassPopup4& window) {
        // An answer can send requests for the next level, so the tree is complete only when the
        // count is back at zero. The check is not fatal: after a timeout the names loaded so far
        // are still returned and show up in the caller's comparison.
        EXPECT_TRUE(WaitUntil([&] { return window.PendingCount() == 0; }));
        std::vector<std::string> names;
        for (PVirtualNode n = window.vstTree->GetFirst(); n; n = window.vstTree->GetNext(n)) {
            std::string indent;
            // Adds one dot per ancestor and stops at the tree's hidden top, which has no parent.
            // Person, directly below the database node, gets "." and Employee below Person gets
            // "..".
            for (PVirtualNode p = n->Parent; p && p->Parent; p = p->Parent) indent += ".";
            if (window.NodeKindOf(n) != TfrmClassPopup4::nkRoot) names.push_back(indent + window.NodeClass(n)->Name);
        }
        return names;
    }
};

// parentObject is used in mode 2 only. firstRequests need only be the beginning of what is sent,
// and modeAfter differs from mode where the window falls back.
struct ModeCase {
    const char* what;
    uint8_t mode;
    TRPL_KEY parentObject;
    std::vector<std::string> firstRequests;
    std::vector<std::string> tree;
    uint8_t modeAfter;
};

TEST_P(ClassPicker4Server, ModesLoadTheirTrees) {
    const std::vector<ModeCase> cases = {
        {"the window's solution, every level fetched", 0, {}, {"getClassChildren SOL_ID=1", "getClassChildren SOL_ID=1,\"key=1,1\""},
         {".Person", "..Employee"}, 0},
        {"the other installed solutions", 1, {}, {"getClassSelect SOL_ID=1,type=all_other_sol"}, {".Other"}, 1},
        {"the children an object's class allows", 2, {0, -5}, {"getClassSelect SOL_ID=1,\"pokey=0,-5\""},
         {".Employee"}, 2},
        {"an object whose class allows none falls back", 2, {0, -6}, {"getClassSelect SOL_ID=1,\"pokey=0,-6\""},
         {".Person", "..Employee"}, 0},
    };
    for (const ModeCase& c : cases) {
        // The fixture's record runs on across cases; without clearing it the comparison would
        // start with the previous window's requests.
        sent.clear();
        TfrmClassPopup4 window;
        window.SetMode(c.mode, c.mode == 2 ? &c.parentObject : nullptr);
        window.SetConnection(&rec);
        window.ResetTree();
        EXPECT_EQ(LoadedTree(window), c.tree) << c.what;
        // Has to be fatal: the range below would run past the end of a shorter vector.
        ASSERT_GE(sent.size(), c.firstRequests.size()) << c.what;
        // Later requests are left open. In the fallback case only the getClassSelect is listed,
        // though the tree of mode 0 must still be fetched after it.
        EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + c.firstRequests.size()), c.firstRequests)
            << c.what;
        EXPECT_EQ(window.Mode(), c.modeAfter) << c.what;
    }
}

TEST_P(ClassPicker4Server, ASolutionNodeLoadsItsClasses) {
    Isql({"INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (20, 50, 'Invoice')"});
    TfrmClassPopup4 window;
    window.SetMode(1, nullptr);
    window.SetConnection(&rec);
    window.ResetTree();
    ASSERT_EQ(LoadedTree(window), std::vector<std::string>{".Other"});
    PVirtualNode solution = window.vstTree->GetFirstChild(window.vstTree->GetFirst());
    EXPECT_EQ(window.NodeKindOf(solution), TfrmClassPopup4::nkSolution);
    // In this mode a solution is not opened by itself: the tree above was settled with ".Other"
    // alone, so its classes have to be requested.
    window.RequestChildren(solution);
    EXPECT_EQ(LoadedTree(window), (std::vector<std::string>{".Other", "..Invoice"}));
    // The request carries the solution of the node, 20, not the session's active solution 1.
    EXPECT_EQ(sent.back(), "getClassChildren SOL_ID=20");
}

TEST_P(ClassPicker4Server, ExecuteForClassOpensAtTheMarkedClass) {
    TClassData picked;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TfrmClassPopup4*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The path is focused level by level down to the marked class.
        ASSERT_TRUE(WaitUntil([&] {
            // Nothing may be focused while the first levels load, so the node is tested before its
            // class is read.
            const PVirtualNode focused = window->vstTree->FocusedNode();
            return window->PendingCount() == 0 && focused && window->NodeClass(focused)->Name == "Employee";
        }));
        EXPECT_TRUE(window->sbOK->isEnabled());
        window->sbOK->click();
    });
    TfrmClassPopup4 window;
    window.SetConnection(&rec);
    TClassData data;
    // data goes in as the mark and comes back as the pick: only the key is set here, and the name
    // checked below is filled in by the window.
    data.Key = {1, 2};
    ASSERT_TRUE(window.ExecuteForClass(0, "Třída", {0, 0}, data));
    EXPECT_EQ(data.Name, "Employee");
    EXPECT_EQ(window.LastSelected().ID, 2);
    // Loaded after the window has closed with OK, which writes the picked key as solution and
    // class, "1,2".
    const TIniDocument desktop =
        TIniDocument::Load((std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string());
    EXPECT_EQ(desktop.ReadString("Special.TfrmClassPopup4", "LastSelected_1", ""), "1,2");
    // The marked class itself is joined to its parents, so one query yields the whole path. It is
    // searched for anywhere in the record because requests for the tree surround it.
    const std::string query =
        "sqlSelect select 1 as SOL_ID, 2 as CLASS_ID from DUAL union all SELECT SOL_ID, CLASS_ID FROM "
        "CLASS_PARENTS(1, 2)";
    EXPECT_NE(std::find(sent.begin(), sent.end(), query), sent.end());
}

TEST_P(ClassPicker4Server, AFailedRequestLeavesNothingLoading) {
    TfrmClassPopup4 window;
    window.SetConnection(&rec);
    window.ResetTree();
    ASSERT_EQ(window.PendingCount(), 1u);
    // No event loop has run since ResetTree, so the server's answer cannot have been handled yet
    // and the failure comes first.
    DispatchFailure(window.RequesterId);
    EXPECT_EQ(window.PendingCount(), 0u);
    PVirtualNode root = window.vstTree->GetFirst();
    EXPECT_FALSE(window.vstTree->Expanded(root));
    // The late answer finds nothing pending; asking again loads the tree.
    window.RequestChildren(root);
    // Each class appears once, so the late answer and the repeated request must not both add rows.
    EXPECT_EQ(LoadedTree(window), (std::vector<std::string>{".Person", "..Employee"}));
}

TEST_P(ClassPicker4Server, TheRootIsNoClassToPick) {
    TfrmClassPopup4 window;
    window.SetConnection(&rec);
    window.ResetTree();
    // Called for its waiting alone; the names are not needed.
    LoadedTree(window);
    window.vstTree->SetFocusedNode(window.vstTree->GetFirst());
    EXPECT_FALSE(window.sbOK->isEnabled());
    // The text has outer spaces, another case and only the start of the name, and still has to
    // find Employee.
    window.SearchText(" EMPL ");
    EXPECT_EQ(window.NodeClass(window.vstTree->FocusedNode())->Name, "Employee");
    EXPECT_TRUE(window.sbOK->isEnabled());
}

TEST(ClassPicker4, WithoutAConnectionNothingIsPicked) {
    TClassData data;
    EXPECT_FALSE(SelectClassEx(nullptr, 0, {0, 0}, nullptr, data, ""));
}

// The suite runs on the 4.x schema alone, which the fixture's database needs.
INSTANTIATE_TEST_SUITE_P(Gen, ClassPicker4Server, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
