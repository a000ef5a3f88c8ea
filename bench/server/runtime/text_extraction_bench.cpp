// One text-extraction cycle over 2,000 chosen text values (every value read
// by its own keyed query, committed in batches of ten), next to the same
// texts copied by one insert ... select run by isql-fb, in the same run.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"
#include "server/runtime/textextract/text_proc_worker.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

constexpr int kValues = 2000;

struct ExtractionFixture {
    test::TempDir dir;
    std::string db = test::CreateSchemaDatabase(dir.path());
    TPlatform p;

    ExtractionFixture() {
        // Synchronous page writes would measure the disk, not the extraction.
        test::RunFirebirdTool({"gfix", "-write", "async", db, "-user", "SYSDBA", "-password", "masterkey"});
        std::string error, version, type;
        if (!p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type))
            throw std::runtime_error(error);
        Run("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Note', 0)");
        Run("INSERT INTO CONF_OP_TXT (PROPERTY_ID) VALUES (-1)");
        Run("execute block as declare i integer = 0; declare o integer; begin select min(OBJECT_ID) from OBJECTS "
            "into :o; while (i < " + std::to_string(kValues) + ") do begin "
            "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) values (:o, -1, 'Poznámka číslo ' || :i); "
            "i = i + 1; end end");
    }
    void Run(const std::string& sql) {
        std::string error;
        if (!RunInOwnTransaction(p, error, false, [&] {
                ExecCount(p, sql);
                return true;
            }))
            throw std::runtime_error(error);
    }
    void Clear() { Run("delete from OBJECT_PROPS_TXT"); }
};

ExtractionFixture& Fixture() {
    static ExtractionFixture fixture;
    return fixture;
}

void BM_ExtractionCycle(benchmark::State& state) {
    ExtractionFixture& f = Fixture();
    TServiceDbEntry entry;
    entry.Name = f.db;
    entry.Alias = "bench";
    entry.UserName = "SYSDBA";
    entry.Password = "masterkey";
    entry.CharSet = "WIN1250";
    TTextProcFiles files;
    files.TempFolder = (f.dir / "Temp").string() + "/";
    for (auto _ : state) {
        state.PauseTiming();
        f.Clear();
        auto worker = std::make_shared<TTextProcWorker>([](std::function<void()>) {}, "bench",
                                                        (f.dir / "Logs").string());
        state.ResumeTiming();
        worker->ProcessNow(entry, files);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ExtractionCycle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_IsqlInsertSelect(benchmark::State& state) {
    ExtractionFixture& f = Fixture();
    test::FbTestDb isql(test::FbTestDb::ExistingFile{}, f.db);
    for (auto _ : state) {
        state.PauseTiming();
        f.Clear();
        state.ResumeTiming();
        isql.Run("insert into OBJECT_PROPS_TXT (OPROP_ID, LAST_UPDATE, DATA_TXT, FILE_TMS) select OPROP_ID, "
                 "LAST_UPDATE, DATA, 0 from OBJECT_PROPS where PROPERTY_ID = -1; commit;");
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_IsqlInsertSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace kx
