// A procedure rewritten on one connection while other connections of the
// same process attach and select from it. The embedded engine does not
// survive such a change meeting a running request, so the provider lets a
// change of definitions run and commit alone.
#include <atomic>
#include <thread>
#include <vector>

#include "db_fixture.h"

namespace kx::test {
namespace {

class DefinitionChanges : public DbFixture {
protected:
    // The procedure's body, returning n.
    static std::string Procedure(int n) {
        return "create or alter procedure P returns (V integer, T varchar(10)) as begin V = " + std::to_string(n) +
               "; T = 'x'; suspend; end";
    }

    // One reader: logs in, reads the procedure, logs out, until told to stop.
    void Read(std::atomic<bool>& stop, std::atomic<int>& reads, std::atomic<int>& failures) {
        while (!stop) {
            try {
                TIBDatabase own;
                own.Params = db.Params();
                own.Open();
                TIBTransaction tr(&own);
                tr.StartTransaction();
                TIBSQL q(&own, &tr);
                q.SetSQL("select V, T from P");
                q.ExecQuery();
                if (q.Eof() || q.FieldByName("T").GetAsString() != "x") ++failures;
                q.Close();
                tr.Commit();
                own.Close();
                ++reads;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    }
};

TEST_F(DefinitionChanges, AProcedureRewrittenWhileOthersReadItLeavesEveryoneRunning) {
    Exec(Procedure(0));
    transaction.Commit();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, failures{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 6; ++i) readers.emplace_back([&] { Read(stop, reads, failures); });
    for (int n = 1; n <= 150; ++n) {
        transaction.StartTransaction();
        Exec(Procedure(n));
        transaction.Commit();
    }
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    transaction.StartTransaction();
    Select("select V from P");
    EXPECT_EQ(query.FieldByName("V").GetAsInteger(), 150);
}

}  // namespace
}  // namespace kx::test
