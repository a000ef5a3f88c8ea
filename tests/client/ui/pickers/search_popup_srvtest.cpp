// The quick-search popup driven by a search box, against the real KxSrv4
// on a 4.x database: the parameters of the default settings, and results
// for a text changed meanwhile that are dropped for the newer text's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/pickers/search_popup.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Starts a server of its own with three root objects, two of which contain "abc", and drives the
// popup through a plain line edit. Each search's parameters are recorded in searches, and the ids
// of the objects gone to are collected in gone.
class SearchPopupServer : public ::testing::Test {
protected:
    // Relies on ui being declared before manager, as members are built in that order.
    SearchPopupServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        std::string seed =
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (17, 1, 'Folder', 2);\n";
        int id = 50;
        for (const char* name : {"abc sklad", "Sklad abc", "jiné"}) {
            seed += "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + std::to_string(id) +
                    ", 17, 1, '" + name + "');\n";
            // The increment sits in the second statement, so both rows of an object share one id:
            // "abc sklad" gets 50, "Sklad abc" 51 and "jiné" 52.
            seed += "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, " + std::to_string(id++) +
                    ", 0);\n";
        }
        // The explicit commit makes the rows visible to the server, which reads through another
        // connection.
        isql->Run(seed + "commit;\n");
        // The database is listed before the server starts, so the login to DEMO finds it.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        // The popup takes its solution from the session; this is where the SOL_ID=17 of the
        // expected requests comes from.
        session->Solutions->ForceActiveSolution(17);
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            // Just the parameters of searches are kept, and the command still goes on to the
            // server, so the answers are real.
            if (command == "search") searches.push_back(params);
            return send(c, command, params, id);
        };
        // The connection is passed as a function and asked for when needed; the second callback
        // stands in for the jump to an object.
        AttachQuickSearchBox(&box, nullptr, [this] { return &rec; },
                             [this](TConnectionRec*, const TRPL_KEY& key) { gone.push_back(key.ID); });
    }
    void TearDown() override {
        // The popup goes first, while the connection and the database list still exist. Deleting a
        // null pointer is harmless, so a test that has already closed the window needs no special
        // case.
        delete QuickSearchWindow();
        SetOpenDatabases(nullptr);
    }
    // Needs an open popup, since the window pointer is used unchecked; Idle tests it first, which
    // is why the waits put Idle before Shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        QTreeWidget* list = QuickSearchWindow()->vstList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(list->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    bool Idle() const { return QuickSearchWindow() && QuickSearchWindow()->Requester.State == rsIdle; }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    QLineEdit box;
    std::vector<std::string> searches;
    std::vector<int64_t> gone;
};

TEST_F(SearchPopupServer, SearchPopupSearchesAnyWordByNameWithoutSavedSettings) {
    box.setText("abc");
    ASSERT_NE(QuickSearchWindow(), nullptr);
    ASSERT_EQ(searches.size(), 1u);
    // With no saved settings the popup matches any word, searches names and asks for at most 300
    // records.
    EXPECT_EQ(searches[0], "\"maxrecs=300\",\"text=abc\",match=any,\"scope=name\",SOL_ID=17,Case=0");
    ASSERT_TRUE(WaitUntil([&] { return Idle() && Shown().size() == 2; })) << server.ReadLog();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"abc sklad", "Sklad abc"}));
    // Enter moves into the list with its first row; the row goes to its object.
    QTreeWidget* list = QuickSearchWindow()->vstList;
    // Selection and current row are cleared, so a current item after Enter can only come from the
    // key press.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    QuickSearchWindow()->Goto();
    // The first row is "abc sklad", so its id 50 must arrive, and exactly once.
    EXPECT_EQ(gone, (std::vector<int64_t>{50}));
    // Escape empties the box and closes the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_TRUE(box.text().isEmpty());
    // The window does not have to vanish within the key event, so its end is waited for.
    ASSERT_TRUE(WaitUntil([&] { return QuickSearchWindow() == nullptr; }));
    EXPECT_EQ(searches.size(), 1u) << "emptying the box searches nothing";
}

TEST_F(SearchPopupServer, SearchPopupNeverShowsResultsOfAnOlderText) {
    box.setText("abc");
    ASSERT_NE(QuickSearchWindow(), nullptr);
    std::vector<std::string> inserted;
    QTreeWidget* list = QuickSearchWindow()->vstList;
    // Watches the model for every inserted row, because an outdated row that appears and is
    // replaced again would be missed by a look at the final list.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [&](const QModelIndex&, int first, int last) {
        for (int i = first; i <= last; ++i) inserted.push_back(list->model()->index(i, 0).data().toString().toStdString());
    });
    // Typed while the first search runs: no second search is started now.
    box.setText("jiné");
    EXPECT_EQ(searches.size(), 1u);
    // The second search starts after the first has ended. Waiting for two searches, an idle
    // requester and one row rules out the moment between them; the older text would have given two
    // rows.
    ASSERT_TRUE(WaitUntil([&] { return searches.size() == 2 && Idle() && Shown().size() == 1; })) << server.ReadLog();
    EXPECT_NE(searches[1].find("\"text=jiné\""), std::string::npos) << searches[1];
    EXPECT_EQ(Shown(), (std::vector<std::string>{"jiné"}));
    for (const std::string& name : inserted) EXPECT_EQ(name, "jiné") << "a row of the older text was shown";
}

}  // namespace
}  // namespace kx
