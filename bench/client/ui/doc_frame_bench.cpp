// A 20 MB document shown by the document host from its cache (the server's
// CRC compared with the working file's) next to the same document
// downloaded from the real server over loopback. Both include the host's
// fixed step delays (two 50 ms timer steps each), as a user sees them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <random>

#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "qt_bench_app.h"

namespace {

using namespace kx;

constexpr size_t kDocumentBytes = 20u << 20;

QApplication& App() { return bench::BenchApplication("doc_frame_bench"); }

// One server and one value for every run.
struct Setup {
    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    TObjPropData data;

    Setup() {
        App();
        InitClientFolders();
        srv.Start();
        std::string bytes = "%PDF-1.4\n";
        std::mt19937 random(7);
        bytes.reserve(kDocumentBytes);
        while (bytes.size() < kDocumentBytes) bytes.push_back(static_cast<char>(random()));
        srv.StoreValue("pdf", bytes);
        data = srv.PropData(10, "pdf");
    }

    // Binds a new host, loads the value and waits until it is shown.
    bool Show() {
        TfrmDocFrame host;
        TfrmDocFrame::TBinding binding;
        binding.Key = srv.Key();
        binding.PropData = &data;
        host.Initialize(nullptr, srv.rec.get(), binding, {});
        host.BeginLoad();
        return test::WaitUntil([&] { return !host.IsLoading(); }, 120000) && host.ErrorText().empty();
    }
    std::filesystem::path WorkingFile() const {
        return std::filesystem::path(ClientFolders().CacheFolder) / ("objprop_0_" + std::to_string(srv.row) + ".pdf");
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void DocShownFromCache(benchmark::State& state) {
    Setup& s = Shared();
    if (!s.Show()) state.SkipWithError("first load failed");
    for (auto _ : state)
        if (!s.Show()) state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDocumentBytes));
}
BENCHMARK(DocShownFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void DocDownloaded(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove(s.WorkingFile(), ec);
        state.ResumeTiming();
        if (!s.Show()) state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDocumentBytes));
}
BENCHMARK(DocDownloaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
