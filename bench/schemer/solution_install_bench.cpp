// Installing a solution document of 10,000 object rows, next to the same
// INSERTs run by isql-fb as one script, on fresh embedded databases.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/solution_nodes.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace {

// Both benchmarks fill the same OBJECTS table with the same rows, one through TSolutions and the
// SQL classes, the other through a script given to FbTestDb. The input text is made once before
// the loop. Every pass gets a new database, created with the timer paused, because OBJECT_ID is a
// primary key and a second installation would repeat its values.
constexpr int kRows = 10000;

const char* const kTables =
    "create table DUAL (X integer);\n"
    "insert into DUAL values (1);\n"
    "create generator RPL_OBJECTS_ID;\n"
    "create table OBJECTS (OBJECT_ID integer not null primary key, CSOL_ID integer, CLASS_ID integer,\n"
    "  NAME varchar(255), SYSTEM_FLAG smallint);\n"
    "commit;\n";

// The values follow the column order of the INSERT in Script(): Row(5) gives -5, 12, -1, 'Objekt
// 5', 1. Document() writes the same values as attributes, so a change here has to be made there
// too.
std::string Row(int i) {
    return std::to_string(-i) + ", 12, -1, 'Objekt " + std::to_string(i) + "', 1";
}

std::string Document() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOLUTIONS _version=\"4.0.0.6\" _table=\"SOLUTIONS\" _pk=\"SOL_ID\" _gen=\"*\" _item_name=\"SOL\" "
        "SOL_ID=\"N\">\n<OBJECTS _table=\"OBJECTS\" _pk=\"OBJECT_ID\" _id=\"OBJECT_ID\" _caption=\"Objekty\" "
        "_item_name=\"O\" _item_caption=\"Objekt %NAME%\" OBJECT_ID=\"N\" CSOL_ID=\"N\" CLASS_ID=\"N\" NAME=\"QT\" "
        "SYSTEM_FLAG=\"N\">\n";
    for (int i = 1; i <= kRows; ++i)
        xml += "<O OBJECT_ID=\"" + std::to_string(-i) + "\" CSOL_ID=\"12\" CLASS_ID=\"-1\" NAME=\"Objekt " +
               std::to_string(i) + "\" SYSTEM_FLAG=\"1\"/>\n";
    return xml + "</OBJECTS>\n</SOLUTIONS>\n";
}

std::string Script() {
    std::string sql;
    for (int i = 1; i <= kRows; ++i)
        sql += "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, SYSTEM_FLAG) VALUES(" + Row(i) + ");\n";
    // A single commit ends the script, so its 10,000 rows are not committed one by one.
    return sql + "commit;\n";
}

void BM_SolutionDocument(benchmark::State& state) {
    kx::test::TempDir dir;
    const std::string file = dir.str() + "/SOL_12.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadDocument reads it.
    std::ofstream(file) << Document();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<kx::test::FbTestDb>(dir, "doc" + std::to_string(++round) + ".fdb");
        db->Run(kTables);
        kx::TIBDatabase database;
        database.Params = db->Params();
        database.Open();
        // The transaction and the statement hold pointers to the objects declared above them;
        // declared later, they are destroyed earlier.
        kx::TIBTransaction transaction(&database);
        kx::TIBSQL sql(&database, &transaction);
        kx::schemer::TQV_Logger log;
        kx::schemer::TSchemer_Conf conf;
        kx::schemer::TSolutions root;
        root.SetLogger(&log);
        root.SetConf(&conf);
        state.ResumeTiming();
        // Reading the document is timed together with installing it, and make() is not called when
        // loading fails.
        if (!root.LoadDocument(file) || !root.make(sql)) state.SkipWithError("the document was not installed");
        state.PauseTiming();
        database.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_IsqlScript(benchmark::State& state) {
    kx::test::TempDir dir;
    const std::string script = Script();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kx::test::FbTestDb db(dir, "isql" + std::to_string(++round) + ".fdb");
        db.Run(kTables);
        state.ResumeTiming();
        db.Run(script);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Three fixed passes stop the library from choosing a count by the timed part alone, which leaves
// out the creation of the databases.
BENCHMARK(BM_SolutionDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IsqlScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
