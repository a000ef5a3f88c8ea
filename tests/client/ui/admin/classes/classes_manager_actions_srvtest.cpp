// The classes manager's tree actions against the real server: deleting and
// restoring one and several classes, moves by drag and drop (refused ones
// send nothing), the synchronisation dialog and the new-form handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "classes_manager_server.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/classes/class_sync_dialog.h"
#include "client/ui/admin/schema/schema_list_drag.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Performs the manager's tree actions on a live 4.x database and follows each one to its end: the
// command or dataset that leaves the client, the node in the tree and the columns in CLASSES.
// Actions on one class are recorded in sent as a command, those on several in streams as a name
// with its data, so the tests look in the list that fits the selection. The actions work on the
// current selection, so a test selects first and then acts. Since answers come later, tree and
// database are polled before they are compared, and a new request waits until the connection is
// free.
class ClassesManagerActions : public test::ClassesManagerServer {
protected:
    void SetUp() override {
        test::ClassesManagerServer::SetUp();
        KartexConf().ConfirmDelete = false;
    }
    void TearDown() override {
        KartexConf().ConfirmDelete = true;
        test::ClassesManagerServer::TearDown();
    }
    // The flag as text, "1" for a deleted class and "0" for a live one; both parts of the key are
    // needed to find the row.
    std::string State(int64_t sol, int64_t id) {
        return IsqlValue("select STATE_FLAG from CLASSES where SOL_ID=" + std::to_string(sol) +
                         " and CLASS_ID=" + std::to_string(id));
    }
    // Joins both parent columns into one text, such as "1,1" for a class under Person. A null
    // would make the whole concatenation null, so coalesce replaces it and a top-level class reads
    // "-1,-1".
    std::string Parent(int64_t sol, int64_t id) {
        return IsqlValue("select coalesce(PARENT_SOL_ID, -1) || ',' || coalesce(PARENT_ID, -1) from CLASSES where SOL_ID=" +
                         std::to_string(sol) + " and CLASS_ID=" + std::to_string(id));
    }
};

TEST_P(ClassesManagerActions, DeletesAndRestoresOneAndSeveralClasses) {
    PVirtualNode odd = Node({1, 3});
    ASSERT_NE(odd, nullptr);
    Select({odd});
    window->DeleteSelected();
    EXPECT_EQ(sent.back(), "deleteClass \"key=1,3\"");
    ASSERT_TRUE(test::WaitUntil([&] { return window->FindNode({1, 3}) == nullptr; })) << ui.AllConsole();
    EXPECT_EQ(State(1, 3), "1");
    // A delete while the connection is busy does nothing: a person's next
    // click comes after the answer's follow-ups.
    ASSERT_TRUE(test::WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));

    // Two classes from different solutions, so the dataset has to carry the full key of each and
    // not just the class number.
    Select({Node({1, 2}), Node({20, 60})});
    window->DeleteSelected();
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(streams.back().first, "deleteClasses");
    ASSERT_TRUE(test::WaitUntil([&] { return window->FindNode({20, 60}) == nullptr; })) << ui.AllConsole();
    EXPECT_EQ(window->FindNode({1, 2}), nullptr);
    EXPECT_EQ(State(1, 2), "1");
    EXPECT_EQ(State(20, 60), "1");

    // Deleted classes show again after a reload, struck out, and come back.
    ReloadTree();
    PVirtualNode cizi = window->FindNode({20, 60});
    ASSERT_NE(cizi, nullptr);
    // Three deleted classes: one from the single delete and two from the joint one.
    Select({cizi, Node({1, 3}), Node({1, 2})});
    // The action's state is computed on request, so it is brought up to date for the new selection
    // before it is read.
    window->UpdateActions();
    EXPECT_TRUE(window->acUndelete->isEnabled());
    window->UndeleteSelected();
    EXPECT_EQ(streams.back().first, "updateClasses");
    // The three classes go in one request, so once the first is restored the others are checked
    // without another wait.
    ASSERT_TRUE(test::WaitUntil([&] { return State(1, 2) == "0"; })) << ui.AllConsole();
    EXPECT_EQ(State(1, 3), "0");
    EXPECT_EQ(State(20, 60), "0");

    // Hidden deleted classes leave the tree.
    Isql({"UPDATE CLASSES SET STATE_FLAG=1 WHERE SOL_ID=1 AND CLASS_ID=3"});
    ASSERT_TRUE(test::WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));
    // Hiding deleted classes loads the tree anew. Person must be back before the absence of class
    // 3 means anything, as an empty tree would pass that check too.
    window->SetShowDeleted(false);
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Loading(root()); }));
    ASSERT_NE(window->FindNode({1, 1}), nullptr);
    EXPECT_EQ(window->FindNode({1, 3}), nullptr);
    EXPECT_FALSE(window->acUndelete->isVisible());
}

TEST_P(ClassesManagerActions, RefusedMovesSendNothing) {
    PVirtualNode person = Node({1, 1});
    PVirtualNode employee = Node({1, 2});
    ASSERT_TRUE(person && employee);
    using D = TfrmKxcClasses;
    struct Case {
        const char* what;
        PVirtualNode moved, target;
        D::TDropMode mode;
    };
    // In the last case the target is the class itself, but dropping below it means its parent
    // Person, where it already is. The other cases drop onto the node, which makes the target the
    // new parent.
    for (const Case& c : {Case{"onto itself", employee, employee, D::dmOnNode},
                          Case{"onto its parent", employee, person, D::dmOnNode},
                          Case{"into its subtree", person, employee, D::dmOnNode},
                          Case{"beside itself under its parent", employee, employee, D::dmBelow}}) {
        Select({c.moved});
        // Emptied per case, so that the comparison demands exactly one message for the present
        // move.
        messages.clear();
        // The sum covers both ways out, the plain commands and the datasets, so a move sent by
        // either would be noticed.
        const size_t before = sent.size() + streams.size();
        EXPECT_FALSE(window->DropClasses(window->vstTree, c.target, c.mode)) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{"Tento přesun není možný."}) << c.what;
        EXPECT_EQ(sent.size() + streams.size(), before) << c.what;
    }
    // The root cannot be dragged, nor dropped beside.
    Select({root()});
    EXPECT_FALSE(window->CanDragOver(window->vstTree, person, D::dmOnNode));
    Select({person});
    EXPECT_FALSE(window->CanDragOver(window->vstTree, root(), D::dmAbove));
    EXPECT_FALSE(window->CanDragOver(window->vstTree, person, D::dmNowhere));
    // The counterpart to the refusals: the root is a valid target when a class is dropped onto it,
    // which makes it a top-level class.
    EXPECT_TRUE(window->CanDragOver(window->vstTree, root(), D::dmOnNode));
    EXPECT_EQ(Parent(1, 2), "1,1");
}

TEST_P(ClassesManagerActions, MovesReachTheDatabase) {
    using D = TfrmKxcClasses;
    // Several classes under Person: a DATASET with the 4.x names.
    Select({Node({1, 3}), Node({20, 60})});
    ASSERT_TRUE(window->DropClasses(window->vstTree, Node({1, 1}), D::dmOnNode));
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(streams.back().first, "moveClasses");
    // The column name shows that the dataset was written for the 4.x schema.
    EXPECT_NE(streams.back().second.find("<PARENT_SOL_ID"), std::string::npos) << streams.back().second;
    ASSERT_TRUE(test::WaitUntil([&] { return Parent(20, 60) == "1,1"; })) << ui.AllConsole();
    EXPECT_EQ(Parent(1, 3), "1,1");
    // Back to the top level: the parent columns go null.
    ReloadTree();
    // The nodes are looked up again because the tree has just been reloaded.
    PVirtualNode a = Node({1, 3}), b = Node({20, 60}), c = Node({1, 2});
    ASSERT_TRUE(a && b && c) << (a != nullptr) << (b != nullptr) << (c != nullptr);
    Select({a, b, c});
    // Makes sure that the drop below really moves three classes; a shorter selection would fail
    // later and less clearly.
    ASSERT_EQ(window->vstTree->SelectedNodes().size(), 3u);
    ASSERT_TRUE(window->DropClasses(window->vstTree, root(), D::dmOnNode));
    ASSERT_TRUE(test::WaitUntil([&] { return Parent(1, 2) == "-1,-1"; })) << ui.AllConsole();
    EXPECT_EQ(Parent(1, 3), "-1,-1");
    EXPECT_EQ(Parent(20, 60), "-1,-1");
    // One class: moveClass; its node goes under a parent whose children are loaded, and
    // leaves the tree under one whose children are not.
    ReloadTree();
    PVirtualNode spoj = window->FindNode({0, 50});
    ASSERT_NE(spoj, nullptr);
    // Class 3 now stands at the top level, and so does the target, so dropping beside it would
    // change no parent.
    Select({window->FindNode({1, 3})});
    // Beside another top class of any group is where it is already.
    EXPECT_FALSE(window->DropClasses(window->vstTree, spoj, D::dmBelow));
    Select({window->FindNode({1, 3})});
    ASSERT_TRUE(window->DropClasses(window->vstTree, window->FindNode({1, 1}), D::dmOnNode));
    EXPECT_EQ(sent.back(), "moveClass \"key=1,3\",\"parentKey=1,1\"");
    ASSERT_TRUE(test::WaitUntil([&] { return window->FindNode({1, 3}) == nullptr; })) << ui.AllConsole();
    EXPECT_EQ(Parent(1, 3), "1,1");
}

TEST_P(ClassesManagerActions, SynchronisationDialogAndNewFormTakeTheFocusedClass) {
    PVirtualNode person = Node({1, 1});
    Select({person});
    std::string entry;
    // Registered before SynchroChildren, because the modal dialog holds up that call until it is
    // closed. The handler reads the first choice and then cancels, so no synchronisation starts.
    test::OnModal([&](QWidget* modal) {
        if (auto* sync = qobject_cast<TfrmClassSync*>(modal)) entry = sync->rgTypeItems[0]->text().toStdString();
        if (auto* cancel = modal->findChild<QPushButton*>("sbCancel")) cancel->click();
    });
    window->UpdateActions();
    window->SynchroChildren();
    // The text has both the name and the key of the focused class, which shows that the dialog was
    // given this class.
    EXPECT_EQ(entry, "typ objektu Person, [1/1]");
    TRPL_KEY formKey;
    // Starts at -1, a value the handler is not expected to deliver, so a handler that was not
    // called fails the check for 0.
    int formMode = -1;
    window->OnNewForm = [&](TConnectionRec* c, const TRPL_KEY& key, int mode) {
        EXPECT_EQ(c, &rec);
        formKey = key;
        formMode = mode;
    };
    window->UpdateActions();
    window->NewForm();
    EXPECT_EQ(formKey, (TRPL_KEY{1, 1}));
    EXPECT_EQ(formMode, 0);
    // Neither of them for the root.
    Select({root()});
    window->UpdateActions();
    EXPECT_FALSE(window->acSynchroChildren->isEnabled());
    EXPECT_FALSE(window->acNewForm->isEnabled());
}

TEST_P(ClassesManagerActions, DragEventsOverTheTreeMoveClasses) {
    window->resize(800, 600);
    window->show();
    PVirtualNode person = Node({1, 1});
    ASSERT_NE(person, nullptr);
    // The node must be visible under an expanded parent, or its cell would have no place to point
    // at.
    window->vstTree->SetExpanded(person->Parent, true);
    QApplication::processEvents();
    const QPoint onPerson = window->vstTree->CellRect(person, 0).center();
    ASSERT_EQ(window->vstTree->NodeAt(onPerson), person);
    // Qt delivers drag events only while a drag runs: they go to the tree's handler.
    const auto over = [&](const QPoint& at) {
        TSchemaRowsMime rows(kListTagClasses, window->vstTree, "TfrmKxcClasses");
        QDragMoveEvent move(at, Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
        window->HandleTreeEvent(&move);
        return move.isAccepted();
    };
    // The root is not dragged.
    Select({root()});
    EXPECT_FALSE(over(onPerson));
    // The same point as before but with a class selected, so the different result comes from the
    // selection and not from the place.
    Select({window->FindNode({1, 3})});
    EXPECT_TRUE(over(onPerson));
    TSchemaRowsMime rows(kListTagClasses, window->vstTree, "TfrmKxcClasses");
    QDropEvent drop(QPointF(onPerson), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    window->HandleTreeEvent(&drop);
    // The drop ends in the same command as a direct DropClasses call for one class.
    EXPECT_EQ(sent.back(), "moveClass \"key=1,3\",\"parentKey=1,1\"");
    ASSERT_TRUE(test::WaitUntil([&] { return Parent(1, 3) == "1,1"; })) << ui.AllConsole();
    // Other drags are not taken.
    QMimeData text;
    text.setText("Odd");
    QDragMoveEvent foreign(onPerson, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    window->HandleTreeEvent(&foreign);
    EXPECT_FALSE(foreign.isAccepted());
}

TEST_P(ClassesManagerActions, ClassRowsRefillTheirNodeOrRemoveAHiddenDeletedOne) {
    PVirtualNode odd = Node({1, 3});
    ASSERT_NE(odd, nullptr);
    Isql({"UPDATE CLASSES SET NAME='Lichý' WHERE SOL_ID=1 AND CLASS_ID=3"});
    window->SendCommand("getClass", "\"key=1,3\"");
    // Polls the text through the old pointer, so the new row must have filled the existing node.
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstTree->Text(odd, -1) == "Lichý"; })) << ui.AllConsole();
    Isql({"UPDATE CLASSES SET STATE_FLAG=1 WHERE SOL_ID=1 AND CLASS_ID=3"});
    // Sets the field directly instead of calling SetShowDeleted, which would reload the tree. The
    // node can then leave through the answer to getClass alone.
    window->ShowDeleted = false;
    window->SendCommand("getClass", "\"key=1,3\"");
    ASSERT_TRUE(test::WaitUntil([&] { return window->FindNode({1, 3}) == nullptr; })) << ui.AllConsole();
}

TEST_P(ClassesManagerActions, RefreshEventsOfClassDataReloadTheTree) {
    // Inserted by separate SQL, so the tree does not know the class until it loads again.
    Isql({"INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 9, 'Nový')"});
    ASSERT_TRUE(test::WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));
    int status = -1;
    // The event is handed in directly. The status starts at -1 and must come back as 1, and the
    // new class appears without the test asking for a reload.
    window->DoRefreshEvent(TRefreshEvent{nullptr, 6, TDataKey::Whole(&rec, 13)}, 1, status);
    EXPECT_EQ(status, 1);
    ASSERT_TRUE(test::WaitUntil([&] { return window->FindNode({1, 9}) != nullptr; })) << ui.AllConsole();
}

// These tests run on the 4.x schema alone; the SQL in the helpers uses its SOL_ID and CLASS_ID
// columns.
INSTANTIATE_TEST_SUITE_P(ClassesManager, ClassesManagerActions, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
