// A 100,000-row semicolon file (5 columns, some quoted) read into the
// import's source table next to a plain std::getline split of the same
// text, the floor any reader of it stands on.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/core/import/import_text_source.h"

namespace {

// Both benchmarks read this one static text, so their byte rates have the same base.
const std::string& BenchText() {
    static const std::string text = [] {
        std::string csv;
        for (int i = 0; i < 100000; ++i) {
            std::string n = std::to_string(i);
            // The street is quoted because it contains the separator. Row 7 reads Record 7;"Street
            // 7; Prague";7.25;2024-03-01 14:30:00;C7 and has five columns, though it has five
            // semicolons.
            csv += "Record " + n + ";\"Street " + n + "; Prague\";" + n + ".25;2024-03-01 14:30:00;C" + n + "\r\n";
        }
        return csv;
    }();
    return text;
}

void BM_ImportSeparatedText(benchmark::State& state) {
    kx::TSeparatedOptions options;
    for (auto _ : state) {
        // Decoding the bytes and splitting the decoded text are timed together, since an import
        // needs both.
        kx::TImportText text = kx::DecodeImportText(BenchText(), 65001, 4);
        kx::TImportSourceTable table = kx::ParseSeparatedText(text.text, options);
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BenchText().size()));
}
BENCHMARK(BM_ImportSeparatedText)->Unit(benchmark::kMillisecond);

// This split knows nothing of quotes: the street falls into two cells, so a row gives six, and the
// carriage return stays on the last one. It measures bare line and cell copying and is no
// reference for the parsed result.
void BM_GetlineSplit(benchmark::State& state) {
    for (auto _ : state) {
        std::istringstream in(BenchText());
        std::vector<std::vector<std::string>> rows;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::istringstream cellsIn(line);
            std::string cell;
            while (std::getline(cellsIn, cell, ';')) cells.push_back(cell);
            rows.push_back(std::move(cells));
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BenchText().size()));
}
BENCHMARK(BM_GetlineSplit)->Unit(benchmark::kMillisecond);

}  // namespace
