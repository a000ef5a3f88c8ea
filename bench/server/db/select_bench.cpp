// Rows per second of a 100,000-row select through the SQL access classes
// (provider library loaded at run time) next to the same select straight
// through libfbclient.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fbclient/fb_direct.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"

namespace {

// The same select is read along two paths, and each adds up the same four values per row, so the
// difference lies in the access code. The database sits in a temporary directory and is made once
// by the static Fixture. Both benchmarks attach and start their transaction before the loop, while
// the statement is prepared anew in each pass.
constexpr int kRows = 100000;
// Both loops read the columns by position, so a change of their order or types has to be followed
// in each.
const char kSelect[] = "select ID, NAME, AMOUNT, CREATED from T";

struct Fixture {
    std::string dir;
    std::string path;
    std::vector<std::string> params;

    Fixture() {
        // mkdtemp writes the final name over the X characters, which is why it gets a modifiable
        // string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "kxbench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        path = dir + "/bench.fdb";
        params = {"DATABASE_NAME=" + path, "user_name=SYSDBA", "password=masterkey",
                  "lc_ctype=WIN1250"};
        kx::TIBDatabase db;
        db.Params = params;
        db.CreateDatabase();
        kx::TIBTransaction tr(&db);
        kx::TIBSQL q(&db, &tr);
        tr.StartTransaction();
        q.SetSQL("create table T (ID integer, NAME varchar(60), AMOUNT double precision, "
                 "CREATED timestamp)");
        q.ExecQuery();
        // The table has to be committed before a statement that inserts into it can be prepared.
        tr.Commit();
        tr.StartTransaction();
        // The engine generates the rows itself in one statement, without a round trip for each;
        // row 4 gets ID 4 and AMOUNT 6.0.
        q.SetSQL("execute block as declare i integer = 0; begin while (i < " +
                 std::to_string(kRows) +
                 ") do begin insert into T values (:i, 'Řádek číslo ' || :i, :i * 1.5, "
                 "current_timestamp); i = i + 1; end end");
        q.ExecQuery();
        tr.Commit();
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& Db() {
    static Fixture fixture;
    return fixture;
}

void ThroughTIBSQL(benchmark::State& state) {
    kx::TIBDatabase db;
    db.Params = Db().params;
    db.Open();
    kx::TIBTransaction tr(&db);
    kx::TIBSQL q(&db, &tr);
    tr.StartTransaction();
    int64_t rows = 0;
    for (auto _ : state) {
        // The previous pass left its cursor at the end of the rows; it is closed before the text
        // is set again.
        q.Close();
        q.SetSQL(kSelect);
        q.Prepare();
        q.ExecQuery();
        int64_t sum = 0;
        size_t chars = 0;
        double amount = 0, created = 0;
        for (; !q.Eof(); q.Next()) {
            sum += q.Fields(0).GetAsInteger();
            chars += q.Fields(1).GetAsString().size();
            amount += q.Fields(2).GetAsDouble();
            created += q.Fields(3).GetAsDateTime();
            ++rows;
        }
        benchmark::DoNotOptimize(sum + chars + amount + created);
    }
    tr.Commit();
    state.SetItemsProcessed(rows);
}

void ThroughFbClient(benchmark::State& state) {
    kx::bench::TFbDirect db(Db().path, "UTF8");
    db.Start();
    int64_t rows = 0;
    for (auto _ : state) {
        int64_t sum = 0;
        size_t chars = 0;
        double amount = 0, created = 0;
        db.Select(kSelect, [&](const std::vector<std::vector<char>>& data, const std::vector<short>&) {
            int32_t id;
            std::memcpy(&id, data[0].data(), 4);
            sum += id;
            // A VARCHAR arrives as a two-byte length followed by the text, so the characters start
            // at offset 2.
            unsigned short len;
            std::memcpy(&len, data[1].data(), 2);
            chars += std::string(data[1].data() + 2, len).size();
            double a;
            std::memcpy(&a, data[2].data(), 8);
            amount += a;
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data[3].data(), sizeof ts);
            // Subtracting 15018 moves the engine's day count to one that starts on 30 December
            // 1899. The time is in ten-thousandths of a second, 864,000,000 to a day, so
            // 432,000,000 adds 0.5 for noon.
            created += ts.timestamp_date - 15018 + ts.timestamp_time / 864000000.0;
            ++rows;
        });
        benchmark::DoNotOptimize(sum + chars + amount + created);
    }
    db.Commit();
    state.SetItemsProcessed(rows);
}

BENCHMARK(ThroughFbClient)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughTIBSQL)->Unit(benchmark::kMillisecond);

}  // namespace

// Calling Db() here builds the fixture ahead of all measuring, and after the embedded engine has
// been prepared.
int main(int argc, char** argv) { return kx::bench::RunDatabaseBenchmarks(argc, argv, [] { Db(); }); }
