// SQL text of an ordinary user inside his session's own transaction, through
// the real KxSrv4: it sees what the server's commands of that transaction
// wrote, before the commit and only in his session; a rollback takes it back;
// his SQL still reads and writes only what his rights let it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace own_transaction_sql {

bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OwnTransactionSql : public RecordsServer {
protected:
    std::string Reply(TLineClient& client, const std::string& line) {
        return WithFramePayload(client, Ask(client, line));
    }
    std::string ReplyToData(TLineClient& client, const std::string& idAndCommand, const std::string& data) {
        return WithFramePayload(client, AskWithData(client, idAndCommand, "", data));
    }
    // A new Person with a phone, written by writeObjects in the client's
    // session under request id 1; its id, or "" with a failure.
    std::string WriteNew(TLineClient& client, const std::string& name, const std::string& phone) {
        const std::string reply = AskWithData(
            client, "1 writeObjects", "",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OBJECT_WRITES sol=\"1\"><NEW_OBJECT var=\"A\" class=\"1,1\">"
            "<NAME>" + name + "</NAME></NEW_OBJECT><SET_VALUE object=\"$A\" property=\"-1\"><DATA>" + phone +
                "</DATA></SET_VALUE></OBJECT_WRITES>");
        std::smatch m;
        if (std::regex_match(reply, m, std::regex("1 objectsWritten A=(\\d+)"))) return m[1];
        ADD_FAILURE() << reply;
        return {};
    }
    // How many objects of that name the administrator's session reads.
    std::string AdminCount(const std::string& name) {
        return Reply(admin, "8 sqlSelectAsTXT select 'n:' || count(*) from objects where name='" + name + "'");
    }
};

TEST_P(OwnTransactionSql, ItsReadsSeeWhatItsCommandsWroteAndNothingHidden) {
    const std::string hidden = NewObject("Hidden");
    Restrict(hidden, "select");
    Sql("GRANT DESIGN TO BOB");
    TLineClient designer;
    LogIn(designer, "clerk", "bob", ",role=DESIGN");
    for (TLineClient* user : {&clerk, &designer}) {
        const std::string name = user == &clerk ? "FreshClerk" : "FreshDesigner";
        SCOPED_TRACE(name);
        ASSERT_EQ(Ask(*user, "1 startTransaction"), "1 transactionStarted");
        const std::string fresh = WriteNew(*user, name, "555" + name);
        ASSERT_FALSE(fresh.empty());
        const struct {
            std::string reply, shown, absent;
        } cases[] = {
            {Reply(*user, "1 sqlSelectAsTXT select name from v_objects"), name, "Hidden"},
            {Reply(*user, "1 sqlSelect select name from v_objects where object_id=" + fresh), name, ""},
            {Reply(*user, "1 sqlSelectAsTXT select data from v_object_props where object_id=" + fresh), "555" + name,
             ""},
            {ReplyToData(*user, "1 sqlSelectParams",
                         "<P><![CDATA[select name from v_objects where object_id=" + fresh + "]]></P>"),
             name, ""},
            {ReplyToData(*user, "1 sqlTxt", "select name from v_objects"), name, "Hidden"},
            {Reply(*user, "1 sqlSelectAsTXT select path from OBJECT_FULL_NAME(1, " + fresh + ", ' ')"), name, ""},
            // His rights still hold inside the transaction.
            {Reply(*user, "1 sqlSelectAsTXT select name from objects"), "no permission", name},
            {Reply(*user, "1 sqlSelectAsTXT select 'p:' || coalesce(path, '-') from OBJECT_FULL_NAME(1, " + hidden +
                              ", ' ')"),
             "p:-", "Hidden"},
            {Reply(*user, "1 sqlExec update objects set name='Renamed' where object_id=" + fresh), "no permission",
             ""},
            {ReplyToData(*user, "1 sqlExecParams", "<P><![CDATA[update objects set name='Renamed']]></P>"),
             "no permission", ""},
            // Another session, and a request of his own outside the transaction, do not see it yet.
            {AdminCount(name), "n:0", ""},
            {Reply(*user, "7 sqlSelectAsTXT select 'n:' || count(*) from v_objects where name='" + name + "'"), "n:0",
             ""},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(Shows(c.reply, c.shown)) << c.reply;
            if (!c.absent.empty()) {
                EXPECT_FALSE(Shows(c.reply, c.absent)) << c.reply;
            }
        }
        EXPECT_EQ(Value("select count(*) from objects where name='" + name + "'"), "0");
        ASSERT_EQ(Ask(*user, "1 commitTransaction"), "1 transactionCommited");
        EXPECT_TRUE(Shows(AdminCount(name), "n:1"));
        EXPECT_EQ(Value("select name from objects where object_id=" + fresh), name);
        EXPECT_EQ(Value("select name from objects where object_id=" + hidden), "Hidden");
    }
}

TEST_P(OwnTransactionSql, ARollbackTakesBackWhatItsReadsSaw) {
    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    ASSERT_FALSE(WriteNew(clerk, "Gone", "1").empty());
    const std::string count = "sqlSelectAsTXT select 'n:' || count(*) from v_objects where name='Gone'";
    EXPECT_TRUE(Shows(Reply(clerk, "1 " + count), "n:1"));
    ASSERT_EQ(Ask(clerk, "1 rollbackTransaction"), "1 transactionRolledback");
    EXPECT_TRUE(Shows(Reply(clerk, "1 " + count), "n:0"));
    EXPECT_EQ(Value("select count(*) from objects where name='Gone'"), "0");
}

// Between his statements the server's commands of the transaction keep the
// server's rights, and his writes there keep the rules of his own SQL.
TEST_P(OwnTransactionSql, HisSqlAndTheCommandsTakeTurnsInOneTransaction) {
    Sql("INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ToBob', 'SYSDBA', 'BOB', 'b')");
    Sql("INSERT INTO SELECTIONS (SOL_ID, NAME, USER_NAME) VALUES (1, 'SelAll', NULL)");
    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    ASSERT_FALSE(WriteNew(clerk, "First", "1").empty());
    const std::string both = "1 sqlSelectAsTXT select 'n:' || count(*) from v_objects where name in ('First', 'Second')";
    EXPECT_TRUE(Shows(Reply(clerk, both), "n:1"));
    ASSERT_FALSE(WriteNew(clerk, "Second", "2").empty());
    EXPECT_TRUE(Shows(Reply(clerk, both), "n:2"));
    const std::string read = Reply(clerk, "1 sqlExec update v_messages set received='2024-05-10 12:00:00' where "
                                          "subject='ToBob'");
    EXPECT_EQ(read, "1 rowsAffected 1");
    EXPECT_TRUE(Shows(Reply(clerk, "1 sqlSelectAsTXT select 'r:' || count(*) from v_messages where received is not "
                                   "null"),
                      "r:1"));
    const std::string shared = Reply(clerk, "1 sqlExec update v_selections set note='x' where name='SelAll'");
    EXPECT_FALSE(Shows(shared, " rowsAffected ")) << shared;
    ASSERT_FALSE(WriteNew(clerk, "Third", "3").empty());
    ASSERT_EQ(Ask(clerk, "1 commitTransaction"), "1 transactionCommited");
    EXPECT_EQ(Value("select count(*) from objects where name in ('First', 'Second', 'Third')"), "3");
    EXPECT_EQ(Value("select count(*) from messages where subject='ToBob' and received is not null"), "1");
    EXPECT_EQ(Value("select coalesce(note, '-') from selections where name='SelAll'"), "-");
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, OwnTransactionSql, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace own_transaction_sql
}  // namespace kx::test
