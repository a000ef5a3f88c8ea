// DATASET rows per second for a 100,000-row select from an embedded
// database: the whole road of the generic select (provider, statement, value
// texts, writer) into a stream that only counts the bytes.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>

#include "counting_stream.h"
#include "items_table.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/sql_text_table.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

constexpr int kRows = 100000;

struct SelectFixture {
    test::TempDir dir;
    test::FbTestDb db{dir};
    TIBDatabase database;
    TIBTransaction transaction{&database};
    TIBSQL query{&database, &transaction};

    SelectFixture() {
        db.Run(bench::kItemsTableScript);
        database.Params = db.Params();
        database.Open();
        transaction.StartTransaction();
    }
    void Select() {
        query.Close();
        query.SetSQL("select * from ITEMS order by ID");
        query.Prepare();
        query.ExecQuery();
    }
};

SelectFixture& Fixture() {
    static auto* fixture = new SelectFixture();
    return *fixture;
}

template <class Write>
void RunSelect(benchmark::State& state, Write&& write) {
    SelectFixture& f = Fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        f.Select();
        bench::CountingBuf buf;
        std::ostream out(&buf);
        write(f.query, out);
        bytes = buf.count;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}

void BM_SelectPlainDataSet(benchmark::State& state) {
    RunSelect(state, [](TIBSQL& q, std::ostream& out) { WriteDataSetStream(q, out, 0, 0); });
}
void BM_SelectStreamingDataSet(benchmark::State& state) {
    RunSelect(state, [](TIBSQL& q, std::ostream& out) { WriteDataSetXML(q, out, 0, 0, true); });
}
void BM_SelectTextTable(benchmark::State& state) {
    RunSelect(state, [](TIBSQL& q, std::ostream& out) { WriteSQLResultAsText(q, out, 0); });
}
BENCHMARK(BM_SelectPlainDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectStreamingDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectTextTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kx
