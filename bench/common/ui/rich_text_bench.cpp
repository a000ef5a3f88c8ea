// Reading and writing a 5 MB RTF document with our reader and writer next
// to Qt's own HTML reading and writing of the same content: what RTF costs
// over the format Qt knows natively.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextDocument>

#include <string>

#include "common/ui/richtext/rtf_reader.h"
#include "common/ui/richtext/rtf_writer.h"

namespace {

// Four benchmarks work on one generated RTF text and on one HTML text obtained by reading that RTF
// into a QTextDocument. Both texts are function-local statics, built on first use and kept until
// the process ends. As the HTML comes out of kx::ReadRtf, it holds what that reader put into the
// document. Every benchmark calls App() first, so the application object exists before a document
// does.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "rich_text_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// Paragraphs of Czech text in runs of changing formats, with lists and
// colours, about 5 MB.
const std::string& FiveMegabytes() {
    static const std::string rtf = [] {
        std::string text =
            "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}"
            "{\\f1\\fswiss\\fcharset238 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "\\viewkind4\\uc1";
        // The size is tested before each paragraph, so the last one is always whole and the text
        // ends slightly above 5,000,000 bytes.
        for (int p = 0; text.size() < 5'000'000; ++p) {
            // The test for 7 comes first: paragraphs 0, 7 and 21 are list items, 3 and 6 are
            // centred, 1 and 2 are plain.
            text += p % 7 == 0 ? "\\pard{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360 "
                               : p % 3 == 0 ? "\\pard\\qc " : "\\pard ";
            for (int r = 0; r < 8; ++r) {
                switch (r % 4) {
                    case 0: text += "\\b P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\u269\\'63k\\'fd k\\'f9\\'f2\\b0  "; break;
                    case 1: text += "\\i \\'fap\\u283\\'3fl \\'ef\\'e1belsk\\'e9 \\'f3dy\\i0  "; break;
                    case 2: text += "\\cf1\\f1\\fs20 obchodn\\'ed smlouva \\'e8. " + std::to_string(p) + "\\cf0\\f0\\fs16  "; break;
                    default: text += "\\ul b\\'ec\\'9en\\'fd text\\ulnone  odstavce s tabul\\'e1torem\\tab konec "; break;
                }
            }
            text += "\\par\r\n";
        }
        // The brace closes the group opened by {\rtf1.
        return text + "}";
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State& state) {
    App();
    for (auto _ : state) {
        // A new document per pass keeps content from piling up; BM_SetHtml does the same, so both
        // pay for creating and destroying one.
        QTextDocument document;
        benchmark::DoNotOptimize(kx::ReadRtf(FiveMegabytes(), document));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FiveMegabytes().size()));
}

void BM_WriteRtf(benchmark::State& state) {
    App();
    QTextDocument document;
    kx::ReadRtf(FiveMegabytes(), document);
    for (auto _ : state) benchmark::DoNotOptimize(kx::WriteRtf(document));
}

// The same content as Qt's HTML.
const QString& SameAsHtml() {
    static const QString html = [] {
        QTextDocument document;
        kx::ReadRtf(FiveMegabytes(), document);
        return document.toHtml();
    }();
    return html;
}

void BM_SetHtml(benchmark::State& state) {
    App();
    // Fetched before the loop, so that making the HTML is not timed.
    const QString& html = SameAsHtml();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
}

void BM_ToHtml(benchmark::State& state) {
    App();
    QTextDocument document;
    document.setHtml(SameAsHtml());
    for (auto _ : state) benchmark::DoNotOptimize(document.toHtml());
}

BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToHtml)->Unit(benchmark::kMillisecond);

}  // namespace
