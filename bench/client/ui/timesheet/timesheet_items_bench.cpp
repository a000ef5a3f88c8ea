// ReadItems of a 20,000-row tsItems reply (two groups, a week of items)
// next to the DATASET reader alone: the document loaded and every column
// of every row read as text.
#include <benchmark/benchmark.h>

#include <string>

#include "client/ui/timesheet/data/timesheet_replies.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "common/xml/xml_document.h"

namespace {

// Both benchmarks read one shared reply string, so their times differ by the work done and not by
// the input. The first loads the document and adds up the lengths of names and texts; the second
// hands the same string to ReadItems together with a fresh planner source. Both count kRows items
// per pass, so their item rates compare directly.
constexpr int kRows = 20000;

// The string is built on the first call and kept; both benchmarks fetch it before their loops, so
// building it is not timed.
const std::string& BenchReply() {
    static const std::string reply = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DATASET>";
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            // Monday to Friday of one week, from 10:00 to 21:00.
            const std::string day = "2024-03-0" + std::to_string(4 + i % 5), hour = std::to_string(10 + i % 12);
            // Row 13, for example, gets group 1, 2024-03-07 from 11:00 to 11:30, mark 1 and room
            // 13. The text is plain ASCII, so its bytes are valid under the declared windows-1250.
            xml += "<R group=\"" + std::to_string(i % 2) + "\" sid=\"0\"><SOL_ID type=\"integer\">1</SOL_ID>"
                   "<OBJECT_ID type=\"integer\">" + n + "</OBJECT_ID><TITLE type=\"string\">Porada " + n +
                   "</TITLE><TIME_FROM type=\"string\">" + day + " " + hour + ":00:00</TIME_FROM>"
                   "<TIME_TO type=\"string\">" + day + " " + hour + ":30:00</TIME_TO><MARK type=\"integer\">" +
                   std::to_string(i % 6) + "</MARK><ROOM_NO type=\"string\">" + std::to_string(i % 40) +
                   "</ROOM_NO><HAS_ACCESS type=\"integer\">1</HAS_ACCESS></R>";
        }
        return xml + "</DATASET>";
    }();
    return reply;
}

void BM_DataSetReader(benchmark::State& state) {
    const std::string& reply = BenchReply();
    for (auto _ : state) {
        const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(reply);
        size_t bytes = 0;
        for (const kx::XmlNode& row : doc.root().children("R")) {
            // The sizes are summed so that the strings are really fetched; the sum itself has no
            // meaning.
            bytes += row.attr("group").size() + row.attr("sid").size();
            for (const kx::XmlNode& column : row.children()) bytes += column.name().size() + column.text().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadItems(benchmark::State& state) {
    const std::string& reply = BenchReply();
    kx::TSPPlannerResources resources;
    resources.Add("Sál");
    resources.Add("Kancelář");
    const std::vector<kx::PTreeNode> definitions;
    for (auto _ : state) {
        // A new source for each pass, so that Count() below speaks of this pass alone.
        kx::TSPCustomSource source;
        source.ItemClass = [] { return new kx::TTSPlanItem; };
        kx::TItemsReading reading{source, &resources, definitions, {}, {}};
        const kx::TTimeSheetReadResult result = kx::ReadItems(reply, reading);
        // A reply that failed or came out short is reported as an error, not as a good time.
        if (result.Failed || source.Count() != kRows) state.SkipWithError("the reply did not read whole");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_DataSetReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItems)->Unit(benchmark::kMillisecond);

}  // namespace
