// The current-user query of the synchronisation wizard on the real KxSrv4:
// the person whose login property holds the connection's user, none, or
// several (then nobody).
#include <gtest/gtest.h>

#include <string>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_current_user.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the current-user query against a started server and a database seeded for each test. SetUp
// writes the rows through its own database connection, lists the database, starts the server and
// logs in. Login then adds login values directly to the database, and Ask sends the select and
// reads the reply. The main test grows one database step by step, so its three queries depend on
// their order.
class OutlookWizardCurrentUser : public ::testing::Test {
protected:
    OutlookWizardCurrentUser() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Both persons start without a login value, which gives the first query its "none" case.
        // The commit lets the server's own connection see the rows.
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Osoba', 0);\n"
            "UPDATE OR INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-196, 'Login', 0) "
            "MATCHING (PROPERTY_ID);\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -196, '');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 1, 'Novák Jan');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (11, 1, 1, 'Dvořák Petr');\n"
            "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        asker.SetConnection(&rec);
    }

    // Inserts and never updates: after the calls for 11 with "nobody" and "SYSDBA", both values
    // have been added to that object.
    void Login(int object, const std::string& login) {
        checks->Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + std::to_string(object) +
                    ", -196, '" + login + "');\ncommit;\n");
    }

    // Both lists are cleared first, or an earlier reply would end the wait at once. A command
    // arriving in place of a stream fails the test, and without a stream the result is a default
    // user, neither found nor several.
    TOutlookCurrentUser Ask() {
        asker.streams.clear();
        asker.commands.clear();
        EXPECT_EQ(asker.SendCommand("sqlSelect", CurrentUserSelect(1)), srQueued);
        EXPECT_TRUE(WaitUntil([&] { return !asker.streams.empty() || !asker.commands.empty(); })) << ui.AllConsole();
        EXPECT_TRUE(asker.commands.empty()) << (asker.commands.empty() ? "" : asker.commands[0]);
        return asker.streams.empty() ? TOutlookCurrentUser{} : ReadCurrentUser(asker.streams[0], 1);
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    // Declared before the manager, which takes its address on construction; members are destroyed
    // in reverse, so the manager goes first.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::Recorder asker;
};

TEST_F(OutlookWizardCurrentUser, NoneOneOrSeveral) {
    const TOutlookCurrentUser none = Ask();
    EXPECT_FALSE(none.Found());
    EXPECT_FALSE(none.Several());

    // A login that differs from the user proves that the value is compared, not just its presence.
    Login(11, "nobody");
    Login(10, "sysdba");  // the login compares ignoring case
    const TOutlookCurrentUser one = Ask();
    EXPECT_EQ(one.Key, (TRPL_KEY{1, 10}));
    EXPECT_EQ(one.Name, "Osoba Novák Jan");  // the name as the server composes it

    // Now 10 and 11 both match when case is ignored, so no key is chosen.
    Login(11, "SYSDBA");
    const TOutlookCurrentUser several = Ask();
    EXPECT_FALSE(several.Found());
    EXPECT_TRUE(several.Several());
}

TEST(OutlookWizardCurrentUserAnswer, UnreadableCountsAsNone) {
    for (const char* stream : {"", "<DATASET", "<DATASET/>"}) {
        const TOutlookCurrentUser user = ReadCurrentUser(stream, 1);
        EXPECT_FALSE(user.Found()) << stream;
        EXPECT_FALSE(user.Several()) << stream;
    }
}

}  // namespace
}  // namespace kx
