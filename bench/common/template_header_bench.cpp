// Reading a template's header must not depend on the template's size: the
// header of a 200 MB report file next to that of a 2 KB one, in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/templates/template_parser.h"

namespace {

// A temporary report file of about the asked size is written, its header is read again and again
// through a new parser, and the file is deleted at the end. The two benchmarks differ in the size
// alone, so close times mean that the rest of the file does not matter.
std::string MakeTemplate(const std::string& name, size_t size) {
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
           "<REPORT name=\"Prodej\" cathegory=\"Obchod\" for=\"KARTEX\" langid=\"CZ\" version=\"4.0\" icon=\"1,2\">\n";
    const std::string row = "  <PARAMETER name=\"P\" kind=\"string\" value=\"0123456789012345678901234567890123456789\"/>\n";
    // Whole rows are written while they stay below size: with 87-byte rows, 2048 gives 23 rows or
    // 2001 bytes. The opening and closing lines are not counted.
    for (size_t written = 0; written + row.size() < size; written += row.size()) out << row;
    out << "</REPORT>\n";
    return file;
}

void ReadHeader(benchmark::State& state, size_t size) {
    // The size is part of the name, so the two benchmarks never use the same file.
    const std::string file = MakeTemplate("kx_header_bench_" + std::to_string(size) + ".rpt", size);
    for (auto _ : state) {
        kx::TTemplateParser parser = kx::TTemplateParser::ForFile(file);
        benchmark::DoNotOptimize(parser.GetHeader().Kind);
    }
    // The true size is read from the disk, and this must happen before the file is removed.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::remove(file.c_str());
}

void BM_HeaderOf2KB(benchmark::State& state) { ReadHeader(state, 2 * 1024); }
void BM_HeaderOf200MB(benchmark::State& state) { ReadHeader(state, 200 * 1024 * 1024); }

}  // namespace

BENCHMARK(BM_HeaderOf2KB);
BENCHMARK(BM_HeaderOf200MB);
