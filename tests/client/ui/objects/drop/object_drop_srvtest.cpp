// Drops onto the objects window's tree against the real KxSrv4: each place
// and modifier sends its operation, the server applies it, and drops that
// cannot land are refused before anything is sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTimer>

#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/classes/bobj_wizard.h"
#include "client/ui/objects/objects_server.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/records_mime_data.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

constexpr TRPL_KEY kFour{1, 40};  // the parent of four children with the places 0 to 3

// Drops are simulated with drag events sent straight to the tree, then checked at three points:
// the commands in sent, the message texts in boxes and the rows in the database. Loading a window
// sends commands as well, so a test clears sent just before its drop.
class ObjectDropServer : public test::ObjectsServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        // Object 40 stands at the top level and its children fill the places 0 to 3 without a gap,
        // so the expected places in the tests can be counted directly from these rows.
        const struct {
            int id, parent, order;
            const char* name;
        } rows[] = {{40, 0, 4, "Čtyři"}, {41, 40, 0, "Nula"}, {42, 40, 1, "Jedna"}, {43, 40, 2, "Dva"},
                    {44, 40, 3, "Tři"}};
        for (const auto& r : rows) {
            s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + std::to_string(r.id) +
                        ", 1, 2, '" + r.name + "')");
            s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, " +
                        std::to_string(r.id) + ", " + std::to_string(r.parent) + ", " + std::to_string(r.order) + ")");
        }
        // Allows relation -1 for the class of the seeded objects; it is the relation the Ctrl test
        // expects to be linked.
        s.push_back("INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 2, -1)");
        return s;
    }
    void SetUp() override {
        ObjectsServer::SetUp();
        // The options are global and would carry over from one test to the next, so each test
        // starts from the same values: questions on, menu off, mode 0. With the menu off, a plain
        // left drop acts at once.
        KartexConf().optBetweenObjectsConfirm = true;
        KartexConf().optBetweenObjectsMenu = false;
        KartexConf().BetweenObjectsMode = 0;
    }

    // A window with the four children loaded; questions are answered Yes.
    std::unique_ptr<TfrmObjects4> Window() {
        auto w = OpenWindow();
        // Replacing the message box keeps a modal dialog from blocking the test and records each
        // text. The lambda holds this, so the window must not outlive the fixture.
        w->MessageBox = [this](uint8_t kind, const std::string& text, const std::string&) {
            boxes.push_back(text);
            return kind == mtQuestion ? IDYES : IDOK;
        };
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(Settled(*w));
        if (PVirtualNode four = w->FindNode(kFour)) {
            w->vstTree->SetExpanded(four, true);
            EXPECT_TRUE(Settled(*w));
        }
        return w;
    }
    // What the window's tree drags with those rows selected.
    std::unique_ptr<QMimeData> DragOf(TfrmObjects4& w, std::initializer_list<TRPL_KEY> keys) {
        // Rows left selected by an earlier call would otherwise be dragged along.
        w.vstTree->clearSelection();
        for (const TRPL_KEY& key : keys) w.vstTree->SetSelected(w.FindNode(key), true);
        // The tree hands over a raw pointer, owned by the caller from here on. It is null when
        // nothing is selected, which is why tests check it before dropping.
        return std::unique_ptr<QMimeData>(w.vstTree->OnCreateDragData());
    }
    // Drags the data over the row (above, onto or below it) and drops it
    // there when the tree takes it; false when refused.
    bool Drop(TfrmObjects4& w, QMimeData* data, PVirtualNode row, uint8_t mode, Qt::KeyboardModifiers keys = {},
              Qt::MouseButtons buttons = Qt::LeftButton) {
        if (!row) return false;
        // Scrolling has to come before CellRect, since the rectangle is in viewport coordinates
        // and would be stale afterwards.
        w.vstTree->scrollTo(w.vstTree->model()->index(0, 0));
        const QRect r = w.vstTree->CellRect(row, 0);
        // One pixel inside the edge is enough to count as beside the row. For a row 20 high at 100
        // this gives 101 for above, 118 for below and 109 for onto.
        const int y = mode == odmAbove ? r.top() + 1 : mode == odmBelow ? r.bottom() - 1 : r.center().y();
        const QPoint at(r.left() + 10, y);
        QWidget* viewport = w.vstTree->viewport();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // The events follow the order of a real drag: enter, move, then drop, and the drop is sent
        // only if the move was accepted. Because sendEvent is synchronous, the whole operation,
        // including any modal dialog, has run when this function returns.
        QDragEnterEvent enter(at, actions, data, buttons, keys);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, actions, data, buttons, keys);
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(at), actions, data, buttons, keys);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }
    // The children of an object as the database holds them, by place.
    std::vector<std::string> Children(int parent) {
        // Each entry reads object:place, such as 44:1. The object number as second sort key keeps
        // the result stable if two children share a place.
        return IsqlValues("select t.object_id || ':' || t.order_id from object_tree t join objects o on "
                          "o.object_id=t.object_id where t.parent_id=" + std::to_string(parent) +
                          " and o.state_flag=0 order by t.order_id, t.object_id");
    }
    std::vector<std::string> Sent(const std::string& command) const {
        std::vector<std::string> lines;
        // The blank after the command keeps moveObject from also matching moveObjects.
        for (const std::string& line : sent)
            if (line.rfind(command + " ", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_P(ObjectDropServer, BetweenSiblingsTheOrderChanges) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 44}});
    ASSERT_NE(data, nullptr);
    sent.clear();
    // Row 42 stands at place 1, so dropping above it asks for place 1, while 44 comes from place
    // 3. The server then pushes 42 and 43 one place down and leaves 41 alone.
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 42}), odmAbove));
    EXPECT_EQ(Sent("changeObjectIndex"),
              std::vector<std::string>{"changeObjectIndex \"key=1,44\",\"levelIndex=1\",\"oldIndex=3\",SOL_ID=1"});
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(Children(40), (std::vector<std::string>{"41:0", "44:1", "42:2", "43:3"}));
    // The window shows the level in its new order.
    ASSERT_TRUE(WaitUntil([&] { return w->FindNode(kFour) && w->FindNode(kFour)->ChildCount() == 4; }));
    // The database being right does not prove that the window was refreshed, so the tree is walked
    // as well.
    std::vector<int64_t> shown;
    for (PVirtualNode n = w->vstTree->GetFirstChild(w->FindNode(kFour)); n; n = w->vstTree->GetNextSibling(n))
        shown.push_back(w->NodeData(n)->Key.ID);
    EXPECT_EQ(shown, (std::vector<int64_t>{41, 44, 42, 43}));
    // Reordering asks no question even with confirmation switched on. The streamed front() is
    // evaluated only on failure, when boxes has an entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectDropServer, UnderAnotherParentTheObjectMovesToThatPlace) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 20}});
    ASSERT_NE(data, nullptr);
    sent.clear();
    // Beside a row the new parent is the parent of that row, here 40, and not the row itself.
    // Below place 0 means place 1, so the children from 42 on move down by one.
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 41}), odmBelow));
    EXPECT_EQ(Sent("moveObject"),
              std::vector<std::string>{"moveObject \"key=1,20\",\"parentKey=1,40\",\"levelIndex=1\",SOL_ID=1"});
    EXPECT_EQ(boxes, std::vector<std::string>{"Opravdu chcete přesunout vybrané objekty?"});
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(Children(40), (std::vector<std::string>{"41:0", "20:1", "42:2", "43:3", "44:4"}));
}

TEST_P(ObjectDropServer, OntoANodeFromASecondWindowTheObjectBecomesItsLastChild) {
    auto w = Window();
    // A second window on the same connection: the drag comes from another tree, but its connection
    // is the same object, so the move is allowed.
    auto second = Window();
    auto data = DragOf(*second, {{1, 13}});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(TRecordsMimeData::Of(data.get())->Connection, &rec);
    EXPECT_EQ(TRecordsMimeData::Of(data.get())->SourceTag, kDropTagObjectTrees);
    sent.clear();
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 43}), odmOnNode));
    EXPECT_EQ(Sent("moveObject"),
              std::vector<std::string>{"moveObject \"key=1,13\",\"parentKey=1,43\",\"levelIndex=-1\",SOL_ID=1"});
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(IsqlValue("select parent_id from object_tree where object_id=13"), "43");
}

TEST_P(ObjectDropServer, WithCtrlTheRelationPickerLinksTheObjects) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 11}});
    ASSERT_NE(data, nullptr);
    sent.clear();
    bool picked = false;
    // The picker runs its own event loop inside Drop, so the code that operates it must be queued
    // beforehand. A failed ASSERT leaves only the lambda, which is why picked is checked after the
    // drop.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmRelPopup*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The list is filled by the server; before the answer is in there is no first row to
        // choose.
        ASSERT_TRUE(WaitUntil([&] { return picker->Outstanding == 0 && picker->vstList->GetFirst(); }));
        picker->vstList->SetFocusedNode(picker->vstList->GetFirst());
        picked = true;
        picker->Choose();
    });
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 41}), odmOnNode, Qt::ControlModifier));
    EXPECT_TRUE(picked);
    const std::vector<std::string> links = Sent("linkObjectsRelation");
    ASSERT_EQ(links.size(), 1u);
    // The prefix stops before the relation's key, whose first half is left open; the next check
    // covers the second half, -1.
    EXPECT_EQ(links.front().rfind("linkObjectsRelation \"ObjectKeyFrom=1,11\",\"ObjectKeyTo=1,41\",\"RelationKey=", 0),
              0u)
        << links.front();
    EXPECT_NE(links.front().find(",-1\",SOL_ID=1"), std::string::npos) << links.front();
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(IsqlValue("select count(*) from object_rels where object_id_from=11 and object_id_to=41 and "
                        "relation_id=-1"),
              "1");
}

TEST_P(ObjectDropServer, WithShiftTheObjectIsCopiedThere) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 42}});
    ASSERT_NE(data, nullptr);
    sent.clear();
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 13}), odmOnNode, Qt::ShiftModifier));
    // Without a dialog the copy takes the properties along but no relations and no children, and
    // -1 puts it behind the existing children of 13.
    EXPECT_EQ(Sent("duplicateObject"),
              std::vector<std::string>{"duplicateObject \"parentKey=1,13\",\"key=1,42\",levelIndex=-1,properties=1,"
                                       "relations=0,relprops=0,children=0,copies=1,SOL_ID=1"});
    EXPECT_EQ(boxes, std::vector<std::string>{"Opravdu chcete zkopírovat vybrané objekty?"});
    ASSERT_TRUE(Settled(*w));
    // The copy gets a new number the test cannot know, so it is found by its name under the new
    // parent.
    EXPECT_EQ(IsqlValue("select count(*) from object_tree t join objects o on o.object_id=t.object_id "
                        "where t.parent_id=13 and o.name='Jedna'"),
              "1");
    EXPECT_EQ(Children(40).size(), 4u);  // the original stays
}

TEST_P(ObjectDropServer, ThreeObjectsBesideATopLevelObjectMoveToTheDatabaseRoot) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 41}, {1, 42}, {1, 43}});
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(TRecordsMimeData::Of(data.get())->Objects.size(), 3u);
    sent.clear();
    // Several objects travel as a data set in a stream and not in the command text, so both
    // records are cleared. The command line itself then has no parameters and ends with its blank.
    streams.clear();
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 13}), odmBelow));
    ASSERT_EQ(Sent("moveObjects"), std::vector<std::string>{"moveObjects "});
    ASSERT_EQ(streams.size(), 1u);
    const std::string& doc = streams.front();
    size_t rows = 0;
    for (size_t at = doc.find("<R>"); at != std::string::npos; at = doc.find("<R>", at + 1)) ++rows;
    EXPECT_EQ(rows, 3u) << doc;
    EXPECT_NE(doc.find("<OBJECT_ID type=\"integer\">41</OBJECT_ID><SOL_ID type=\"integer\" isNull=\"1\"/>"
                       "<PARENT_ID type=\"integer\" isNull=\"1\"/>"),
              std::string::npos)
        << doc;
    ASSERT_TRUE(Settled(*w));
    // The null parent in the data set arrives in the table as parent 0, the top level.
    EXPECT_EQ(IsqlValues("select parent_id from object_tree where object_id in (41, 42, 43)"),
              (std::vector<std::string>{"0", "0", "0"}));
    // The child that stays keeps its place 3: moving its siblings away does not renumber the old
    // level.
    EXPECT_EQ(Children(40), std::vector<std::string>{"44:3"});
}

TEST_P(ObjectDropServer, ARightButtonDropShowsTheMenuOfWhatTheDropAllows) {
    auto w = Window();
    auto data = DragOf(*w, {{1, 44}});
    sent.clear();
    // The drop counts as accepted although no command goes out yet; the operation waits for a
    // choice in the menu.
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 41}), odmBelow, {}, Qt::RightButton));
    EXPECT_TRUE(Sent("changeObjectIndex").empty());
    EXPECT_EQ(w->DropMenuFlag, 1);
    EXPECT_TRUE(w->pumDrop->isVisible());
    // Between siblings: reordered or copied, not moved under their own parent.
    EXPECT_TRUE(w->acoo[odoChangeIndex]->isVisible());
    EXPECT_FALSE(w->acoo[odoMoveTo]->isVisible());
    EXPECT_FALSE(w->acoo[odoAddRelation]->isVisible());
    EXPECT_TRUE(w->acoo[odoDuplicateTo]->isVisible());
    EXPECT_TRUE(w->acooBetweenWizard->isVisible());
    // The context menu that follows the right button is not shown.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    // The flag set by the drop swallows exactly this one event and is then cleared, so a later
    // right click gets its normal menu again.
    EXPECT_TRUE(QApplication::sendEvent(w->vstTree->viewport(), &menu));
    EXPECT_EQ(w->DropMenuFlag, 0);
    w->pumDrop->hide();
    // The action still works after the menu is hidden, so hiding must not discard the waiting
    // drop. Below place 0, coming from 3, gives place 1.
    w->acoo[odoChangeIndex]->trigger();
    EXPECT_EQ(Sent("changeObjectIndex"),
              std::vector<std::string>{"changeObjectIndex \"key=1,44\",\"levelIndex=1\",\"oldIndex=3\",SOL_ID=1"});
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(Children(40), (std::vector<std::string>{"41:0", "44:1", "42:2", "43:3"}));
}

TEST_P(ObjectDropServer, WithTheWizardOptionTheDropChoosesInTheWizard) {
    KartexConf().BetweenObjectsMode = 1;
    auto w = Window();
    auto data = DragOf(*w, {{1, 44}});
    sent.clear();
    uint16_t offered = 0;
    // Queued before the drop for the same reason as the relation picker: the wizard is modal and
    // blocks Drop until it ends.
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<TfrmBObjWiz*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        offered = wizard->VisibleOperations();
        wizard->FocusOperation(odoChangeIndex);
        // The limit of five steps keeps the test from looping forever if the wizard never
        // finishes.
        for (int step = 0; step < 5 && wizard->ModalResult() != mrOk; ++step) wizard->Next();
    });
    ASSERT_TRUE(Drop(*w, data.get(), w->FindNode({1, 42}), odmAbove, {}, Qt::RightButton));
    KartexConf().BetweenObjectsMode = 0;
    // The same offer as the rules give between siblings, but without the wizard bit, which is no
    // choice inside the wizard.
    EXPECT_EQ(offered, DropBit(odoChangeIndex) | DropBit(odoDuplicateTo) | DropBit(odoDuplicateToN) |
                           DropBit(odoIntSplit));
    EXPECT_EQ(Sent("changeObjectIndex"),
              std::vector<std::string>{"changeObjectIndex \"key=1,44\",\"levelIndex=1\",\"oldIndex=3\",SOL_ID=1"});
    EXPECT_EQ(w->DropMenuFlag, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();  // no question after the wizard
}

TEST_P(ObjectDropServer, AClipboardCutPastedBesideAnObjectMovesThere) {
    auto w = Window();
    TInternalClipboard& clipboard = InternalClipboard();
    // The clipboard is shared by the whole process, so it is emptied before use and again at the
    // end.
    clipboard.Clear();
    clipboard.SetFilled(session, true);
    const TRPL_KEY parent = kFour;
    clipboard.Add({1, 42}, &parent, 0, "Jedna");
    sent.clear();
    // This only prepares the operation; nothing is sent until ExecuteDropOperation. Object 20 is a
    // child of 10 at place 1, so below it means parent 10 and place 2.
    w->SetClipboardDrop(w->FindNode({1, 20}), odmBelow, QPoint(10, 10));
    ASSERT_TRUE(w->DropOperation.Pending());
    // Sets the action directly, in place of a choice in the menu or wizard.
    w->DropOperation.Wiz.Action = odoMoveTo;
    w->ExecuteDropOperation(true, false);
    EXPECT_EQ(Sent("moveObject"),
              std::vector<std::string>{"moveObject \"key=1,42\",\"parentKey=1,10\",\"levelIndex=2\",SOL_ID=1"});
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(IsqlValue("select parent_id from object_tree where object_id=42"), "10");
    // A cut pasted onto itself offers nothing: the user is told.
    boxes.clear();
    // The moved row appears only after the window has reloaded, and the next step needs its node.
    ASSERT_TRUE(WaitUntil([&] { return w->FindNode({1, 42}) != nullptr; }));
    w->SetClipboardDrop(w->FindNode({1, 42}), odmOnNode, QPoint(10, 10));
    ASSERT_TRUE(w->DropOperation.Pending());
    w->DropOperation.Wiz.Action = odoMoveTo;
    w->ExecuteDropOperation(true, false);
    EXPECT_EQ(boxes, std::vector<std::string>{"Tuto akci nelze provést."});
    clipboard.Clear();
}

TEST_P(ObjectDropServer, DropsThatCannotLandAreRefused) {
    auto w = Window();
    // Onto itself: the tree does not take it.
    auto itself = DragOf(*w, {{1, 41}});
    sent.clear();
    EXPECT_FALSE(Drop(*w, itself.get(), w->FindNode({1, 41}), odmOnNode));
    // Onto its own child: the move is not offered, the user is told and nothing goes out.
    auto parent = DragOf(*w, {kFour});
    // Unlike the drop onto itself, this one is accepted by the tree and fails later, when the move
    // is missing from the offer. That is why Drop returns true and a message follows.
    EXPECT_TRUE(Drop(*w, parent.get(), w->FindNode({1, 42}), odmOnNode));
    EXPECT_EQ(boxes, std::vector<std::string>{"Tuto akci nelze provést."});
    // Beside the database root nothing can stand; onto it the move is taken.
    auto second = Window();
    auto gama = DragOf(*second, {{1, 13}});
    // Shows the tree from the database root, which then is the first row and is recognised by its
    // empty key.
    w->ShowFromObject(nullptr);
    PVirtualNode root = w->vstTree->GetFirst();
    ASSERT_TRUE(root && w->NodeData(root)->Key.IsEmpty());
    EXPECT_FALSE(Drop(*w, gama.get(), root, odmAbove));
    EXPECT_FALSE(Drop(*w, gama.get(), root, odmBelow));
    // The record has not been cleared since the first drop, so these checks cover all the drops
    // above. The prefixes match the single commands as well as their plural forms.
    for (const std::string& line : sent) EXPECT_NE(line.rfind("move", 0), 0u) << line;
    for (const std::string& line : sent) EXPECT_NE(line.rfind("changeObject", 0), 0u) << line;
    ASSERT_TRUE(Settled(*w));
    EXPECT_EQ(Children(40).size(), 4u);
}

// The TEST_P cases run only through this instantiation, once for each value listed; GenerationName
// supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectDropServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
