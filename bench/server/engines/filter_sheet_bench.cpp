// The objects sheet of a filter over 10,000 objects with one joined property
// column, next to the same select through TIBSQL read row by row into the
// same kind of document, in the same run.
#include <benchmark/benchmark.h>

#include <ostream>
#include <stdexcept>

#include "server/platform/counting_stream.h"
#include "server/engines/filter_engine4.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

constexpr int kObjects = 10000;

const char* kTemplate =
    "<FILTER name=\"all\"><COLUMNS><PROPERTY key=\"-1\">Phone</PROPERTY></COLUMNS></FILTER>";

const char* kSameSelect =
    "select OT.SOL_ID, O.OBJECT_ID, OT.PARENT_ID, O.CSOL_ID, O.CLASS_ID, O.ICON_ID, O.NAME, oc.NAME as CLASS_NAME, "
    "OT.ORDER_ID, O.NOTE, O.LOCKED_UN, O.STATE_FLAG, O.SYSTEM_FLAG, P.OPROP_ID, P.DATA, P.DATA_TO, P.EXTENSION "
    "from OBJECTS O join OBJECT_TREE OT on OT.SOL_ID=1 and O.OBJECT_ID=OT.OBJECT_ID "
    "left outer join CLASSES oc on oc.SOL_ID=O.CSOL_ID and oc.CLASS_ID=O.CLASS_ID "
    "left outer join OBJECT_PROPS P on P.OBJECT_ID=O.OBJECT_ID and P.PROPERTY_ID=-1 and P.STATE_FLAG=0 "
    "where O.STATE_FLAG=0";

struct SheetFixture {
    test::TempDir dir;
    std::string db = test::CreateSchemaDatabase(dir.path());
    TPlatform p;

    SheetFixture() {
        // Synchronous page writes would measure the disk, not the sheet.
        test::RunFirebirdTool({"gfix", "-write", "async", db, "-user", "SYSDBA", "-password", "masterkey"});
        std::string error, version, type;
        if (!p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type))
            throw std::runtime_error(error);
        Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
        Run("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)");
        Run("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)");
        for (int from = 1; from <= kObjects; from += 1000)
            Run("execute block as declare i integer = " + std::to_string(from) +
                "; declare o integer; begin while (i < " + std::to_string(from + 1000) + ") do begin "
                "insert into OBJECTS (CSOL_ID, CLASS_ID, NAME) values (1, 1, 'Person ' || :i) returning OBJECT_ID into :o; "
                "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (1, :o, 0, :i); "
                "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) values (:o, -1, '555-' || :i); "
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
};

SheetFixture& Fixture() {
    static auto* fixture = new SheetFixture();
    return *fixture;
}

void BM_ObjectsSheet(benchmark::State& state) {
    SheetFixture& f = Fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        bench::CountingBuf buf;
        std::ostream out(&buf);
        TFilterEngine4 engine(f.p);
        std::string name, fields, error, warning;
        if (!engine.GetObjectsSheet(kTemplate, "SOL_ID=1", name, fields, out, error, warning))
            state.SkipWithError(error.c_str());
        bytes = buf.count;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ObjectsSheet)->Unit(benchmark::kMillisecond);

void BM_SameSelectThroughTIBSQL(benchmark::State& state) {
    SheetFixture& f = Fixture();
    size_t bytes = 0;
    for (auto _ : state) {
        bench::CountingBuf buf;
        std::ostream out(&buf);
        std::string error;
        RunInOwnTransaction(f.p, error, true, [&] {
            TPlatformSQL q(f.p, kSameSelect);
            q.ExecQuery();
            TDataSetWriter w(out);
            w.BeginDocument();
            for (; !q.Eof(); q.Next()) WriteDataSetRowXML(w, q, true, true);
            w.EndDocument();
            return true;
        });
        bytes = buf.count;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SameSelectThroughTIBSQL)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
