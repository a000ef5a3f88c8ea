// The union of two selections of 20,000 objects each (half of them shared)
// next to loading one of them into an empty list (mode 0), through the rows
// of the selections window's objects list.
#include <benchmark/benchmark.h>

#include <string>

#include "client/ui/selections/object_rows.h"

namespace {

using namespace kx;

constexpr int kObjects = 20000;

std::string Selection(int first) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>";
    for (int id = first; id < first + kObjects; ++id)
        xml += "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + std::to_string(id) +
               "</OBJECT_ID><NAME type=\"string\">Objekt " + std::to_string(id) +
               "</NAME><CSOL_ID type=\"integer\">1</CSOL_ID><CLASS_ID type=\"integer\">2</CLASS_ID>"
               "<ICON_ID type=\"integer\">3</ICON_ID><STATE_FLAG type=\"integer\">0</STATE_FLAG></R>";
    return xml + "</DATASET>";
}

void BM_LoadOneSelection(benchmark::State& state) {
    const std::string first = Selection(1);
    for (auto _ : state) {
        TObjectRows rows;
        rows.LoadObjects(first, ooReplace);
        benchmark::DoNotOptimize(rows.Count());
    }
}
BENCHMARK(BM_LoadOneSelection)->Unit(benchmark::kMillisecond);

void BM_UnionOfTwoSelections(benchmark::State& state) {
    const std::string first = Selection(1), second = Selection(1 + kObjects / 2);
    for (auto _ : state) {
        TObjectRows rows;
        rows.LoadObjects(first, ooReplace);
        rows.LoadObjects(second, ooUnion);
        if (rows.Count() != size_t(kObjects + kObjects / 2)) state.SkipWithError("wrong union");
    }
}
BENCHMARK(BM_UnionOfTwoSelections)->Unit(benchmark::kMillisecond);

}  // namespace

