// The filtered object tree against the real KxSrv4 on a 4.x database whose
// solution holds objects three levels deep: the pages and ancestor requests
// it sends, every match under its real parent, an empty first page; for an
// ordinary user in a group, only what his and his group's rights show.
#include <gtest/gtest.h>

#include <map>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/filtered_tree_cmm.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// The same password is listed on the server for both aliases and sent at login in scrambled form,
// so the two sides must keep using this constant.
const char* const kPickPassword = "pick-pw";

class FilteredTreeServer : public test::SchemaDefsSession {
protected:
    FilteredTreeServer() : manager(&ui) {}

    // Root1 > Middle > Leaf > Apple, and Alpha at the top, in solution 1 (of
    // Employee, whose objects may stand under one another).
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        // Each tuple is id, parent id and name, and parent 0 puts the object at the top. Apple
        // (-13) stands under Leaf (-12), that under Middle (-11), and that under Root1 (-10), so
        // one match needs three ancestors.
        const std::vector<std::tuple<int, int, const char*>> objects = {
            {-10, 0, "Root1"}, {-11, -10, "Middle"}, {-12, -11, "Leaf"}, {-13, -12, "Apple"}, {-14, 0, "Alpha"}};
        for (const auto& [id, parent, name] : objects) {
            s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + std::to_string(id) +
                        ", 1, 2, '" + name + "')");
            s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (1, " + std::to_string(id) +
                        ", " + std::to_string(parent) + ")");
        }
        return s;
    }
    // One database is listed under two aliases that differ in the user, so the alias chosen at
    // login decides whose rights apply.
    void PrepareDatabase() override {
        test::ListServerDatabase(server, "pick", database, kPickPassword, "SYSDBA");
        test::ListServerDatabase(server, "pick_clerk", database, kPickPassword, "CLERK");
    }
    // Who the client logs in as.
    virtual bool AsClerk() const { return false; }

    void SetUp() override {
        test::QtApp();
        SchemaDefsSession::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the code below would go on with no working server.
        if (HasFatalFailure()) return;
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        rec.Options = kOptionCompressedStreams;
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        // The zero result above is not yet a connection, so the socket is polled until it is up. A
        // failure prints the console text collected by ui.
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        // AsClerk is virtual, so this one SetUp serves the derived fixture as well.
        rec.Alias = AsClerk() ? "pick_clerk" : "pick";
        rec.UserName = AsClerk() ? "CLERK" : "SYSDBA";
        rec.Password = ScrambleText(kPickPassword);
        manager.Login(rec, false);
        // Both outcomes end the wait. A refused login then fails at once in the assertion below
        // instead of running into the timeout.
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn || rec.LoginState == lsLoginFailed; }))
            << ui.AllConsole();
        ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole();
        // Every statement the loader sends, as it goes out.
        const auto send = rec.OnSendCommand;
        // The former handler is kept by value and called after the text is recorded, so commands
        // still go out. The hook is set after the login, so the statements of the login are not in
        // the list and the tests can compare exact counts.
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            statements.push_back(params);
            return send(c, command, params, id);
        };
        loader.SetConnection(&rec);
        // The calls are counted rather than flagged, so that a second finish of the same load
        // would be noticed.
        loader.OnFinished = [this](TBaseDataCMM&) { ++finished; };
    }
    // True means that the load ended, not that it succeeded, so callers check ErrorText too. The
    // counter is not reset here, so a second call in the same test would return without waiting
    // for its own load.
    bool Load(const std::string& condition) {
        loader.SetTarget(1, &tree, condition);
        loader.Execute();
        return WaitUntil([&] { return finished > 0; });
    }

    // The manager takes the address of ui, and the loader is given those of rec and tree. This
    // order of declaration builds the objects before their users and destroys them after.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TMemoryNodeTree<TSelObjectData> tree;
    TFilteredTreeCMM loader{100};
    std::vector<std::string> statements;
    int finished = 0;
};

TEST_P(FilteredTreeServer, MatchesHangUnderTheirRealParents) {
    // Apple and Alpha match. Alpha is at the top and needs nothing more, so the ancestor requests
    // are all for Apple.
    ASSERT_TRUE(Load("obj.NAME starting 'A'")) << ui.AllConsole();
    EXPECT_EQ(loader.ErrorText, "");
    EXPECT_FALSE(loader.MatchesLeftOut());
    EXPECT_EQ(finished, 1);
    // The first page, three ancestor levels (steps 1, 2, 2), the next page.
    ASSERT_EQ(statements.size(), 5u);
    EXPECT_EQ(statements[0].rfind("select first 100 skip 0 ", 0), 0u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(statements[i].rfind("select distinct ", 0), 0u) << i;
    // Each step asks for the parent of what the step before brought: Leaf (-12) for Apple, then
    // Middle (-11), then Root1 (-10).
    EXPECT_NE(statements[1].find("(ot.OBJECT_ID=-12)"), std::string::npos);
    EXPECT_NE(statements[2].find("(ot.OBJECT_ID=-11)"), std::string::npos);
    EXPECT_NE(statements[3].find("(ot.OBJECT_ID=-10)"), std::string::npos);
    // Two matches do not fill a page of 100, yet a further page is requested. Its empty answer is
    // what ends the load.
    EXPECT_EQ(statements[4].rfind("select first 100 skip 100 ", 0), 0u);

    // Every node under the parent the database gives it.
    std::map<std::string, std::string> parents;
    // The expected parents are read from the database, not repeated from the seed. A row reads
    // "Apple>Leaf", or "Root1>" for an object at the top, where coalesce supplies the empty name.
    const std::vector<std::string> rows =
        IsqlValues("select o.NAME || '>' || coalesce(p.NAME, '') from OBJECT_TREE t join OBJECTS o on "
                   "o.OBJECT_ID=t.OBJECT_ID left join OBJECTS p on p.OBJECT_ID=t.PARENT_ID and t.PARENT_ID<>0 "
                   "where t.SOL_ID=1");
    for (const std::string& row : rows) parents[row.substr(0, row.find('>'))] = row.substr(row.find('>') + 1);
    std::map<std::string, bool> seen;
    for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        const TSelObjectData& d = tree.Data(n);
        // 4.x names come as the class shows them: "Person Apple".
        const std::string name = d.Name.substr(d.Name.rfind(' ') + 1);
        PTreeNode p = tree.Parent(n);
        // A top node has no parent node and gives an empty name, which equals what the query gives
        // for parent 0.
        const std::string parent = p ? tree.Data(p).Name.substr(tree.Data(p).Name.rfind(' ') + 1) : "";
        EXPECT_EQ(parent, parents[name]) << name;
        EXPECT_TRUE(tree.IsVisible(n)) << name;
        // Root1, Middle and Leaf are in the tree just as ancestors, so Matches must be false for
        // them.
        EXPECT_EQ(d.Matches, name[0] == 'A') << name;
        seen[name] = true;
    }
    // The loop checks the nodes that are there; the count shows that none of the five is absent.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_P(FilteredTreeServer, AnEmptyFirstPageFinishesOnce) {
    ASSERT_TRUE(Load("obj.NAME = 'nothing'"));
    // Load returns as soon as OnFinished has run, so the idle state is waited for separately.
    EXPECT_TRUE(WaitUntil([&] { return loader.State == rsIdle; }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(statements.size(), 1u);
    EXPECT_EQ(tree.TotalCount(), 0u);
    EXPECT_EQ(loader.LoadState, ftsFinished);
}

TEST_P(FilteredTreeServer, AnSqlErrorEndsTheLoadWithItsText) {
    // An error also calls OnFinished, so Load still returns true. The failure shows in ErrorText
    // and in the state ftsIdle, where a complete load ends in ftsFinished.
    ASSERT_TRUE(Load("obj.NO_SUCH_COLUMN = 1"));
    EXPECT_EQ(finished, 1);
    EXPECT_NE(loader.ErrorText, "");
    EXPECT_EQ(loader.LoadState, ftsIdle);
}

INSTANTIATE_TEST_SUITE_P(Gen, FilteredTreeServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

// CLERK, no administrator, is a member of CLERKS: the group may not read
// Alpha nor change Leaf, CLERK himself may not move Apple.
class FilteredTreeClerk : public FilteredTreeServer {
protected:
    bool AsClerk() const override { return true; }
    void PrepareDatabase() override {
        FilteredTreeServer::PrepareDatabase();
        Isql({"INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
              "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
              "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME)",
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERKS', -14, 0)",
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_UPDATE) VALUES ('CLERKS', -12, 0)",
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_MOVE) VALUES ('CLERK', -13, 0)"});
    }
    // name -> "update,move" of every node, names as stored.
    std::map<std::string, std::string> Nodes() {
        std::map<std::string, std::string> nodes;
        for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
            const TSelObjectData& d = tree.Data(n);
            // Without a space rfind gives npos, and npos + 1 is 0, so a plain name is kept whole.
            nodes[d.Name.substr(d.Name.rfind(' ') + 1)] =
                std::to_string(d.RightUpdate) + "," + std::to_string(d.RightMove);
        }
        return nodes;
    }
};

TEST_P(FilteredTreeClerk, TheTreeShowsWhatTheUserAndHisGroupMayReadWithTheirRights) {
    ASSERT_TRUE(Load("obj.NAME starting 'A'")) << ui.AllConsole();
    EXPECT_EQ(loader.ErrorText, "");
    // Alpha matches the condition but is withheld from this user, and that does not count as a
    // match left out.
    EXPECT_FALSE(loader.MatchesLeftOut());
    // Alpha is absent through the group's R_SELECT 0. Leaf loses its update right through the
    // group and Apple its move right through the user's own row. Root1 and Middle have no row here
    // and keep both rights.
    const std::map<std::string, std::string> expected = {
        {"Root1", "1,1"}, {"Middle", "1,1"}, {"Leaf", "0,1"}, {"Apple", "1,0"}};
    EXPECT_EQ(Nodes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Gen, FilteredTreeClerk, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
