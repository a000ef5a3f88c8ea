// A restore in the manager over a database that the real KxSrv4 holds open:
// a session logged in before would go on writing into the replaced file and
// every write it was answered for would be lost. The restore is refused
// with its text while the server holds the database, and goes ahead once
// the manager has stopped the server; what isql-fb and a new session read
// is then what every answer said.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/protocol/server_db_list.h"
#include "common/protocol/server_pid_file.h"
#include "manager/fb_utils.h"
#include "manager_window_fixture.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/listening_port.h"
#include "support/protocol_exchange.h"
#include "support/qt/modal_driver.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"

namespace kx::test {
namespace {

class ManagerRestore : public ManagerWindow {
protected:
    void SetUp() override {
        ManagerWindow::SetUp();
        database = CreateSchemaDatabase(folder.Root(), {}, "main.fdb");
        FbTestDb(FbTestDb::ExistingFile{}, database).Run("create table RESTORE_ROWS (N integer); commit;");
        entry = FirebirdEntry("main", database, kListedPassword);
        SaveServerDatabaseToFile((folder.Bin() / "conn_srv.xml").string(), entry, "", std::to_string(port));
    }

    // The manager's own start and stop, as its state button gives them.
    bool StartServer() {
        window->StateButton()->click();
        if (!WaitForStatus("running", 30000)) return false;
        const auto pid = RunningServerPid();
        return pid && QTest::qWaitFor([&] { return ProcessListensOn(*pid, static_cast<uint16_t>(port)); }, 30000);
    }
    bool StopServer() {
        window->StateButton()->click();
        return WaitForStatus("stopped", 30000);
    }

    void Login(TLineClient& session) {
        ASSERT_TRUE(session.Connect(static_cast<uint16_t>(port)));
        ASSERT_TRUE(session.ReadLine());
        ASSERT_EQ(Ask(session, "login password=" + kListedPassword + ",database=main,username=SYSDBA").substr(0, 8),
                  "loggedIn");
    }
    static std::string Insert(TLineClient& session, int n) {
        const std::string id = std::to_string(n);
        return Ask(session, id + " sqlExec insert into RESTORE_ROWS (N) values (" + id + ")");
    }

    std::string RowsOnDisk() const {
        std::string text;
        for (const auto& row : FbTestDb(FbTestDb::ExistingFile{}, database).Query("select N from RESTORE_ROWS order by N;"))
            text += row.at("N") + ";";
        return text;
    }

    // Runs the restore as the user would: the login dialog confirmed with
    // the entry's login, the message that follows noted and closed.
    bool Restore(const std::string& backup) {
        shown.clear();
        OnModal([this](QWidget* box) { Answer(box); });
        return window->RestoreEntry(entry, backup);
    }
    void Answer(QWidget* box) {
        if (box->findChild<QLineEdit*>("edUserName")) {
            OnModal([this](QWidget* next) { Answer(next); });
            box->findChild<QPushButton*>("btnOK")->click();
            return;
        }
        if (auto* text = box->findChild<QLabel*>("lbText")) shown = text->text().toStdString();
        box->close();
    }

    std::string database;
    TSrvDatabaseEntry entry;
    std::string shown;
};

TEST_F(ManagerRestore, ADatabaseTheServerHoldsIsRestoredOnlyOnceTheServerHasLetItGo) {
    ASSERT_TRUE(StartServer()) << Status();
    TLineClient session;
    Login(session);
    ASSERT_EQ(Insert(session, 1), "1 rowsAffected 1");
    const std::string backup = (folder.Root() / "main.fbk").string();
    const mngr::TToolRun saved = mngr::GbakBackup(database, backup, mngr::ToolPath("", "gbak"), true, "SYSDBA",
                                                  kListedPassword);
    ASSERT_TRUE(saved.Success) << saved.ErrorText << saved.Output;
    ASSERT_EQ(Insert(session, 2), "2 rowsAffected 1");

    EXPECT_FALSE(Restore(backup));
    EXPECT_EQ(shown,
              "The database is open in the server or in another program, so a restore cannot replace it. Stop the "
              "server first and run the restore again.");
    // The session goes on in the file that isql-fb and every new session read.
    EXPECT_EQ(Insert(session, 3), "3 rowsAffected 1");
    EXPECT_EQ(RowsOnDisk(), "1;2;3;");
    // The file-level refusal holds for every caller, not only the window.
    const mngr::TToolRun direct =
        mngr::GbakRestore(backup, database, mngr::ToolPath("", "gbak"), true, 4096, "SYSDBA", kListedPassword);
    EXPECT_FALSE(direct.Success);
    EXPECT_NE(direct.ErrorText.find("is open in the server or another program"), std::string::npos)
        << direct.ErrorText;
    EXPECT_EQ(Insert(session, 4), "4 rowsAffected 1");
    EXPECT_EQ(RowsOnDisk(), "1;2;3;4;");

    ASSERT_TRUE(StopServer()) << Status();
    EXPECT_TRUE(session.WaitForClose());
    ASSERT_TRUE(Restore(backup)) << shown;
    EXPECT_EQ(shown, "The database has been restored from the backup.");
    EXPECT_EQ(RowsOnDisk(), "1;");

    ASSERT_TRUE(StartServer()) << Status();
    TLineClient again;
    Login(again);
    EXPECT_EQ(Insert(again, 5), "5 rowsAffected 1");
    EXPECT_EQ(RowsOnDisk(), "1;5;");
}

}  // namespace
}  // namespace kx::test
