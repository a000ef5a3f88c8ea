// A 20 MB document shown by the document host from its cache (the server's
// CRC compared with the working file's) next to the same document
// downloaded from the real server over loopback. Both include the host's
// fixed step delays (two 50 ms timer steps each), as a user sees them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/language_files.h"
#include "support/sample_documents.h"
#include "qt_bench_app.h"

namespace {

using namespace kx;

constexpr size_t kDocumentBytes = 20u << 20;

QApplication& App() { return bench::BenchApplication("doc_frame_bench"); }

// A real one-page PDF grown to the size by an incremental update that adds
// an unreferenced stream of random bytes: the viewer opens it as it is, and
// the bytes do not compress on their way.
std::string LargePdf(size_t size) {
    std::string pdf = test::SamplePdf("Scan");
    const size_t at = pdf.rfind("startxref\n") + 10;
    const std::string previousXref = pdf.substr(at, pdf.find('\n', at) - at);
    const size_t object = pdf.size();
    const size_t length = size > object ? size - object : 0;
    pdf += "6 0 obj\n<< /Length " + std::to_string(length) + " >>\nstream\n";
    std::mt19937 random(7);
    pdf.reserve(pdf.size() + length + 200);
    for (size_t i = 0; i < length; ++i) pdf.push_back(static_cast<char>(random()));
    const size_t xref = (pdf += "\nendstream\nendobj\n").size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
    return pdf + "xref\n6 1\n" + entry + "trailer\n<< /Size 7 /Root 1 0 R /Prev " + previousXref +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// One server and one value for every run.
struct Setup {
    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    TObjPropData data;

    Setup() {
        App();
        InitClientFolders();
        // The server's own language files, so that it starts with its texts.
        test::CopyLanguageFiles(srv.server.Root() / "Langs");
        srv.Start();
        srv.StoreValue("pdf", LargePdf(kDocumentBytes));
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
