// Setting and counting check marks over a large tree, next to a plain walk
// of the same nodes: what the tree's bookkeeping costs over the walk itself.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/ui/virtual_tree/vt_utils.h"

namespace {

// Three passes are timed over one static tree, which BigTree() fills on its first call and hands
// out by reference afterwards. The marks are shared state: what BM_SetCheckStateAll leaves in the
// nodes is what a benchmark run after it will meet.
QApplication& App() {
    static int argc = 1;
    static char name[] = "vt_check_state_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// 1,000 top-level nodes of 99 children each: 100,000 nodes.
kx::TVirtualStringTree& BigTree() {
    // The application is made before the static tree; as statics are destroyed in reverse order,
    // it also outlives the tree.
    App();
    static kx::TVirtualStringTree tree;
    static bool built = false;
    if (!built) {
        tree.CheckSupport = true;
        for (int i = 0; i < 1000; ++i) {
            kx::PVirtualNode top = tree.AddChild(nullptr);
            for (int j = 0; j < 99; ++j) tree.AddChild(top);
        }
        built = true;
    }
    return tree;
}

void BM_PlainWalk(benchmark::State& state) {
    auto& tree = BigTree();
    for (auto _ : state) {
        int n = 0;
        // Summing the states makes the walk read every node it visits, and the sum gives
        // DoNotOptimize a result to keep.
        for (kx::PVirtualNode node = tree.GetFirst(); node; node = tree.GetNext(node)) n += node->CheckState;
        benchmark::DoNotOptimize(n);
    }
}

void BM_SetCheckStateAll(benchmark::State& state) {
    auto& tree = BigTree();
    bool on = false;
    for (auto _ : state) {
        // Each pass asks for the opposite of the one before, checked first and then unchecked, so
        // no pass repeats the state just set.
        on = !on;
        kx::VTSetCheckStateAll(&tree, on ? kx::csCheckedNormal : kx::csUncheckedNormal, false);
    }
}

void BM_CountCheckState(benchmark::State& state) {
    auto& tree = BigTree();
    for (auto _ : state) benchmark::DoNotOptimize(kx::VTCountCheckState(&tree, kx::csCheckedNormal, false, true));
}

BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetCheckStateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountCheckState)->Unit(benchmark::kMillisecond);

}  // namespace
