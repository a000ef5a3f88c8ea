// The wizard's run offscreen against the real KxSrv4: the rows imported
// from the ready page, committed or rolled back on the commit page, and a
// window closed with its transaction open.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/import/import_scheme.h"
#include "client/core/session/open_databases.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {

// The wizard as a user with every right opens it.
class TfrmUImpWizOpen : public TfrmUImpWiz4 {
    Q_OBJECT
public:
    // The override puts the access level the wizard asks for at 0, so these tests need no rights
    // set up for the logged-in user.
    int GetOpenSecurityLevel() const override { return 0; }
};

namespace {

using test::WaitUntil;

// Each test gets a fresh database file, a running server and a logged-in connection. Members are
// destroyed from the last declared to the first, so list and rec go before manager and ui, and the
// server and its folder roots outlive the connection that uses them.
class ImportRunWizard : public ::testing::Test {
protected:
    // manager keeps a way to ui from its constructor on, so ui has to stay declared above manager.
    ImportRunWizard() : manager(&ui) {}

    // The order matters: the database is made, filled and listed before the server starts, and the
    // port is known to rec only after the start. A fatal failure here makes gtest skip the test
    // body.
    void SetUp() override {
        InitClientFolders();
        folder = ClientFolders().UserPlugInsFolder;
        database = test::CreateSchemaDatabase(server.Root());
        // Solution 1 and class 100 are the key {1, 100} that the scheme's constant column names
        // below. The explicit COMMIT makes both rows visible to the server's own connection.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Contact', 0);\n"
                 "COMMIT;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cache.str());
        SetOpenDatabases(&list);
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        // A result of 0 from ConnectDatabase does not yet mean a connected socket, so the login
        // has to wait for this.
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "DEMO";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText("masterkey");
        manager.Login(rec, false);
        // Any state but lsLoggingIn ends the wait, so a refused login shows up in the next check
        // instead of running into the timeout.
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole();
        ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole() << server.ReadLog();
        list.GetSession(&rec);
        list.FindByConnection(&rec, true)->Solutions->SetActiveSolution(1);

        // Two lines of one column, which give the count of 2 that the tests expect from a run.
        test::WriteFile(data / "rows.csv", "Anna\r\nBert\r\n");
        TImportScheme scheme;
        scheme.source = (data / "rows.csv").string();
        TImportColumn name;
        name.Option = ioName;
        name.Ident = 1;
        TImportColumn type;
        // The second column reads nothing from the file: as a constant it gives both rows the
        // class 100 of solution 1, while the first column supplies their names.
        type.Kind = ikConstant;
        type.Option = ioClass;
        type.ConstKey = {1, 100};
        scheme.columns = {name, type};
        SaveImportSchemeFile(folder, "Rows", 167, 4, scheme);
        // Naming "Rows" as the last scheme makes the wizard choose it by itself, so the tests need
        // nothing but clicks on Next.
        SaveImportPrivateSettings(folder, {"Rows", ""});
    }

    // The global pointer refers to the member list, so it is cleared before the fixture is
    // destroyed. gtest calls this even after a fatal failure in SetUp.
    void TearDown() override { SetOpenDatabases(nullptr); }

    // The wizard shown and taken to its commit page.
    void RunToCommitPage(TfrmUImpWizOpen& wizard) {
        wizard.SetConnection(&rec);
        ASSERT_EQ(wizard.GetConnection(), &rec);
        wizard.show();
        // The clicks leave the source, text options, mapping and ready pages in turn. The fourth
        // starts the import, which goes on after the click returns, hence the wait for the commit
        // page.
        for (int i = 0; i < 4; ++i) wizard.sbNext->click();
        ASSERT_TRUE(WaitUntil([&] { return wizard.pcUImp->currentWidget() == wizard.tsCommit; }))
            << wizard.reReport->toPlainText().toStdString();
    }

    // Counts through a database connection of its own, which sees committed rows only: rows of a
    // run still waiting on the commit page do not count. No result row gives -1, which no test
    // expects.
    int Objects() {
        auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
                        .Query("select count(*) as N from objects where class_id=100;");
        return rows.empty() ? -1 : std::stoi(rows[0]["N"]);
    }

    test::TestFolderRoots roots;
    std::string folder;
    test::TServerProcess server;
    std::string database;
    test::TempDir cache, data;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
};

TEST_F(ImportRunWizard, CommitOnTheLastPageKeepsTheRowsAndClosesWithOk) {
    TfrmUImpWizOpen wizard;
    RunToCommitPage(wizard);
    EXPECT_TRUE(wizard.rbCommit->isChecked()) << wizard.reReport->toPlainText().toStdString();
    EXPECT_EQ(wizard.Run().AddCount, 2);
    EXPECT_EQ(wizard.reReport->toPlainText().toStdString(), LangFormat("UIMP_STR_STATS", {2, 2, 0, 0}));
    // With rbCommit checked, Next commits. The answer comes later, so the objects are counted only
    // after mrOk has arrived.
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() == mrOk; }));
    EXPECT_EQ(wizard.ReportText, LangFormat("UIMP_STR_STATS", {2, 2, 0, 0}));
    EXPECT_EQ(Objects(), 2);
}

TEST_F(ImportRunWizard, BackOnTheCommitPageRollsBackAndReturnsToTheMapping) {
    TfrmUImpWizOpen wizard;
    RunToCommitPage(wizard);
    wizard.sbBack->click();
    // The rollback also ends after the click, and the page is checked only then. mrNone below
    // shows that the window stays open for another try.
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Run().TransactionOpen(); }));
    EXPECT_EQ(wizard.pcUImp->currentWidget(), wizard.tsMapping);
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    EXPECT_EQ(Objects(), 0);
}

TEST_F(ImportRunWizard, ClosingWithTheTransactionOpenRollsItBack) {
    // Held by pointer so that the first wizard can be destroyed in the middle of the test, while
    // the connection lives on for the second.
    auto wizard = std::make_unique<TfrmUImpWizOpen>();
    RunToCommitPage(*wizard);
    ASSERT_TRUE(wizard->Run().TransactionOpen());
    wizard->close();
    // There is no wait here on purpose of the check: close() has to have ended the transaction by
    // the time it returns.
    EXPECT_FALSE(wizard->Run().TransactionOpen());
    wizard.reset();
    // The rollback went out on the same connection: a new run starts afresh.
    TfrmUImpWizOpen again;
    RunToCommitPage(again);
    // Two added rows here and two objects at the end show that nothing of the first run stayed: a
    // first run kept in the database would change one of these counts.
    EXPECT_EQ(again.Run().AddCount, 2);
    EXPECT_EQ(again.Run().ErrCount, 0) << again.reReport->toPlainText().toStdString();
    again.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return again.ModalResult() == mrOk; }));
    EXPECT_EQ(Objects(), 2);
}

}  // namespace
}  // namespace kx

#include "uimp_wizard_run_srvtest.moc"
