// Saving one income of 200 new materials: the saving script built and run
// by KxSrv4 as one executeDbsScript, next to the same statements sent one by
// one as sqlSelect and sqlExec lines inside one startTransaction and
// commitTransaction (the client resolving the variables and the
// parameters itself): the cost of the round trips the script saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/test_paths.h"

namespace {

using namespace kx;

constexpr int kItems = 200;
#ifndef KX_BENCH_RUNS
#define KX_BENCH_RUNS 3
#endif

void Login(test::TLineClient& client, uint16_t port) {
    client.Connect(port);
    client.ReadLine();
    test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA,GUI=1");
}

// The script and its reply, which may take longer than a line's usual wait.
std::string RunScript(test::TLineClient& client, const std::string& script) {
    if (!client.Send("1 executeDbsScript " + std::to_string(script.size()) + "\r\n" + script)) return "<not sent>";
    return client.ReadLine(std::chrono::minutes(5)).value_or("<nothing>");
}

struct Setup {
    test::TServerProcess server;
    std::string database, supplier, store;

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
        if (reply.rfind("1 sqlTxtDone", 0) != 0) {
            state.SkipWithError(reply.substr(0, 300).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SaveScriptOnServer)->Unit(benchmark::kMillisecond)->Iterations(KX_BENCH_RUNS)->UseRealTime();

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Replaces every "<mark><name>" of the map in text, longest names first.
std::string Substitute(std::string text, const std::map<std::string, std::string>& values, char mark) {
    std::vector<std::pair<std::string, std::string>> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : sorted) {
        const std::string key = mark + name;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

// The script's statements as lines: variables and parameters resolved by
// the client, each SELECT a sqlSelect whose first row sets the variables.
bool RunAsLines(test::TLineClient& client, const std::string& scriptBytes, std::string& error) {
    const XmlDocument script = LoadXMLDocumentFromStream(scriptBytes);
    std::map<std::string, std::string> vars;
    int id = 1;
    for (const XmlNode& step : script.root().children()) {
        if (!step.isElement()) continue;
        if (step.name() == "EXPRESSION") {
            vars[step.attr("name")] = Substitute(step.text(), vars, '$');
            continue;
        }
        std::map<std::string, std::string> params;
        for (const XmlNode& data : step.children("DATA"))
            params[data.attr("name")] =
                Quoted(data.attr("encoded") == "1" ? DecodeBase64(data.text()) : data.text());
        const std::string sql = Substitute(Substitute(FindCDATASection(step).value_or(""), vars, '$'), params, ':');
        const std::string line = std::to_string(++id) + (step.name() == "SELECT" ? " sqlSelect " : " sqlExec ") + sql;
        const std::string reply = test::Ask(client, line);
        if (step.name() != "SELECT") {
            if (reply.find("rowsAffected") == std::string::npos) return error = reply, false;
            continue;
        }
        if (reply.find(" stream ") == std::string::npos) return error = reply, false;
        // A plain line client gets the one-column result as a text table:
        // the column's name, a rule, the value.
        const std::vector<std::string> lines = TextLines(test::FramePayload(client, reply));
        if (lines.size() < 3) return error = "no row: " + sql, false;
        vars[TrimWhiteSpace(lines[0])] = TrimWhiteSpace(lines[2]);
    }
    return true;
}

void BM_SameStatementsAsLines(benchmark::State& state) {
    Setup& setup = TheSetup();
    test::TLineClient client;
    Login(client, setup.server.Port());
    for (auto _ : state) {
        const std::string script = BuiltScript(setup);
        std::string error;
        const std::string started = test::Ask(client, "1 startTransaction");
        if (started.find("transactionStarted") == std::string::npos) error = started;
        if (error.empty() && !RunAsLines(client, script, error)) test::Ask(client, "1 rollbackTransaction");
        if (error.empty()) {
            const std::string committed = test::Ask(client, "1 commitTransaction");
            if (committed.find("transactionCommited") == std::string::npos) error = committed;
        }
        if (!error.empty()) {
            state.SkipWithError(error.substr(0, 300).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SameStatementsAsLines)->Unit(benchmark::kMillisecond)->Iterations(KX_BENCH_RUNS)->UseRealTime();

}  // namespace
