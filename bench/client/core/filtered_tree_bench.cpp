// The filtered object tree filling 10,000 matches from canned 100-row pages,
// each page's matches under one ancestor that a further request brings,
// next to reading the same pages alone. The ratio is the loader's own cost
// (key index, tree inserts, moves) over the parsing it cannot avoid.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/filtered_tree_cmm.h"
#include "client/core/records/record_readers.h"
#include "common/xml/xml_document.h"

namespace {

using namespace kx;

constexpr int kPages = 100;
constexpr int kRows = 100;

// QCoreApplication keeps references to argc and argv, so both are static like the application
// itself.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "filtered_tree_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The name goes into the XML unescaped, so it must not contain characters such as & or <.
std::string Row(int id, int parent, const std::string& name) {
    std::ostringstream out;
    out << "<R><OBJECT_ID>" << id << "</OBJECT_ID><LAST_UPDATE>2024-01-02 03:04:05</LAST_UPDATE><CSOL_ID>17"
        << "</CSOL_ID><CLASS_ID>4</CLASS_ID><ICON_ID>9</ICON_ID><NAME>" << name << "</NAME><STATE_FLAG>0"
        << "</STATE_FLAG><SYSTEM_FLAG>0</SYSTEM_FLAG><SOL_ID>17</SOL_ID><PARENT_ID>" << parent
        << "</PARENT_ID><ORDER_ID>1</ORDER_ID><R_SELECT>1</R_SELECT><R_UPDATE>1</R_UPDATE><R_MOVE>1</R_MOVE></R>";
    return out.str();
}

// Page p: 100 matches under the object 1000000 + p; its ancestor answer.
struct Pages {
    // The two vectors run in parallel: ancestors[p] holds the parent of all the rows in pages[p].
    std::vector<std::string> pages, ancestors;
    Pages() {
        for (int p = 0; p < kPages; ++p) {
            std::string page = "<DATASET>";
            // Row 5 of page 2 gets id 2 * 100 + 5 + 1 = 206 and parent 1000002. Match ids run from
            // 1 to 10000 and so never meet the ancestor ids, which start at 1000000.
            for (int i = 0; i < kRows; ++i) page += Row(p * kRows + i + 1, 1000000 + p, "Match " + std::to_string(i));
            pages.push_back(page + "</DATASET>");
            ancestors.push_back("<DATASET>" + Row(1000000 + p, 0, "Parent") + "</DATASET>");
        }
    }
};

const Pages& Canned() {
    static const Pages pages;
    return pages;
}

void FilteredTreeFill(benchmark::State& state) {
    App();
    const Pages& canned = Canned();
    TConnectionRec rec;
    rec.DbVersion = {4, 0, 0, 0};
    std::string lastId;
    InitConnectionRec(
        rec, nullptr,
        [&](TConnectionData*, const std::string&, const std::string&, const std::string& id) {
            // Nothing is sent. The id of the latest request is kept so that answer() can address
            // its reply to it, and the request is reported as queued.
            lastId = id;
            return static_cast<int>(srQueued);
        },
        [](TConnectionData*, std::string_view, const std::string&, const std::string&, const std::string&, int) {
            return static_cast<int>(srRefused);
        });
    // Delivers canned bytes as the reply to the request seen last, so the loader must have made
    // its next request before each call.
    auto answer = [&](const std::string& bytes) {
        TPrcResponse r;
        r.Event = "stream";
        r.StreamRequesterId = lastId;
        r.Stream = bytes;
        rec.Socket->DispatchStreamResponse(r, lastId);
    };
    // Tree and loader are new in each iteration, so building and destroying them is part of the
    // measured time.
    for (auto _ : state) {
        TMemoryNodeTree<TSelObjectData> tree;
        TFilteredTreeCMM loader(kRows);
        loader.SetConnection(&rec);
        loader.SetTarget(17, &tree, "obj.NAME starting 'M'");
        loader.Execute();
        // Each page is followed by the ancestor its rows hang under, so one pass answers two
        // requests.
        for (int p = 0; p < kPages; ++p) {
            answer(canned.pages[p]);
            answer(canned.ancestors[p]);
        }
        // The last canned page is full, with 100 rows, so an empty dataset follows it to say that
        // no matches are left.
        answer("<DATASET/>");
        // Each page adds 100 matches and one ancestor, 100 * 101 = 10100 nodes in all. A lost or
        // misdirected answer shows up here instead of as a fast result.
        if (tree.TotalCount() != kPages * (kRows + 1)) state.SkipWithError("the tree is not complete");
        // The loader lets go of the connection before it is destroyed. It is declared after the
        // tree, so it goes first, while the tree it fills still exists.
        loader.SetConnection(nullptr);
    }
    FreeConnectionRec(rec);
    state.SetItemsProcessed(state.iterations() * kPages * kRows);
}
BENCHMARK(FilteredTreeFill)->Unit(benchmark::kMillisecond);

void ParsePagesAlone(benchmark::State& state) {
    const Pages& canned = Canned();
    for (auto _ : state) {
        size_t rows = 0;
        for (int p = 0; p < kPages; ++p)
            for (const std::string* bytes : {&canned.pages[p], &canned.ancestors[p]}) {
                const XmlDocument doc = XmlDocument::LoadMemory(*bytes, "page");
                for (const XmlNode& row : doc.select("//DATASET/R")) {
                    TObjectData data;
                    ReadObjectData(4, row, &data);
                    benchmark::DoNotOptimize(data);
                    // This counts ancestors too and reaches 10100, but the reported items are the
                    // 10000 matches, as in FilteredTreeFill, so the two rates compare directly.
                    ++rows;
                }
            }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kRows);
}
BENCHMARK(ParsePagesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
