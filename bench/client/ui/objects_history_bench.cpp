// The history of an object with 3,000 property values that the real server
// sent, listed in the objects window's History page (rows read, event
// texts, filter, sort), next to parsing the same stream into a document
// alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "client/core/client_test_helpers.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/folders.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace {

using namespace kx;

// Number of property rows inserted, and the least number of history rows that counts as a complete
// listing.
constexpr int kValues = 3000;
const char* const kPassword = "bench-pw";

QApplication& App() {
    static int argc = 1;
    static char name[] = "objects_history_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Keeps the history answer it receives.
class THistoryWindow : public TfrmObjects4 {
public:
    // Copies the answer before the base class handles it, since the base gets the response by
    // non-const reference and could change it. Answers with other names pass through unrecorded; a
    // later history answer replaces the earlier one.
    void ProcessStream(TPrcResponse& response) override {
        if (response.StreamName.rfind("HistoryForObject", 0) == 0) {
            StreamName = response.StreamName;
            Stream = response.Stream;
        }
        TfrmObjects4::ProcessStream(response);
    }
    std::string StreamName, Stream;
};

// The order of members matters: manager takes the address of ui, and the window works with rec,
// manager and list, so it comes last.
struct Setup {
    test::TestFolderRoots roots;
    test::TServerProcess server;
    test::RecordingUi ui;
    TConnectionsManager manager{&ui};
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::unique_ptr<THistoryWindow> window;
    // Stays false on every early return of the constructor, which is how the benchmarks learn that
    // there is nothing to measure.
    bool ready = false;

    Setup() {
        App();
        InitClientFolders();
        // The database is created, filled and listed with the server before Start is called.
        const std::string database = test::CreateSchemaDatabase(server.Root());
        // The temporary FbTestDb lives for this one statement. SET TERM makes ^ the terminator, so
        // the semicolons inside the block don't end it early. The loop writes OPROP_ID 1000 to
        // 3999, all for object 10 and property -1.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 2, 'Item');\n"
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Value', 0);\n"
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, FLAG_ARRAY) VALUES (1, 2, -1, 1);\n"
                 "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 2, 'Traced');\n"
                 "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 10, 0, 1);\n"
                 "SET TERM ^ ;\n"
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " +
                 std::to_string(kValues) +
                 ") DO BEGIN INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) "
                 "VALUES (1000 + :I, 10, -1, 'Hodnota ' || :I); I = I + 1; END END^\n"
                 "SET TERM ; ^\nCOMMIT;\n");
        test::ListServerDatabase(server, "objs", database, kPassword, "SYSDBA");
        if (!server.Start() || !test::LoginOnLoopback(manager, rec, server.Port(), "objs", kPassword)) return;
        // Publishes a pointer to a member, so it has to be withdrawn before list is destroyed.
        SetOpenDatabases(&list);
        list.GetSession(&rec);
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        if (!session) return;
        session->Solutions->SetActiveSolution(1);
        window = std::make_unique<THistoryWindow>();
        // Answers each message with 1 in place of a dialog, which would wait for a user; it is set
        // before the connection can raise one.
        window->MessageBox = [](uint8_t, const std::string&, const std::string&) { return 1; };
        window->SetConnection(&rec);
        window->SetDetailIndex(2);
        // The tree is filled by answers from the server, so the node may not be there yet.
        // Focusing has to wait until it is found.
        if (!test::WaitUntil([&] { return window->FindNode({1, 10}) != nullptr; }, 60000)) return;
        window->vstTree->SetFocusedNode(window->FindNode({1, 10}));
        // A lower bound and not an exact count, as the history may list more rows than the values
        // inserted.
        ready = test::WaitUntil([&] { return window->vstHistory->TotalCount() >= kValues; }, 60000);
    }
    // The window goes first, while the list it works with is still published; only then is the
    // global pointer cleared, before the members themselves are destroyed.
    ~Setup() {
        window.reset();
        SetOpenDatabases(nullptr);
    }
};

// The set-up runs once for both benchmarks, and a failed one isn't tried again: each then reports
// the error.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_HistoryListed(benchmark::State& state) {
    Setup& s = TheSetup();
    if (!s.ready) {
        state.SkipWithError("no server history");
        return;
    }
    for (auto _ : state) {
        // Replays the captured answer, so neither the server nor the network is part of the time.
        s.window->ReadObjectHistory(s.window->Stream);
        if (s.window->vstHistory->TotalCount() < kValues) state.SkipWithError("history not listed");
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HistoryListed)->Unit(benchmark::kMillisecond);

void BM_HistoryParsedAlone(benchmark::State& state) {
    Setup& s = TheSetup();
    if (!s.ready) {
        state.SkipWithError("no server history");
        return;
    }
    for (auto _ : state) {
        // The document is local to the round, so freeing it is timed along with the parsing.
        const XmlDocument doc = LoadXMLDocumentFromStream(s.window->Stream);
        benchmark::DoNotOptimize(HasDocumentElement(doc));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HistoryParsedAlone)->Unit(benchmark::kMillisecond);

}  // namespace
