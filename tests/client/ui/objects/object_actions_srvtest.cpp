// Creating, deleting, locating and looking up objects in the objects window
// against the real KxSrv4, on a database with four children of level
// indexes 0 to 3 under Gama, objects four levels deep under Alfa, property
// values holding a quote and nulls, and 150 objects whose labels start
// with "Nalez".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "client/ui/objects/cached_user_forms.h"
#include "client/core/forms/user_object_forms.h"
#include "client/core/session/search4_cmm.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/objects/objects_server.h"
#include "client/ui/pickers/class_popup4.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// More than one search page of 100 and less than two, so the lookup has to fetch a second page,
// which brings the last 50.
constexpr int kFound = 150;

// Adds the rows these tests need to the common seed and offers helpers to read the tree and the
// commands sent. Tests usually open the window, wait until it has settled, clear sent, act, and
// then wait for the result, since the server's answers arrive later.
class ObjectActionsServer : public test::ObjectsServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        // Each object needs two rows: the object itself, and its place in the tree of solution 1
        // with its parent and order. The order decides the level index, so Gama's children 60 to
        // 63 get the indexes 0 to 3.
        const auto object = [&](int id, int parent, int order, const std::string& name, int classId = 2) {
            s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + std::to_string(id) +
                        ", 1, " + std::to_string(classId) + ", '" + name + "')");
            s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, " +
                        std::to_string(id) + ", " + std::to_string(parent) + ", " + std::to_string(order) + ")");
        };
        // Gama's children, in level-index order.
        for (int i = 0; i < 4; ++i) object(60 + i, 13, i, "Dítě " + std::to_string(i));
        object(70, 30, 0, "Sedmdesát");  // Alfa > Pátý > Třicet > Sedmdesát
        // A system object at the top level. The helper does not set the flag, so the update after
        // it does.
        object(14, 0, 4, "Systém");
        s.push_back("UPDATE OBJECTS SET SYSTEM_FLAG=1 WHERE OBJECT_ID=14");
        // The property-value query is tested with this value and the next: a text holding a quote
        // on object 70, and NULL on object 62.
        s.push_back("INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) "
                    "VALUES (900, 70, -2, 'O''Brien', 'x')");
        s.push_back("INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) "
                    "VALUES (901, 62, -2, NULL, NULL)");
        // New objects without a place go after these ones.
        s.push_back("SELECT GEN_ID(RPL_ORDER_ID, 5000) FROM RDB$DATABASE");
        // A class whose objects' labels are their names alone, for the lookup.
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 3, 'Hit', 2)");
        for (int i = 1; i <= kFound; ++i) {
            char name[16];
            // Padding to three digits makes the order by name the same as the order by id: "Nalez
            // 001" is object 1001 and "Nalez 150" is object 1150.
            std::snprintf(name, sizeof name, "Nalez %03d", i);
            object(1000 + i, 11, i, name, 3);
        }
        return s;
    }
    // A window whose questions are answered Yes.
    std::unique_ptr<TfrmObjects4> OpenAnsweringWindow() {
        auto window = OpenWindow();
        // Only questions get Yes; other boxes get 1. Both kinds are kept in boxes, so a test can
        // also check that no unexpected box appeared.
        window->MessageBox = [this](uint8_t kind, const std::string& text, const std::string& detail) {
            boxes.push_back(detail.empty() ? text : text + "\n" + detail);
            return kind == mtQuestion ? IDYES : 1;
        };
        return window;
    }
    // Returns the whole lines, not just their number, so tests can compare a command with all its
    // arguments.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : sent)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    // Lists the ids of the children in the order the tree shows them. Only loaded children are
    // seen, so the parent's level has to be there already.
    std::vector<int64_t> LevelKeys(TfrmObjects4& w, PVirtualNode parent) {
        std::vector<int64_t> out;
        for (PVirtualNode n = w.vstTree->GetFirstChild(parent); n; n = w.vstTree->GetNextSibling(n))
            out.push_back(w.NodeData(n)->Key.ID);
        return out;
    }
    // The new object's node once it is focused.
    PVirtualNode FocusedNewObject(TfrmObjects4& w) {
        // The node is set inside the wait, so the one returned is the one that met the condition.
        // After a timeout it may be null or another node, which is why callers check it.
        PVirtualNode node = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            node = w.vstTree->FocusedNode();
            // The name is searched for within the label, because the label of most classes holds
            // more than the name.
            return node && w.NodeData(node)->Name.find(NewName()) != std::string::npos;
        })) << ::testing::PrintToString(sent);
        return node;
    }
    // Taken from the language texts under the client's key, so the tests do not depend on the
    // language loaded.
    static std::string NewName() { return LangConst("STR_NEWOBJECT", "Nový objekt"); }
    std::vector<int> LevelIndexes(TfrmObjects4& w, PVirtualNode parent) {
        std::vector<int> out;
        for (PVirtualNode n = w.vstTree->GetFirstChild(parent); n; n = w.vstTree->GetNextSibling(n))
            out.push_back(w.NodeData(n)->LevelIndex);
        return out;
    }
    TRPL_KEY FocusedKey(TfrmObjects4& w) {
        const TObjectData* data = w.NodeData(w.vstTree->FocusedNode());
        // An impossible key when nothing is focused, so waits and comparisons can call this at any
        // moment.
        return data ? data->Key : TRPL_KEY{-1, -1};
    }
    // Expands a node and waits for its level.
    PVirtualNode Opened(TfrmObjects4& w, const TRPL_KEY& key) {
        PVirtualNode node = w.FindNode(key);
        // Null when the object is not in the tree; callers check this before they use the node.
        if (!node) return nullptr;
        w.vstTree->SetExpanded(node, true);
        EXPECT_TRUE(Settled(w));
        return node;
    }
};

// The three suites share the seed and the helpers; separate names let creating, locating and
// lookup be run on their own.
class ObjectCreateServer : public ObjectActionsServer {};
class ObjectLocateServer : public ObjectActionsServer {};
class ObjectLookupServer : public ObjectActionsServer {};

// ------------------------------------------------------------------ creating

TEST_P(ObjectCreateServer, NewChildWithTheChosenClassIsAddedFocusedAndOpened) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode alfa = window->FindNode({1, 10});
    ASSERT_NE(alfa, nullptr);
    window->vstTree->SetFocusedNode(alfa);
    sent.clear();
    // Registered before the action is triggered, because the trigger does not return until the
    // class picker has been closed.
    test::OnModal([](QWidget* modal) {
        auto* picker = qobject_cast<TfrmClassPopup4*>(modal);
        ASSERT_NE(picker, nullptr);
        PVirtualNode employee = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // The classes arrive while the picker is open. The node is looked up anew on each poll
            // and accepted only when nothing is pending, so a node from a list since replaced is
            // not used.
            employee = nullptr;
            for (PVirtualNode n = picker->vstTree->GetFirst(); n; n = picker->vstTree->GetNext(n))
                if (picker->NodeClass(n) && picker->NodeClass(n)->Key == TRPL_KEY{1, 2}) employee = n;
            return picker->PendingCount() == 0 && employee;
        }));
        picker->vstTree->SetFocusedNode(employee);
        picker->sbOK->click();
    });
    window->acNew->trigger();
    // The level index -1 asks for no particular place, so the new object goes after the last
    // child, as checked below.
    EXPECT_EQ(Matching("newObject"), std::vector<std::string>{"newObject \"parentKey=1,10\",\"classesKey=1,2\","
                                                              "levelIndex=-1,\"name=" + NewName() + "\",SOL_ID=1"});
    // The notification's node gets the focus and its object opens in a form.
    PVirtualNode node = FocusedNewObject(*window);
    ASSERT_NE(node, nullptr);
    const TRPL_KEY created = window->NodeData(node)->Key;
    EXPECT_EQ(node->Parent, alfa);
    EXPECT_EQ(window->vstTree->GetNextSibling(node), nullptr);  // after the last child
    // Asks the database itself, so the parent is right on the server and not only in the tree.
    EXPECT_EQ(IsqlValue("select parent_id from object_tree where sol_id=1 and object_id=" + std::to_string(created.ID)),
              "10");
    // The new object's key is part of the expected command, so opening any other object does not
    // satisfy the wait.
    const std::string opened = "getObject SOL_ID=1,\"key=1," + std::to_string(created.ID) + "\"";
    ASSERT_TRUE(WaitUntil([&] { return Count(opened) == 1; })) << ::testing::PrintToString(sent);
    EXPECT_EQ(session->FormObjectKey.ID, created.ID);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectCreateServer, TheSystemEditPageShowsTheNewObjectAtOnce) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    // The system edit page is open before the object is created, so its grid has to follow the new
    // object without being chosen again.
    window->SetDetailIndex(1);
    ASSERT_TRUE(Settled(*window));
    // Under a parent whose level is shown (the object answer focuses the new
    // node), then under that new object, which has no children yet (the level
    // load of the parent brings and focuses it).
    TRPL_KEY previous;
    for (const char* what : {"a loaded level", "a parent without children"}) {
        SCOPED_TRACE(what);
        // An empty previous key marks the first round, under object 10; the second round uses the
        // object the first one created.
        PVirtualNode parent = previous.IsEmpty() ? window->FindNode({1, 10}) : window->FindNode(previous);
        ASSERT_NE(parent, nullptr);
        if (!previous.IsEmpty()) ASSERT_EQ(window->vstTree->GetFirstChild(parent), nullptr);
        // The 2 places the new object under the given node; a 1, used in a later test, places it
        // at that node's own position.
        window->CreateObject(parent, 2, {1, 2});
        ASSERT_TRUE(WaitUntil([&] {
            const TObjectData* data = window->NodeData(window->vstTree->FocusedNode());
            // In the second round the focused node already carries the new object's name. Without
            // comparing keys, the wait would end at once with the object of the first round.
            return data && data->Key != previous && data->Name.find(NewName()) != std::string::npos;
        })) << ::testing::PrintToString(sent);
        const TRPL_KEY created = window->NodeData(window->vstTree->FocusedNode())->Key;
        previous = created;
        // No click elsewhere and back: the grid fills with the new object's rows.
        ASSERT_TRUE(WaitUntil([&] {
            // The rows of the previous object hold the same name, so the grid counts only once it
            // belongs to the new key.
            if (!window->SysEditLoaded || window->DetailKey != created) return false;
            for (PVirtualNode n = window->vstSysEdit->GetFirst(); n; n = window->vstSysEdit->GetNextSibling(n))
                if (window->SysEditText(n, 1).find(NewName()) != std::string::npos) return true;
            return false;
        })) << ::testing::PrintToString(sent);
        ASSERT_TRUE(Settled(*window));
    }
}

TEST_P(ObjectCreateServer, ANewObjectAtALevelIndexGoesBeforeThatChildAndShiftsTheLaterOnes) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    // Gama's level is loaded first, so the tree has children whose indexes must be moved.
    PVirtualNode gama = Opened(*window, {1, 13});
    ASSERT_NE(gama, nullptr);
    ASSERT_EQ(LevelIndexes(*window, gama), (std::vector<int>{0, 1, 2, 3}));
    PVirtualNode third = window->FindNode({1, 62});
    ASSERT_NE(third, nullptr);
    sent.clear();
    window->CreateObject(third, 1, {1, 2});  // at its place
    EXPECT_EQ(Matching("newObject").size(), 1u);
    // Object 62 stands at index 2, so the request names its parent and index 2. The new object
    // takes that index, 62 moves from 2 to 3 and 63 from 3 to 4.
    EXPECT_NE(Matching("newObject").front().find("\"parentKey=1,13\",\"classesKey=1,2\",levelIndex=2,"),
              std::string::npos);
    ASSERT_TRUE(WaitUntil([&] { return gama->ChildCount() == 5 && !window->LoadingNode; }));
    // The server chooses the new id, so the node is found by its position, right after 61.
    PVirtualNode created = window->vstTree->GetNextSibling(window->FindNode({1, 61}));
    ASSERT_NE(created, nullptr);
    const int64_t id = window->NodeData(created)->Key.ID;
    EXPECT_EQ(LevelKeys(*window, gama), (std::vector<int64_t>{60, 61, id, 62, 63}));
    EXPECT_EQ(LevelIndexes(*window, gama), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(window->NodeData(window->FindNode({1, 62}))->LevelIndex, 3);
    EXPECT_EQ(window->NodeData(window->FindNode({1, 63}))->LevelIndex, 4);
    // The server's order agrees.
    EXPECT_EQ(IsqlValues("select object_id from object_tree where sol_id=1 and parent_id=13 order by order_id"),
              (std::vector<std::string>{"60", "61", std::to_string(id), "62", "63"}));
}

TEST_P(ObjectCreateServer, ANewObjectUnderACollapsedParentArrivesWithItsLevel) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode twenty = window->FindNode({1, 20});
    ASSERT_NE(twenty, nullptr);
    // The parent must have no loaded children and be collapsed, so that the new node can only come
    // with the loading of the level.
    ASSERT_EQ(twenty->ChildCount(), 0u);
    ASSERT_FALSE(twenty->Expanded);
    window->vstTree->SetFocusedNode(twenty);
    sent.clear();
    window->CreateObject(twenty, 2, {1, 2});
    PVirtualNode node = FocusedNewObject(*window);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent, twenty);
    EXPECT_EQ(twenty->ChildCount(), 1u);
    // One level load has to be enough: a second one would mean that the notification and the
    // expanding each asked for it.
    EXPECT_EQ(Count("getObjectChildren \"key=1,20\",SOL_ID=1"), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !Matching("getObject SOL_ID=1,").empty(); }));
}

TEST_P(ObjectCreateServer, DeletingOneOrSeveralObjectsMovesThemToTheRecycleBin) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode gama = Opened(*window, {1, 13});
    ASSERT_NE(gama, nullptr);
    sent.clear();
    window->vstTree->SetFocusedNode(window->FindNode({1, 63}));
    window->acDelete->trigger();
    EXPECT_EQ(Matching("deleteObject"), std::vector<std::string>{"deleteObject \"key=1,63\",SOL_ID=1"});
    // The command has been sent by now, but the node leaves the tree only after the server has
    // answered.
    ASSERT_TRUE(WaitUntil([&] { return !window->FindNode({1, 63}); }));
    // A system object alone cannot be deleted; among others it is left out of the document.
    PVirtualNode system = window->FindNode({1, 14});
    ASSERT_NE(system, nullptr);
    window->vstTree->SetFocusedNode(system);
    window->UpdateObjectActions();
    EXPECT_FALSE(window->acDelete->isEnabled());
    // Both objects join the system object in the selection, which makes three selected nodes.
    for (const TRPL_KEY& key : {TRPL_KEY{1, 60}, TRPL_KEY{1, 61}})
        window->vstTree->SetSelected(window->FindNode(key), true);
    streams.clear();
    window->acDelete->trigger();
    ASSERT_EQ(Matching("deleteObjects").size(), 1u);
    ASSERT_EQ(streams.size(), 1u);
    // The document names 60 and 61 only; the selected 14 is missing from it.
    EXPECT_EQ(streams.front(), ObjectKeysDataSet({{1, 60}, {1, 61}}, 4));
    ASSERT_TRUE(WaitUntil([&] { return !window->FindNode({1, 60}) && !window->FindNode({1, 61}); }));
    // Object 62 is asked for too but was not deleted, so its absence shows that the filter on the
    // recycled state works. The deleted objects still exist as rows.
    EXPECT_EQ(IsqlValues("select object_id from objects where object_id in (60, 61, 62, 63) and state_flag=1 "
                         "order by object_id"),
              (std::vector<std::string>{"60", "61", "63"}));
    // Two deletions ask one question each, with the same text for one object as for several.
    EXPECT_EQ(boxes, std::vector<std::string>(2, LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?")));
    EXPECT_NE(window->FindNode({1, 14}), nullptr);
}

TEST_P(ObjectCreateServer, DeletingAskedNoSendsNothing) {
    auto window = OpenWindow();  // every question answered with something else than Yes
    ASSERT_TRUE(Settled(*window));
    window->vstTree->SetFocusedNode(window->FindNode({1, 20}));
    sent.clear();
    window->acDelete->trigger();
    // The prefix covers both deleteObject and deleteObjects.
    EXPECT_TRUE(Matching("delete").empty());
    EXPECT_NE(window->FindNode({1, 20}), nullptr);
}

TEST_P(ObjectCreateServer, TheActionsFollowTheFocusedAndSelectedNodes) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    // In Qt a widget has the keyboard focus only while its window is active, so the window is
    // activated first and the focus is waited for.
    QApplication::setActiveWindow(window.get());
    window->vstTree->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return window->vstTree->hasFocus(); }));
    // The expected states: newChild for acNew, newAtLevel for both acNewAtLevel and acNewAfter,
    // edit for acEdit and remove for acDelete.
    struct Case {
        const char* what;
        std::vector<TRPL_KEY> selected;  // the first one focused
        bool unposted;
        bool newChild, newAtLevel, edit, remove;
    };
    // A top-level object allows a child but no sibling. Unposted changes block creating, not
    // editing or deleting. A system object alone cannot be deleted, but with a normal one beside
    // it deleting is offered. With several selected, nothing can be created.
    const Case cases[] = {
        {"a top-level object", {{1, 10}}, false, true, false, true, true},
        {"an object below", {{1, 20}}, false, true, true, true, true},
        {"unposted changes", {{1, 20}}, true, false, false, true, true},
        {"a system object", {{1, 14}}, false, true, false, true, false},
        {"several with a system object", {{1, 20}, {1, 14}}, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        window->SetSysEditModified(false);  // else the focus stays with the changes
        window->vstTree->SetFocusedNode(window->FindNode(c.selected.front()));
        for (const TRPL_KEY& key : c.selected) window->vstTree->SetSelected(window->FindNode(key), true);
        // Set only after the focus has moved, since pending changes would hold it on the node of
        // the case before.
        window->SetSysEditModified(c.unposted);
        window->UpdateObjectActions();
        EXPECT_EQ(window->acNew->isEnabled(), c.newChild) << c.what;
        EXPECT_EQ(window->acNewAtLevel->isEnabled(), c.newAtLevel) << c.what;
        EXPECT_EQ(window->acNewAfter->isEnabled(), c.newAtLevel) << c.what;
        EXPECT_EQ(window->acEdit->isEnabled(), c.edit) << c.what;
        EXPECT_EQ(window->acDelete->isEnabled(), c.remove) << c.what;
    }
    // The last case may not be the one that set the flag, but closing the window must not meet
    // pending changes.
    window->SetSysEditModified(false);
}

TEST_P(ObjectCreateServer, ADoubleClickOpensTheObjectInItsForm) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    ASSERT_NE(Opened(*window, {1, 10}), nullptr);
    PVirtualNode twenty = window->FindNode({1, 20});
    ASSERT_NE(twenty, nullptr);
    window->vstTree->SetFocusedNode(twenty);
    // A mouse event needs a real position, so the node is brought into view before its cell is
    // measured; scrolling afterwards would make the point wrong.
    window->vstTree->scrollTo(window->vstTree->currentIndex(), QAbstractItemView::PositionAtCenter);
    ASSERT_TRUE(window->vstTree->IsVisible(twenty));
    const QPoint at = window->vstTree->CellRect(twenty, 0).center();
    sent.clear();
    // A click outside the viewport would hit nothing, and the wait below would then fail without
    // showing why.
    ASSERT_TRUE(window->vstTree->viewport()->rect().contains(at));
    QTest::mouseDClick(window->vstTree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitUntil([&] { return Count("getObject SOL_ID=1,\"key=1,20\"") == 1; }))
        << ::testing::PrintToString(sent);
    // EditNode remembers which node was opened, here the one clicked.
    EXPECT_EQ(window->EditNode, twenty);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectCreateServer, UserFormItemsOpenTheObjectInTheirForm) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode twenty = window->FindNode({1, 20});
    ASSERT_NE(twenty, nullptr);
    window->vstTree->SetFocusedNode(twenty);
    const TObjectData& object = *window->NodeData(twenty);
    // Two cached forms of the object's class for this user and database, one of another class.
    UserObjectForms().clear();
    // The first two carry the object's own class and should become menu items; the third carries
    // another class and should not.
    for (const auto& [location, classKey] : {std::pair{"Formy\\A", object.ClassKey}, {"Formy\\B", object.ClassKey},
                                             {"Formy\\C", TRPL_KEY{1, 1}}})
        test::CacheUserForm(rec, location, classKey);
    struct Opened {
        TRPL_KEY key;
        std::string caption, location;
    };
    std::vector<Opened> opened;
    // Takes the place of opening a form and keeps what it was called with. It refers to the local
    // list, so it has to be removed before the test ends.
    session->OnOpenObjectForm = [&](TKartexOpenDatabase&, const TRPL_KEY& key, const std::string&,
                                    const std::string& caption, int, bool, const std::string&,
                                    const std::string& location, const std::string&, QObject*&) {
        opened.push_back({key, caption, location});
        return 0;
    };
    window->FillUserFormItems();
    ASSERT_EQ(window->UserFormItems.size(), 2u);
    // The items are checked by position: the first form stands at some index, the second one after
    // it, and NUFS follows both.
    const QList<QAction*> items = window->pumEdit->actions();
    const qsizetype at = items.indexOf(window->UserFormItems.front());
    EXPECT_EQ(items[at + 1], window->UserFormItems.back());
    EXPECT_EQ(items[at + 2], window->NUFS);
    EXPECT_EQ(window->UserFormItems.back()->text().toStdString(), "Formy\\B");  // no name: the location
    window->UserFormItems.back()->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().key, (TRPL_KEY{1, 20}));
    EXPECT_EQ(opened.front().location, "Formy\\B");
    // The caption passed on is the object's label, not the name or location of the form.
    EXPECT_EQ(opened.front().caption, object.Name);
    EXPECT_EQ(window->EditNode, twenty);
    // Opening again drops the items of the last opening.
    window->FillUserFormItems();
    EXPECT_EQ(window->UserFormItems.size(), 2u);
    // The menu has as many entries as before: the two old items were replaced, not followed by two
    // more.
    EXPECT_EQ(window->pumEdit->actions().size(), items.size());
    // Renewing the list forgets the cached forms of the class and asks the server again.
    sent.clear();
    window->acRefreshFormList->trigger();
    // Formy\\A and Formy\\B belong to the object's class and are dropped; the form of the other
    // class stays.
    ASSERT_EQ(UserObjectForms().size(), 1u);
    EXPECT_EQ(UserObjectForms().front().Location.str(), "Formy\\C");
    EXPECT_EQ(Matching("getAllObjectForms").size(), 1u);
    // The hook is removed while the list it writes to still exists.
    session->OnOpenObjectForm = nullptr;
    // The cached forms outlive the window, so they are cleared for the tests that follow.
    UserObjectForms().clear();
}

TEST_P(ObjectCreateServer, AHiddenFormShowsTheObjectInTheDetailPaneWithAWarning) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    // Hidden first, so that finding the pane visible afterwards shows that the call opened it.
    window->SetDetailVisible(false);
    PVirtualNode twenty = window->FindNode({1, 20});
    window->vstTree->SetFocusedNode(twenty);
    // Opening an object sets EditNode; here it is set by hand, as if a form had just been asked
    // for.
    window->EditNode = twenty;
    // The warning takes the name of the hidden item from this caption, as the expected text below
    // shows.
    session->SecHideItems[2].Caption = "Systémová editace";
    window->ShowHiddenDenied();
    EXPECT_TRUE(window->GetDetailVisible());
    EXPECT_EQ(window->DetailKey, (TRPL_KEY{1, 20}));
    EXPECT_TRUE(window->FocusSysEditOnLoad);
    EXPECT_EQ(boxes, std::vector<std::string>{LangFormat("SEC_HIDE_DENIED", {std::string("Systémová editace")})});
}

TEST_P(ObjectCreateServer, NewObjectsReloadTheParentAndFocusTheFirst) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode gama = Opened(*window, {1, 13});
    ASSERT_NE(gama, nullptr);
    sent.clear();
    // Object 62 is an existing child, so this tests only that the parent's level is loaded again,
    // though already open, and that the first key gets the focus.
    window->MakeNewObjects("\"parentKey=1,13\",\"firstNewKey=1,62\"");
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(Count("getObjectChildren \"key=1,13\",SOL_ID=1"), 1u);
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 62}));
    // A parent that is not in the tree: nothing.
    sent.clear();
    window->MakeNewObjects("\"parentKey=1,999\",\"firstNewKey=1,62\"");
    // Nothing needs waiting for: with an unknown parent the call returns without sending a
    // command.
    EXPECT_TRUE(sent.empty());
}

// ------------------------------------------------------------------ locating

TEST_P(ObjectLocateServer, AnObjectDeepInACollapsedTreeIsFoundThroughItsAncestors) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    window->vstTree->SetFocusedNode(window->vstTree->GetFirst());
    window->CollapseAll();
    // The level below Pátý must not be loaded, or the object could be reached without asking for
    // its ancestors.
    ASSERT_EQ(window->FindNode({1, 30}), nullptr);
    sent.clear();
    EXPECT_FALSE(window->LocateObject({9, 70}));  // the database part is the window's solution
    const std::string query = ObjectParentsQuery(4, 1, {1, 70});
    ASSERT_EQ(Matching("sqlSelect"), std::vector<std::string>{"sqlSelect " + query});
    // The direct parent comes first, so the walk uses the answer from its end: 10, then 5, then
    // 30, and finally the object 70 itself.
    EXPECT_EQ(IsqlValues(query), (std::vector<std::string>{"30", "5", "10"}));  // PARENT_ID, the direct parent first
    ASSERT_TRUE(WaitUntil([&] { return !window->Locating; }));
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 70}));
    EXPECT_TRUE(window->vstTree->Selected(window->vstTree->FocusedNode()));
    // Each ancestor whose level was not loaded is asked once; Alfa's was.
    EXPECT_EQ(Matching("getObjectChildren"), (std::vector<std::string>{"getObjectChildren \"key=1,5\",SOL_ID=1",
                                                                      "getObjectChildren \"key=1,30\",SOL_ID=1"}));
    // A loaded node is focused without asking the server.
    sent.clear();
    EXPECT_TRUE(window->LocateObject({1, 20}));
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 20}));
    // The return value tells the two ways apart: true when the node was already loaded and
    // focused, false when the server had to be asked first.
    EXPECT_TRUE(sent.empty());
}

TEST_P(ObjectLocateServer, InATreeRootedElsewhereATopLevelObjectIsNotFound) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    const TRPL_KEY fifth{1, 5};
    // Object 5 becomes the root of the tree, so objects outside its branch have no node and cannot
    // get one.
    window->ShowFromObject(&fifth);
    ASSERT_TRUE(Settled(*window));
    window->LocateObject({1, 11});
    ASSERT_TRUE(WaitUntil([&] { return !window->Locating; }));
    // The search has to end even though nothing was found; otherwise the wait above would run out.
    EXPECT_EQ(window->FindNode({1, 11}), nullptr);
    // From an ancestor root the walk goes down.
    window->LocateObject({1, 70});
    // The ancestors of 70 are 30, 5 and 10. Object 10 lies above the root, so the walk starts from
    // 5 and goes on through 30.
    ASSERT_TRUE(WaitUntil([&] { return !window->Locating; }));
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 70}));
}

TEST_P(ObjectLocateServer, ThePropertyValueQueryFindsQuotesAndNulls) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    struct Case {
        std::string value;
        TRPL_KEY found;
    };
    // The text "null" stands for a missing value: it finds object 62, whose DATA is NULL, and not
    // an object holding that word.
    for (const Case& c : {Case{"O'Brien", {1, 70}}, Case{"null", {1, 62}}}) {
        sent.clear();
        window->ShowObjectsWithPropertyValue({0, -2}, c.value);
        const std::string query = PropertyValueQuery(4, 1, {0, -2}, c.value);
        ASSERT_EQ(Matching("sqlSelect"), std::vector<std::string>{"sqlSelect " + query}) << c.value;
        // One hit for each value, so the object to be focused is not in doubt.
        EXPECT_EQ(IsqlValues(query).size(), 1u) << c.value;
        ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == c.found; })) << c.value;
        // The flag has to be cleared after each answer, or the next round would start with an
        // answer still expected.
        EXPECT_FALSE(window->AwaitPropertyQuery);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectLocateServer, BackAndForwardLocateTheEarlierObjects) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    for (int64_t id : {20, 5, 21}) {
        window->LocateObject({1, id});
        // Each step waits until the history's current entry is the located object, so 20, 5 and 21
        // are recorded in this order before the next one begins.
        ASSERT_TRUE(WaitUntil([&] { return window->NavIndex >= 0 && window->NavHistory[window->NavIndex].Key.ID == id; }))
            << id;
    }
    // Opening the window may have added entries of its own, so the length is read here and not
    // assumed to be 3.
    const size_t length = window->NavHistory.size();
    window->acHistBack->trigger();
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 5}));
    EXPECT_TRUE(window->acHistForw->isEnabled());
    window->acHistForw->trigger();
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 21}));
    // A focus change is followed up by a timer. Only after it has run out does an unchanged length
    // show that going back and forward adds no entry.
    ASSERT_TRUE(WaitUntil([&] { return !window->TimerDetail.isActive(); }));
    EXPECT_EQ(window->NavHistory.size(), length);  // moving along adds nothing
    EXPECT_EQ(window->NavHistory.back().Label, window->NodeData(window->FindNode({1, 21}))->Name);
    window->FillHistoryMenu();
    ASSERT_GE(window->pumHistory->actions().size(), 2);
    // The current entry is 21, and the menu starts with the nearest earlier one, object 5.
    EXPECT_EQ(window->pumHistory->actions().front()->text().toStdString(),
              window->NodeData(window->FindNode({1, 5}))->Name);
    window->pumHistory->actions().front()->trigger();
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 5}));
    // Back to the first entry and no further; forward is off on the last one.
    for (size_t i = 0; i <= length; ++i) window->acHistBack->trigger();
    // The loop triggers the action once more than there are entries, so the index would fall below
    // 0 if it did not stop there.
    EXPECT_EQ(window->NavIndex, 0);
    EXPECT_FALSE(window->acHistBack->isEnabled());
    // The index is moved to the last entry by hand, so the actions have to be updated explicitly
    // before they are checked.
    window->NavIndex = static_cast<int>(length) - 1;
    window->UpdateObjectActions();
    EXPECT_FALSE(window->acHistForw->isEnabled());
}

TEST_P(ObjectLocateServer, OnlyTheLastOfTwoLocatesIsFollowed) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    window->LocateObject({1, 62});
    // Sent right after the first locate, so both queries can be under way and the answer to the
    // first must not move the focus to 62.
    window->LocateObject({1, 70});
    // Waiting for the pending count too lets both answers arrive; a late answer to the first
    // locate would otherwise go unnoticed.
    ASSERT_TRUE(WaitUntil([&] { return !window->Locating && window->PendingLocateQueries == 0; }));
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 70}));
}

TEST_P(ObjectLocateServer, BookmarkItemsLocateTheirObjects) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    TObjectData record;
    // Object 70 lies too deep to be loaded yet, so the menu item has to go through the same
    // locating as the tests above.
    record.Key = {1, 70};
    record.Name = record.Caption = "Sedmdesát";
    session->Bookmarks.Add(record, 0);
    // The bookmark was added directly to the session's list, so the menus are rebuilt here by
    // hand.
    window->RebuildBookmarkMenus();
    ASSERT_EQ(window->miGoToBookmark->actions().size(), 1);
    EXPECT_EQ(window->pumBookmarks->actions().back()->text().toStdString(),
              session->Bookmarks.Bookmarks().front().Caption);
    window->miGoToBookmark->actions().front()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == TRPL_KEY{1, 70}; }));
}

// ------------------------------------------------------------------ lookup

TEST_P(ObjectLookupServer, FoundObjectsAreSteppedThroughPageByPage) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    EXPECT_FALSE(window->tbLookUp->isEnabled());  // nothing to look up yet
    sent.clear();
    // Typed in lower case while the names begin with a capital; the search is sent with Case=0 and
    // still finds them.
    QTest::keyClicks(window->edLookup, "nalez");
    QTest::keyClick(window->edLookup, Qt::Key_Return);
    ASSERT_EQ(Matching("search"), std::vector<std::string>{"search \"maxrecs=100\",\"text=nalez\",match=all,"
                                                           "\"scope=label\",SOL_ID=1,StartWith=1,Case=0"});
    ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == TRPL_KEY{1, 1001}; })) << ::testing::PrintToString(sent);
    // 150 objects match, but only the first page has been read.
    EXPECT_EQ(window->LookupKeys.size(), 100u);
    // Backwards from the first one: the last of the pages read so far.
    QTest::keyClick(window->edLookup, Qt::Key_F3, Qt::ShiftModifier);
    // Object 1100 is the 100th hit. Going back from the first one wraps to the end of what is
    // loaded, not to 1150, which has not been fetched.
    ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == TRPL_KEY{1, 1100}; }));
    // Past the end of the first page: the second one is asked for.
    QTest::keyClick(window->edLookup, Qt::Key_F3);
    ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == TRPL_KEY{1, 1101}; }));
    // The second number equals the 100 keys already read, so the next page starts with the 101st
    // hit, object 1101.
    EXPECT_EQ(Matching("search").back(),
              "search \"maxrecs=100,100\",\"text=nalez\",match=all,\"scope=label\",SOL_ID=1,StartWith=1,Case=0");
    EXPECT_EQ(window->LookupKeys.size(), static_cast<size_t>(kFound));
    // The result file lists every found object under its row number.
    const std::string file = window->LookupRequest->ResultFileName();
    // The sections are numbered from 0, so 149 is the last of 150. Waiting for it makes sure that
    // the second page has been written before the file is read.
    ASSERT_TRUE(WaitUntil([&] { return TIniDocument::Load(file).SectionExists(std::to_string(kFound - 1)); }));
    const TIniDocument result = TIniDocument::Load(file);
    EXPECT_EQ(result.ReadString("0", "KeyID", ""), "1001");
    EXPECT_FALSE(result.SectionExists(std::to_string(kFound)));
    // Stepping on to the end: no further result.
    while (window->LookupPosition() >= 0 && window->LookupPosition() < kFound) {
        const int before = window->LookupPosition();
        QTest::keyClick(window->edLookup, Qt::Key_Return);
        // Positions count from 1: object 1101 is at 101, and 49 more steps reach 150. Stopping the
        // test on a wrong step also keeps the loop from running forever.
        ASSERT_EQ(window->LookupPosition(), before + 1);
    }
    EXPECT_EQ(FocusedKey(*window), (TRPL_KEY{1, 1000 + kFound}));
    // No box may have appeared before this point, so the message checked next comes from the one
    // step beyond the last hit.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    QTest::keyClick(window->edLookup, Qt::Key_Return);
    EXPECT_EQ(boxes, std::vector<std::string>{LangFormat("MT_NONEXTSEARCH", {std::string("nalez")})});
    // After the message the position is reset, so no hit counts as the current one.
    EXPECT_EQ(window->LookupPosition(), -1);
    // The second page brought 50 of a possible 100, so no third page is asked for at the end.
    EXPECT_EQ(Matching("search").size(), 2u);
}

TEST_P(ObjectLookupServer, NoMatchSaysSoAndAnEmptyFieldLooksUpNothing) {
    auto window = OpenAnsweringWindow();
    ASSERT_TRUE(Settled(*window));
    // Neither Return nor F3 may send a search while the field is empty.
    QTest::keyClick(window->edLookup, Qt::Key_Return);
    QTest::keyClick(window->edLookup, Qt::Key_F3);
    EXPECT_TRUE(Matching("search").empty());
    QTest::keyClicks(window->edLookup, "zzz");
    QTest::keyClick(window->edLookup, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{LangFormat("MT_NOSEARCHRESULT", {std::string("zzz")})});
    EXPECT_EQ(window->LookupPosition(), -1);
    // A search without hits also has to end the running state, not only one that finds something.
    EXPECT_FALSE(window->LookupRunning);
}

// The seed and the expected commands use solution numbers and single object ids, so these three
// suites run on 4.x alone.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectCreateServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, ObjectLocateServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, ObjectLookupServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
