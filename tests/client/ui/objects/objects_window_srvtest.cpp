// The objects window offscreen against the real KxSrv4: the root level and
// its order, expanding, the refresh with one level request in flight, moved
// and recycled objects, failures, and the system edit page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>

#include "client/core/net/prc_response.h"
#include "client/core/records/record_keys.h"
#include "client/ui/objects/objects_server.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Keeps the order of sending, so results can be compared with a whole expected sequence.
// "getObjectSysEdit" also matches "getObjectSysEditByThemes".
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

// The fixtures add nothing of their own and just split the tests into suites. A further one needs
// its own INSTANTIATE_TEST_SUITE_P at the end, or its tests do not run.
class ObjectsWindowServer : public test::ObjectsServer {};
class ObjectTreeServer : public test::ObjectsServer {};
class ObjectRepliesServer : public test::ObjectsServer {};
class SysEditGridServer : public test::ObjectsServer {};

TEST_P(ObjectsWindowServer, AttachingLoadsTheTopLevelByLevelIndex) {
    sent.clear();
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    const std::vector<std::string> levels = Matching(sent, "getObjectChildren");
    ASSERT_FALSE(levels.empty());
    // The first request must be the one for the top level. Others may follow, as the window loads
    // a level below it without being told to expand.
    EXPECT_EQ(levels.front(), "getObjectChildren SOL_ID=1");
    EXPECT_EQ(Count("getObjectChildren SOL_ID=1"), 1u);
    // The names as the server shows them, in level-index order, the recycled one left out.
    const std::vector<std::string> expected =
        IsqlValues("select name from object_children(1, 0, 0) where state_flag=0 order by order_id");
    // Beta, Gama and Alfa. The size check keeps two empty lists from passing as equal.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Level(*window, nullptr), expected);
    // Proves that a recycled top-level object really exists; without one, its absence from the
    // tree would mean nothing.
    EXPECT_EQ(IsqlValue("select count(*) from objects o join object_tree t on t.object_id=o.object_id "
                        "where t.parent_id=0 and o.state_flag=1"),
              "1");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectTreeServer, ExpandingAskForTheLevelAndSortsIt) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    // Already loaded at this point although the test has expanded nothing. The key {1, 5} is the
    // object with id 5 and appears in commands as "key=1,5".
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(window->NodeData(fifth->Parent)->Key, (TRPL_KEY{1, 10}));
    EXPECT_EQ(Level(*window, fifth->Parent),
              IsqlValues("select name from object_children(1, 10, 0) order by order_id"));
    // The node knows that it has children before their level is requested, which is what lets it
    // be expanded.
    EXPECT_TRUE(window->NodeData(fifth)->HasChildren);
    sent.clear();
    window->vstTree->SetExpanded(fifth, true);
    ASSERT_TRUE(Settled(*window));
    // Exactly one request, for the expanded node; levels that are already loaded are not asked for
    // again.
    EXPECT_EQ(Matching(sent, "getObjectChildren"), std::vector<std::string>{"getObjectChildren \"key=1,5\",SOL_ID=1"});
    EXPECT_EQ(Level(*window, fifth), IsqlValues("select name from object_children(1, 5, 0) order by order_id"));
    // Jednatřicet with order 0 and Třicet with order 1, inserted the other way round.
    EXPECT_EQ(Level(*window, fifth).size(), 2u);
    // Expanding a node also moves the focus to it.
    EXPECT_EQ(window->vstTree->FocusedNode(), fifth);
}

TEST_P(ObjectRepliesServer, RefreshKeepsOneLevelInFlightAndRefocuses) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    bool twoInFlight = false;
    int levelRequests = 0;
    // Stacked on the fixture's recorder, which still runs through the copied callback.
    const auto send = rec.OnSendCommand;
    TfrmObjects4* w = window.get();
    rec.OnSendCommand = [&, send, w](TConnectionData* c, const std::string& command, const std::string& params,
                                     const std::string& id) {
        if (command == "getObjectChildren") {
            ++levelRequests;
            // Looked at before the request is passed on, so a waiting level here belongs to an
            // earlier request. This relies on the window adding a level to AwaitedLevels after
            // sending, not before.
            twoInFlight = twoInFlight || w->AwaitedLevels.Count() > 0;
        }
        return send(c, command, params, id);
    };
    // Two levels open (the root object's and one below it), so the refresh has two to ask.
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    window->vstTree->SetExpanded(fifth, true);
    ASSERT_TRUE(Settled(*window));
    // Opening the level was counted as well, so the counter restarts. twoInFlight is kept, which
    // extends the check to that expansion.
    levelRequests = 0;
    PVirtualNode twenty = window->FindNode({1, 20});
    ASSERT_NE(twenty, nullptr);
    window->vstTree->SetFocusedNode(twenty);
    // The detail of the focused object must have arrived first, since a refresh is possible just
    // while RefreshEnabled holds.
    ASSERT_TRUE(WaitUntil([&] { return window->DetailKey == TRPL_KEY{1, 20} && window->RefreshEnabled(); }));
    window->RefreshTree();
    EXPECT_FALSE(window->RefreshEnabled());  // nothing queued on the bus gets through meanwhile
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(levelRequests, 2);
    EXPECT_FALSE(twoInFlight);
    ASSERT_NE(window->vstTree->FocusedNode(), nullptr);
    // Compared by key because the refresh may rebuild the nodes; the pointer taken before it is
    // not used again.
    EXPECT_EQ(window->NodeData(window->vstTree->FocusedNode())->Key, (TRPL_KEY{1, 20}));
}

TEST_P(ObjectRepliesServer, AMovedObjectReloadsBothParentsAndEndsFocused) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    sent.clear();
    // Sent directly as a command, without dragging in the tree. Object 20 goes from parent 10 to
    // parent 11, and the window reacts to the server's answer.
    window->SendCommand("moveObject", "\"key=1,20\",\"parentKey=1,11\",SOL_ID=1");
    // Waits for the new parent's level first, because the window may still look settled before the
    // answer to the move has come.
    ASSERT_TRUE(WaitUntil([&] { return Count("getObjectChildren \"key=1,11\",SOL_ID=1") == 1; }));
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(Count("getObjectChildren \"key=1,10\",SOL_ID=1"), 1u);
    PVirtualNode moved = window->vstTree->FocusedNode();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(window->NodeData(moved)->Key, (TRPL_KEY{1, 20}));
    // A fatal check, so that the next line does not read the data of a parent that is no object.
    ASSERT_FALSE(window->IsTopLevel(moved));
    EXPECT_EQ(window->NodeData(moved->Parent)->Key, (TRPL_KEY{1, 11}));
    // Pátý and Jedenadvacet remain under the old parent.
    EXPECT_EQ(Level(*window, window->FindNode({1, 10})).size(), 2u);
    EXPECT_EQ(IsqlValue("select parent_id from object_tree where object_id=20"), "11");
}

TEST_P(ObjectRepliesServer, ARootRecycledElsewhereWarnsAndCloses) {
    // The window deletes itself after closing, so ownership is released from the unique_ptr.
    // QPointer turns null on deletion, which makes the later checks possible.
    QPointer<TfrmObjects4> window = OpenWindow().release();
    ASSERT_TRUE(Settled(*window));
    const TRPL_KEY alfa{1, 10};
    // Makes Alfa the root of the tree, so that losing it leaves the window nothing to show.
    window->ShowFromObject(&alfa);
    ASSERT_TRUE(Settled(*window));
    ASSERT_EQ(window->NodeData(window->vstTree->GetFirst())->Key, alfa);
    // Written straight to the database, so the window learns of it through the refresh below.
    Isql({"UPDATE OBJECTS SET STATE_FLAG=1 WHERE OBJECT_ID=10"});
    window->vstTree->SetFocusedNode(window->vstTree->GetFirst());
    window->RefreshCurrent();
    // Accepts a hidden window as well, because the deletion may come in a later turn of the event
    // loop.
    ASSERT_TRUE(WaitUntil([&] { return !window || !window->isVisible(); }));
    ASSERT_EQ(boxes.size(), 1u) << boxes[0] << "|" << boxes.back();
    EXPECT_EQ(boxes[0], LangConst("MT_RECORDNOTFOUND"));
    // Lets a pending deletion run before the pointer is expected to be null.
    test::DrainEvents();
    EXPECT_TRUE(window.isNull());
}

TEST_P(ObjectRepliesServer, FailuresWarnAndACanceledLevelCanBeAskedAgain) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    // The answers are made up and dispatched on the socket directly, so the failures need no real
    // cause on the server.
    TPrcResponse failure;
    failure.Event = "commandFail";
    failure.Params = "moveObject: exception EXCEPT_CHILD_TYPE <b>not</b> allowed";
    failure.RequesterId = window->RequesterId;
    rec.Socket->DispatchCommandResponse(failure, window->RequesterId);
    ASSERT_EQ(boxes.size(), 1u);
    // The exception name in the server's text selects this message, and the raw text is not shown.
    // The \\n stands for a backslash and an n, not a line break.
    EXPECT_EQ(boxes[0], "Požadované umístění objektu není povoleno \\n(pravidlo dle typu objektu).");

    failure.Params = "plain <i>server</i> text";
    rec.Socket->DispatchCommandResponse(failure, window->RequesterId);
    ASSERT_EQ(boxes.size(), 2u);
    // Text without a known exception is passed through with its angle brackets intact, neither
    // stripped nor escaped.
    EXPECT_NE(boxes[1].find("plain <i>server</i> text"), std::string::npos);

    // A level asked for and dropped by the client before its answer.
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    window->vstTree->SetFocusedNode(fifth);
    ASSERT_TRUE(WaitUntil([&] { return window->DetailKey == TRPL_KEY{1, 5}; }));
    window->vstTree->SetExpanded(fifth, true);
    // No events are processed between the expansion and this check, so the server's answer cannot
    // have been handled yet.
    ASSERT_TRUE(window->AwaitedLevels.ContainsNode(fifth));
    EXPECT_FALSE(window->RefreshEnabled());
    TPrcResponse canceled;
    canceled.Event = "cli_canceled";
    // Repeats the canceled command line, whose key tells the window which level to give up.
    canceled.Params = "getObjectChildren \"key=1,5\",SOL_ID=1";
    canceled.RequesterId = window->RequesterId;
    rec.Socket->DispatchCommandResponse(canceled, window->RequesterId);
    EXPECT_FALSE(window->AwaitedLevels.ContainsNode(fifth));
    // Absent from both lists, the level is neither waited for nor queued for another try.
    EXPECT_FALSE(window->PendingLevels.ContainsNode(fifth));
    EXPECT_TRUE(window->RefreshEnabled());
    // Collapsed again, so expanding it once more can repeat the request. The current index is the
    // focused node, Pátý.
    EXPECT_FALSE(window->vstTree->isExpanded(window->vstTree->currentIndex()));
    // A cancellation raises no message box; the two counted here come from the failures above.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_P(ObjectRepliesServer, RefreshEventsWaitWhileALevelLoadsAndReloadTheParentLevel) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    window->vstTree->SetFocusedNode(fifth);
    ASSERT_TRUE(WaitUntil([&] { return window->RefreshEnabled(); }));
    TRefreshEvent event;
    event.Key = TDataKey::ForKeys(&rec, {{1, 5}}, 5);
    // While a level is awaited the event stays queued.
    window->vstTree->SetExpanded(fifth, true);
    int status = 0;
    window->DoRefreshEvent(event, 1, status);
    // Status 2 leaves the event queued and status 1 marks it as done. The first call meets the
    // awaited level of object 5 and gives 2, the second comes after settling and gives 1.
    EXPECT_EQ(status, 2);
    ASSERT_TRUE(Settled(*window));
    sent.clear();
    window->DoRefreshEvent(event, 2, status);
    EXPECT_EQ(status, 1);
    ASSERT_TRUE(Settled(*window));
    // The event names object 5, but the level reloaded is that of its parent 10, where its row
    // stands.
    EXPECT_EQ(Matching(sent, "getObjectChildren"), std::vector<std::string>{"getObjectChildren \"key=1,10\",SOL_ID=1"});
    EXPECT_NE(window->FindNode({1, 5}), nullptr);
}

// An object given to a link that comes in: the link is hidden (to be
// deleted) and a new inserted one comes from the object; given again, the
// inserted link only takes the new source.
void SysEditRetargetIncomingLink(TfrmObjects4& window, PVirtualNode relations) {
    // The caller has made sure that the group holds exactly one link, from object 20 to object 5.
    PVirtualNode incoming = window.vstSysEdit->GetFirstChild(relations);
    // A reference into the row, read again further down. It stays valid because retargeting hides
    // the row and does not remove it.
    const TObjRelData& old = *window.SysEditRow(incoming)->Relation;
    std::vector<TObjectData*> others;
    // Walks the top level, and neither end of the link stands there, so Beta, Gama and Alfa all
    // qualify. Two are needed, one for each retargeting.
    for (PVirtualNode n = window.vstTree->GetFirst(); n; n = window.vstTree->GetNextSibling(n))
        if (TObjectData* d = window.NodeData(n); d && !(d->Key == old.FromKey) && !(d->Key == old.ToKey))
            others.push_back(d);
    ASSERT_GE(others.size(), 2u);
    window._SetRelation(window.vstSysEdit, incoming, *window.NodeData(window.FindNode(old.FromKey)));
    EXPECT_TRUE(window.vstSysEdit->IsVisible(incoming));  // its own source: nothing changes
    EXPECT_FALSE(window.acPost->isEnabled());
    window._SetRelation(window.vstSysEdit, incoming, *others[0]);
    EXPECT_FALSE(window.vstSysEdit->IsVisible(incoming));
    // The hidden row still counts as a child, so the group has two: the old link and its
    // replacement.
    ASSERT_EQ(relations->ChildCount(), 2u);
    PVirtualNode added = window.vstSysEdit->GetNextSibling(incoming);
    const TSysEditRow* row = window.SysEditRow(added);
    ASSERT_TRUE(row && row->Relation);
    EXPECT_EQ(row->State, rsInserted);
    EXPECT_EQ(row->Relation->FromKey, others[0]->Key);
    EXPECT_EQ(row->Relation->ToKey, (TRPL_KEY{1, 5}));
    // Just the source changes; target, relation key and relation name are taken over from the old
    // link.
    EXPECT_EQ(row->Relation->RelationKey, old.RelationKey);
    EXPECT_EQ(row->Relation->RelationName, old.RelationName);
    EXPECT_EQ(window.vstSysEdit->Text(added, 1), others[0]->Name);
    EXPECT_TRUE(window.acPost->isEnabled());
    window._SetRelation(window.vstSysEdit, added, *others[1]);
    EXPECT_EQ(relations->ChildCount(), 2u);
    // Read through the row pointer obtained before the second call, which shows that the inserted
    // row was changed in place.
    EXPECT_EQ(row->Relation->FromKey, others[1]->Key);
    EXPECT_EQ(row->Relation->ToKey, (TRPL_KEY{1, 5}));
}

// Renaming in place: the own name inside the tree's name, the row modified,
// posting enabled.
void SysEditRenameRow(TfrmObjects4& window, PVirtualNode nameRow) {
    TObjectData* object = window.NodeData(window.FindNode({1, 5}));
    ASSERT_NE(object, nullptr);
    const std::string own = object->OName, shown = object->Name;
    ASSERT_FALSE(own.empty());
    // Checks that an editor opens and closes it at once; the new name is set through SetText
    // below.
    ASSERT_TRUE(window.vstSysEdit->EditNode(nameRow, 1));
    window.vstSysEdit->CancelEditNode();
    window.vstSysEdit->SetText(nameRow, 1, "Přejmenovaný");
    EXPECT_EQ(object->OName, "Přejmenovaný");
    std::string expected = shown;
    // The first occurrence of the own name is replaced, and text around it stays. A shown name
    // equal to the own name simply becomes the new one.
    expected.replace(expected.find(own), own.size(), "Přejmenovaný");
    EXPECT_EQ(object->Name, expected);
    EXPECT_EQ(window.SysEditRow(nameRow)->State, rsModified);
    EXPECT_TRUE(window.acPost->isEnabled());
    EXPECT_TRUE(window.acCancel->isEnabled());
    // Cancelling drops the change: the object comes again from the server.
    window.acCancel->trigger();
    EXPECT_FALSE(window.acPost->isEnabled());
    // Cancelling reloads asynchronously, so the row is located anew afterwards instead of reusing
    // nameRow.
    ASSERT_TRUE(WaitUntil([&] { return window.SysEditLoaded; }));
    PVirtualNode again = window.LocateSysEditItem({false, secObject, 2, {}, {}});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(window.vstSysEdit->Text(again, 1), shown);
    // The rename had also changed the data of the tree node, so that must be restored as well.
    EXPECT_EQ(window.NodeData(window.FindNode({1, 5}))->OName, own);
    EXPECT_EQ(window.SysEditRow(again)->State, rsUnchanged);
    EXPECT_FALSE(window.acPost->isEnabled());
}

TEST_P(SysEditGridServer, TheSystemEditPageLoadsItsGroups) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    window->SetDetailIndex(1);
    ASSERT_TRUE(Settled(*window));
    // Cleared once the page switch has settled, which leaves just the requests caused by the focus
    // change.
    sent.clear();
    streams.clear();
    window->vstTree->SetFocusedNode(fifth);
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    // The order matters: properties with the cache, then relations, then the object itself. Only
    // the first of them travels as a stream.
    EXPECT_EQ(Matching(sent, "getObject"),
              (std::vector<std::string>{"getObjectSysEditByThemes \"key=1,5\",properties,SOL_ID=1,mode=cache",
                                        "getObjectSysEdit \"key=1,5\",relations,SOL_ID=1",
                                        "getObject \"key=1,5\",SOL_ID=1"}));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0], "\r\n");  // an empty cache
    PVirtualNode system = window->FindSysEditGroup(secSystem);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->ChildCount(), 10u);
    // The name row shows the server's name.
    PVirtualNode nameRow = window->LocateSysEditItem({false, secObject, 2, {}, {}});
    ASSERT_NE(nameRow, nullptr);
    EXPECT_EQ(window->vstSysEdit->Text(nameRow, 1), IsqlValue("select name from objects_by_key(1, 5)"));
    // Item 12 of the system group shows the object's id.
    EXPECT_EQ(window->vstSysEdit->Text(window->LocateSysEditItem({false, secSystem, 12, {}, {}}), 1), "5");
    EXPECT_FALSE(window->SysEditReadOnly());
    // Names open an editor; system rows and the caption column do not.
    EXPECT_FALSE(window->vstSysEdit->EditNode(window->LocateSysEditItem({false, secSystem, 12, {}, {}}), 1));
    EXPECT_FALSE(window->vstSysEdit->EditNode(nameRow, 0));
    EXPECT_FALSE(window->acPost->isEnabled());
    // Group rows are painted as a band of their own, not as the grid's background.
    const QRect group = window->vstSysEdit->CellRect(system, 0);
    const QImage shot = window->vstSysEdit->viewport()->grab().toImage();
    // Sampled two pixels inside the lower right corner, within the cell but off its edge.
    EXPECT_NE(shot.pixelColor(group.right() - 2, group.bottom() - 2),
              window->vstSysEdit->palette().color(QPalette::Base));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Ends with the change cancelled and the page reloaded, so the refresh below has nothing
    // unposted to ask about.
    SysEditRenameRow(*window, nameRow);

    // A bidirectional link coming in from another object: "* " and the relation's name.
    Isql({"INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 2, -1)",
          "INSERT INTO OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) "
          "VALUES (1, 20, 5, -1, 1)"});
    window->RefreshCurrent();
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    PVirtualNode relations = nullptr;
    // The answers come after the connection went idle: wait for the row itself.
    ASSERT_TRUE(WaitUntil([&] {
        // Looked up anew on every attempt, since an answer may rebuild the group. The pointer left
        // by the last attempt is the one used below.
        relations = window->FindSysEditGroup(secRelations);
        return relations && relations->ChildCount() == 1;
    }));
    EXPECT_EQ(window->vstSysEdit->Text(window->vstSysEdit->GetFirstChild(relations), 0), "* Colleague");
    EXPECT_EQ(window->vstSysEdit->Text(window->vstSysEdit->GetFirstChild(relations), 1),
              IsqlValue("select target from object_rels_for_object(1, 5, 0)"));
    // Leaves the retargeted link unposted on purpose: the next step needs a pending change.
    SysEditRetargetIncomingLink(*window, relations);

    // The reload over unposted changes asks first; a Cancel keeps them.
    window->RefreshCurrent();
    // The question is asked within the call, so no waiting is needed. The fixture's fixed answer
    // leaves the changes in place.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?"));
    EXPECT_TRUE(window->acPost->isEnabled());
    // Emptied so that the count after the truncated answer starts from zero.
    boxes.clear();
    window->acCancel->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));

    // Locked by another session: read-only.
    Isql({"UPDATE OBJECTS SET LOCKED_UN='CLERK' WHERE OBJECT_ID=5"});
    window->RefreshCurrent();
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    EXPECT_TRUE(window->SysEditReadOnly());

    // A truncated answer: the format error, and the remembered row comes back.
    window->ReadSysEditAnswer("\"key=1,5\",properties", "<?xml version=\"1.0\"?><DATASET><R><NAME>x");
    // The recorder puts the detail after a line break, so the part before the first one is the
    // message and the position in the data follows.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "Interní chyba - vadný formát datového paketu objectSysEdit.");
    EXPECT_NE(boxes[0].find("FilePos: "), std::string::npos);
    // The reload of the groups is left to this timer. Settled waits for it too, so it is checked
    // here without settling.
    EXPECT_TRUE(window->TimerSysEditGroups.isActive());
}

TEST_P(SysEditGridServer, AClassChangeAsksFirstAndIsSentAtOnce) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    window->SetDetailIndex(1);
    ASSERT_TRUE(Settled(*window));
    window->vstTree->SetFocusedNode(window->FindNode({1, 5}));
    ASSERT_TRUE(WaitUntil([&] { return window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    std::vector<int> answers;  // given in order to the questions
    std::vector<uint8_t> asked;
    // Replaces the fixture's recorder. With no prepared answer left it returns IDCANCEL, so an
    // unexpected question changes nothing but still appears in asked.
    window->MessageBox = [&](uint8_t kind, const std::string&, const std::string&) {
        asked.push_back(kind);
        if (answers.empty()) return IDCANCEL;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    const int current = std::stoi(IsqlValue("select class_id from objects where object_id=5"));
    // Picks whichever of classes 1 and 2 is not in use. The seed gives the object class 2, so this
    // is {1, 1}.
    const TRPL_KEY other{1, current == 1 ? 2 : 1};
    PVirtualNode classRow = window->LocateSysEditItem({false, secObject, 0, {}, {}});
    ASSERT_NE(classRow, nullptr);
    EXPECT_TRUE(window->SysEditCellEditable(classRow, 1));

    // The same class asks nothing.
    window->NewClassKey = {1, current};
    window->AskChangeClass();
    EXPECT_TRUE(asked.empty());

    // Over an unposted rename: Cancel stops; No goes on to the question (Yes posts first: SysEditPostServer).
    // The icon row: the same icon changes nothing, another marks the row modified.
    PVirtualNode iconRow = window->LocateSysEditItem({false, secObject, 1, {}, {}});
    ASSERT_NE(iconRow, nullptr);
    EXPECT_TRUE(window->SysEditCellEditable(iconRow, 1));
    const TRPL_KEY icon = window->SysEditRow(iconRow)->Object->IconKey;
    window->SetSysEditIcon(iconRow, icon, 0);
    // An empty icon key leaves the row unmodified as well.
    window->SetSysEditIcon(iconRow, {}, 0);
    EXPECT_FALSE(window->acPost->isEnabled());
    window->SetSysEditIcon(iconRow, {1, 4321}, 3);
    EXPECT_EQ(window->SysEditRow(iconRow)->State, rsModified);
    EXPECT_EQ(window->SysEditRow(iconRow)->Object->ImageIndex, 3);
    EXPECT_TRUE(window->acPost->isEnabled());
    // Adds a rename to the changed icon, so two kinds of edits are pending when the class change
    // is asked for.
    window->vstSysEdit->SetText(window->LocateSysEditItem({false, secObject, 2, {}, {}}), 1, "Jiný");
    ASSERT_TRUE(window->acPost->isEnabled());
    window->NewClassKey = other;
    answers = {IDCANCEL};
    window->AskChangeClass();
    answers = {IDNO, IDNO};
    window->AskChangeClass();
    // Collects both calls. Cancel ends the first after one question; in the second, No to saving
    // leads to the question about the class, and No there ends it.
    EXPECT_EQ(asked, (std::vector<uint8_t>{mtQuestionCancel, mtQuestionCancel, mtQuestion}));
    EXPECT_FALSE(window->TimerChangeClass.isActive());
    // Declining must not cost the user the pending edits.
    EXPECT_TRUE(window->acPost->isEnabled());

    sent.clear();
    answers = {IDNO, IDYES};
    window->AskChangeClass();
    // The command is sent when this timer fires and not inside AskChangeClass, hence the wait that
    // follows.
    EXPECT_TRUE(window->TimerChangeClass.isActive());
    ASSERT_TRUE(WaitUntil([&] { return !Matching(sent, "changeObjectClass").empty(); }));
    EXPECT_EQ(Matching(sent, "changeObjectClass"),
              (std::vector<std::string>{"changeObjectClass \"key=1,5\",\"classesKey=" + KeyToStr(other) +
                                        "\",SOL_ID=1"}));
    EXPECT_FALSE(window->acPost->isEnabled());
    // The answer reloads the detail from the server: the new class, the rename dropped.
    ASSERT_TRUE(WaitUntil([&] { return !Matching(sent, "getObjectSysEdit").empty() && window->SysEditLoaded; }));
    ASSERT_TRUE(Settled(*window));
    EXPECT_EQ(IsqlValue("select class_id from objects where object_id=5"), std::to_string(other.ID));
    // Answering No to saving means the rename must not reach the database along with the new
    // class.
    EXPECT_NE(IsqlValue("select name from objects where object_id=5"), "Jiný");
    EXPECT_FALSE(window->acPost->isEnabled());
}

// Limited to 4.x, because the tests use the fixed ids and SOL_ID=1 that exist in that branch of
// the seed.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectsWindowServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, ObjectTreeServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, ObjectRepliesServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, SysEditGridServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
