// The objects window's export of 10,000 siblings: as a dBase table (with its
// memo file) next to the indented XML save of the same DATASET document,
// each through the window's ExportToFile as the export action runs it, and
// the document alone that both build first.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <memory>

#include "client/ui/objects/objects_window.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace {

using namespace kx;

constexpr int kSiblings = 10000;

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are static
// like the application itself.
QApplication& App() {
    static int argc = 1;
    static char name[] = "object_export_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Members are destroyed in reverse order, so the window goes before the folders it was built over.
struct Setup {
    test::TestFolderRoots roots;
    test::TempDir dir;
    std::unique_ptr<TfrmObjects4> window;

    Setup() {
        // The application has to exist before the first widget. As its static is completed inside
        // this constructor, it is also destroyed after the shared Setup, and the window never
        // outlives it.
        App();
        InitClientFolders();
        window = std::make_unique<TfrmObjects4>();
        // The one top-level node; all the siblings hang under it.
        PVirtualNode parent = static_cast<PVirtualNode>(window->Nodes->AddChild(nullptr));
        window->NodeData(parent)->Key = {1, 10};
        for (int i = 0; i < kSiblings; ++i) {
            PVirtualNode node = static_cast<PVirtualNode>(window->Nodes->AddChild(parent));
            TObjectData& data = *window->NodeData(node);
            // Keys run from {1, 100} to {1, 10099} and so never meet the parent's {1, 10}.
            data.Key = {1, 100 + i};
            data.ParentKey = {1, 10};
            data.ClassKey = {1, 2};
            // Name and note hold letters outside ASCII, so the exports have text to convert and
            // not just copy.
            data.Name = "Položka " + std::to_string(i);
            data.ClassName = "Item";
            data.Note = "Poznámka k položce " + std::to_string(i);
            data.LevelIndex = i;
        }
        // ExportToFile is given a path and no node, so the focus is set here, on a sibling and not
        // on the parent, before an export runs.
        window->vstTree->SetFocusedNode(window->vstTree->GetFirstChild(parent));
    }
};

// Built on the first call and then shared, so filling the tree stays outside the timed loops.
Setup& Shared() {
    static Setup setup;
    return setup;
}

// The two export benchmarks differ only in the file name passed here. From the second round on,
// the export meets the file left by the round before.
void Export(benchmark::State& state, const char* name) {
    Setup& s = Shared();
    const std::filesystem::path file = s.dir.path() / name;
    for (auto _ : state) {
        s.window->ExportToFile(file);
        // This file_size overload throws when the file is missing, so an export that wrote nothing
        // can't pass as a fast one.
        benchmark::DoNotOptimize(std::filesystem::file_size(file));
    }
    state.SetItemsProcessed(state.iterations() * kSiblings);
}

// The DATASET document alone, which both exports build first.
void BM_ObjectExportDocument(benchmark::State& state) {
    Setup& s = Shared();
    // GetFirst returns the parent, the only top-level node, so the walk starts above the siblings.
    // The lambda may hold s by reference because the Setup is static.
    TTreeWalk walk;
    walk.ParentNode = s.window->vstTree->GetFirst();
    walk.ObjectOf = [&s](PVirtualNode node) -> const TObjectData* { return s.window->NodeData(node); };
    for (auto _ : state) benchmark::DoNotOptimize(ExportTreeToDatasetXML(s.window->vstTree, walk, "", false, false));
    state.SetItemsProcessed(state.iterations() * kSiblings);
}

void BM_ObjectExportDbf(benchmark::State& state) { Export(state, "objects.dbf"); }
void BM_ObjectExportXml(benchmark::State& state) { Export(state, "objects.xml"); }

BENCHMARK(BM_ObjectExportDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectExportDbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectExportXml)->Unit(benchmark::kMillisecond);

}  // namespace
