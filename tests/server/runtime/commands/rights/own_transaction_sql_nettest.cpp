// SQL text of an ordinary user inside his session's own transaction, through
// the real KxSrv4: it keeps his rights, and what it writes ends with that
// transaction.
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
};

// His SQL runs on his own connection, in a transaction of its own that ends
// with the session's: it reads what is committed (not yet what the commands
// of the open transaction wrote) and nothing hidden, and writes nothing kept.
TEST_P(OwnTransactionSql, ItsReadsKeepHisRightsAndSeeWhatIsCommitted) {
    const std::string hidden = NewObject("Hidden");
    Restrict(hidden, "select");
    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    const std::string fresh = WriteNew(clerk, "FreshClerk", "555");
    ASSERT_FALSE(fresh.empty());
    const struct {
        std::string reply, shown, absent;
    } cases[] = {
        {Reply(clerk, "1 sqlSelectAsTXT select 'n:' || count(*) from v_objects where name='FreshClerk'"), "n:0", ""},
        {Reply(clerk, "1 sqlSelectAsTXT select name from v_objects"), "", "Hidden"},
        {ReplyToData(clerk, "1 sqlTxt", "select name from v_objects"), "", "Hidden"},
        {Reply(clerk, "1 sqlSelectAsTXT select name from objects"), "no permission", "Hidden"},
        {Reply(clerk, "1 sqlSelectAsTXT select 'p:' || coalesce(path, '-') from OBJECT_FULL_NAME(1, " + hidden +
                          ", ' ')"),
         "p:-", "Hidden"},
        {Reply(clerk, "1 sqlExec update objects set name='Renamed' where object_id=" + fresh), "no permission", ""},
        {ReplyToData(clerk, "1 sqlExecParams", "<P><![CDATA[update objects set name='Renamed']]></P>"),
         "no permission", ""},
    };
    for (const auto& c : cases) {
        if (!c.shown.empty()) {
            EXPECT_TRUE(Shows(c.reply, c.shown)) << c.reply;
        }
        if (!c.absent.empty()) {
            EXPECT_FALSE(Shows(c.reply, c.absent)) << c.reply;
        }
    }
    ASSERT_EQ(Ask(clerk, "1 commitTransaction"), "1 transactionCommited");
    EXPECT_TRUE(Shows(Reply(clerk, "2 sqlSelectAsTXT select 'n:' || count(*) from v_objects where name='FreshClerk'"),
                      "n:1"));
    EXPECT_EQ(Value("select name from objects where object_id=" + fresh), "FreshClerk");
    EXPECT_EQ(Value("select name from objects where object_id=" + hidden), "Hidden");
}

// What his SQL writes inside the session's transaction is stored by its
// commit and taken back by its rollback, with the commands' writes.
TEST_P(OwnTransactionSql, HisWritesEndWithTheSessionsTransaction) {
    Sql("INSERT INTO MESSAGES (SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) VALUES ('ToBob', 'SYSDBA', 'BOB', 'b')");
    const std::string mark = "1 sqlExec update v_messages set received='2024-05-10 12:00:00' where subject='ToBob'";
    const std::string received = "select count(*) from messages where subject='ToBob' and received is not null";
    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    ASSERT_FALSE(WriteNew(clerk, "Gone", "1").empty());
    EXPECT_EQ(Reply(clerk, mark), "1 rowsAffected 1");
    ASSERT_EQ(Ask(clerk, "1 rollbackTransaction"), "1 transactionRolledback");
    EXPECT_EQ(Value(received), "0");
    EXPECT_EQ(Value("select count(*) from objects where name='Gone'"), "0");

    ASSERT_EQ(Ask(clerk, "1 startTransaction"), "1 transactionStarted");
    ASSERT_FALSE(WriteNew(clerk, "Kept", "2").empty());
    EXPECT_EQ(Reply(clerk, mark), "1 rowsAffected 1");
    const std::string shared = Reply(clerk, "1 sqlExec update v_messages set body='x' where subject='Nobody'");
    EXPECT_EQ(shared, "1 rowsAffected 0");
    ASSERT_EQ(Ask(clerk, "1 commitTransaction"), "1 transactionCommited");
    EXPECT_EQ(Value(received), "1");
    EXPECT_EQ(Value("select count(*) from objects where name='Kept'"), "1");
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, OwnTransactionSql, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace own_transaction_sql
}  // namespace kx::test
