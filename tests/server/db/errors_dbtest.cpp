// The error texts of the provider binding and the SQL access classes.
#include <string>

#include "db_fixture.h"
#include "server/db/db_errors.h"
#include "common/files/folders.h"
#include "server/db/db_library.h"

namespace kx::test {
namespace {

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::string FakeProviders() { return GetModuleFolder() + "fake_providers/"; }

class Errors : public DbFixture {
protected:
    void TearDown() override { SetProviderFolder(""); }
};

TEST_F(Errors, BadStatementsCarryTheProviderText) {
    query.SetSQL("select * from NO_SUCH_TABLE");
    std::string prepared = MessageOf([&] { query.Prepare(); });
    EXPECT_TRUE(StartsWith(prepared, "invalid params ")) << prepared;
    EXPECT_NE(prepared.find("Table unknown"), std::string::npos) << prepared;
    EXPECT_THROW(query.Prepare(), EIBSQLParseError);

    std::string opened = MessageOf([&] { query.ExecQuery(); });
    EXPECT_TRUE(StartsWith(opened, "\r\n")) << opened;  // a cursor open has no context
    EXPECT_NE(opened.find("NO_SUCH_TABLE"), std::string::npos) << opened;
    EXPECT_FALSE(query.GetOpen());

    query.SetSQL("update NO_SUCH_TABLE set A = 1");
    std::string executed = MessageOf([&] { query.ExecQuery(); });
    EXPECT_TRUE(StartsWith(executed, "SQL error: update NO_SUCH_TABLE set A = 1\r\n")) << executed;
    EXPECT_EQ(executed.substr(executed.size() - 2), "\r\n");

    // The failure is consumed: the next statement runs.
    Select("select 1 from rdb$database");
    EXPECT_EQ(query.Fields(0).GetAsInteger(), 1);
}

TEST_F(Errors, NamesThatDoNotExist) {
    Select("select 1 as A from rdb$database");
    EXPECT_EQ(MessageOf([&] { query.FieldByName("NOPE"); }), "Field 'NOPE' not found.");
    EXPECT_EQ(MessageOf([&] { query.Fields(9); }), "Field [9] not found.");
    EXPECT_EQ(MessageOf([&] { query.ParamByName("X"); }), "Param 'X' not found.");
    EXPECT_EQ(MessageOf([&] { query.Current().GetXSQLVAR(3); }), "XSQLVAR[3] not found.");
    EXPECT_EQ(query.GetFieldIndex("a"), 0);

    const std::string sql = "select 1 as \"a\", 2 as \"A\" from rdb$database";
    query.Close();
    query.SetSQL(sql);
    EXPECT_EQ(MessageOf([&] { query.ExecQuery(); }), "Field \"A\" already exists. " + sql);
    EXPECT_FALSE(query.GetOpen());
}

TEST_F(Errors, StatementsOutsideATransaction) {
    transaction.Commit();
    query.SetSQL("select 1 from rdb$database");
    EXPECT_EQ(MessageOf([&] { query.ExecQuery(); }), "Not in transaction");
    TIBSQL loose;
    EXPECT_THROW(loose.ExecQuery(), EAssertionFailed);
}

TEST_F(Errors, ProviderLibraryMissingOrIncomplete) {
    TIBDatabase other;
    other.Params = db.Params();
    SetProviderFolder(dir.str() + "//");
    EXPECT_EQ(MessageOf([&] { other.Open(); }),
              "Library not found! (" + dir.str() + "/libsqlgate_firebird.so)\r\n\r\n");

    SetProviderFolder(FakeProviders() + "no_exec_proc/");
    EXPECT_EQ(MessageOf([&] { other.Open(); }), "Export exec_proc not found!");
    EXPECT_FALSE(other.IsOpen());

    // Success with an error text is a failure; the password stays out of the message.
    SetProviderFolder(FakeProviders() + "warning_open/");
    std::string warned = MessageOf([&] { other.Open(); });
    EXPECT_TRUE(StartsWith(warned, "DB open error: DATABASE_NAME=" + db.Path())) << warned;
    EXPECT_NE(warned.find("password=;"), std::string::npos) << warned;
    EXPECT_EQ(warned.find(db.Password()), std::string::npos) << warned;
    EXPECT_NE(warned.find("\r\nconnected, but not quite\r\n"), std::string::npos) << warned;
}

TEST_F(Errors, SqlServerConnectStringsAskForTheMissingProvider) {
    TIBDatabase other;
    other.Params = {"Provider=SQLOLEDB.1", "Initial Catalog=kartex", "Data Source=srv"};
    std::string message = MessageOf([&] { other.Open(); });
    EXPECT_TRUE(StartsWith(message, "Library not found! (" + GetModuleFolder() +
                                        "libsqlgate_mssql.so)\r\n"))
        << message;
    EXPECT_NE(message.find("Microsoft SQL Server"), std::string::npos);
}

TEST_F(Errors, LostConnectionFailsStatementsAndCommit) {
    Select("select current_connection from rdb$database");
    const std::string id = query.Fields(0).GetAsString();
    query.Close();
    db.Run("delete from mon$attachments where mon$attachment_id = " + id + "; commit;");

    EXPECT_THROW(Select("select 1 from rdb$database"), EDBError);
    EXPECT_FALSE(database.GetConnected());
    EXPECT_FALSE(transaction.GetInTransaction());
    std::string error;
    EXPECT_FALSE(transaction.TryCommit(error));
    EXPECT_NE(error.find("lost"), std::string::npos) << error;
}

TEST_F(Errors, ParameterMarksInLiteralsAndCommentsAreNoParameters) {
    Select("select ':NOT_A_PARAM ?' as T, cast(:REAL as integer) as R /* :NOR_THIS ? */ from rdb$database -- :X\n");
    ASSERT_EQ(query.Params().GetCount(), 1);
    EXPECT_EQ(query.Params()[0].GetName(), "REAL");
}

}  // namespace
}  // namespace kx::test
