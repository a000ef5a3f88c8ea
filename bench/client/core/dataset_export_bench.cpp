// A DATASET document of 100,000 rows by 5 columns written as a dBase table
// next to the same document written as semicolon text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "client/core/exports/xml_export.h"

namespace {

// The static local is built on the first call, before either timing loop starts, and both
// benchmarks then export this one parsed document. It is handed out by non-const reference, so
// anything an export changed in it would carry over into later iterations.
kx::XmlDocument& BenchDocument() {
    static kx::XmlDocument doc = [] {
        std::string xml = "<DATASET>";
        for (int i = 0; i < 100000; ++i) {
            std::string n = std::to_string(i);
            // For i = 7 the row holds "Record 7", 7, 7.25 and "C7"; only WHEN is the same in all
            // rows.
            xml += "<R><NAME type=\"string\">Record " + n + "</NAME><RPL_GUID_ID type=\"integer\">" + n +
                   "</RPL_GUID_ID><PRICE type=\"float\">" + n + ".25</PRICE><WHEN type=\"datetime\">2024-03-01 "
                   "14:30:00</WHEN><CODE type=\"string\">C" + n + "</CODE></R>";
        }
        return kx::XmlDocument::LoadMemory(xml + "</DATASET>");
    }();
    return doc;
}

// The process id in the name keeps two runs at the same time from writing to one file.
std::filesystem::path BenchFile(const char* extension) {
    return std::filesystem::temp_directory_path() / ("kx_export_bench_" + std::to_string(getpid()) + extension);
}

void BM_ExportDbf(benchmark::State& state) {
    kx::XmlDocument& doc = BenchDocument();
    std::filesystem::path file = BenchFile(".dbf");
    for (auto _ : state) kx::ExportDatasetToDbf(doc, file);
    std::filesystem::remove(file);
    // The 100000 repeats the loop bound in BenchDocument, so the two must change together.
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ExportText(benchmark::State& state) {
    kx::XmlDocument& doc = BenchDocument();
    std::filesystem::path file = BenchFile(".csv");
    for (auto _ : state) kx::ExportDatasetToText(doc, file);
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * 100000);
}

}  // namespace

BENCHMARK(BM_ExportDbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);
