// A database setup script of 100 UPDATE steps (each with a bound DATA
// value) through executeDbsScript on the real KxSrv4 over loopback, next to
// the same 100 statements sent as sqlExec lines inside one transaction of
// the session (startTransaction ... commitTransaction), in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace {

using kx::test::TLineClient;
using kx::test::TServerProcess;

constexpr int kSteps = 100;

// The static is filled by the lambda on the first call, so the database and the server process are
// made once and shared by both benchmarks.
kx::test::TServerProcess& Server() {
    static std::unique_ptr<TServerProcess> server = [] {
        auto s = std::make_unique<TServerProcess>();
        const std::string db = kx::test::CreateSchemaDatabase(s->Root());
        kx::test::DirectOn(db, [](kx::TPlatform& p) {
            kx::ExecCount(p, "CREATE TABLE B_ROWS (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER, TXT VARCHAR(40))");
        });
        // The rows go in through a second DirectOn call because Firebird does not let a
        // transaction use a table it has itself just created.
        kx::test::DirectOn(db, [](kx::TPlatform& p) {
            // IDs run from 1 to kSteps, the same range the updates walk, so each update finds one
            // row. N starts at 0 because null + 1 would stay null.
            for (int i = 1; i <= kSteps; ++i)
                kx::ExecCount(p, "INSERT INTO B_ROWS (ID, N) VALUES (" + std::to_string(i) + ", 0)");
        });
        kx::test::ListServerDatabase(*s, "bench", db, "masterkey");
        if (!s->Start()) std::abort();
        return s;
    }();
    return *server;
}

TLineClient& Client() {
    static std::unique_ptr<TLineClient> client = [] {
        auto c = std::make_unique<TLineClient>();
        // The server sends a line on connecting; it is read here, or Ask would take it for the
        // login's reply.
        if (!c->Connect(Server().Port()) || !c->ReadLine()) std::abort();
        if (kx::test::Ask(*c, "login database=bench,username=SYSDBA,password=masterkey").rfind("logged", 0) != 0)
            std::abort();
        return c;
    }();
    return *client;
}

// For i = 7 the text sets TXT = 'row 7' where ID = 7, the value Script() binds to :T in its
// seventh step.
std::string Statement(int i) {
    return "update B_ROWS set N = N + 1, TXT = 'row " + std::to_string(i) + "' where ID = " + std::to_string(i);
}

std::string Script() {
    std::string script = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP>";
    for (int i = 1; i <= kSteps; ++i)
        script += "<UPDATE><![CDATA[update B_ROWS set N = N + 1, TXT = :T where ID = " + std::to_string(i) +
                  "]]><DATA name=\"T\"><![CDATA[row " + std::to_string(i) + "]]></DATA></UPDATE>";
    return script + "</DBSETUP>";
}

void BM_executeDbsScript100Steps(benchmark::State& state) {
    TLineClient& c = Client();
    // Built before the loop, so assembling the XML is not timed.
    const std::string script = Script();
    for (auto _ : state) {
        const std::string reply = kx::test::AskWithData(c, "1 executeDbsScript", "done=$ROWSAFFECTED", script);
        // The expected count is 1, although the script updates 100 rows in all.
        if (reply != "1 sqlTxtDone 1") {
            state.SkipWithError(reply.c_str());
            return;
        }
    }
}

void BM_sqlExec100LinesInOneTransaction(benchmark::State& state) {
    TLineClient& c = Client();
    for (auto _ : state) {
        if (kx::test::Ask(c, "2 startTransaction") != "2 transactionStarted") {
            state.SkipWithError("startTransaction");
            return;
        }
        // Each line waits for its reply before the next is sent, so an iteration costs 102
        // exchanges with the start and commit, against one for the script.
        for (int i = 1; i <= kSteps; ++i)
            if (kx::test::Ask(c, "2 sqlExec " + Statement(i)) != "2 rowsAffected 1") {
                state.SkipWithError("sqlExec");
                return;
            }
        if (kx::test::Ask(c, "2 commitTransaction") != "2 transactionCommited") {
            state.SkipWithError("commitTransaction");
            return;
        }
    }
}

// An iteration is 100 updates in both benchmarks, so their times compare directly.
BENCHMARK(BM_executeDbsScript100Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sqlExec100LinesInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
