// Rows per second of a 100,000-row select through the SQL access classes
// (provider library loaded at run time) next to the same select straight
// through libfbclient.
#include <benchmark/benchmark.h>
#include <ibase.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/protocol/embedded_firebird.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"

namespace {

constexpr int kRows = 100000;
const char kSelect[] = "select ID, NAME, AMOUNT, CREATED from T";

struct Fixture {
    std::string dir;
    std::string path;
    std::vector<std::string> params;

    Fixture() {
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
        tr.Commit();
        tr.StartTransaction();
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

void Check(ISC_STATUS* status) {
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::abort();
    }
}

void ThroughFbClient(benchmark::State& state) {
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    std::string dpb = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
                       isc_dpb_lc_ctype, 4, 'U', 'T', 'F', '8'};
    isc_attach_database(st, 0, Db().path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    Check(st);
    isc_tr_handle tr = 0;
    char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                  isc_tpb_wait};
    isc_start_transaction(st, &tr, 1, &db, sizeof tpb, tpb);
    Check(st);
    int64_t rows = 0;
    for (auto _ : state) {
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(st, &db, &stmt);
        std::vector<char> sqlda(XSQLDA_LENGTH(4));
        auto* out = reinterpret_cast<XSQLDA*>(sqlda.data());
        out->version = SQLDA_VERSION1;
        out->sqln = 4;
        isc_dsql_prepare(st, &tr, &stmt, 0, kSelect, 3, out);
        Check(st);
        std::vector<std::vector<char>> data(4);
        std::vector<short> nulls(4);
        for (int i = 0; i < 4; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            data[i].resize(v.sqllen + 2);
            v.sqldata = data[i].data();
            v.sqlind = &nulls[i];
            v.sqltype |= 1;
        }
        isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
        Check(st);
        int64_t sum = 0;
        size_t chars = 0;
        double amount = 0, created = 0;
        while (isc_dsql_fetch(st, &stmt, 3, out) == 0) {
            int32_t id;
            std::memcpy(&id, data[0].data(), 4);
            sum += id;
            unsigned short len;
            std::memcpy(&len, data[1].data(), 2);
            chars += std::string(data[1].data() + 2, len).size();
            double a;
            std::memcpy(&a, data[2].data(), 8);
            amount += a;
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data[3].data(), sizeof ts);
            created += ts.timestamp_date - 15018 + ts.timestamp_time / 864000000.0;
            ++rows;
        }
        isc_dsql_free_statement(st, &stmt, DSQL_drop);
        benchmark::DoNotOptimize(sum + chars + amount + created);
    }
    isc_commit_transaction(st, &tr);
    isc_detach_database(st, &db);
    state.SetItemsProcessed(rows);
}

BENCHMARK(ThroughFbClient)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughTIBSQL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    kx::PrepareEmbeddedFirebird();  // before the first call into the client library
    benchmark::Initialize(&argc, argv);
    Db();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
