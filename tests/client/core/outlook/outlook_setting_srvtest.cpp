// The synchronisation setting and range stored on the real KxSrv4 with
// setConfSection and read back with getConf; the rows checked with isql;
// the session loads the solution's own setting, or the common one moved to
// the solution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs a server process on a fresh schema database, logs a client in over loopback and sends
// configuration documents both ways. Data is written through the asker and then looked at from
// three sides: SQL on the database file, a fetch through the asker, and a session that loads the
// setting itself. Replies arrive asynchronously, so each request is followed by a wait on the
// recorder or on the session. The manager is built with a pointer to the recording ui, which is
// why ui is declared before it.
class OutlookSettingOnServer : public ::testing::Test {
protected:
    OutlookSettingOnServer() : manager(&ui) {}

    void SetUp() override {
        // The order matters: the database must exist before it is listed, and be listed before the
        // server starts and the login names it as DEMO.
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Solution 1 is the one the test later makes active and stores its own setting under.
        checks->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\ncommit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        asker.SetConnection(&rec);
    }

    // Stores a document as one section of a solution.
    void Store(int solId, std::string_view section, const std::string& stream) {
        // Old replies are dropped first, otherwise the wait below would end at once on an earlier
        // answer.
        asker.commands.clear();
        ASSERT_EQ(asker.SendStream(stream, "setConfSection", OutlSyncSetConfParams(solId, section)), srQueued);
        ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); })) << ui.AllConsole();
        // rfind with position 0 tests for a prefix, so any text may follow confUpdated, but
        // another reply fails here.
        ASSERT_EQ(asker.commands[0].rfind("confUpdated", 0), 0u) << asker.commands[0];
    }

    std::string Fetch(int solId, std::string_view section) {
        asker.streams.clear();
        asker.commands.clear();
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_EQ(asker.SendCommand("getConf", OutlSyncGetConfParams(solId, section)), srQueued);
        // A command also ends the wait, so a reply without a stream gives an empty string instead
        // of waiting for the timeout.
        EXPECT_TRUE(WaitUntil([&] { return !asker.streams.empty() || !asker.commands.empty(); }));
        return asker.streams.empty() ? std::string() : asker.streams[0];
    }

    // The session's setting, loaded as at login.
    const TOutlSyncSetting& SessionSetting(TKartexOpenDatabase* session) {
        // The flag is global and is raised just for the reload call, so later steps run with it
        // off again.
        OutlookAvailable = true;
        session->ReloadOutlookSettings();
        OutlookAvailable = false;
        // A setting left from an earlier load already satisfies this, so callers also wait for the
        // class count they expect.
        EXPECT_TRUE(WaitUntil([&] { return session->OutlookSetting && session->OutlookSetting->ContactClassCount() > 0; }))
            << ui.AllConsole();
        return *session->OutlookSetting;
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::Recorder asker;
};

TClassContactDB* AddContact(TOutlSyncSetting& setting, int solId, int classId) {
    TClassContactDB* cls = setting.AddContactClass();
    cls->SolID = solId;
    cls->ClassID = classId;
    // A recognisable value that the test looks for again after the round trip through the server.
    cls->GetProperty(3)->PropertyID = -7;
    return cls;
}

TEST_F(OutlookSettingOnServer, StoredRowsReadBackAndTheSessionLoadsThem) {
    // The common setting: classes of solutions 2, 7 and 0.
    TOutlSyncSetting common;
    // Three owners show what the move to solution 1 does: the class of 2 becomes {1, -20}, the
    // class of 7 is dropped, and the class of 0 stays {0, -22}.
    AddContact(common, 2, -20);
    AddContact(common, 7, -21);
    AddContact(common, 0, -22);
    std::string stream;
    common.SaveToStream(stream);
    Store(0, kOutlSyncSettingSection, stream);

    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = list.GetSession(&rec);
    // The active solution is set before the load, because the common setting is moved to that
    // solution.
    session->Solutions->ForceActiveSolution(1);
    {
        const TOutlSyncSetting& loaded = SessionSetting(session);
        // Solution 1 has stored nothing yet, so the common setting is used and OutlookSettingAll
        // is set.
        ASSERT_TRUE(WaitUntil([&] { return session->OutlookSettingAll && loaded.ContactClassCount() == 2; }));
        EXPECT_EQ(loaded.ContactClasses(0)->GetKey(), (TRPL_KEY{1, -20}));
        EXPECT_EQ(loaded.ContactClasses(1)->GetKey(), (TRPL_KEY{0, -22}));
    }

    // The solution's own setting and its range.
    TOutlSyncSetting own;
    own.ContactsLocation.SetName("Adresář");
    own.ContactsLocation.SetKeyText("1;55");
    own.InboxFolders = {"Inbox", "Inbox/Archiv"};
    AddContact(own, 1, -30)->IsCompany = true;
    std::string ownStream;
    own.SaveToStream(ownStream);
    Store(1, kOutlSyncSettingSection, ownStream);
    TOutlSyncRange range;
    range.SyncAppointments = true;
    // Half a day added to the date means noon, which the database row shows as 12:00:00.
    range.AppsFrom = EncodeDate(2024, 5, 1) + 0.5;
    std::string rangeStream;
    range.SaveToStream(rangeStream);
    Store(1, kOutlSyncRangeSection, rangeStream);

    // Both sections have a row named Contacts, so SECTION leads the sort: OutlSync.Range comes
    // first with rows 0 to 2, and OutlSync.Setting holds rows 4 and 5.
    const auto rows = checks->Query(
        "select SECTION, NAME, DATA from CONF_SOLUTION where SOL_ID = 1 and NAME in ('Contacts', 'ContactsKey', "
        "'AppsFrom', 'Appointments') order by SECTION, NAME;");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].at("NAME"), "Appointments");
    EXPECT_EQ(rows[0].at("SECTION"), "OutlSync.Range");
    EXPECT_EQ(rows[0].at("DATA"), "1");
    EXPECT_EQ(rows[1].at("DATA"), "2024-05-01 12:00:00");
    EXPECT_EQ(rows[2].at("DATA"), "0");  // the range's Contacts
    EXPECT_EQ(rows[4].at("SECTION"), "OutlSync.Setting");
    EXPECT_EQ(rows[4].at("DATA"), "Adresář");
    EXPECT_EQ(rows[5].at("DATA"), "1;55");
    const auto count = checks->Query("select count(*) as N from CONF_SOLUTION where SOL_ID = 1;");
    // 19 rows of the setting and 30 of the range; the common setting lies under solution 0 and is
    // not counted.
    EXPECT_EQ(count[0].at("N"), std::to_string(19 + 30));

    TOutlSyncSetting back;
    ASSERT_TRUE(back.LoadFromStream(Fetch(1, kOutlSyncSettingSection)));
    EXPECT_EQ(back.ContactsLocation.Name, "Adresář");
    EXPECT_EQ(back.InboxFolders, own.InboxFolders);
    ASSERT_EQ(back.ContactClassCount(), 1);
    EXPECT_TRUE(back.ContactClasses(0)->IsCompany);
    EXPECT_EQ(back.ContactClasses(0)->GetProperty(3)->PropertyID, -7);
    TOutlSyncRange rangeBack;
    rangeBack.LoadFromStream(Fetch(1, kOutlSyncRangeSection));
    EXPECT_TRUE(rangeBack.SyncAppointments);
    EXPECT_EQ(rangeBack.AppsFrom, range.AppsFrom);

    const TOutlSyncSetting& loaded = SessionSetting(session);
    // The earlier load left two classes, so a count of one shows that the solution's own setting
    // has replaced it.
    ASSERT_TRUE(WaitUntil([&] { return loaded.ContactClassCount() == 1; }));
    EXPECT_FALSE(session->OutlookSettingAll);
    EXPECT_TRUE(loaded.HasSyncClass({1, -30}));
}

}  // namespace
}  // namespace kx
