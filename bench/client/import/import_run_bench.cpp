// 1,000 new objects imported by "kximport run" (the run over the client
// session: a search and a make_new_object per row, one command at a time)
// next to the same make_new_object calls sent by a plain line client in one
// transaction: the cost of the run's round trips and bookkeeping.
#include <benchmark/benchmark.h>

#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace {

using namespace kx;

constexpr int kRows = 1000;

// The constructor's steps build on each other: the database is created and filled, listed with the
// server, and only then is the server started. The source file and the scheme that points to it
// come last.
struct Setup {
    test::TServerProcess server;
    test::TempDir dir;
    std::string database, scheme;

    Setup() {
        database = test::CreateSchemaDatabase(server.Root());
        // The explicit COMMIT makes the solution and the class visible to the server's own
        // connections. Class 100 of solution 1 is the one both benchmarks create objects in.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Contact', 0);\n"
                 "COMMIT;\n");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        // A throw here leaves the static in TheSetup unconstructed, so no benchmark goes on
        // without a server.
        if (!server.Start()) throw std::runtime_error(server.Error());
        TImportColumn name;
        name.Option = ioName;
        TImportColumn type;
        // The class does not come from the file: as a constant column it gives each row the key
        // {1, 100}, so rows.csv needs only the names.
        type.Kind = ikConstant;
        type.Option = ioClass;
        type.ConstKey = {1, 100};
        std::string rows;
        for (int i = 0; i < kRows; ++i) rows += "Row " + std::to_string(i) + "\r\n";
        test::WriteFile(dir.path() / "rows.csv", rows);
        TImportScheme s;
        s.source = (dir.path() / "rows.csv").string();
        s.columns = {name, type};
        SaveImportSchemeFile(dir.path(), "rows", import_kind::Csv, 4, s);
        scheme = ImportSchemeFile(dir.path(), "rows").string();
    }
};

// Both benchmarks share one server and one database, and the objects of one iteration are still
// there in the next.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_KximportRun(benchmark::State& state) {
    Setup& setup = TheSetup();
    for (auto _ : state) {
        // A new process is started in each iteration, so its start, its login and the reading of
        // the scheme are timed with the import.
        test::ProcessResult run = test::RunProcess({KX_KXIMPORT, "run", "--port", std::to_string(setup.server.Port()),
                                                    "--alias", "main", "--user", "SYSDBA", "--password",
                                                    test::kListedPassword, setup.scheme});
        if (run.exitCode != 0) state.SkipWithError(run.output.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Wall time is used because the work happens in the kximport and server processes, whose CPU time
// this process does not see.
BENCHMARK(BM_KximportRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LineClientMakeNewObject(benchmark::State& state) {
    Setup& setup = TheSetup();
    for (auto _ : state) {
        test::TLineClient client;
        client.Connect(setup.server.Port());
        // Takes the server's first line off the connection, so that it is not read as the reply to
        // the login.
        client.ReadLine();
        test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA");
        // One transaction spans all 1000 calls and is committed once, after the loop.
        test::Ask(client, "1 startTransaction");
        for (int i = 0; i < kRows; ++i) {
            std::string reply = test::Ask(client, "2 sqlSelect select sol_id, object_id from make_new_object(1,null,1,100,'Line " +
                                                      std::to_string(i) + "',null)");
            if (reply.find("Fail") != std::string::npos) {
                state.SkipWithError(reply.c_str());
                break;
            }
            // The reply line is followed by a payload, which has to be read off before the next
            // command's reply can be found.
            test::FramePayload(client, reply);
        }
        test::Ask(client, "3 commitTransaction");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LineClientMakeNewObject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
