// A 5 MB windows-1250 text shown by the text frame (bytes decoded into the
// editor, the highlighter chosen by the extension) next to only reading the
// same file's bytes: what showing a text costs over reading it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/ui/documents/doc_text.h"
#include "qt_bench_app.h"

namespace {

using namespace kx;

constexpr size_t kTextBytes = 5u << 20;

QApplication& App() { return bench::BenchApplication("doc_text_bench"); }

// Lines of Czech text in windows-1250 with CR LF, written once per run.
const std::filesystem::path& TextFile() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() / "kx_doc_text_bench.txt";
        std::string text;
        text.reserve(kTextBytes + 100);
        for (int line = 0; text.size() < kTextBytes; ++line)
            text += "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1" "belsk\xe9 \xf3" "dy, \xf8\xe1" "dek " +
                    std::to_string(line) + "\r\n";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }();
    return file;
}

void TextBytesRead(benchmark::State& state) {
    const std::string name = TextFile().string();
    for (auto _ : state) {
        std::ifstream in(name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(TextBytesRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextShownInTheFrame(benchmark::State& state) {
    App();
    const std::string name = TextFile().string();
    TfrmDocText frame;
    for (auto _ : state) {
        if (!frame.LoadFromFile(name)) state.SkipWithError("the text frame refused the file");
        QApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(TextShownInTheFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
