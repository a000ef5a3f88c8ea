// The scripts' text reader over 100,000 delimited lines next to a plain
// std::getline split of the same file: what the reader's rules (line ends,
// quotes, the code page, padding) cost.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/ui/scripting/glue/script_table_files.h"
#include "support/temp_dir.h"

namespace {

using namespace kx;

// Data lines only; the heading line comes on top, so the file has 100,001 lines.
constexpr int kLines = 100000;

// dir is declared before path because the initializer of path uses it.
struct TTextFile {
    test::TempDir dir;
    std::string path = (dir / "rows.csv").string();
    TTextFile() {
        std::string text = "ID;NAME;CITY;NOTE\r\n";
        for (int i = 0; i < kLines; ++i)
            text += std::to_string(i) + ";\"Jm\xE9no " + std::to_string(i) + "\";Brno;pozn\xE1mka " + std::to_string(i % 97) + "\r\n";
        test::WriteFile(path, text);
    }
};

// The first call writes the file, and both benchmarks make it before their loops, so writing isn't
// timed.
TTextFile& File() {
    static TTextFile file;
    return file;
}

void BM_ReadTxtFileIntoArray(benchmark::State& state) {
    const std::string& path = File().path;
    for (auto _ : state) {
        // A fresh table each round, so rows don't add up and no memory is reused.
        TScriptTable rows;
        std::string err;
        ReadTxtFileIntoArray(path, rows, err, false, "\"", ";", "");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadTxtFileIntoArray)->Unit(benchmark::kMillisecond);

void BM_GetlineSplit(benchmark::State& state) {
    const std::string& path = File().path;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::vector<std::string>> rows;
        std::string line;
        while (std::getline(in, line)) {
            // getline cuts at the LF only, and a binary stream keeps the CR, which would otherwise
            // stay in the last cell.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> cells;
            std::stringstream split(line);
            // Splits at every semicolon and leaves the quotes in the cell. That gives four cells a
            // line here because no quoted name contains a semicolon.
            std::string cell;
            while (std::getline(split, cell, ';')) cells.push_back(cell);
            // cells is made anew for each line, so it can be moved from without a copy of its
            // strings.
            rows.push_back(std::move(cells));
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_GetlineSplit)->Unit(benchmark::kMillisecond);

}  // namespace
