// A level of 10,000 children that the real server sent for one object, shown
// in the objects window's tree and sorted by level index, next to reading
// the same stream with libxml2's reader alone (the floor of any reading);
// and the first rows of that level painted by the window's tree against a
// bare QTreeView filled from the same reply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <libxml/xmlreader.h>

#include "client/core/client_test_helpers.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/folders.h"
#include "common/xml/xml_utils.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace {

using namespace kx;

constexpr int kChildren = 10000;
// Both trees paint their first rows into a pane of this size.
constexpr int kPaneWidth = 600, kPaneHeight = 800;
const char* const kPassword = "bench-pw";

QApplication& App() {
    static int argc = 1;
    static char name[] = "objects_level_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Keeps the level answer it receives for the parent object.
class TCapturingWindow : public TfrmObjects4 {
public:
    void ProcessStream(TPrcResponse& response) override {
        if (response.StreamName.find("key=1,10") != std::string::npos) {
            StreamName = response.StreamName;
            Stream = response.Stream;
        }
        TfrmObjects4::ProcessStream(response);
    }
    std::string StreamName, Stream;
};

struct Setup {
    test::TestFolderRoots roots;
    test::TServerProcess server;
    test::RecordingUi ui;
    TConnectionsManager manager{&ui};
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::unique_ptr<TCapturingWindow> window;
    PVirtualNode parent = nullptr;
    bool ready = false;

    Setup() {
        App();
        InitClientFolders();
        const std::string database = test::CreateSchemaDatabase(server.Root());
        // The children in reverse level order, so that the window has to sort them.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 2, 'Item');\n"
                 "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 2, 'Parent');\n"
                 "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 10, 0, 1);\n"
                 "SET TERM ^ ;\n"
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " +
                 std::to_string(kChildren) +
                 ") DO BEGIN "
                 "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (100 + :I, 1, 2, 'Child ' || :I); "
                 "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 100 + :I, 10, " +
                 std::to_string(kChildren) + " - :I); I = I + 1; END END^\n"
                 "SET TERM ; ^\nCOMMIT;\n");
        test::ListServerDatabase(server, "objs", database, kPassword, "SYSDBA");
        if (!server.Start() || !test::LoginOnLoopback(manager, rec, server.Port(), "objs", kPassword)) return;
        SetOpenDatabases(&list);
        list.GetSession(&rec);
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        if (!session) return;
        session->Solutions->SetActiveSolution(1);
        window = std::make_unique<TCapturingWindow>();
        window->MessageBox = [](uint8_t, const std::string&, const std::string&) { return 1; };
        window->SetConnection(&rec);
        // The root level lists the parent and asks for its level at once.
        ready = test::WaitUntil([&] { return !window->Stream.empty() && window->AwaitedLevels.Count() == 0; }, 60000);
        parent = window->FindNode({1, 10});
        ready = ready && parent && parent->ChildCount() == kChildren;
    }
    ~Setup() {
        window.reset();
        SetOpenDatabases(nullptr);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// The shared set-up, or null with the benchmark skipped when the server gave no level.
Setup* ReadySetup(benchmark::State& state) {
    Setup& s = TheSetup();
    if (s.ready) return &s;
    state.SkipWithError("no server level");
    return nullptr;
}

void BM_LevelShownSorted(benchmark::State& state) {
    Setup* ready = ReadySetup(state);
    if (!ready) return;
    Setup& s = *ready;
    TPrcResponse response;
    response.StreamName = s.window->StreamName;
    for (auto _ : state) {
        s.window->AwaitedLevels.AddNode(s.parent);
        response.Stream = s.window->Stream;
        s.window->TfrmObjects4::ProcessStream(response);
        if (s.parent->ChildCount() != kChildren) state.SkipWithError("level not shown");
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_LevelShownSorted)->Unit(benchmark::kMillisecond);

// The same answer without its rows: merged, it empties the level.
std::string WithoutRows(const std::string& stream) {
    const size_t first = stream.find("<R>"), last = stream.rfind("</R>");
    if (first == std::string::npos || last == std::string::npos) return stream;
    return stream.substr(0, first) + stream.substr(last + 4);
}

// From the answer to its first rows painted, into a level that held none.
void BM_LevelFirstRowsInTheWindow(benchmark::State& state) {
    Setup* ready = ReadySetup(state);
    if (!ready) return;
    Setup& s = *ready;
    TPrcResponse response;
    response.StreamName = s.window->StreamName;
    const std::string empty = WithoutRows(s.window->Stream);
    TVirtualStringTree* tree = s.window->vstTree;
    tree->resize(kPaneWidth, kPaneHeight);
    for (auto _ : state) {
        state.PauseTiming();
        s.window->AwaitedLevels.AddNode(s.parent);
        response.Stream = empty;
        s.window->TfrmObjects4::ProcessStream(response);
        if (s.parent->ChildCount() != 0) state.SkipWithError("level not emptied");
        state.ResumeTiming();
        s.window->AwaitedLevels.AddNode(s.parent);
        response.Stream = s.window->Stream;
        s.window->TfrmObjects4::ProcessStream(response);
        benchmark::DoNotOptimize(tree->grab());
        if (s.parent->ChildCount() != kChildren) state.SkipWithError("level not shown");
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_LevelFirstRowsInTheWindow)->Unit(benchmark::kMillisecond);

// The floor of the above: the answer parsed, its names put into a model
// under one expanded item and the first rows painted by a bare QTreeView.
void BM_LevelFirstRowsInABareTreeView(benchmark::State& state) {
    Setup* ready = ReadySetup(state);
    if (!ready) return;
    Setup& s = *ready;
    const std::string& stream = s.window->Stream;
    QTreeView view;
    view.setHeaderHidden(true);
    view.resize(kPaneWidth, kPaneHeight);
    for (auto _ : state) {
        QStandardItemModel model;
        auto* parent = new QStandardItem(QStringLiteral("Parent"));
        model.appendRow(parent);
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        QList<QStandardItem*> rows;
        for (const XmlNode& row : doc.root().children("R"))
            rows.append(new QStandardItem(QString::fromStdString(row.child("NAME").text())));
        parent->appendRows(rows);
        view.setModel(&model);
        view.expand(model.index(0, 0));
        benchmark::DoNotOptimize(view.grab());
        if (rows.size() != kChildren) state.SkipWithError("rows missing");
        view.setModel(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_LevelFirstRowsInABareTreeView)->Unit(benchmark::kMillisecond);

void BM_LevelReaderAlone(benchmark::State& state) {
    Setup* ready = ReadySetup(state);
    if (!ready) return;
    Setup& s = *ready;
    const std::string& stream = s.window->Stream;
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(stream.data(), static_cast<int>(stream.size()), "objectChildren",
                                                     nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
        int nodes = 0;
        while (xmlTextReaderRead(reader) == 1) {
            benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
            ++nodes;
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(nodes);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_LevelReaderAlone)->Unit(benchmark::kMillisecond);

}  // namespace
