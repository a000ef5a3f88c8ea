// The tree view window's answer of 10,000 rows: shown in the window (the
// loader over its tree, the counts and the focus) next to the loader alone
// over the in-memory tree.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "client/core/records/node_tree.h"
#include "client/ui/views/view_tree_window.h"

namespace {

using namespace kx;

QApplication& App() {
    static int argc = 1;
    static char name[] = "view_tree_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

const std::string& Answer() {
    static const std::string answer = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERYRESULT><OBJECTS cqrds=\"1\">";
        for (int i = 0; i < 10000; ++i)
            text += "<R><SOL_ID>101</SOL_ID><OBJECT_ID>" + std::to_string(i + 1) + "</OBJECT_ID><NAME>Faktura " +
                    std::to_string((i * 7919) % 10000) + "</NAME><CSOL_ID>101</CSOL_ID><CLASS_ID>5</CLASS_ID></R>";
        return text + "</OBJECTS></QUERYRESULT>";
    }();
    return answer;
}

void BM_ViewResultShown(benchmark::State& state) {
    App();
    TfrmView_Tree window;
    for (auto _ : state) {
        window.Nodes.Clear();
        window.ApplyResult(Answer());
    }
    state.counters["rows"] = window.vstList->TotalCount();
}
BENCHMARK(BM_ViewResultShown)->Unit(benchmark::kMillisecond);

void BM_ViewResultLoaderAlone(benchmark::State& state) {
    TMemoryNodeTree<TCommonData> tree;
    for (auto _ : state) {
        tree.Clear();
        LoadUniViewResult(Answer(), tree, TUniViewContext{}, true, nullptr);
    }
}
BENCHMARK(BM_ViewResultLoaderAlone)->Unit(benchmark::kMillisecond);

}  // namespace
