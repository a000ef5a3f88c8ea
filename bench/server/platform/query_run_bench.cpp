// Rows per second of a stored query template whose one select reads 100,000
// rows, run to its packed result container (the worker's queryExecute), next
// to the generic select of the same statement into a DATASET document (the
// worker's sqlSelect), in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "counting_stream.h"
#include "items_table.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect = "select ID, NAME, PRICE, CREATED, NOTE from ITEMS where ID > :FROM_ID order by ID";

struct Fixture {
    test::TempDir dir;
    std::string path;
    TPlatform platform;

    Fixture() {
        path = test::CreateSchemaDatabase(dir.path());
        test::FbTestDb db(test::FbTestDb::ExistingFile{}, path);
        db.Run(std::string(bench::kItemsTableScript) +
               "insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');\ncommit;");
        std::string error, version, type;
        if (!platform.Login("bench", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) std::abort();
        const std::string doc = std::string("<?xml version=\"1.0\"?><QUERY name=\"Items\">") +
                                "<PARAMETER name=\"FROM_ID\" kind=\"integer\" value=\"0\" hidden=\"1\"/>" +
                                "<SQL name=\"ITEMS\"><![CDATA[" + kSelect + "]]></SQL></QUERY>";
        if (!platform.SaveTemplate(doc, "location=Items,SOL_ID=1", error)) std::abort();
    }
};

Fixture& Db() {
    static auto* fixture = new Fixture();
    return *fixture;
}

void BM_QueryTemplateToContainer(benchmark::State& state) {
    Fixture& f = Db();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string dest, error;
        if (f.platform.QueryExecute(dest, "location=Items,SOL_ID=1", false, error) != 1) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = dest.size();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["container_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_QueryTemplateToContainer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqlSelectSameStatement(benchmark::State& state) {
    Fixture& f = Db();
    std::string sql = kSelect;
    sql.replace(sql.find(":FROM_ID"), 8, "0");
    size_t bytes = 0;
    for (auto _ : state) {
        bench::CountingBuf buf;
        std::ostream out(&buf);
        std::string error;
        if (!f.platform.SqlSelect(sql, out, error, false)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = buf.count;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SqlSelectSameStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kx

