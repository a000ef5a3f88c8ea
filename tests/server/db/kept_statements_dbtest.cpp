// Statements that ran keep their prepared handles for the next use of the
// same text, reads in the connection's read transaction and statements of
// its write transactions alike. What they keep must never show: a read sees
// every row committed before it was asked, definitions changed by another
// connection of the process commit and are seen at once, a connection lost
// and opened again starts afresh, and a statement that failed is not kept.
#include <memory>
#include <string>
#include <vector>

#include "db_fixture.h"

namespace kx::test {
namespace {

// A connection of its own, reading in read transactions as the pool's
// workers do.
struct TReader {
    explicit TReader(const FbTestDb& db) {
        database.Params = db.Params();
        database.Open();
        transaction.ReadsOnly = true;
    }
    // Runs the statement in a transaction of its own (read-only as the
    // transaction is set) and hands its open result to use; a write
    // transaction that fails is rolled back.
    template <class Use>
    auto InRead(const std::string& sql, Use&& use) {
        transaction.StartTransaction();
        try {
            query.Close();
            query.SetSQL(sql);
            query.Prepare();
            query.ExecQuery();
            auto result = use(query);
            query.Close();
            transaction.Commit();
            return result;
        } catch (...) {
            if (transaction.ReadsOnly)
                transaction.Commit();
            else
                transaction.Rollback();
            throw;
        }
    }
    // The first column of every row.
    std::vector<std::string> Read(const std::string& sql) {
        return InRead(sql, [](TIBSQL& q) {
            std::vector<std::string> values;
            for (; !q.Eof(); q.Next()) values.push_back(q.Fields(0).GetAsString());
            return values;
        });
    }
    int FieldCount(const std::string& sql) {
        return InRead(sql, [](TIBSQL& q) { return q.FieldCount(); });
    }
    // Runs a statement in a write transaction of its own; the rows it affected.
    int Write(const std::string& sql) {
        transaction.ReadsOnly = false;
        return InRead(sql, [](TIBSQL& q) { return q.RowsAffected; });
    }
    TIBDatabase database;
    TIBTransaction transaction{&database};
    TIBSQL query{&database, &transaction};
};

class KeptStatements : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Exec("create table T (N integer)");
        transaction.Commit();
        transaction.StartTransaction();
        Exec("insert into T values (1)");
        transaction.Commit();
    }

    // Statements the reader's attachment holds with the text, as the
    // engine's monitoring tables count them (read in a fresh transaction).
    int HeldStatements(TReader& reader, const std::string& sql) {
        const std::string id = reader.Read("select current_connection from rdb$database").at(0);
        transaction.StartTransaction();
        Select("select count(*) from mon$statements where mon$attachment_id = " + id +
               " and mon$sql_text = '" + sql + "'");
        const int count = query.Fields(0).GetAsInteger();
        query.Close();
        transaction.Commit();
        return count;
    }

    void Change(const std::string& sql) {
        transaction.StartTransaction();
        Exec(sql);
        transaction.Commit();
    }
};

TEST_F(KeptStatements, AReadRunAgainUsesItsKeptStatementAndSeesEveryCommittedRow) {
    TReader reader(db);
    const std::string sql = "select N from T order by N";
    EXPECT_EQ(reader.Read(sql), std::vector<std::string>({"1"}));
    EXPECT_EQ(HeldStatements(reader, sql), 1);
    Change("insert into T values (2)");
    EXPECT_EQ(reader.Read(sql), std::vector<std::string>({"1", "2"}));
    EXPECT_EQ(HeldStatements(reader, sql), 1);  // the same one, not a second
    Change("delete from T where N = 1");
    EXPECT_EQ(reader.Read(sql), std::vector<std::string>({"2"}));
}

// A cursor takes the value blocks an earlier one gave back to the
// connection: what that one left in them never shows in its values.
TEST_F(KeptStatements, AKeptStatementShowsEachRunsOwnValuesWhateverTheRunBeforeHeld) {
    Change("create table V (S varchar(40), D double precision)");
    Change("insert into V values ('a long text of twenty-nine', 2.5)");
    TReader reader(db);
    const std::string sql = "select S, D from V";
    const auto values = [&] {
        return reader.InRead(sql, [](TIBSQL& q) {
            return std::vector<std::string>{q.Fields(0).GetIsNull() ? "<null>" : q.Fields(0).GetAsString(),
                                            q.Fields(1).GetIsNull() ? "<null>" : q.Fields(1).GetAsString()};
        });
    };
    const struct {
        const char* change;
        std::vector<std::string> expected;
    } runs[] = {
        {"", {"a long text of twenty-nine", "2.5"}},
        {"update V set S = 'ab', D = 1", {"ab", "1"}},
        {"update V set S = null, D = null", {"<null>", "<null>"}},
        {"update V set S = '', D = 0", {"", "0"}},
        {"update V set S = 'xyz'", {"xyz", "0"}},
    };
    for (const auto& run : runs) {
        if (*run.change) Change(run.change);
        EXPECT_EQ(values(), run.expected) << run.change;
    }
    EXPECT_EQ(HeldStatements(reader, sql), 1);
}

TEST_F(KeptStatements, DefinitionsChangedByAnotherConnectionCommitAndShowAtOnce) {
    TReader reader(db);
    EXPECT_EQ(reader.FieldCount("select * from T"), 1);
    // A kept statement or read transaction would hold the table in use, and
    // a kept statement would keep its old columns.
    Change("alter table T add M integer");
    EXPECT_EQ(reader.FieldCount("select * from T"), 2);
    EXPECT_EQ(HeldStatements(reader, "select * from T"), 1);
    Change("drop table T");
    EXPECT_EQ(HeldStatements(reader, "select * from T"), 0);
    EXPECT_THROW(reader.Read("select * from T"), std::exception);
    Change("create table T (X varchar(5))");
    Change("insert into T values ('new')");
    EXPECT_EQ(reader.Read("select * from T"), std::vector<std::string>({"new"}));
}

TEST_F(KeptStatements, AConnectionOpenedAgainStartsWithoutKeptStatements) {
    TReader reader(db);
    const std::string sql = "select N from T";
    reader.Read(sql);
    reader.database.Close();
    reader.database.Open();
    EXPECT_EQ(HeldStatements(reader, sql), 0);
    EXPECT_EQ(reader.Read(sql), std::vector<std::string>({"1"}));
}

TEST_F(KeptStatements, StatementsOfWriteTransactionsServeAgainAfterTheirCommit) {
    TReader writer(db);
    writer.transaction.ReadsOnly = false;
    const std::string select = "select N from T order by N";
    EXPECT_EQ(writer.Read(select), std::vector<std::string>({"1"}));
    EXPECT_EQ(HeldStatements(writer, select), 1);
    const std::string insert = "insert into T values (2)";
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(HeldStatements(writer, insert), 1);
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(HeldStatements(writer, insert), 1);  // the same one again
    writer.transaction.ReadsOnly = false;
    EXPECT_EQ(writer.Read(select), std::vector<std::string>({"1", "2", "2"}));
    EXPECT_EQ(HeldStatements(writer, select), 1);
}

TEST_F(KeptStatements, ACursorThatOutlivedItsTransactionLeavesNoBrokenStatement) {
    TReader writer(db);
    const std::string select = "select N from T";
    writer.transaction.ReadsOnly = false;
    writer.transaction.StartTransaction();
    writer.query.SetSQL(select);
    writer.query.Prepare();
    writer.query.ExecQuery();
    writer.transaction.Commit();  // the engine closes the cursor with it
    writer.query.Close();
    EXPECT_EQ(writer.Read(select), std::vector<std::string>({"1"}));
    EXPECT_EQ(writer.Read(select), std::vector<std::string>({"1"}));
}

TEST_F(KeptStatements, AKeptWriteGivesWayToDefinitionsChangedByAnotherConnection) {
    TReader writer(db);
    const std::string insert = "insert into T (N) values (3)";
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(HeldStatements(writer, insert), 1);
    // Kept, it would hold the table in use: the drop would fail.
    Change("drop table T");
    EXPECT_EQ(HeldStatements(writer, insert), 0);
    EXPECT_THROW(writer.Write(insert), std::exception);
    Change("create table T (N integer, M integer)");
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(HeldStatements(writer, insert), 1);
    EXPECT_EQ(writer.FieldCount("select * from T"), 2);
}

TEST_F(KeptStatements, AKeptWriteServesAgainOnceALostConnectionIsOpenedAgain) {
    TReader writer(db);
    const std::string insert = "insert into T values (4)";
    EXPECT_EQ(writer.Write(insert), 1);
    const std::string id = writer.Read("select current_connection from rdb$database").at(0);
    db.Run("delete from mon$attachments where mon$attachment_id = " + id + "; commit;");
    EXPECT_THROW(writer.Write(insert), std::exception);
    EXPECT_FALSE(writer.database.GetConnected());
    writer.database.Close();
    writer.database.Open();
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(writer.Write(insert), 1);
    EXPECT_EQ(HeldStatements(writer, insert), 1);
    transaction.StartTransaction();
    Select("select count(*) from T where N = 4");
    EXPECT_EQ(query.Fields(0).GetAsInteger(), 3);
    query.Close();
    transaction.Commit();
}

}  // namespace
}  // namespace kx::test
