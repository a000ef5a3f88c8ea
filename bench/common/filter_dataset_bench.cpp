// Reading a filter result sheet takes time in proportion to its size: bytes
// per second of an ordinary sheet of many rows, of one attribute made of
// escaped ampersands, and of a row of 80,000 nested elements (560 KB, which
// the reader refuses once the nesting passes its bound), in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "common/templates/filters/filter_dataset.h"

namespace {

std::string RowsSheet(int rows) {
    std::string sheet = "<DATASET><COLUMNS><NAME>Název</NAME><PROPERTY key=\"7,123\">Barva</PROPERTY></COLUMNS>";
    for (int i = 0; i < rows; ++i)
        sheet += "<R><SOL_ID>3</SOL_ID><OBJECT_ID>" + std::to_string(i) +
                 "</OBJECT_ID><NAME>Objekt</NAME><PROPERTY key=\"7,123\"><DATA>modrá</DATA></PROPERTY></R>";
    return sheet + "</DATASET>";
}

std::string AmpersandsSheet(int count) {
    std::string value;
    for (int i = 0; i < count; ++i) value += "&amp;";
    return "<DATASET><COLUMNS><NAME expr=\"" + value + "\">N</NAME></COLUMNS></DATASET>";
}

std::string NestedSheet(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<X>";
        close += "</X>";
    }
    return "<DATASET><R>" + open + close + "</R></DATASET>";
}

void Read(benchmark::State& state, const std::string& sheet) {
    for (auto _ : state) {
        kx::TFilterDataSet set;
        benchmark::DoNotOptimize(set.LoadFromStream(sheet));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sheet.size()));
    state.counters["sheet_bytes"] = static_cast<double>(sheet.size());
}

void BM_Rows(benchmark::State& state) { Read(state, RowsSheet(static_cast<int>(state.range(0)))); }
void BM_AmpersandAttribute(benchmark::State& state) { Read(state, AmpersandsSheet(96000)); }
void BM_NestedRow(benchmark::State& state) { Read(state, NestedSheet(80000)); }

}  // namespace

BENCHMARK(BM_Rows)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AmpersandAttribute);
BENCHMARK(BM_NestedRow);
