// The selections and locks windows on a connection to the real KxSrv4: what
// they send, what the server stores, and what comes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "client/core/net/oms_request.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/internal_clipboard.h"
#include "client/ui/admin/classes/source_language.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/objects/objects_server.h"
#include "client/ui/pickers/selections_tree.h"
#include "client/ui/selections/locks_window.h"
#include "client/ui/selections/selection_popup.h"
#include "client/ui/selections/selections_window.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the selections and locks windows through their own widgets and actions over a live
// connection, then checks the result from three sides: the commands and streams that were sent,
// the rows in the database, and what the window shows. Answers arrive later, so each step that
// depends on one waits for its effect before the next begins. Message texts are collected in boxes
// instead of being shown, and are printed when a wait fails. The helpers open a window, save a new
// selection and read the rows back; the suites derived from this fixture add only their names.
class SelectionsServer : public test::ObjectsServer {
protected:
    void SetUp() override {
        test::ObjectsServer::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the session is used.
        if (HasFatalFailure()) return;
        test::UseSourceLanguage("czech.xml");
        session->DbInfo.SecurityLevel = 1;  // the group actions wizard needs it
    }
    // The caller owns the window. The before hook runs ahead of SetConnection, so callbacks are in
    // place before the connection can bring any answer.
    template <class TWindow>
    std::unique_ptr<TWindow> Open(TConnectionRec& connection, const std::function<void(TWindow&)>& before = {}) {
        auto w = std::make_unique<TWindow>();
        if (before) before(*w);
        // Replaces the error dialog, which would otherwise wait for a user; the detail text is
        // kept for the checks.
        w->ErrorBox = [this](const std::string&, const std::string&, const std::string& detail) {
            boxes.push_back(detail);
        };
        w->resize(900, 600);
        w->show();
        // Comes last, after the callbacks are set and the window is shown.
        w->SetConnection(&connection);
        return w;
    }
    std::unique_ptr<TfrmSelections4> OpenSelections() {
        // The callback below holds a reference to this local, so it must not outlive this
        // function.
        bool listed = false;
        auto w = Open<TfrmSelections4>(rec, [&](TfrmSelections4& window) {
            window.Tree->OnListLoaded = [&listed](TfrmSelsTree&) { listed = true; };
            window.Tree->ShowMessage = [this](const std::string& text, const std::string&, int, const std::string&) {
                boxes.push_back(text);
                return 6;  // Yes
            };
        });
        // The user works once the list is there.
        EXPECT_TRUE(WaitUntil([&] { return listed; }));
        // Removes the callback before the local flag goes out of scope; a later reload of the list
        // would otherwise write through a dead reference.
        w->Tree->OnListLoaded = nullptr;
        EXPECT_TRUE(Idle(*w));
        return w;
    }
    // Two conditions are needed: the tree has finished loading, and no request is running on the
    // shared connection.
    bool Idle(TfrmSelections4& w) {
        return WaitUntil([&] { return !w.Tree->Loading && !ConnectionBusy(rec.Socket.get()); });
    }
    // Database 1 and class {1, 2} are fixed, so objects differ only by id and name.
    static TObjectData Object(int id, const char* name) {
        TObjectData d;
        d.Key = {1, id};
        d.ClassKey = {1, 2};
        d.Name = name;
        return d;
    }
    // A new selection of the objects, saved under name with note.
    void SaveNew(TfrmSelections4& w, const char* name, const char* note, const std::vector<TObjectData>& objects) {
        // Follows the user's steps: new selection, name, note, objects, save. A failed ASSERT here
        // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        w.actAddSelection->trigger();
        w.txtName->setText(QString::fromUtf8(name));
        w.mmoNote->setPlainText(QString::fromUtf8(note));
        for (const TObjectData& o : objects) w.AddObjectRow(o, true);
        // Triggering a disabled action does nothing, so the enabled states are refreshed after the
        // fields and rows have changed.
        w.UpdateActions();
        w.actUpdateChanges->trigger();
        ASSERT_TRUE(WaitUntil([&] {
            // Asks the database, not the window, so the save has really been stored. The name goes
            // into the SQL as it is and must hold no apostrophe.
            return IsqlValue("SELECT COUNT(*) FROM SELECTIONS WHERE NAME = '" + std::string(name) + "'") == "1";
        })) << ::testing::PrintToString(boxes);
        // The user opens it from the tree, as after a save.
        ASSERT_TRUE(WaitUntil([&] { return !w.Tree->Loading; }));
        QTreeWidgetItem* row = nullptr;
        // The search is repeated inside the wait, because the new item may not be in the tree yet
        // when loading first looks finished.
        ASSERT_TRUE(WaitUntil([&] {
            for (QTreeWidgetItemIterator it(w.Tree->vstSelections); *it; ++it)
                if (w.Tree->SelectionOf(*it).Name == name) row = *it;
            return row != nullptr;
        })) << [&] {
            // Runs only on failure: lists what the tree holds and what was sent.
            std::string t = std::to_string(w.Tree->vstSelections->topLevelItemCount()) + ":";
            for (QTreeWidgetItemIterator it(w.Tree->vstSelections); *it; ++it)
                t += (*it)->text(0).toStdString() + "=" + w.Tree->SelectionOf(*it).Name + ";";
            return t + ::testing::PrintToString(sent);
        }();
        w.Tree->vstSelections->setCurrentItem(row);
        // On return the selection is the current one, fully loaded and known as stored, which
        // callers rely on when they take Tree->Current.
        ASSERT_TRUE(WaitUntil([&] { return w.Tree->Current == row && !w.Tree->Loading && w.Tree->IsStored(row); }));
    }
    // Sorted, unlike the order of the rows, so the tests do not depend on where a row was
    // inserted.
    std::vector<int64_t> Ids(const TObjectsListForm& w) {
        std::vector<int64_t> ids;
        for (const TObjectRow& row : w.Rows.Rows()) ids.push_back(row.Data.Key.ID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Counts commands that begin with the prefix. A trailing space in the prefix limits it to that
    // exact command name.
    size_t Sent(const std::string& prefix) const {
        return std::count_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
};

// The window as the main window sees it: the requests it hands over.
class TRequestingSelections : public TfrmSelections4 {
public:
    // Takes the request over from the caller and only stores it, so a test can read its name and
    // parameters without anything being carried out.
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        requests.push_back(std::move(request));
        return 0;
    }
    std::vector<std::unique_ptr<TOMS_Request>> requests;
};

// The suites of the windows on one fixture.
class SelectionsWindowServer : public SelectionsServer {};
class LocksWindowServer : public SelectionsServer {};
class SelectionsPopupServer : public SelectionsServer {};

TEST_P(SelectionsWindowServer, ASavedSelectionKeepsItsNoteAndComesBackFromTheList) {
    auto w = OpenSelections();
    ASSERT_NO_FATAL_FAILURE(SaveNew(*w, "Zaměstnanci", "Poznámka, s čárkou", {Object(10, "Alfa"), Object(11, "Beta")}));
    ASSERT_EQ(Sent("uploadSelection "), 1u);
    // Dereferencing the result needs no check, as the count above has just proved that one such
    // command exists.
    const std::string& upload = *std::find_if(sent.begin(), sent.end(),
                                              [](const std::string& s) { return s.rfind("uploadSelection ", 0) == 0; });
    // The note's windows-1250 bytes, as the server stores them.
    EXPECT_NE(upload.find(EncodeBase64(Utf8ToCp1250("Poznámka, s čárkou"))), std::string::npos) << upload;
    // The count comes first, so the name read next belongs to the only selection stored.
    EXPECT_EQ(IsqlValues("SELECT COUNT(*) FROM SELECTIONS"), std::vector<std::string>{"1"});
    EXPECT_EQ(IsqlValues("SELECT NAME FROM SELECTIONS"), std::vector<std::string>{"Zaměstnanci"});
    // A second window lists and opens it.
    auto again = OpenSelections();
    ASSERT_TRUE(WaitUntil([&] { return again->Tree->vstSelections->topLevelItemCount() == 1; }));
    again->Tree->vstSelections->setCurrentItem(again->Tree->vstSelections->topLevelItem(0));
    // The rows arrive after the item becomes current, so the note and the ids are read only once
    // both objects are there.
    ASSERT_TRUE(WaitUntil([&] { return again->Rows.Count() == 2; }));
    EXPECT_EQ(again->mmoNote->toPlainText().toStdString(), "Poznámka, s čárkou");
    EXPECT_EQ(Ids(*again), (std::vector<int64_t>{10, 11}));
    // Filling the fields from a loaded selection must not count as an edit.
    EXPECT_FALSE(again->IsModified());
}

TEST_P(SelectionsWindowServer, ANameStartingWithAnUnderscoreIsRefusedAndNothingIsSent) {
    auto w = OpenSelections();
    w->actAddSelection->trigger();
    w->txtName->setText("_x");
    w->AddObjectRow(Object(10, "Alfa"), true);
    w->UpdateActions();
    w->actUpdateChanges->trigger();
    // The prefix has no trailing space here, so any command starting with this word would be
    // counted.
    EXPECT_EQ(Sent("uploadSelection"), 0u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), LangConst("STR_INVALIDSELECTIONNAME"));
    // The refused selection stays modified, so the user can correct the name and save again.
    EXPECT_TRUE(w->IsModified());
}

TEST_P(SelectionsWindowServer, ALoadedListLearnsItsDeletedObjectsAndUndeleteRestoresThem) {
    auto w = OpenSelections();
    w->actAddSelection->trigger();
    // The document carries no STATE_FLAG, so a mark that appears on a row can come only from the
    // server's answer.
    w->LoadObjects("<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>10</OBJECT_ID><NAME>Alfa</NAME></R>"
                   "<R><SOL_ID>1</SOL_ID><OBJECT_ID>12</OBJECT_ID><NAME>Smazaný</NAME></R></DATASET>",
                   ooUnion);
    ASSERT_TRUE(WaitUntil([&] { return w->Rows[1].Data.StateFlag == 1; }));
    // One query covers both objects, since they belong to the same SOL_ID.
    EXPECT_EQ(Sent("getDeletedObjectsBinary SOL_ID=1"), 1u);
    EXPECT_EQ(w->Rows[0].Data.StateFlag, 0);
    // Object 10 is not deleted, so the action is disabled and triggering it sends nothing.
    w->FocusRow(0);
    w->UpdateActions();
    EXPECT_FALSE(w->actUndeleteObject->isEnabled());
    w->actUndeleteObject->trigger();
    EXPECT_EQ(Sent("restoreRecords"), 0u);
    // Object 12 is marked as deleted; with the focus on it the same action becomes available.
    w->FocusRow(1);
    w->UpdateActions();
    ASSERT_TRUE(w->actUndeleteObject->isEnabled());
    w->actUndeleteObject->trigger();
    ASSERT_EQ(Sent("restoreRecords"), 1u);
    EXPECT_NE(streams.back().find("<KIND"), std::string::npos);
    EXPECT_NE(streams.back().find(">12</OBJECT_ID>"), std::string::npos) << streams.back();
    // First the database must show the object restored, then the row must lose its mark without
    // the list being loaded again.
    ASSERT_TRUE(WaitUntil([&] { return IsqlValue("SELECT STATE_FLAG FROM OBJECTS WHERE OBJECT_ID = 12") == "0"; }))
        << ::testing::PrintToString(boxes) << ::testing::PrintToString(sent);
    EXPECT_TRUE(WaitUntil([&] { return w->Rows[1].Data.StateFlag == 0; }));
}

TEST_P(SelectionsWindowServer, TheRenameGroupActionRenamesTheObjectsAndSavesTheSelection) {
    auto w = OpenSelections();
    ASSERT_NO_FATAL_FAILURE(SaveNew(*w, "Skupina", "", {Object(10, "Alfa"), Object(11, "Beta")}));
    bool finished = false;
    // The handler is set before the action is triggered, because the wizard is modal and trigger()
    // does not return until it closes.
    test::OnModal([&](QWidget* modal) {
        auto* wizard = qobject_cast<TfrmGroupActions*>(modal);
        ASSERT_NE(wizard, nullptr);
        // The wizard has to receive both objects of the selection, though none was selected in the
        // list here.
        ASSERT_EQ(wizard->Objects.size(), 2u);
        wizard->txtRename->setText("Nový");
        wizard->btnNext->click();  // to the confirmation
        wizard->btnNext->click();  // proceed
        // Waits for the last page inside the handler, as the renaming runs while the wizard is
        // open. An ASSERT in the handler leaves only the handler, so the flag is checked again
        // after the trigger.
        finished = WaitUntil([&] { return wizard->CurrentPage() == gpFinished; });
        wizard->btnNext->click();  // close
    });
    w->GroupActions[gaRename]->trigger();
    ASSERT_TRUE(finished) << ::testing::PrintToString(boxes);
    EXPECT_EQ(IsqlValues("SELECT NAME FROM OBJECTS WHERE OBJECT_ID IN (10, 11)"),
              (std::vector<std::string>{"Nový", "Nový"}));
    // The first upload came from SaveNew; the second is sent by the window itself after the
    // renaming.
    ASSERT_TRUE(WaitUntil([&] { return Sent("uploadSelection ") == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return !w->IsModified(); }));
    // The rows follow the answer, and the saved selection carries the new names.
    for (const TObjectRow& row : w->Rows.Rows()) EXPECT_EQ(row.Data.Name, "Nový");
    // Searches from the end to get the second upload, which is used for the failure message.
    const std::string& upload = *std::find_if(sent.rbegin(), sent.rend(), [](const std::string& s) {
        return s.rfind("uploadSelection ", 0) == 0;
    });
    EXPECT_EQ(streams.back().find("Alfa"), std::string::npos) << upload << streams.back();
}

TEST_P(SelectionsWindowServer, ADroppedSelectionCombinesWithTheOpenOneByTheChosenOperation) {
    auto w = OpenSelections();
    // Stores {10, 11} as the operand; the selection saved next, {11, 12}, stays open and receives
    // the operation.
    ASSERT_NO_FATAL_FAILURE(SaveNew(*w, "Dropped", "", {Object(10, "Alfa"), Object(11, "Beta")}));
    QTreeWidgetItem* dropped = w->Tree->Current;
    // Once the opened selection is there, a new one is offered again.
    ASSERT_TRUE(WaitUntil([&] { return w->actAddSelection->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(SaveNew(*w, "Open", "", {Object(11, "Beta"), Object(12, "Smazaný")}));
    ASSERT_EQ(w->Tree->vstSelections->topLevelItemCount(), 2);
    // The tree hands the drop to the window, whose menu offers the four operations there.
    w->SelectionDropped(dropped, w->mapToGlobal(QPoint(10, 10)));
    // {11, 12} united with {10, 11} gives 10, 11, 12: the shared object 11 stays a single row.
    w->SetActions[0]->trigger();  // union
    w->ppmMathFunctions->hide();
    ASSERT_TRUE(WaitUntil([&] { return w->Rows.Count() == 3; })) << ::testing::PrintToString(sent);
    EXPECT_EQ(Ids(*w), (std::vector<int64_t>{10, 11, 12}));
    EXPECT_TRUE(w->IsModified());
    // The list's menu: the same selection under "difference" takes its objects away.
    ASSERT_TRUE(Idle(*w));
    // The submenus are filled when the menu is about to show, so the signal is sent by hand
    // without opening the menu.
    emit w->pumList->aboutToShow();
    // Two selections are stored but only one is offered as an operand.
    ASSERT_EQ(w->ListSetMenus[3]->actions().size(), 1);
    w->ListSetMenus[3]->actions()[0]->trigger();
    // {10, 11, 12} without {10, 11} leaves 12.
    ASSERT_TRUE(WaitUntil([&] { return w->Rows.Count() == 1; })) << ::testing::PrintToString(sent);
    EXPECT_EQ(Ids(*w), (std::vector<int64_t>{12}));
}

TEST_P(SelectionsWindowServer, CopiedObjectsArePastedIntoAnotherSelection) {
    auto from = OpenSelections();
    from->actAddSelection->trigger();
    for (int id : {10, 11}) from->AddObjectRow(Object(id, id == 10 ? "Alfa" : "Beta"), true);
    from->vstObjects->selectAll();
    from->vstObjects->setFocus();
    from->UpdateActions();
    from->FocusRow(1);
    // Selects everything again after the focus was moved to one row, so that the copy takes both
    // objects.
    from->vstObjects->selectAll();
    ASSERT_TRUE(from->acCopy->isEnabled());
    from->acCopy->trigger();
    // The clipboard is shared by the windows of the process, which is how the second window gets
    // the objects.
    ASSERT_EQ(InternalClipboard().GetCount(), 2);
    auto to = OpenSelections();
    to->actAddSelection->trigger();
    to->vstObjects->setFocus();
    // Object 11 is already in the target, so pasting 10 and 11 must end with two rows and not
    // three.
    to->AddObjectRow(Object(11, "Beta"), true);
    ASSERT_TRUE(to->acPaste->isEnabled());
    to->acPaste->trigger();
    // The row already there is reused; the pasted rows are selected.
    EXPECT_EQ(Ids(*to), (std::vector<int64_t>{10, 11}));
    EXPECT_EQ(to->SelectedRows().size(), 2u);
    EXPECT_EQ(to->Rows[size_t(to->Rows.FindObjectRow({1, 10}))].Data.Name, "Alfa");
    EXPECT_TRUE(to->IsModified());
    // Keys copied from another database are not pasted here.
    InternalClipboard().Clear();
    // Filled without a connection, so the key {1, 13} cannot be taken as one of this window's
    // database, even though its numbers would fit.
    InternalClipboard().SetFilled(nullptr, false);
    InternalClipboard().Add({1, 13}, nullptr, 0, "Cizí");
    to->UpdateActions();
    // Triggered although it should be disabled: the missing row 13 shows that nothing was pasted.
    to->acPaste->trigger();
    EXPECT_FALSE(to->acPaste->isEnabled());
    EXPECT_EQ(to->Rows.FindObjectRow({1, 13}), -1);
    // Emptied so that the shared contents do not reach the next test.
    InternalClipboard().Clear();
}

// Objekty → "Ukázat v prohlížeči objektů" opens the objects browser, which a user
// of level 0 does not have: for him the entry is disabled and sends nothing.
TEST_P(SelectionsWindowServer, ShowingInTheObjectsBrowserNeedsALevelAboveZero) {
    for (const int level : {0, 1, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Set before the window is opened, so each round works from its own level.
        session->DbInfo.SecurityLevel = level;
        auto w = Open<TRequestingSelections>(rec);
        w->LoadObjects("<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>10</OBJECT_ID><NAME>Alfa</NAME></R></DATASET>",
                       ooReplace);
        w->FocusRow(0);
        w->UpdateActions();
        EXPECT_EQ(w->actGotoObject->isEnabled(), level > 0);
        w->actGotoObject->setEnabled(true);  // a stale state: the click checks again
        w->actGotoObject->trigger();
        // At level 0 even the action enabled by hand hands over no request; levels 1 and 3 give
        // exactly one.
        ASSERT_EQ(w->requests.size(), level > 0 ? 1u : 0u);
        if (level > 0) EXPECT_EQ(w->requests.front()->GetName(), "system.showObject");
    }
}

TEST_P(SelectionsWindowServer, PrintTakesTheSelectedRowsWhenTwoOrMoreAreSelected) {
    auto w = Open<TRequestingSelections>(rec);
    w->LoadObjects("<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>10</OBJECT_ID><NAME>Alfa</NAME></R>"
                   "<R><SOL_ID>1</SOL_ID><OBJECT_ID>11</OBJECT_ID><NAME>Beta</NAME></R>"
                   "<R><SOL_ID>1</SOL_ID><OBJECT_ID>12</OBJECT_ID><NAME>Gama</NAME></R></DATASET>",
                   ooReplace);
    // Stands for the template dialog: checks the connection and the size it is given, and returns
    // true as if the user had confirmed a choice.
    w->SelectTemplate = [&](TConnectionRec* connection, const QRect& rect, TTemplateStorage& storage,
                            TTemplateHeader&) {
        EXPECT_EQ(connection, &rec);
        EXPECT_EQ(rect.size(), QSize(250, 300));
        storage.Location = "Reports/Seznam.rpt";
        storage.User = "JINY";
        return true;
    };
    // With no row or a single one selected, the whole list is printed; with 10 and 12 selected,
    // only those two are. Each key is quoted as "database,id" and the keys are joined by commas.
    const struct {
        std::vector<int> selected;
        const char* keys;
    } cases[] = {{{}, "\"1,10\",\"1,11\",\"1,12\""},
                 {{11}, "\"1,10\",\"1,11\",\"1,12\""},
                 {{10, 12}, "\"1,10\",\"1,12\""}};
    for (const auto& c : cases) {
        w->vstObjects->clearSelection();
        // A node's Data is the index of its row, so the ids of the case are matched through the
        // rows and not by position in the tree.
        for (PVirtualNode n = w->vstObjects->GetFirst(); n; n = w->vstObjects->GetNextSibling(n))
            for (int id : c.selected)
                if (w->Rows[size_t(n->Data)].Data.Key.ID == id) w->vstObjects->SetSelected(n, true);
        // Each case must see only its own request.
        w->requests.clear();
        ASSERT_TRUE(w->acPrint->isEnabled());
        w->acPrint->trigger();
        ASSERT_EQ(w->requests.size(), 1u) << c.keys;
        const TOMS_Request& request = *w->requests[0];
        EXPECT_EQ(request.GetName(), "system.showReport");
        EXPECT_EQ(request.GetParam("enum_obj"), c.keys);
        EXPECT_EQ(request.GetParam("tmplLocation"), "Reports/Seznam.rpt");
        EXPECT_EQ(request.GetParam("tmplUserName"), "JINY");
    }
}

TEST_P(LocksWindowServer, AnotherSessionsLockShowsInTheLocksWindowAfterRefresh) {
    TConnectionRec other;
    ASSERT_TRUE(test::LoginOnLoopback(manager, other, server.Port(), "objs", test::kObjectsPassword));
    list.GetSession(&other);
    // The lock is taken through a second login, because the locks window has to show what another
    // session holds.
    auto locker = Open<TfrmLocks4>(other);
    // A shared_ptr calls its deleter even for a null pointer, so this runs on every way out of the
    // test. Being declared after the window and the connection, it detaches them before either is
    // destroyed.
    const std::shared_ptr<void> detach(nullptr, [&](void*) {
        locker->SetConnection(nullptr);
        list.RemoveSession(&other);
    });
    auto w = Open<TfrmLocks4>(rec);
    // The first listing has to be finished and empty before the lock is made, so the row seen
    // later can come only from the refresh.
    ASSERT_TRUE(WaitUntil([&] { return Sent("getSelectionItem ") == 1 && !ConnectionBusy(rec.Socket.get()); }));
    EXPECT_TRUE(w->Rows.Empty());
    locker->SendCommand("LockObject", "oid=11");
    // The command goes over the other connection, so the lock is confirmed in the database before
    // the refresh asks for it.
    ASSERT_TRUE(WaitUntil([&] {
        return !IsqlValues("SELECT LOCKED_SID FROM OBJECTS WHERE OBJECT_ID = 11 AND LOCKED_SID IS NOT NULL").empty();
    }));
    w->UpdateActions();
    ASSERT_TRUE(w->actRefreshDetails->isEnabled());
    w->actRefreshDetails->trigger();
    ASSERT_TRUE(WaitUntil([&] { return w->Rows.Count() == 1; })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->Rows[0].Data.Key, (TRPL_KEY{1, 11}));
    EXPECT_EQ(w->Rows[0].Data.Name, "Beta");
}

TEST_P(SelectionsPopupServer, ThePopupHandsBackTheSelectionChosenWithOk) {
    auto w = OpenSelections();
    ASSERT_NO_FATAL_FAILURE(SaveNew(*w, "Vybraný", "Pozn", {Object(10, "Alfa")}));
    // SelectSelection blocks while its popup is open, so the choice is prepared beforehand and
    // made from inside.
    test::OnModal([](QWidget* modal) {
        auto* popup = qobject_cast<TfrmSelectionPopup*>(modal);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return popup->Tree->vstSelections->topLevelItemCount() == 1; }));
        popup->Tree->vstSelections->setCurrentItem(popup->Tree->vstSelections->topLevelItem(0));
        // OK is clicked only after the tree has taken the item as its current one; until then
        // there is no selection to hand back.
        ASSERT_TRUE(WaitUntil([&] { return popup->Tree->Current != nullptr; }));
        popup->sbOK->click();
    });
    TSelection chosen;
    ASSERT_TRUE(SelectSelection(&rec, 100, 200, 0, 0, chosen));
    EXPECT_EQ(chosen.Name, "Vybraný");
    EXPECT_EQ(chosen.Note, "Pozn");
    // The second call is cancelled: it returns false and must leave the caller's selection as it
    // was.
    test::ClickOnModal("sbCancel");
    TSelection kept;
    kept.Name = "kept";
    EXPECT_FALSE(SelectSelection(&rec, 0, 0, 0, 0, kept));
    EXPECT_EQ(kept.Name, "kept");
}

TEST_P(LocksWindowServer, GetSelectionItemWithoutParametersListsOnlyLockedObjectsTheUserMayRead) {
    // The lock is written straight into the database before the window opens, so its first listing
    // has to find it. Objects 10 and 13 are locked; the others are not and must be absent.
    Isql({"UPDATE OBJECTS SET LOCKED_UN = 'JINY', LOCKED_SID = 77 WHERE OBJECT_ID IN (10, 13)"});
    auto w = Open<TfrmLocks4>(rec);
    ASSERT_TRUE(WaitUntil([&] { return w->Rows.Count() == 2; })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Ids(*w), (std::vector<int64_t>{10, 13}));
}

// A parameterised suite runs no tests without its own instantiation, so each of the three suites
// has one, and GenerationName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Generations, SelectionsWindowServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, LocksWindowServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, SelectionsPopupServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
