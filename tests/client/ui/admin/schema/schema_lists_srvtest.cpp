// The property and relation lists against the real KxSrv4 on a 4.x
// database: what they list, the solution filter, deleting, and a relation
// saved by an editor opened from the list coming back into it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "support/qt/modal_driver.h"
#include "client/core/net/oms_request.h"
#include "client/ui/help_host.h"
#include "client/ui/admin/schema/property_list.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/schema/relation_list.h"
#include "client/ui/admin/schema/schema_editor_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Runs the property and relation list windows against a live server and compares what they show,
// send and store with the database itself. Each test gives a window the fixture's logged-in
// connection, waits in Loaded until its answers are in, then drives it by its own buttons and
// actions and checks rows, files or requests. Select needs a loaded list, because it looks the row
// up before focusing it. The connection, the recorded console and the seeded rows are shared by
// the windows of a test, so an open request of one window makes the connection busy for the other
// too.
class SchemaListsServer : public test::SchemaEditorServer {
protected:
    // Adds to the base rows instead of replacing them, since the tests also use ids such as -1 and
    // -2 that are not inserted here. Nothing uses -9, so the solution filter has a row to hide. 10
    // is the one positive id added, with a lower-case name, which gives the sorting and typing
    // tests something to tell numbers from text and to ignore case on.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaEditorServer::SeedStatements();
        s.push_back("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-9, 'Nepoužitá', 0)");
        s.push_back("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (10, 'desátá', 0)");
        return s;
    }
    void SetUp() override {
        SchemaEditorServer::SetUp();
        // Deleting then asks no question, so triggering acDelete does not stop in a dialog that
        // nobody answers. The option is global to the process, which is why TearDown sets it back
        // to true.
        KartexConf().ConfirmDelete = false;
    }
    void TearDown() override {
        KartexConf().ConfirmDelete = true;
        SchemaEditorServer::TearDown();
    }
    // Both conditions are needed: Loading counts loads, but a request such as the solution filter
    // runs without being counted there, so the connection must be idle as well. Gives false when
    // the wait runs out, which callers assert.
    bool Loaded(TfrmSchemaDefList& list) {
        return WaitUntil([&] { return list.Loading == 0 && !ConnectionBusy(rec.Socket.get()); });
    }
    // The names are sorted here by their bytes, whatever column the window is sorted by, so that
    // they can be compared with a query ordered by NAME. Rows hidden by the filter are left out.
    static std::vector<std::string> Shown(const TfrmSchemaDefList& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.vstList->topLevelItemCount(); ++i)
            if (!list.vstList->topLevelItem(i)->isHidden())
                names.push_back(list.vstList->topLevelItem(i)->text(1).toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The requests the lists hand the main window.
    struct TRequestsHost : test::HelpHost {
        // Moves the request out of the caller's pointer and keeps it without executing it, so a
        // test can read its name and parameters afterwards.
        int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
            requests.push_back(std::move(request));
            return 0;
        }
        std::vector<std::unique_ptr<TOMS_Request>> requests;
    };
    // Clearing the selection first leaves this row as the only selected one. UpdateActions is
    // called by hand so that the actions already match the row when a test checks or triggers
    // them. A failed assertion here leaves only this helper, not the calling test.
    static void Select(TfrmSchemaDefList& list, const TRPL_KEY& key) {
        QTreeWidgetItem* item = list.FindNode(key);
        ASSERT_NE(item, nullptr);
        list.vstList->clearSelection();
        list.vstList->setCurrentItem(item);
        item->setSelected(true);
        list.UpdateActions();
    }
};

TEST_P(SchemaListsServer, PropertyListListsEveryPropertyAndFiltersToTheSolution) {
    TfrmProperties list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    EXPECT_EQ(Shown(list), IsqlValues("select NAME from PROPERTIES order by NAME"));
    // A key is the database part, 0 for these rows, and then the id. A key not in the list gives
    // nullptr and not some neighbouring row.
    EXPECT_NE(list.FindNode({0, -1}), nullptr);
    EXPECT_EQ(list.FindNode({0, 12345}), nullptr);
    EXPECT_EQ(list.vstList->property("Tag").toInt(), 102);
    ASSERT_NE(list.miMain, nullptr);
    EXPECT_EQ(list.miMain->title(), list.toolTip());
    EXPECT_EQ(list.miMain->actions(),
              QList<QAction*>({list.acNew, list.acEdit, list.acDelete, list.acSecurity, list.acRefresh}));
    EXPECT_EQ(list.vstList->palette().color(QPalette::Base), ToQColor(KartexConf().WColor_Properties));
    EXPECT_FALSE(list.FindNode({0, -1})->icon(1).isNull()) << "the kind's image by the name";
    // The click only sends the question; the rows are read after FilterIds has been filled and the
    // connection is idle again.
    list.tbFilterBySOL->click();
    ASSERT_TRUE(WaitUntil([&] { return !list.FilterIds.empty() && !ConnectionBusy(rec.Socket.get()); }));
    // Phone is used by Person of solution 1 directly and through Colleague,
    // Mail by Odd; the new property by nobody.
    const std::vector<std::string> shown = Shown(list);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Phone"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Mail"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Nepoužitá"), shown.end());
    // Turning the filter off needs no wait: the full list is expected directly after the click.
    list.tbFilterBySOL->click();
    EXPECT_EQ(Shown(list), IsqlValues("select NAME from PROPERTIES order by NAME"));
}

TEST_P(SchemaListsServer, PropertyListDeletesOneAndRestoresIt) {
    TfrmProperties list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    Select(list, {0, -2});
    list.acDelete->trigger();
    // Waits for the database and the window together. FindNode is asked anew in every round
    // instead of keeping an item pointer over the reload that follows the deletion.
    ASSERT_TRUE(WaitUntil([&] {
        return IsqlValue("select STATE_FLAG from PROPERTIES where PROPERTY_ID=-2") == "1" && Loaded(list) &&
               list.FindNode({0, -2}) && list.FindNode({0, -2})->font(1).strikeOut();
    })) << "on 4.x the row stays, struck through";
    Select(list, {0, -2});
    // The row is selected again after the reload, and acUndelete is then brought up to date for
    // it: -2 is now a deleted property, so restoring must be offered.
    list.UpdateUndelete();
    ASSERT_TRUE(list.acUndelete->isEnabled());
    list.acUndelete->trigger();
    ASSERT_TRUE(WaitUntil([&] { return IsqlValue("select STATE_FLAG from PROPERTIES where PROPERTY_ID=-2") == "0"; }));
}

TEST_P(SchemaListsServer, PropertyListShowsAndEmptiesTheValueCache) {
    TfrmProperties list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    // The fixture's list of open databases has to be reached through this, because the window in
    // this test is also named list.
    TKartexOpenDatabase* session = this->list.FindByConnection(&rec, true);
    ASSERT_NE(session, nullptr);
    const std::string file = TPropertiesValues::GetCacheFileName(rec, list.GetSolId(), session->CacheFolder());
    std::error_code ec;
    // The file is removed first, so finding it after ClearCaches proves a new write. The overload
    // with an error code does not throw when removing fails.
    std::filesystem::remove(file, ec);
    list.ClearCaches();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the emptied cache is written to its file";
    const std::string codeLists = TRegLists::GetFileName(rec, list.GetSolId(), session->CacheFolder());
    std::filesystem::remove(file, ec);
    std::filesystem::remove(codeLists, ec);
    list.ClearCaches();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the emptied cache is written to its file";
    EXPECT_TRUE(std::filesystem::exists(codeLists)) << "and so is the emptied code-list cache";
    std::string shownFile;
    const auto showFile = [&](QWidget* viewer) {
        shownFile = viewer->findChild<QLineEdit*>("edFileName")->text().toStdString();
        viewer->close();
    };
    // Prepared before the trigger, because the viewer is modal and trigger() comes back only after
    // it has been closed. By then showFile has noted the file name.
    test::OnModal(showFile);
    list.pumSysInfo->actions().at(0)->trigger();
    EXPECT_EQ(shownFile, file);
    test::OnModal(showFile);
    list.pumSysInfo->actions().at(1)->trigger();
    EXPECT_EQ(shownFile, codeLists);
}

// The rows' order after a click on a column header, by their ids.
static std::vector<std::string> ColumnOrder(TfrmSchemaDefList& list, int column) {
    // Ascending is asked for on every column, ids included, so the largest-first order of column 0
    // comes from the list's own comparison and not from a descending sort. With -9, -1 and 10 that
    // order is 10, -1, -9.
    list.vstList->sortByColumn(column, Qt::AscendingOrder);
    std::vector<std::string> ids;
    for (int i = 0; i < list.vstList->topLevelItemCount(); ++i)
        ids.push_back(list.vstList->topLevelItem(i)->text(0).toStdString());
    return ids;
}

TEST_P(SchemaListsServer, PropertyListSortsIdsLargestFirstAndOtherColumnsByName) {
    TfrmProperties list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    EXPECT_EQ(list.vstList->sortColumn(), 1);
    EXPECT_EQ(ColumnOrder(list, 0), IsqlValues("select PROPERTY_ID from PROPERTIES order by PROPERTY_ID desc"))
        << "10 before -1, not as text";
    // Both queries are ordered by PROPERTY_ID, so ids[i] and names[i] belong to the same property.
    const std::vector<std::string> ids = IsqlValues("select PROPERTY_ID from PROPERTIES order by PROPERTY_ID");
    const std::vector<std::string> names = IsqlValues("select NAME from PROPERTIES order by PROPERTY_ID");
    ASSERT_EQ(ids.size(), names.size());
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The expected order is worked out here and not in SQL. Lower-casing puts 'desátá' before
    // 'Nepoužitá', while by character code the capital N (78) would come before d (100). The
    // stable sort leaves properties of equal name in ascending order of id.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return QString::localeAwareCompare(QString::fromStdString(names[a]).toLower(),
                                           QString::fromStdString(names[b]).toLower()) < 0;
    });
    std::vector<std::string> byName;
    for (size_t i : order) byName.push_back(ids[i]);
    EXPECT_EQ(ColumnOrder(list, 1), byName) << "names ignore case";
    EXPECT_EQ(ColumnOrder(list, 6), byName) << "the array column sorts by the names";
}

TEST_P(SchemaListsServer, PropertyListTypingFindsTheSortColumnsTextAndSaysSo) {
    const int interval = QApplication::keyboardInputInterval();
    // An hour between letters, so a slow machine cannot break "DES" into separate searches.
    QApplication::setKeyboardInputInterval(3600 * 1000);
    TfrmProperties list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    const std::string searching = LangConst("STR_SEARCHING", "Hledání:") + " ";
    QTest::keyClicks(list.vstList, "DES");
    ASSERT_NE(list.vstList->currentItem(), nullptr);
    EXPECT_EQ(list.vstList->currentItem()->text(0), "10") << "found by the name, case ignored";
    EXPECT_EQ(list.lbStatus->text().toStdString(), searching + "DES");
    QTest::keyClick(list.vstList, Qt::Key_Escape);
    EXPECT_EQ(list.lbStatus->text(), "") << "emptied when the search ends";
    // By the id column once it is the sort column; rows the solution filter hides are passed over.
    list.vstList->sortByColumn(0, Qt::AscendingOrder);
    QTest::keyClicks(list.vstList, "-9");
    EXPECT_EQ(list.vstList->currentItem()->text(1).toStdString(), "Nepoužitá");
    EXPECT_EQ(list.lbStatus->text().toStdString(), searching + "-9");
    QTest::keyClick(list.vstList, Qt::Key_Escape);
    list.tbFilterBySOL->click();
    ASSERT_TRUE(WaitUntil([&] { return !list.FilterIds.empty() && !ConnectionBusy(rec.Socket.get()); }));
    // Going from the last row up leaves the first visible row as the current one. Without this the
    // search would start from the -9 row found before, which the filter has just hidden.
    for (int i = list.vstList->topLevelItemCount() - 1; i >= 0; --i)
        if (!list.vstList->topLevelItem(i)->isHidden()) list.vstList->setCurrentItem(list.vstList->topLevelItem(i));
    QTest::keyClicks(list.vstList, "-9");
    ASSERT_NE(list.vstList->currentItem(), nullptr);
    EXPECT_NE(list.vstList->currentItem()->text(0), "-9") << "the unused property is hidden";
    QApplication::setKeyboardInputInterval(interval);
}

TEST_P(SchemaListsServer, RelationListTakesBackTheRelationItsEditorSaved) {
    TfrmRelations list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    EXPECT_EQ(Shown(list), IsqlValues("select NAME from RELATIONS order by NAME"));
    QTreeWidgetItem* colleague = list.FindNode({0, -1});
    ASSERT_NE(colleague, nullptr);
    EXPECT_EQ(colleague->text(5).toStdString(), "Phone");
    EXPECT_FALSE(colleague->icon(0).isNull()) << "the relation image by the id";
    list.UpdateActions();
    list.acNew->trigger();
    QPointer<TfrmRelation> editor;
    // The editor is a window of its own and is looked for among all widgets of the application.
    // The QPointer becomes null when the editor is deleted, which the last wait of this test
    // relies on.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<TfrmRelation*>(w)) editor = e;
    ASSERT_TRUE(editor);
    // The saved relation is returned to this requester, so it has to be the list's own id for the
    // row to arrive there.
    EXPECT_EQ(editor->ReplyRequester, list.RequesterId);
    editor->edName->setText("Soused");
    // QLineEdit sends textEdited only for a user's typing and not for setText, so the signal is
    // sent by hand for the editor to take the name as edited.
    editor->edName->textEdited(editor->edName->text());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] {
        return list.vstList->currentItem() && list.vstList->currentItem()->text(1) == "Soused";
    })) << "the saved relation comes back to the list, focused";
    EXPECT_TRUE(WaitUntil([&] { return editor.isNull(); }));
}

TEST_P(SchemaListsServer, RelationListDeletedRelationGoesAtOnce) {
    TfrmRelations list;
    list.SetConnection(&rec);
    ASSERT_TRUE(Loaded(list));
    Select(list, {0, -1});
    list.acDelete->trigger();
    // Unlike a deleted property, which stays in its list struck through, the relation leaves the
    // list. Its row remains in the table with STATE_FLAG 1.
    ASSERT_TRUE(WaitUntil([&] { return list.FindNode({0, -1}) == nullptr; }));
    EXPECT_EQ(IsqlValue("select STATE_FLAG from RELATIONS where RELATION_ID=-1"), "1");
}

// The rights of the focused definition go to the main window as its own
// request: the key as "database part,id" and the definition's name.
TEST_P(SchemaListsServer, PropertyListAndRelationListHandTheRightsToTheMainWindow) {
    TfrmProperties properties;
    TfrmRelations relations;
    const struct {
        TfrmSchemaDefList& list;
        const char* command;
        const char* keyParam;
    } cases[] = {{properties, "securityProperty", "pkey"}, {relations, "securityRelation", "rkey"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TRequestsHost host;
        c.list.SetConnection(&rec);
        ASSERT_TRUE(Loaded(c.list));
        Select(c.list, {0, -1});
        ASSERT_TRUE(c.list.acSecurity->isEnabled());
        c.list.acSecurity->trigger();
        ASSERT_EQ(host.requests.size(), 1u);
        EXPECT_EQ(host.requests[0]->Name, c.command);
        EXPECT_EQ(host.requests[0]->GetParam(c.keyParam), "0,-1");
        EXPECT_EQ(host.requests[0]->GetParam("title"), c.list.FindNode({0, -1})->text(1).toStdString());
    }
}

// While a request of the list is under way (here the solution filter, which
// leaves no load counted), the relation list's refresh and rights do
// nothing though offered; the property list does not even offer the
// refresh, and its rights still go to the main window.
TEST_P(SchemaListsServer, RelationListRefreshAndRightsWaitForAnIdleConnection) {
    TfrmProperties properties;
    TfrmRelations relations;
    const struct {
        TfrmSchemaDefList& list;
        const char* loadCommand;
        bool refreshOffered;
        size_t rightsHanded;
        int eventStatus;  // 2: kept for a retry
    } cases[] = {{properties, "getProperties", false, 1, 2}, {relations, "getRelations", true, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loadCommand);
        TRequestsHost host;
        c.list.SetConnection(&rec);
        ASSERT_TRUE(Loaded(c.list));
        Select(c.list, {0, -1});
        // Counts the console lines that carry the ":< " mark of a sent request and the case's load
        // command. Comparing the count before and after shows whether a refresh really sent
        // something.
        const auto loadsSent = [&] {
            return std::count_if(ui.console.begin(), ui.console.end(), [&](const std::string& line) {
                return line.find(":< ") != std::string::npos && line.find(c.loadCommand) != std::string::npos;
            });
        };
        const auto before = loadsSent();
        struct {
            // The starting values are ones that no case expects, such as -1 loads and 99 requests,
            // so a check cannot pass on a value that was never filled in.
            bool done = false, busy = false, refreshEnabled = false;
            int loading = -1, eventStatus = -1;
            size_t handed = 99;
        } tried;
        // Called while the filter's own request is being written, before its answer can be read,
        // so the connection is busy at that moment. The done flag keeps lines logged by the tries
        // below from starting them again.
        ui.onConsoleLine = [&](const std::string& line) {
            if (tried.done || line.find(":< ") == std::string::npos || line.find("sqlSelect") == std::string::npos)
                return;
            tried.done = true;
            tried.busy = ConnectionBusy(rec.Socket.get());
            c.list.UpdateActions();
            tried.refreshEnabled = c.list.acRefresh->isEnabled();
            c.list.acSecurity->trigger();
            tried.handed = host.requests.size();
            c.list.acRefresh->trigger();
            int status = -1;
            // A refresh event from elsewhere must not start a load either. The status is handed
            // back through the last argument and is expected to be 2 for both lists.
            c.list.DoRefreshEvent(TRefreshEvent{nullptr, 7, TDataKey::Whole(&rec, 14)}, 0, status);
            tried.eventStatus = status;
            tried.loading = c.list.Loading;
        };
        c.list.tbFilterBySOL->click();
        ASSERT_TRUE(WaitUntil([&] { return tried.done; })) << ui.AllConsole();
        // Taken off before the next requests, and because it refers to locals of this round.
        ui.onConsoleLine = nullptr;
        ASSERT_TRUE(tried.busy);
        EXPECT_EQ(tried.refreshEnabled, c.refreshOffered);
        EXPECT_EQ(tried.loading, 0) << "no reload started";
        EXPECT_EQ(tried.handed, c.rightsHanded);
        EXPECT_EQ(tried.eventStatus, c.eventStatus);
        ASSERT_TRUE(WaitUntil([&] { return !c.list.FilterIds.empty() && Loaded(c.list); }));
        EXPECT_EQ(loadsSent(), before) << "nothing was sent for the refresh";
        // Once the answer is read both act again, without a selection change to update them.
        ASSERT_TRUE(WaitUntil([&] { return c.list.acRefresh->isEnabled(); }));
        c.list.acRefresh->trigger();
        ASSERT_TRUE(Loaded(c.list));
        EXPECT_EQ(loadsSent(), before + 1);
        c.list.tbFilterBySOL->click();
        Select(c.list, {0, -1});
        // The property list already handed over one request during the busy try. Without clearing
        // it the count below would be 2 for that list.
        host.requests.clear();
        c.list.acSecurity->trigger();
        EXPECT_EQ(host.requests.size(), 1u);
    }
}

// With hot tracking on, one click on a row edits it; without, it only selects it.
TEST_P(SchemaListsServer, RelationListEditsTheClickedRowWhenHotTracking) {
    const bool hotTrack = KartexConf().useHotTrack;
    for (const bool hot : {true, false}) {
        SCOPED_TRACE(hot ? "hot tracking" : "no hot tracking");
        KartexConf().useHotTrack = hot;
        TfrmRelations list;
        list.show();
        list.SetConnection(&rec);
        ASSERT_TRUE(Loaded(list));
        QTreeWidgetItem* item = list.FindNode({0, -1});
        ASSERT_NE(item, nullptr);
        const QString name = item->text(1);
        QTest::mouseClick(list.vstList->viewport(), Qt::LeftButton, {},
                          list.vstList->visualItemRect(item).center());
        QPointer<TfrmRelation> editor;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* e = qobject_cast<TfrmRelation*>(w)) editor = e;
        EXPECT_EQ(list.vstList->currentItem(), item);
        if (!hot) {
            EXPECT_TRUE(editor.isNull());
            continue;
        }
        ASSERT_TRUE(editor);
        ASSERT_NE(WaitLoaded(editor.data(), &rec), nullptr);
        EXPECT_EQ(editor->edName->text(), name);
        // Deleted within the round, because the search through all widgets would otherwise find
        // this editor again in the round without hot tracking, which expects none.
        delete editor.data();
    }
    KartexConf().useHotTrack = hotTrack;
}

INSTANTIATE_TEST_SUITE_P(Gen, SchemaListsServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
