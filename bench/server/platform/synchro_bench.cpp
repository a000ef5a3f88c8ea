// synchroDefs data=1 adding three property rows to each of 10,000 objects
// (30,000 rows with their report lines) next to the one INSERT ... SELECT
// that adds the same rows straight through libfbclient.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "fbclient/fb_direct.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace {

constexpr int kObjects = 10000;

struct Fixture {
    kx::test::TempDir dir;
    std::string path;
    kx::TPlatform platform;

    Fixture() {
        path = kx::test::CreateSchemaDatabase(dir.path());
        std::string error, version, type;
        if (!platform.Login("bench", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) std::abort();
        for (const char* sql :
             {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
              "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 1, 'Person')",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Mail', 0)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Note', 0)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -2, 'none')",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -3, 'none')",
              "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
              "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-:I, 1, 1, 'Objekt ' || :I); "
              "I = I + 1; END END"})
            Exec(sql);
    }
    void Exec(const std::string& sql) {
        std::string error;
        kx::TOwnTransaction tr(platform);
        kx::ExecCount(platform, sql);
        if (!tr.Finish(true, error)) std::abort();
    }
    void RemoveRows() { Exec("DELETE FROM OBJECT_PROPS"); }
};

Fixture& Db() {
    static Fixture fixture;
    return fixture;
}

void PlatformSynchroDefsData(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        Db().RemoveRows();
        state.ResumeTiming();
        std::ostringstream report;
        if (!Db().platform.SynchroDefs("\"ckey=1,1\",data=1", report, error)) std::abort();
        benchmark::DoNotOptimize(report.tellp());
    }
    state.counters["rows"] = 3.0 * kObjects;
}

void FbClientInsertSelect(benchmark::State& state) {
    const std::string sql =
        "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) SELECT o.OBJECT_ID, "
        "cp.PROPERTY_ID, cp.DATA, cp.DATA_TO, p.EXTENSION FROM OBJECTS o JOIN CLASS_PROPS cp ON cp.CSOL_ID=o.CSOL_ID "
        "AND cp.CLASS_ID=o.CLASS_ID JOIN PROPERTIES p ON p.PROPERTY_ID=cp.PROPERTY_ID WHERE o.CSOL_ID=1 AND "
        "o.CLASS_ID=1 AND NOT EXISTS(SELECT 1 FROM OBJECT_PROPS y WHERE y.OBJECT_ID=o.OBJECT_ID AND "
        "y.PROPERTY_ID=cp.PROPERTY_ID AND y.STATE_FLAG=0)";
    kx::bench::TFbDirect db(Db().path, "WIN1250");
    for (auto _ : state) {
        state.PauseTiming();
        Db().RemoveRows();
        state.ResumeTiming();
        db.Start();
        db.Execute(sql);
        db.Commit();
    }
    state.counters["rows"] = 3.0 * kObjects;
}

BENCHMARK(FbClientInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlatformSynchroDefsData)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return kx::bench::RunDatabaseBenchmarks(argc, argv, [] { Db(); }); }
