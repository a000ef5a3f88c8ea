// The object picker against the real KxSrv4 on solution 17: a new object
// made from the picker closes it with the new key, and the caller hears
// when the new object's form window is cancelled or posted; the tree read
// again in place keeps what is expanded; the places of the others and the
// record history of the connection whatever the letter case of its name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "client/core/caches/user_record_lists.h"
#include "client/core/options/places.h"
#include "client/core/session/object_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_picker_server.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;
using test::WaitUntil;

// Works on a small tree of solution 17: Top (-20) holds Middle (-21), which holds Leaf (-22);
// Alone (-23) is the object that the refresh test puts in the recycle bin. The tests drive a
// picker and compare its nodes with the commands in sent.
class ObjectPickerMore : public ObjectPickerServer {
protected:
    void SetUp() override {
        ObjectPickerServer::SetUp();
        if (HasFatalFailure()) return;
        session = list.FindByConnection(&rec, true);
        // The tests use session without checking it again, so a missing one must stop them here.
        ASSERT_NE(session, nullptr);
    }
    void TearDown() override {
        // The cached forms are shared by the process; an entry left behind would change how a
        // later test opens a new object.
        UserObjectForms().clear();
        ObjectPickerServer::TearDown();
    }
    PVirtualNode Named(TfrmObjectPopup2& picker, const std::string& name) {
        // Returns the first node of that name in tree order, so names have to be unique. Null
        // means not loaded yet, renamed or gone, which lets the same call serve as a wait
        // condition.
        for (PVirtualNode n = picker.vstTree->GetFirst(); n; n = picker.vstTree->GetNext(n))
            if (picker.TreeData(n) && picker.TreeData(n)->Name == name) return n;
        return nullptr;
    }
    // The picker's tree settled: nothing asked for, nothing awaited.
    bool Settled(TfrmObjectPopup2& picker) {
        // The refresh timer is part of the condition: between its start and its firing nothing is
        // being loaded, and without it the tree would look settled before the refresh had begun.
        return WaitUntil([&] {
            return picker.TreeIndex.empty() && !picker.TreeIndexCurrent && !picker.LoadingNode &&
                   !picker.RefreshingRoot && !picker.TimerRefreshingRoot->isActive() && !picker.LoadingTree &&
                   !ConnectionBusy(rec.Socket.get());
        });
    }
    std::vector<std::string> SecondNames(TfrmObjectPopup2& picker, int kind) {
        std::vector<std::string> names;
        // Favourites, recent records and reminders share this one flat list, so the kind has to be
        // picked out row by row.
        for (PVirtualNode n = picker.vstSecond->GetFirst(); n; n = picker.vstSecond->GetNextSibling(n))
            if (picker.SecondData(n)->Kind == kind) names.push_back(picker.SecondData(n)->Data.Name);
        return names;
    }
    TKartexOpenDatabase* session = nullptr;
};

TEST_P(ObjectPickerMore, ObjectPickerNewObjectClosesWithItsKeyAndTheCallerHearsOfItsForm) {
    // The class's one form, so that the new object opens in it without asking.
    TUserObjectForm cached;
    cached.LangId = LanguageManager().GetLangID();
    // The same class that the before callback chooses below; the cached form would not apply to
    // another class.
    cached.ClassKey = {17, 1};
    cached.Location = "folder.ifm";
    cached.Name = "Složka";
    cached.ForUser = "SYSDBA";
    UserObjectForms() = {cached};
    // Becomes null by itself if the window is destroyed, so the test can tell whether it still
    // exists.
    QPointer<TfrmUFDForm> window;
    // Stands in for opening the real form: it hands an empty form window back through opened, and
    // the picker attaches the caller's listeners to that window.
    session->OnOpenObjectForm = [&](TKartexOpenDatabase& s, const TRPL_KEY&, const std::string&, const std::string&,
                                    int, bool, const std::string&, const std::string&, const std::string&,
                                    QObject*& opened) {
        s.FormObjectKey = {};
        window = new TfrmUFDForm;
        opened = window.data();
        return 0;
    };
    auto caller = std::make_unique<QWidget>();
    std::vector<std::string> heard;
    // Filled in step with heard: the sender at an index belongs to the event at the same index.
    std::vector<QObject*> senders;
    TObjectNotify afterCancel = [&](QObject* sender) {
        heard.push_back("cancel");
        senders.push_back(sender);
    };
    TObjectNotify afterPost = [&](QObject* sender) {
        heard.push_back("post");
        senders.push_back(sender);
    };
    std::vector<std::string> asked;
    // Records the parent and class it was asked about, as "-20/1", and allows everything.
    TOnAllowNewObject allow = [&](int, int id, int, int cid, const std::string&) {
        asked.push_back(std::to_string(id) + "/" + std::to_string(cid));
        return true;
    };
    // Fills in the class and the name, so the picker has nothing left to ask the user. The parent
    // comes from the focused node, Top.
    TBeforeCreateNewObject before = [&](bool& allowCreate, int& classDb, int& classId, std::string&, int&,
                                        int& parentId, int, int, std::string& name) {
        EXPECT_TRUE(allowCreate);
        EXPECT_EQ(parentId, -20);
        classDb = 17;
        classId = 1;
        name = "Nová složka";
    };
    TObjectData data;
    bool buttonShown = false;
    // ExecuteKey below blocks in its own event loop, so the user's steps are queued first and run
    // once that loop is turning. The picker is declared after this lambda, hence the search for
    // the active modal window.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmObjectPopup2*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Named(*picker, "Top") != nullptr; }));
        picker->vstTree->SetFocusedNode(Named(*picker, "Top"));
        // The actions depend on the focused node, so they are updated before the button is read
        // and the action triggered. The button is read first because creating the object closes
        // the picker.
        picker->UpdateActions();
        buttonShown = picker->sbNewObject->isVisibleTo(picker) && picker->sbNewObject->isEnabled();
        picker->acNewObject->trigger();
    });
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    // Returns true once the new object exists, with its key in data.
    ASSERT_TRUE(picker.ExecuteKey(17, "Objekt", "#data", "", {0, 0}, data, allow, before, caller.get(), afterCancel,
                                  afterPost))
        << ui.AllConsole();
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(asked.empty());
    // The picker may ask more than once while it updates its actions; the last question is the one
    // that counts here.
    EXPECT_EQ(asked.back(), "-20/1");
    ASSERT_TRUE(picker.NewObjectCreated);
    ASSERT_FALSE(IsEmptyKey(data.Key));
    // The join proves both halves of the creation: the object has its name, and it hangs under Top
    // in solution 17.
    EXPECT_EQ(IsqlValue("select o.NAME from OBJECTS o join OBJECT_TREE t on t.OBJECT_ID=o.OBJECT_ID where "
                        "t.SOL_ID=17 and t.PARENT_ID=-20 and o.OBJECT_ID=" + std::to_string(data.Key.ID)),
              "Nová složka");
    ASSERT_FALSE(window.isNull());
    // Two listeners of the caller, named after the picker's job.
    const TQV_Notifier& notifier = window->Notifier();
    // Owner and name must both match, so listeners that others put on the window are not counted.
    // One is for cancel and one for post.
    size_t ours = 0;
    for (size_t i = 0; i < notifier.ListenerCount(); ++i)
        if (notifier.Listener(i).Owner == caller.get() && notifier.Listener(i).ListenerName == "SelectObject") ++ours;
    EXPECT_EQ(ours, 2u);
    // Imitates the form's own notice after posting; closing the window then brings the cancel
    // notice. That gives the order post, cancel.
    window->Notifier().NotifyFrom(static_cast<void*>(window.data()), "TfrmUFDForm", "AfterPostForm");
    window->close();
    // The notice may come from the event loop after close returns, so it is waited for.
    ASSERT_TRUE(WaitUntil([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"post", "cancel"}));
    EXPECT_EQ(senders, (std::vector<QObject*>{window.data(), window.data()}));
    // A caller that went away hears nothing more.
    caller.reset();
    // The window is still there and notifies again, but the listeners went with their owner, so
    // the count stays at 2.
    window->Notifier().NotifyFrom(static_cast<void*>(window.data()), "TfrmUFDForm", "AfterPostForm");
    EXPECT_EQ(heard.size(), 2u);
    // Closing did not destroy the window, so the test deletes it.
    delete window.data();
}

TEST_P(ObjectPickerMore, ObjectPickerRefreshReadsTheTreeAgainWhereItStands) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.DefaultPlace = "#data";
    picker.PreparePlaces(nullptr);
    picker.LoadPage(false);
    ASSERT_TRUE(WaitUntil([&] { return Named(picker, "Top") != nullptr; }));
    ASSERT_TRUE(Settled(picker));
    // A level is read when its parent is expanded, so the tree is opened step by step: Middle does
    // not exist until Top's children have arrived.
    picker.vstTree->SetExpanded(Named(picker, "Top"), true);
    ASSERT_TRUE(WaitUntil([&] { return Named(picker, "Middle") != nullptr; }));
    ASSERT_TRUE(Settled(picker));
    picker.vstTree->SetExpanded(Named(picker, "Middle"), true);
    ASSERT_TRUE(WaitUntil([&] { return Named(picker, "Leaf") != nullptr; }));
    ASSERT_TRUE(Settled(picker));
    // A node the server says has no children is not asked for them.
    sent.clear();
    // The server's answer of 0 is what stops the request; expanding such a node sends nothing.
    EXPECT_EQ(picker.TreeData(Named(picker, "Leaf"))->HasChildren, 0);
    picker.vstTree->SetExpanded(Named(picker, "Leaf"), true);
    ASSERT_TRUE(Settled(picker));
    EXPECT_TRUE(Sent("getObjectChildren").empty());
    picker.vstTree->SetExpanded(Named(picker, "Leaf"), false);
    // The pointers are kept to show later that the refresh updates these nodes and does not build
    // new ones.
    PVirtualNode top = Named(picker, "Top"), middle = Named(picker, "Middle"), leaf = Named(picker, "Leaf");
    picker.vstTree->SetFocusedNode(leaf);
    // Meanwhile on the server: Leaf renamed, Alone in the recycle bin, a new root object.
    Isql({"UPDATE OBJECTS SET NAME='Leaf 2' WHERE OBJECT_ID=-22", "UPDATE OBJECTS SET STATE_FLAG=1 WHERE OBJECT_ID=-23",
          "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-25, 17, 1, 'Fresh')",
          "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, -25, 0)"});
    sent.clear();
    ASSERT_TRUE(picker.acRefresh->isEnabled());
    picker.acRefresh->trigger();
    // Leaf 2 is on the third level, so its new name shows that the refresh went below the top
    // level.
    ASSERT_TRUE(WaitUntil([&] { return Named(picker, "Leaf 2") != nullptr; }));
    ASSERT_TRUE(Settled(picker));
    // The same nodes, still expanded, the focus kept.
    EXPECT_EQ(Named(picker, "Top"), top);
    EXPECT_EQ(Named(picker, "Middle"), middle);
    // The node is matched by its key, so the renamed object keeps its node and with it the focus.
    EXPECT_EQ(Named(picker, "Leaf 2"), leaf);
    EXPECT_TRUE(picker.vstTree->Expanded(top));
    EXPECT_TRUE(picker.vstTree->Expanded(middle));
    EXPECT_EQ(picker.vstTree->FocusedNode(), leaf);
    EXPECT_EQ(Named(picker, "Alone"), nullptr);
    ASSERT_NE(Named(picker, "Fresh"), nullptr);
    EXPECT_EQ(Named(picker, "Fresh")->Parent, picker.vstTree->RootNode());
    std::vector<std::string> levels = Sent("getObjectChildren");
    // The levels may be asked for in any order, so they are sorted before comparing. A quote sorts
    // before a comma, which puts the request without a key last. Leaf has no children and is not
    // asked for.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<std::string>{"getObjectChildren \"key=17,-20\",SOL_ID=17",
                                                "getObjectChildren \"key=17,-21\",SOL_ID=17",
                                                "getObjectChildren ,SOL_ID=17"}));
    EXPECT_FALSE(picker.IsLoadingText(leaf));
}

// A failure while the top level is read again releases it: the tree is not left loading.
TEST_P(ObjectPickerMore, ObjectPickerFailureDuringTheRefreshReleasesTheTopLevel) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.DefaultPlace = "#data";
    picker.PreparePlaces(nullptr);
    picker.LoadPage(false);
    ASSERT_TRUE(WaitUntil([&] { return Named(picker, "Top") != nullptr; }));
    ASSERT_TRUE(Settled(picker));
    // Holding this command back keeps the refresh unfinished, so that the failure arrives in the
    // middle of it.
    holdBack = "getObjectChildren";
    picker.acRefresh->trigger();
    ASSERT_TRUE(WaitUntil([&] { return picker.RefreshingRoot; }));
    // The failure is addressed by the picker's requester id and takes effect during the call, so
    // the checks follow without a wait.
    DispatchFailureText(picker.RequesterId(), "Access denied");
    EXPECT_FALSE(picker.RefreshingRoot);
    EXPECT_EQ(picker.StatusText, "Access denied");
    EXPECT_FALSE(picker.anProgress->isVisible());
    // What was held is dropped before holding ends, so the abandoned refresh is not continued.
    held.clear();
    holdBack.clear();
}

// A solution without objects: the database's node is asked for its children once and stays empty.
TEST_P(ObjectPickerMore, ObjectPickerAsksAnEmptyTopLevelOnce) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    // Set before the places are prepared and the page loaded, because the request carries this id.
    picker.SetSolId(99);
    picker.DefaultPlace = "#data";
    picker.PreparePlaces(nullptr);
    sent.clear();
    picker.LoadPage(false);
    ASSERT_TRUE(Settled(picker));
    // The top level has no key, which leaves the first parameter empty and the line starting with
    // a comma.
    EXPECT_EQ(Sent("getObjectChildren"), std::vector<std::string>{"getObjectChildren ,SOL_ID=99"});
    PVirtualNode top = picker.vstTree->GetFirst();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->Children.empty());
    // The empty answer is stored as 0, which keeps the node from being asked again.
    EXPECT_EQ(picker.TreeData(top)->HasChildren, 0);
}

TEST_P(ObjectPickerMore, PlacesFillerGivesTheObjectPickerTheRemindersOfObjectsUnderOthers) {
    // The first reminder names a command object, the second does not. Only the first can lead to
    // an object, so only it may appear in the picker.
    TReminderData of, plain;
    of.Subject = "Zavolat";
    of.CommandSolId = 17;
    of.CommandObjectId = -20;
    of.ClassKey = {17, 1};
    plain.Subject = "Bez objektu";
    session->Reminders = {of, plain};
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    std::vector<QListWidgetItem*> others;
    for (QListWidgetItem* item : picker.VisiblePlaces())
        if (TOutlookBar::ItemKind(item) == pkReminders) others.push_back(item);
    // The first element is used next, so exactly one is required before going on.
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(picker.internalPlaces->GroupCaption(TOutlookBar::ItemGroup(others[0])),
              LangConst("PLG_OTHERS", "Ostatní"));
    EXPECT_EQ(SecondNames(picker, pkReminders), std::vector<std::string>{"Zavolat"});
    picker.SelectPlace(others[0]);
    EXPECT_EQ(picker.Page(), oppSecond);
    TObjectData chosen;
    // No row is focused by hand: selecting the place must already leave its row chosen. The key is
    // the reminder's CommandObjectId, not an id of the reminder.
    ASSERT_TRUE(picker.GetSelectedData(chosen));
    EXPECT_EQ(chosen.Key.ID, -20);
    // Without such reminders there is no group of others.
    session->Reminders = {plain};
    // A second picker is needed because the first took its places from the earlier reminders.
    TfrmObjectPopup2 without;
    without.SetConnection(&rec);
    without.PreparePlaces(nullptr);
    for (QListWidgetItem* item : without.VisiblePlaces()) EXPECT_NE(TOutlookBar::ItemKind(item), pkReminders);
}

TEST_P(ObjectPickerMore, PlacesFillerListsTheConnectionsHistoryWhateverTheCaseOfItsName) {
    const std::string database = ConnectionFileName(&rec);
    // Both lists are shared by the process, so they start and end empty.
    RecordHistory().clear();
    FavouriteRecords().clear();
    // The same database in capitals. Its Top and the later Top in the usual spelling must merge
    // into one entry, which is newer than Alone; Middle belongs to other_db and is left out. The
    // result is Top, Alone.
    AppendRecordHistory(RecordHistory(), AsciiUpperCase(database), rrkObject, {17, -20}, "Top");
    AppendRecordHistory(RecordHistory(), database, rrkObject, {17, -23}, "Alone");
    AppendRecordHistory(RecordHistory(), "other_db", rrkObject, {17, -21}, "Middle");
    // Picked again: listed once, as the newest.
    AppendRecordHistory(RecordHistory(), database, rrkObject, {17, -20}, "Top");
    AddRecentRecord(FavouriteRecords(), AsciiUpperCase(database), rrkObject, {17, -22}, "Leaf");
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    EXPECT_EQ(SecondNames(picker, pkRecent), (std::vector<std::string>{"Top", "Alone"}));
    EXPECT_EQ(SecondNames(picker, pkFavorites), std::vector<std::string>{"Leaf"});
    RecordHistory().clear();
    FavouriteRecords().clear();
}

INSTANTIATE_TEST_SUITE_P(Gen, ObjectPickerMore, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
