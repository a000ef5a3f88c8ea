// One object's record and one property value read through the data platform
// (transaction pattern, DATASET document) next to the same SELECTs run
// straight through libfbclient, fetching every column.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fbclient/fb_direct.h"
#include "server/platform/sql/object_sql.h"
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

// One select in a transaction of its own, every column of every row fetched.
void FbClientSelect(benchmark::State& state, const std::string& sql) {
    kx::bench::TFbDirect db(Db().path, "WIN1250");
    for (auto _ : state) {
        db.Start();
        size_t touched = 0;
        db.Select(sql, [&](const std::vector<std::vector<char>>& data, const std::vector<short>& nulls) {
            for (size_t i = 0; i < data.size(); ++i)
                touched += nulls[i] < 0 ? 0 : static_cast<unsigned char>(data[i][0]);
        });
        db.Commit();
        benchmark::DoNotOptimize(touched);
    }
}

void FbClientGetObject(benchmark::State& state) { FbClientSelect(state, Db().objectSql); }
void FbClientGetObjectProperty(benchmark::State& state) { FbClientSelect(state, Db().valueSql); }

BENCHMARK(FbClientGetObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformGetObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(FbClientGetObjectProperty)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformGetObjectProperty)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return kx::bench::RunDatabaseBenchmarks(argc, argv, [] { Db(); }); }
