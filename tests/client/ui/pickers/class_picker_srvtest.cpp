// The class picker offscreen against the real KxSrv4 on a 4.x database:
// the root's children request, the server's classes listed, OK returning
// the focused key (the database root: an empty key).
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QStackedWidget>

#include "client/core/caches/user_record_lists.h"
#include "common/files/folders.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/class_picker_server.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

using test::ClassPickerServer;

// Returns the direct children of the top node in display order, and an empty list while there is
// no top node, so it can be polled inside a wait.
std::vector<std::string> RootChildren(TfrmClassPopup& window) {
    std::vector<std::string> names;
    PVirtualNode root = window.vstTree->GetFirst();
    for (PVirtualNode n = root ? window.vstTree->GetFirstChild(root) : nullptr; n;
         n = window.vstTree->GetNextSibling(n))
        names.push_back(window.NodeClass(n)->Name);
    return names;
}

TEST_P(ClassPickerServer, TheRootListsTheServersClasses) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    // The window takes its solution from the connection's session, where the fixture made solution
    // 1 active; the request below depends on it.
    ASSERT_EQ(window.GetSolId(), 1);
    window.ResetTree({});
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 0; }));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "getClassChildren SOL_ID=1");
    // Read from the database with the same order by name, so the comparison covers the order of
    // the rows as well as their names.
    std::vector<std::string> expected =
        IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME");
    EXPECT_EQ(RootChildren(window), expected);
    // Without this, an empty tree would match an empty query result.
    EXPECT_FALSE(expected.empty());
}

TEST_P(ClassPickerServer, AFailedChildrenRequestCanBeOpenedAgain) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({});
    ASSERT_EQ(window.PendingCount(), 1u);
    DispatchFailure(window.RequesterId);
    EXPECT_EQ(window.PendingCount(), 0u);
    PVirtualNode root = window.vstTree->GetFirst();
    EXPECT_FALSE(window.vstTree->Expanded(root));
    // The late answer finds nothing pending; opening again loads the children.
    window.RequestChildren(root);
    // A count of zero is also the state right after the failure, so the wait asks for rows too.
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 0 && !RootChildren(window).empty(); }));
    EXPECT_EQ(RootChildren(window),
              IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME"));
}

TEST_P(ClassPickerServer, FavouritesTakeTheFullNameOnce) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({});
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 0 && !RootChildren(window).empty(); }));
    PVirtualNode person = window.vstTree->GetFirstChild(window.vstTree->GetFirst());
    window.vstTree->SetFocusedNode(person);
    const TRPL_KEY key = window.NodeClass(person)->Key;
    const std::string database = ConnectionFileName(&rec);
    // Looks the index up anew on each call, since adding and removing change the list. A negative
    // result means the class is no favourite.
    auto favourite = [&] { return IndexOfRecentRecord(FavouriteRecords(), database, 4, key); };
    // Counts the rows shown for the class instead of looking for one, so a duplicate would give 2.
    // Rows without class data are passed over.
    auto favouriteRows = [&] {
        int rows = 0;
        for (PVirtualNode n = window.vstSecond->GetFirst(); n; n = window.vstSecond->GetNextSibling(n))
            rows += window.NodeClass(n) && SameKey(window.NodeClass(n)->Key, key);
        return rows;
    };
    // Twice: the second time the class is already a favourite and nothing changes.
    for (int round = 0; round < 2; ++round) {
        sent.clear();
        window.AddToFavourites();
        // Compared straight after the call: the one command asks for the full name, and the
        // favourite is stored under the name that comes back.
        EXPECT_EQ(sent, std::vector<std::string>{"getClassFullName \"key=1,1\",pathifempty=1"});
        ASSERT_TRUE(WaitUntil([&] { return favourite() >= 0; }));
        // The stored list and the list on screen are separate, so each is waited for.
        ASSERT_TRUE(WaitUntil([&] { return favouriteRows() == 1; }));
    }
    EXPECT_EQ(FavouriteRecords()[favourite()].Caption, "Person");
    window.ShowPlace(4);
    for (PVirtualNode n = window.vstSecond->GetFirst(); n; n = window.vstSecond->GetNextSibling(n))
        if (SameKey(window.NodeClass(n)->Key, key)) window.vstSecond->SetFocusedNode(n);
    // Takes no argument: it works on the row focused just above, in the place being shown.
    EXPECT_TRUE(window.RemoveFromFavourites());
    EXPECT_LT(favourite(), 0);
    EXPECT_EQ(favouriteRows(), 0);
}

struct OkCase {
    const char* what;
    bool pickChild;
};

TEST_P(ClassPickerServer, OkReturnsTheFocusedKey) {
    // Looked up by name so that the comparison does not rest on a fixed class number.
    const std::string personId = IsqlValue("select CLASS_ID from CLASSES where SOL_ID=1 and NAME='Person'");
    for (const OkCase c : {OkCase{"the root", false}, OkCase{"a class", true}}) {
        // Capturing c by reference works because SelectClassKey blocks until the window closes, so
        // the lambda runs within the same round of the loop.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmClassPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return window->PendingCount() == 0; }));
            // Without an initial key the window can open on a list of recent picks. Showing the
            // tree makes OK answer for the tree's focused node.
            window->ShowPlace(1);
            // When this is skipped the focus stays on the database node, and OK then gives the
            // empty key expected below.
            if (c.pickChild) {
                PVirtualNode root = window->vstTree->GetFirst();
                for (PVirtualNode n = window->vstTree->GetFirstChild(root); n; n = window->vstTree->GetNextSibling(n))
                    if (window->NodeClass(n)->Name == "Person") window->vstTree->SetFocusedNode(n);
            }
            window->sbOK->click();
        });
        const TRPL_KEY key = SelectClassKey(&rec, {0, 0}, nullptr, "Třída");
        if (c.pickChild) {
            EXPECT_EQ(std::to_string(key.ID), personId) << c.what;
            // The pick is recorded under the class's full name from the server.
            const int recorded = IndexOfRecentRecord(RecordHistory(), ConnectionFileName(&rec), 4, key);
            // Fatal because a negative index must not reach the history on the next line.
            ASSERT_GE(recorded, 0) << c.what;
            EXPECT_EQ(RecordHistory()[recorded].Caption, "Person") << c.what;
        }
        else {
            EXPECT_TRUE(IsEmptyKey(key)) << c.what;
        }
    }
}

std::vector<std::string> Children(TfrmClassPopup& window, PVirtualNode parent) {
    std::vector<std::string> names;
    for (PVirtualNode n = window.vstTree->GetFirstChild(parent); n; n = window.vstTree->GetNextSibling(n))
        names.push_back(window.NodeClass(n)->Name);
    return names;
}

// Gives the node itself, so tests can compare pointers and tell a kept node from a new one with
// the same name. Null when no direct child has the name.
PVirtualNode ChildNamed(TfrmClassPopup& window, PVirtualNode parent, const std::string& name) {
    for (PVirtualNode n = window.vstTree->GetFirstChild(parent); n; n = window.vstTree->GetNextSibling(n))
        if (window.NodeClass(n)->Name == name) return n;
    return nullptr;
}

TEST_P(ClassPickerServer, ATreeStartedAtAClassFetchesItsOwnRecord) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({1, 2});
    // A class at the top has no parent level that would deliver its row, so its own record is
    // requested beside its children. Both commands go out before any answer is handled.
    EXPECT_EQ(sent, (std::vector<std::string>{"getClassChildren SOL_ID=1,\"key=1,2\"", "getClass \"key=1,2\""}));
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting(); }));
    PVirtualNode top = window.vstTree->GetFirst();
    EXPECT_EQ(window.vstTree->Text(top, -1), "Employee");
    // The parent key comes with the class's own record and says where one level up leads: from {1,
    // 2} to Person, {1, 1}.
    EXPECT_TRUE(SameKey(window.NodeClass(top)->ParentKey, TRPL_KEY{1, 1}));
    EXPECT_TRUE(window.acRootLevel->isEnabled());
    EXPECT_TRUE(window.acUpOneLevel->isEnabled());
}

// Up from Employee: Person becomes the top node with the old top (and what
// was open under it) as its child, the server's row of Employee dropped;
// up again: the database itself.
TEST_P(ClassPickerServer, UpOneLevelKeepsTheOpenSubtree) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({1, 2});
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting(); }));
    // Kept to check later that moving up reuses this node.
    PVirtualNode employee = window.vstTree->GetFirst();
    window.UpOneLevel();
    // The text is checked as well as the waiting state, because the top node changes only once
    // Person has arrived.
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting() && window.vstTree->Text(window.vstTree->GetFirst(), -1) == "Person"; }));
    PVirtualNode person = window.vstTree->GetFirst();
    EXPECT_EQ(window.vstTree->GetNextSibling(person), nullptr);
    // Person's children from the server include Employee again; a list of two would mean that row
    // was added beside the old node.
    EXPECT_EQ(Children(window, person), std::vector<std::string>{"Employee"});
    EXPECT_EQ(window.vstTree->GetFirstChild(person), employee) << "the old node, not a new one";

    // The focus decides what moving up does. From Employee, now below the top, only the focus
    // moves to Person and nothing needs loading; from Person, the top node, the next call fetches
    // the level above.
    window.vstTree->SetFocusedNode(employee);
    window.UpOneLevel();
    EXPECT_EQ(window.vstTree->FocusedNode(), person) << "below the top: the parent is focused";
    window.UpOneLevel();
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting(); }));
    PVirtualNode database = window.vstTree->GetFirst();
    EXPECT_TRUE(IsEmptyKey(window.NodeClass(database)->Key));
    EXPECT_EQ(Children(window, database),
              IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME"));
    // Person, too, is moved below the database as the same node, with its subtree.
    EXPECT_EQ(window.vstTree->GetFirstChild(database), person);
    window.vstTree->SetFocusedNode(database);
    // Brings the actions up to date with the new focus before their state is read.
    window.UpdateActions();
    EXPECT_FALSE(window.acUpOneLevel->isEnabled()) << "nothing above the database";
    EXPECT_FALSE(window.acRootLevel->isEnabled());
}

TEST_P(ClassPickerServer, RefreshReadsEveryOpenLevelAgain) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({});
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting(); }));
    PVirtualNode database = window.vstTree->GetFirst();
    PVirtualNode person = ChildNamed(window, database, "Person");
    ASSERT_NE(person, nullptr);
    window.vstTree->SetFocusedNode(person);
    // Loads the level, and SetExpanded below opens it. Refresh reads open levels, so both steps
    // are needed for Person's children to be fetched again.
    window.RequestChildren(person);
    ASSERT_TRUE(WaitUntil([&] { return !window.Waiting(); }));
    ASSERT_EQ(Children(window, person), std::vector<std::string>{"Employee"});
    window.vstTree->SetExpanded(person, true);

    // The first change keeps the key {1, 2} and alters only the name; the second adds a top-level
    // class that sorts before Person. Refresh thus has to rename one row and insert another ahead
    // of a node it keeps.
    Isql({"update CLASSES set NAME = 'Worker' where SOL_ID = 1 and CLASS_ID = 2",
          "insert into CLASSES (SOL_ID, CLASS_ID, NAME) values (1, 3, 'Alpha')"});
    sent.clear();
    window.Refresh();
    // The state is set within the call, before any answer, so the wait below cannot end too early.
    EXPECT_TRUE(window.Refreshing());
    ASSERT_TRUE(WaitUntil([&] { return !window.Refreshing() && !window.Waiting(); }));
    EXPECT_EQ(Children(window, database),
              IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME"));
    EXPECT_EQ(ChildNamed(window, database, "Person"), person) << "a class still there keeps its node";
    // The renamed class shows up one level down, which proves that the open level was read again
    // and not just the top one.
    EXPECT_EQ(Children(window, person), std::vector<std::string>{"Worker"});
    ASSERT_GE(sent.size(), 2u);
    // The levels are read from the top down: the database first, then Person with key 1,1.
    EXPECT_EQ(sent[0], "getClassChildren SOL_ID=1");
    EXPECT_EQ(sent[1], "getClassChildren SOL_ID=1,\"key=1,1\"");
}

// The place shown at closing opens again; with none remembered the recent
// picks show, or the tree when a key is given.
TEST_P(ClassPickerServer, TheLastPlaceOpensAgain) {
    // Clears what earlier windows stored, so the first step really starts with no remembered
    // place.
    std::filesystem::remove(std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk");
    struct Step {
        const TRPL_KEY* key;
        int shownPage;   // the notebook page at opening
        int leaveOn;     // the place shown when cancelling
    };
    const TRPL_KEY employee{1, 2};
    // The order matters, as each step leaves the place at which the next one opens. Step one has
    // nothing remembered and shows page 1, then leaves on place 4; step two finds place 4, also on
    // page 1, and leaves on 1; steps three and four find the tree on page 0.
    for (const Step step : {Step{nullptr, 1, 4}, Step{nullptr, 1, 1}, Step{nullptr, 0, 1}, Step{&employee, 0, 1}}) {
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmClassPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->nbPlaces->currentIndex(), step.shownPage);
            window->ShowPlace(step.leaveOn);
            // Closing with Cancel is enough to store the place; no pick is needed.
            window->sbCancel->click();
        });
        SelectClassKey(&rec, {0, 0}, step.key, "");
    }
}

// The provider's places fill the bar; a click shows the place; the bar's
// icon layout and the chosen place come back with the next window.
TEST_P(ClassPickerServer, ThePlacesBarShowsItsPlacesAndKeepsItsLayout) {
    std::filesystem::remove(std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk");
    // The hook applies to every window opened until it is replaced, so it is set before the first
    // round and serves both.
    SetFillPlacesHook([](QWidget*, TOutlookBar* bar, TConnectionRec*, TPickerSecondList*) {
        const int group = bar->AddGroup("Místa");
        for (const auto& [caption, kind] : {std::pair{"Třídy", 1}, std::pair{"Naposledy", 12},
                                            std::pair{"Oblíbené", 4}, std::pair{"Hledání", 7}})
            bar->AddItem(group, caption, QIcon(), kind);
    });
    // Counts the rounds in which the window was found, so the final check shows that the
    // expectations in the lambda were reached twice.
    int rounds = 0;
    for (const bool first : {true, false}) {
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmClassPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ++rounds;
            EXPECT_EQ(window->obPlaces->ItemCount(), 4);
            if (first) {
                EXPECT_EQ(window->obPlaces->SelectedKind(), 12) << "no place remembered, no key: the recent picks";
                // The argument is the kind given to AddItem, not a position: 4 belongs to the
                // third item.
                window->obPlaces->OnItemClick(4);
                EXPECT_EQ(window->nbPlaces->currentIndex(), 1);
                EXPECT_EQ(window->obPlaces->SelectedKind(), 4);
                // Changes the layout after the place has been chosen; both must be stored when the
                // window closes, since the second round reads them from a new window.
                window->acPSmallIcons->trigger();
            } else {
                EXPECT_EQ(window->obPlaces->SelectedKind(), 4);
                EXPECT_TRUE(window->obPlaces->SmallIcons());
                // The layout in use is the one that cannot be chosen again, so small icons leave
                // only the large icons action enabled.
                window->UpdateActions();
                EXPECT_TRUE(window->acPLargeIcons->isEnabled());
                EXPECT_FALSE(window->acPSmallIcons->isEnabled());
            }
            window->sbCancel->click();
        });
        SelectClassKey(&rec, {0, 0}, nullptr, "");
    }
    // Taken out again so that windows of later tests in the same process do not get these places.
    SetFillPlacesHook(nullptr);
    EXPECT_EQ(rounds, 2);
}

INSTANTIATE_TEST_SUITE_P(Gen, ClassPickerServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
