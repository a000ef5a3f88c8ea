// A 5 MB preview container: unpacking it alone, and the preview frame
// showing it (unpacking, then loading its main file in the engine).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <random>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/preview/preview_frame.h"
#include "common/files/folders.h"
#include "common/streams/hk_streams.h"
#include "common/templates/reports/report_streams.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The main page, its picture files and a style sheet: 5 MB in all.
const std::string& Container() {
    // Built once, on first use. The fixed seed gives the same bytes in every run, which keeps
    // results comparable.
    static const std::string container = [] {
        std::mt19937 random(7);
        THKStreams streams;
        std::string page = "<html><head><title>Nahled</title><link rel=\"stylesheet\" href=\"s.css\"></head><body>";
        // These names have to match the streams added below, p0.bin to p3.bin, for the page to
        // find its pictures.
        for (int i = 0; i < 4; ++i) page += "<img src=\"p" + std::to_string(i) + ".bin\">";
        page += std::string(200000, 'x') + "</body></html>";
        streams.AddStream("INLINEREPORT_Main.htm", page);
        streams.AddStream("s.css", "body{margin:0}");
        // Four files of 1,200,000 bytes plus the 200,000 characters of the page make up the 5 MB.
        for (int i = 0; i < 4; ++i) {
            std::string bytes(1200000, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            streams.AddStream("p" + std::to_string(i) + ".bin", bytes);
        }
        // Has to be set before SaveToString, which builds the container from the streams as they
        // stand.
        streams.Compressed = false;
        return streams.SaveToString();
    }();
    return container;
}

// Runs the event loop of this thread until done holds, because page loading reports its progress
// through events. The condition is tested before the clock, so one that already holds returns true
// at once; after 30 seconds the result is false.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_ExtractPreviewContainer(benchmark::State& state) {
    const test::TempDir dir;
    const std::string& container = Container();
    // Each round unpacks into the same folder, so from the second on the files are already there.
    for (auto _ : state) {
        std::string mainFile;
        ExtractReportStreams(container, dir.str(), mainFile);
        benchmark::DoNotOptimize(mainFile);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(container.size()));
}
BENCHMARK(BM_ExtractPreviewContainer)->Unit(benchmark::kMillisecond);

void BM_ShowPreviewContainer(benchmark::State& state) {
    QWidget host;
    new QVBoxLayout(&host);
    // Both the layout and the frame are children of host, which deletes them; host stays on the
    // stack for the whole benchmark.
    auto* frame = new TfrmPreviewFrame(&host, &host);
    host.resize(640, 480);
    host.show();
    frame->Current.Kind = 1;
    frame->Current.Key = {2, 1508};
    const std::string& container = Container();
    for (auto _ : state) {
        // The waiting page replaces the page of the round before. Without it the title would still
        // be "Nahled" and the wait below could end before the new page had loaded. Showing it
        // counts in the measured time.
        frame->ShowMessagePage(TfrmPreviewFrame::mkText, "wait");
        WaitFor([&] { return frame->wbPreview->ReadyState() == 4; });
        TPrcResponse reply;
        reply.IsMfStream = true;
        reply.Stream = container;
        frame->ProcessStream(reply);
        // Ready state 4 alone proves nothing here, since the waiting page reaches it too; the
        // title tells the two pages apart.
        if (!WaitFor([&] { return frame->wbPreview->title() == "Nahled" && frame->wbPreview->ReadyState() == 4; }))
            state.SkipWithError("the page did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(container.size()));
}
BENCHMARK(BM_ShowPreviewContainer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx

// A main of its own is needed because the environment and the attribute below must be in place
// before the QApplication is constructed.
int main(int argc, char** argv) {
    // Set only when absent, so a caller can still choose another platform plugin or other engine
    // flags.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The folder lives until main returns, and KX_USER_DIR names it before InitClientFolders runs.
    const kx::test::TempDir roots;
    qputenv("KX_USER_DIR", QByteArray::fromStdString(roots.str()));
    kx::InitClientFolders();
    // Comes after the QApplication, which takes the Qt options out of argc and argv, so the
    // benchmark library sees only the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
