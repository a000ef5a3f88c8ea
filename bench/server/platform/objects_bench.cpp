// One object's record and one property value read through the data platform
// (transaction pattern, DATASET document) next to the same SELECTs run
// straight through libfbclient, fetching every column.
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/protocol/embedded_firebird.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"
#include "counting_stream.h"

namespace {

struct Fixture {
    kx::test::TempDir dir;
    std::string path;
    kx::TPlatform platform;
    kx::TRPL_KEY object, value;
    std::string objectSql, valueSql;

    Fixture() {
        path = kx::test::CreateSchemaDatabase(dir.path());
        std::string error, version, type;
        if (!platform.Login("bench", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) std::abort();
        Exec("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
        Exec("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)");
        Exec("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Phone', 0, 'tel')");
        Exec("INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')");
        int64_t place = -1;
        const std::string name = "Bench object";
        if (!platform.NewObject(1, {}, &name, error, place, object, {1, 1})) std::abort();
        Exec("insert into object_props(object_id, property_id, data) values(" + std::to_string(object.ID) +
             ", -1, '+420 123 456 789')");
        kx::TOwnTransaction tr(platform);
        int64_t id = 0;
        kx::SelectInt(platform, "select max(oprop_id) from object_props", id);
        tr.Finish(true, error);
        value = {1, id};
        objectSql = "select * from objects_by_key(1," + std::to_string(object.ID) + ") O";
        valueSql = "select OP.OPROP_ID,OP.OBJECT_ID,OP.PROPERTY_ID,OP.DATA,OP.DATA_TO,OP.EXTENSION,OP.SYSTEM_FLAG,"
                   "OP.STATE_FLAG, OP.R_UPDATE , op.name,op.kind,op.special_kind from object_props_by_key(1," +
                   std::to_string(id) + ") op";
    }
    void Exec(const std::string& sql) {
        std::string error;
        kx::TOwnTransaction tr(platform);
        kx::ExecCount(platform, sql);
        tr.Finish(true, error);
    }
};

Fixture& Db() {
    static Fixture fixture;
    return fixture;
}

void PlatformGetObject(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        kx::bench::CountingBuf buf;
        std::ostream out(&buf);
        if (!Db().platform.GetObject(1, Db().object, out, false, error)) std::abort();
        benchmark::DoNotOptimize(buf.count);
    }
}

void PlatformGetObjectProperty(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        kx::bench::CountingBuf buf;
        std::ostream out(&buf);
        if (!Db().platform.GetObjectProperty(Db().value, true, false, error, out)) std::abort();
        benchmark::DoNotOptimize(buf.count);
    }
}

void Check(ISC_STATUS* status) {
    if (status[0] == 1 && status[1]) {
        isc_print_status(status);
        std::abort();
    }
}

// One select in a transaction of its own, every column of every row fetched.
void FbClientSelect(benchmark::State& state, const std::string& sql) {
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    std::string dpb = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
                       isc_dpb_lc_ctype, 7, 'W', 'I', 'N', '1', '2', '5', '0'};
    isc_attach_database(st, 0, Db().path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    Check(st);
    char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    for (auto _ : state) {
        isc_tr_handle tr = 0;
        isc_start_transaction(st, &tr, 1, &db, sizeof tpb, tpb);
        Check(st);
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(st, &db, &stmt);
        std::vector<char> sqlda(XSQLDA_LENGTH(64));
        auto* out = reinterpret_cast<XSQLDA*>(sqlda.data());
        out->version = SQLDA_VERSION1;
        out->sqln = 64;
        isc_dsql_prepare(st, &tr, &stmt, 0, sql.c_str(), 3, out);
        Check(st);
        std::vector<std::vector<char>> data(out->sqld);
        std::vector<short> nulls(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            data[i].resize(v.sqllen + 2);
            v.sqldata = data[i].data();
            v.sqlind = &nulls[i];
            v.sqltype |= 1;
        }
        isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
        Check(st);
        size_t touched = 0;
        while (isc_dsql_fetch(st, &stmt, 3, out) == 0)
            for (int i = 0; i < out->sqld; ++i) touched += nulls[i] < 0 ? 0 : static_cast<unsigned char>(data[i][0]);
        isc_dsql_free_statement(st, &stmt, DSQL_drop);
        isc_commit_transaction(st, &tr);
        Check(st);
        benchmark::DoNotOptimize(touched);
    }
    isc_detach_database(st, &db);
}

void FbClientGetObject(benchmark::State& state) { FbClientSelect(state, Db().objectSql); }
void FbClientGetObjectProperty(benchmark::State& state) { FbClientSelect(state, Db().valueSql); }

BENCHMARK(FbClientGetObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformGetObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(FbClientGetObjectProperty)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformGetObjectProperty)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    kx::PrepareEmbeddedFirebird();  // before the first call into the client library
    benchmark::Initialize(&argc, argv);
    Db();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
