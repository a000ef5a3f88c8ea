// A connection whose database file was replaced (a restore renamed another
// file over it) or removed: its next transaction start or commit is refused
// with the reason, and nothing goes into the unlinked file; opening again
// reaches the file now in place. isql-fb reads what the path holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

std::string Rows(const std::string& file) {
    std::string text;
    for (const auto& row : FbTestDb(FbTestDb::ExistingFile{}, file).Query("select N from T order by N;"))
        text += row.at("N") + ";";
    return text;
}

void Insert(TIBDatabase& database, TIBTransaction& transaction, int n) {
    TIBSQL query(&database, &transaction);
    query.SetSQL("insert into T (N) values (" + std::to_string(n) + ")");
    query.ExecQuery();
}

// A database holding 1 and, beside it, another holding 99 to put in its
// place; a connection open on the first.
struct TReplaceable {
    TReplaceable() {
        db.Run("create table T (N integer); insert into T values (1); commit;");
        backup.Run("create table T (N integer); insert into T values (99); commit;");
        database.Params = db.Params();
        database.Open();
    }
    TempDir dir, other;
    FbTestDb db{dir}, backup{other};
    TIBDatabase database;
};

enum class TWhen { InTransaction, BetweenTransactions };

TEST(ReplacedDatabaseFile, TheConnectionStopsWritingAndOpensTheNewFileAgain) {
    const struct {
        const char* name;
        TWhen when;
        bool removed;  // the file is gone instead of replaced
        const char* rowsAfter;
    } cases[] = {
        {"replaced during a transaction", TWhen::InTransaction, false, "3;99;"},
        {"replaced between transactions", TWhen::BetweenTransactions, false, "3;99;"},
        {"removed during a transaction", TWhen::InTransaction, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReplaceable files;
        FbTestDb &db = files.db, &backup = files.backup;
        TIBDatabase& database = files.database;
        TIBTransaction transaction(&database);
        transaction.StartTransaction();
        Insert(database, transaction, 2);
        if (c.when == TWhen::BetweenTransactions) transaction.Commit();

        if (c.removed) fs::remove(db.Path());
        else fs::rename(backup.Path(), db.Path());
        try {
            if (c.when == TWhen::InTransaction) transaction.Commit();
            else transaction.StartTransaction();
            ADD_FAILURE() << "the replaced file was still used";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("was replaced while this connection had it open"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(database.GetConnected());
        std::string error;
        EXPECT_FALSE(transaction.TryStartTransaction(error));
        if (c.removed) continue;
        EXPECT_EQ(Rows(db.Path()), "99;");

        database.Open();
        transaction.StartTransaction();
        Insert(database, transaction, 3);
        transaction.Commit();
        database.Close();
        EXPECT_EQ(Rows(db.Path()), c.rowsAfter);
    }
}

// A transaction that only reads writes nothing at its commit: it ends
// without a look at the file, and the next start is refused as any is.
TEST(ReplacedDatabaseFile, AReadingTransactionEndsAndTheNextStartIsRefused) {
    TReplaceable files;
    FbTestDb &db = files.db, &backup = files.backup;
    TIBDatabase& database = files.database;
    TIBTransaction transaction(&database);
    transaction.ReadsOnly = true;
    transaction.StartTransaction();
    transaction.ReadsOnly = false;
    fs::rename(backup.Path(), db.Path());
    EXPECT_NO_THROW(transaction.Commit());
    EXPECT_THROW(transaction.StartTransaction(), EDatabaseError);
    EXPECT_FALSE(database.GetConnected());
    database.Open();
    transaction.StartTransaction();
    Insert(database, transaction, 3);
    transaction.Commit();
    database.Close();
    EXPECT_EQ(Rows(db.Path()), "3;99;");
}

}  // namespace
}  // namespace kx::test
