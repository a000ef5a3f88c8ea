// Saving one income of 200 new materials: the save's list of writes built
// and run by KxSrv4 as one writeObjects, each write checking the user's
// rights on the server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/test_paths.h"

namespace {

using namespace kx;

// A server process with a freshly installed database is set up once, by the first call of
// TheSetup() and ahead of the timed loop. Each pass then builds the JSON of an income, turns it
// into a script and sends that over one logged-in connection, so building the script is timed
// along with the server's work. The saved incomes stay in the database from pass to pass.
constexpr int kItems = 200;
#ifndef KX_BENCH_RUNS
// A definition given to the compiler replaces this count of passes.
#define KX_BENCH_RUNS 3
#endif

void Login(test::TLineClient& client, uint16_t port) {
    client.Connect(port);
    client.ReadLine();
    test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA,GUI=1");
}

// The list and its reply, which may take longer than a line's usual wait.
std::string RunScript(test::TLineClient& client, const std::string& script) {
    // The length sent ahead of the script is in bytes, not characters: the accented letter in each
    // material's name counts as two in UTF-8.
    if (!client.Send("1 writeObjects " + std::to_string(script.size()) + "\r\n" + script)) return "<not sent>";
    // Both failure texts lack the "1 objectsWritten" prefix, so the caller's one check of the
    // reply catches them too.
    return client.ReadLine(std::chrono::minutes(5)).value_or("<nothing>");
}

struct Setup {
    test::TServerProcess server;
    std::string database, supplier, store;

    // Make() logs in to the server, so the two objects can be made only after Start() has
    // succeeded. Any failed step throws, and the static in TheSetup() then stays unbuilt.
    Setup() {
        database = test::CreateSchemaDatabase(server.Root());
        // The operative store's fixture package, as the tests install it.
        std::string output;
        if (test::RunSchemer({"--log", server.Root().string(), "--solution",
                              std::string(KX_SOURCE_DIR) + "/tests/fixtures/stockpad", database},
                             &output) != 0)
            throw std::runtime_error(output);
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        if (!server.Start()) throw std::runtime_error(server.Error());
        supplier = Make(-10, "Dodavatel");
        store = Make(-6, "Sklad");
    }
    // Creates an object through a select run by the server and returns its id as text. A reply of
    // "1 sqlTxtDone done=1234" loses the prefix, then everything up to the equals sign, which
    // leaves 1234. The name goes into the SQL literal as it is, so it must not contain an
    // apostrophe.
    std::string Make(int classId, const std::string& name) {
        test::TLineClient client;
        Login(client, server.Port());
        const std::string reply = test::AskWithData(
            client, "1 executeDbsScript", "done=$OBJECT_ID",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DBSETUP><SELECT name=\"OBJECT_ID\"><![CDATA[select "
            "object_id from make_new_object(384,0,384," + std::to_string(classId) + ",'" + name +
                "',null)]]></SELECT></DBSETUP>");
        const std::string done = "1 sqlTxtDone ";
        if (reply.rfind(done, 0) != 0) throw std::runtime_error(reply);
        std::string id = reply.substr(done.size());
        if (const size_t eq = id.find('='); eq != std::string::npos) id.erase(0, eq + 1);
        return id;
    }
    // An income of kItems new materials from the supplier into the store.
    std::string IncomeJson() const {
        std::string materials, items;
        for (int i = 0; i < kItems; ++i) {
            materials += std::string(i ? "," : "") + "{\"id\":0,\"name\":\"Materiál " + std::to_string(i) +
                         "\",\"class\":[384,-106],\"qty\":0,\"price\":0}";
            // An item names its material by position in the list built alongside, since all the
            // new materials share id 0. Quantities run from 1 to 200, which makes 20,100 pieces at
            // 2.5 each.
            items += std::string(i ? "," : "") + "{\"from\":" + supplier + ",\"to\":" + store +
                     ",\"material\":" + std::to_string(i) + ",\"qty\":" + std::to_string(i + 1) + ",\"price\":2.5}";
        }
        return "{\"mode\":1,\"time\":\"2026-03-14 09:30:00\",\"location\":0,\"sources\":[{\"id\":" + supplier +
               ",\"name\":\"Dodavatel\",\"class\":[384,-10],\"materials\":[" + materials +
               "]}],\"destinations\":[{\"id\":" + store +
               ",\"name\":\"Sklad\",\"class\":[384,-6],\"materials\":[]}],\"items\":[" + items + "]}";
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

std::string BuiltScript(const Setup& setup) {
    stockpad::test::TScriptInput input = stockpad::test::ReadScriptInput(setup.IncomeJson());
    return stockpad::test::ScriptOf(input);
}

void BM_SaveScriptOnServer(benchmark::State& state) {
    Setup& setup = TheSetup();
    test::TLineClient client;
    Login(client, setup.server.Port());
    for (auto _ : state) {
        const std::string reply = RunScript(client, BuiltScript(setup));
        if (reply.rfind("1 objectsWritten", 0) != 0) {
            state.SkipWithError(reply.substr(0, 300).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
// Real time is measured because this thread mostly waits for the server, and its own CPU time
// would miss that work.
BENCHMARK(BM_SaveScriptOnServer)->Unit(benchmark::kMillisecond)->Iterations(KX_BENCH_RUNS)->UseRealTime();


}  // namespace
