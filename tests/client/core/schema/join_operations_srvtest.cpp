// The buffered join operations against the real KxSrv4 on a 4.x database
// with the solutions 101 and 102: a new join, a class added to it and its
// data converted go out in two batches and land in class_map; a class is
// copied with the server's new key; a join the database refuses keeps its
// dependents unsent; a default parent counts only when a row changed.
#include <gtest/gtest.h>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/schema/join_operations.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx {
namespace {

using test::WaitUntil;

// Drives the join buffer over a real logged-in connection and checks both what is sent and what
// the database then holds. Setup connects, logs in and only then wraps the send handler, so the
// log starts with the buffer's own commands. A test appends operations, optionally naming one they
// depend on, saves, and reads the summary and CLASS_MAP. Operations stay in the buffer after a
// save, which keeps their results readable until it is cleared.
class JoinBufferServer : public test::SchemaDefsSession {
protected:
    JoinBufferServer() : manager(&ui) {}
    std::vector<std::string> SeedStatements() const override {
        // The base session's rows come first, and the two solutions with their classes are added
        // to them.
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        for (const char* row : {
                 "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (101, 'Fakturace', 'h101')",
                 "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (102, 'Sklad', 'h102')",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (101, 5, 'Faktura', 2)",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (101, 8, 'Dodací list', 2)",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (102, 7, 'Doklad', 2)",
             })
            s.push_back(row);
        return s;
    }
    void SetUp() override {
        // The Qt application object has to exist before anything waits for socket events.
        test::QtApp();
        SchemaDefsSession::SetUp();
        // A fatal assertion in the base setup only leaves that function, so going on has to be
        // prevented here.
        if (HasFatalFailure()) return;
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        // A result of 0 from ConnectDatabase does not yet mean connected; the connection completes
        // while events are processed.
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "main";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText(test::kListedPassword);
        manager.Login(rec, false);
        // Waiting for either outcome lets a refused login fail at once with the console text
        // instead of running into the timeout.
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn || rec.LoginState == lsLoginFailed; }));
        ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole();
        // The original handler is copied before it is replaced; the wrapper calls the copy, as
        // calling the member would recurse into itself.
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(c, command, params, id);
        };
        // Stores how many commands had gone out when a batch began. One command in the first batch
        // and two in the second give {0, 1}.
        buffer.OnBatch = [this](const std::vector<TBufOp*>&) { batchStarts.push_back(sent.size()); };
    }
    void TearDown() override { buffer.Clear(); }
    void Save() {
        bool done = false;
        // Both logs restart with each save, so counts and batch positions refer to the latest one
        // only.
        sent.clear();
        batchStarts.clear();
        buffer.Save(&rec, nullptr, [&] { done = true; });
        ASSERT_TRUE(WaitUntil([&] { return done; })) << server.ReadLog();
    }
    // The first line is the overall result and the rest is detail, so tests cut at the first line
    // break to check the result alone.
    std::string Summary() {
        std::string text, detail;
        buffer.Summary(text, detail);
        return detail.empty() ? text : text + "\n" + detail;
    }

    // The order of these members matters: the manager takes the address of ui when it is built,
    // and destruction runs in reverse, so ui outlives it.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TJoinBuffer buffer;
    std::vector<std::string> sent;
    std::vector<size_t> batchStarts;
};

TEST_P(JoinBufferServer, ANewJoinFeedsItsMemberAndItsDataInTheNextBatch) {
    struct Case {
        TRPL_KEY member;
        bool saved;  // a join holds one member of a solution: a second one of 101 is refused
    };
    // The member 101/8 shares solution 101 with the join's source and is refused; the person
    // belongs to solution 1 and is accepted.
    for (const Case& c : {Case{{101, 8}, false}, Case{{1, person}, true}}) {
        // Without this the rows of the first round would still be in the table and disturb the
        // second.
        Isql({"DELETE FROM CLASS_MAP"});
        buffer.Clear();
        // The buffer owns the operation; the returned pointer serves as the parent below and is
        // valid until the buffer is cleared.
        TBufOp* join = buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}));
        // The empty key takes the place of the new join's key, which is unknown until the server
        // answers. Naming the join as parent holds this operation back and gets the key filled in.
        buffer.Append(std::make_unique<TOpAddClass>(TRPL_KEY{}, c.member), join);
        buffer.Append(std::make_unique<TOpConnData>(TRPL_KEY{}, TRPL_KEY{}), join);
        Save();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], "sqlSelect select * from MAKE_JUNCTURE(101,5,102,7,null,null)");
        EXPECT_EQ(batchStarts, (std::vector<size_t>{0, 1})) << "the join alone, then the two";
        // The server chooses the key, so it is read from the database before the expected commands
        // can be put together.
        const std::string juncture = IsqlValue("select DEST_ID from CLASS_MAP where SOURCE_SOL_ID = 101 and SOURCE_ID = 5");
        const std::string member = std::to_string(c.member.DbID) + "," + std::to_string(c.member.ID);
        EXPECT_EQ(sent[1], "sqlSelect select * from SRV_JUNCTURE_CLASS(" + member + ",0," + juncture + ", null)");
        EXPECT_EQ(sent[2], "sqlSelect select * from MAKE_JUNCTURE_DATA(0," + juncture + ")");
        EXPECT_EQ(static_cast<TOpNewJoin*>(join)->NewName, "Faktura");
        std::vector<std::string> rows{"101/5>0/" + juncture, "102/7>0/" + juncture};
        if (c.saved) {
            EXPECT_EQ(Summary(), "Operace byly provedeny.");
            // The query orders by solution, so the person's row from solution 1 comes before those
            // of 101 and 102.
            rows.insert(rows.begin(), "1/" + std::to_string(person) + ">0/" + juncture);
        } else {
            EXPECT_EQ(Summary().substr(0, Summary().find('\n')), "Některé operace selhaly.");
            EXPECT_NE(Summary().find("\nTOpAddClass: "), std::string::npos) << Summary();
            // Only the member fails. The data conversion hangs on the join and not on the member,
            // so it still goes through.
            EXPECT_EQ(buffer.FailureLines().size(), 1u) << Summary();
        }
        EXPECT_EQ(IsqlValues("select SOURCE_SOL_ID || '/' || SOURCE_ID || '>' || DEST_SOL_ID || '/' || DEST_ID from "
                             "CLASS_MAP order by SOURCE_SOL_ID, SOURCE_ID"),
                  rows);
    }
}

TEST_P(JoinBufferServer, ACopiedClassTakesTheServersKey) {
    auto* copy = static_cast<TOpCopyClass*>(
        buffer.Append(std::make_unique<TOpCopyClass>(TRPL_KEY{101, 5}, TRPL_KEY{102, 5}, TRPL_KEY{102, 0})));
    Save();
    EXPECT_EQ(Summary(), "Operace byly provedeny.");
    EXPECT_EQ(sent, std::vector<std::string>{"copyClass \"sKey=101,5\",\"dKey=102,5\",\"pKey=102,0\",genDKey=1,"
                                             "synchro=1,rights=1,children=0"});
    // The requested key 102,5 is only a proposal, since the command carries genDKey=1. After the
    // save the operation holds the key under which the class was really stored.
    EXPECT_EQ(copy->DestKey.DbID, 102);
    EXPECT_EQ(std::to_string(copy->DestKey.ID),
              IsqlValue("select CLASS_ID from CLASSES where SOL_ID = 102 and NAME = 'Faktura'"));
}

TEST_P(JoinBufferServer, ARefusedJoinKeepsItsDependentsUnsent) {
    // Solution 102 has no class 99 among the seeded rows, so the database refuses this join.
    TBufOp* join = buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 99}));
    buffer.Append(std::make_unique<TOpAddClass>(TRPL_KEY{}, TRPL_KEY{101, 8}), join);
    // This one names no parent, so the refused join does not hold it back.
    buffer.Append(std::make_unique<TOpModifyDefParent>(TRPL_KEY{101, 5}, 0, true));
    Save();
    EXPECT_EQ(sent.size(), 2u) << "the join and the default parent, never the member";
    const std::string summary = Summary();
    EXPECT_EQ(summary.substr(0, summary.find('\n')), "Některé operace selhaly.");
    EXPECT_NE(summary.find("\nTOpNewJoin: "), std::string::npos) << summary;
    // An operation that was never sent still gets its own line, which names the failed parent as
    // the reason.
    EXPECT_NE(summary.find("\nTOpAddClass: neodesláno, protože operace TOpNewJoin selhala"), std::string::npos);
    // No class map row names the member: the statement changed nothing.
    EXPECT_NE(summary.find("\nTOpModifyDefParent: Žádný záznam spojení nebyl změněn."), std::string::npos) << summary;
    EXPECT_EQ(IsqlValue("select count(*) from CLASS_MAP"), "0");
}

TEST_P(JoinBufferServer, ADefaultParentOfAMemberIsWritten) {
    // The join comes first because the default parent is written into an existing row of
    // CLASS_MAP, and this creates it.
    buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}));
    Save();
    buffer.Clear();
    buffer.Append(std::make_unique<TOpModifyDefParent>(TRPL_KEY{101, 5}, 1, true));
    Save();
    EXPECT_EQ(Summary(), "Operace byly provedeny.");
    // The 1 and the true passed above arrive as the parent's number and its flag.
    EXPECT_EQ(IsqlValue("select DEST_DEF_PARENT_ID || '/' || FLAG_PARENT from CLASS_MAP where SOURCE_SOL_ID = 101 "
                        "and SOURCE_ID = 5"),
              "1/1");
}

// The tests are parameterised by schema generation and run for V4 only; a further value here would
// run them all again.
INSTANTIATE_TEST_SUITE_P(Generations, JoinBufferServer, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
