// The update document against the real KxSrv4 on a 4.x database: a new
// group with its solution and class rights goes in with updateSecurity, the
// answer reads back through the readers and the rows are in the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/net/response_handler.h"
#include "client/core/security/security_document.h"
#include "client/core/security/security_rights_rules.h"
#include "common/files/password_form.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// What the server answers the test's requester.
struct TSecurityAnswers {
    // Commands are kept whatever their name, because a failure arrives as one. Streams are kept
    // only when their name contains "security", so other streams cannot pass for the reply.
    std::vector<std::string> commands, streams;
    void OnCommand(TPrcResponse& r) { commands.push_back(r.Event + " " + r.Params); }
    void OnStream(TPrcResponse& r) {
        if (r.StreamName.find("security") != std::string::npos) streams.push_back(r.Stream);
    }
};

// Each test gets its own database file, server process and logged-in connection. The setup order
// matters: the database is created and listed before the server starts, and the requester is
// registered after the login, when rec.Socket is in use.
class SecurityDocumentOnServer : public ::testing::Test {
protected:
    // The manager receives the address of ui, so ui has to stay declared before it: members are
    // built in declaration order and destroyed in reverse.
    SecurityDocumentOnServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        // This opens the existing file directly, giving the test a way to add and read rows
        // without going through the server.
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Solution 1 and class 1 are the ids that the rights in the test point at. The commit
        // makes the rows visible to other connections, the server's among them.
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\ncommit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        // A fatal failure in SetUp skips the test body, but TearDown still runs, which is why it
        // checks rec.Socket first.
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        // The handlers hold the address of the answers member, so they must be unregistered before
        // the fixture goes away.
        requesterId = rec.Socket->RegisterRequester("TSecurityDocumentTest: answers",
                                                    MakeHandler<&TSecurityAnswers::OnCommand>(&answers),
                                                    MakeHandler<&TSecurityAnswers::OnStream>(&answers));
    }
    void TearDown() override {
        if (rec.Socket)
            rec.Socket->UnregisterRequester(requesterId, MakeHandler<&TSecurityAnswers::OnCommand>(&answers),
                                            MakeHandler<&TSecurityAnswers::OnStream>(&answers));
    }

    // The reply document of one update, or the failure text.
    std::string Update(const std::string& document, const std::string& params) {
        // Assigning an empty value clears what an earlier update left but keeps the object's
        // address, so the registered handlers stay valid.
        answers = {};
        EXPECT_GE(rec.OnSendStream(rec.Socket.get(), document, "updateSecurity", params, requesterId, 0), 0);
        // Either kind of answer ends the wait. A failure sent as a command is thus reported at
        // once instead of running into the time limit.
        EXPECT_TRUE(WaitUntil([&] { return !answers.streams.empty() || !answers.commands.empty(); }))
            << ui.AllConsole() << server.ReadLog();
        if (!answers.streams.empty()) return answers.streams[0];
        // With neither a stream nor a command the result is an empty string, which the caller's
        // check for an XML start rejects.
        return answers.commands.empty() ? std::string() : answers.commands[0];
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TSecurityAnswers answers;
    std::string requesterId;
};

TEST_F(SecurityDocumentOnServer, NewGroupWithRightsIsStoredAndReadBack) {
    TScUserList users, groups;
    groups.push_back(std::make_unique<TScUser>());
    TScUser& group = *groups.back();
    // The full name mixes a non-ASCII letter, markup characters, quotes and the CDATA end mark, so
    // both the encoding and the escaping are tried on the way there and back.
    group.UserName = "TESTERS", group.IsGroup = 1, group.State = 2, group.FullName = "Testeři <&> \"q\" ]]>";
    TSecRightsTable solutionRights, classRights;
    ToggleRightInTable(solutionRights, TSecurityTableType::Solution, 1, 0, "TESTERS", 0);
    ToggleRightInTable(classRights, TSecurityTableType::Class, 1, 1, "TESTERS", 2);  // no change: all allowed
    ToggleRightInTable(classRights, TSecurityTableType::Class, 1, 1, "TESTERS", 1);  // W off clears I
    std::string doc = SecurityDocumentHead();
    WriteSecurityUsers(doc, users, groups);
    WriteSolutionRights(doc, users, groups, solutionRights, {TScSolution{1, "One", ""}});
    WriteClassRights(doc, 1, users, classRights, {TScClass{1, 1, 0, 0, 0, "Person"}}, groups);
    doc += SecurityDocumentTail();

    const std::string reply = Update(SecurityDocumentBytes(doc), RequestParams(1));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // failure text such as "event params" does not pass it and is printed.
    ASSERT_EQ(reply.rfind("<?xml", 0), 0u) << reply;
    const XmlDocument read = XmlDocument::LoadMemory(reply);
    EXPECT_EQ(ReadSecurityParam(read, "sol_id"), "1");
    TScUserList readUsers, readGroups;
    ReadSecurityUsers(read, readUsers, readGroups);
    // The group is looked up by name because the database may hold other groups, and their order
    // is not part of the test.
    const auto found = std::find_if(readGroups.begin(), readGroups.end(),
                                    [](const auto& g) { return g->UserName == "TESTERS"; });
    ASSERT_NE(found, readGroups.end());
    EXPECT_EQ((*found)->FullName, "Testeři <&> \"q\" ]]>");

    TSecRightsTable readSolutions, readClasses;
    std::vector<TScSolution> solutions;
    std::vector<TScClass> classes;
    ReadSolutionRights(read, readSolutions, solutions);
    ReadClassRights(read, readClasses, classes);
    // The key is asserted first because at() would throw on a missing one and hide which entry was
    // lost.
    ASSERT_TRUE(readSolutions.count(SolutionRightsKey(1, "TESTERS")));
    EXPECT_EQ(readSolutions.at(SolutionRightsKey(1, "TESTERS"))->Rights[0], 1);
    ASSERT_TRUE(readClasses.count(ClassRightsKey(1, 1, "TESTERS")));
    EXPECT_EQ(readClasses.at(ClassRightsKey(1, 1, "TESTERS"))->Rights, (TSecRights{1, 0, 0, 1}));
    // Joining the four flag columns gives one string to look for, in the order select, update,
    // insert/delete, move. Reading the table directly shows that the rights were stored and not
    // merely echoed in the reply.
    EXPECT_NE(checks->Run("SELECT R_SELECT || R_UPDATE || R_INSDEL || R_MOVE AS R FROM SECURITY_CLASSES "
                          "WHERE USER_NAME = 'TESTERS';\n")
                  .find("1001"),
              std::string::npos);
}

}  // namespace
}  // namespace kx
