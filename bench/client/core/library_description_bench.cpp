// Reading a solution library description of 5,000 classes (each after its
// parent) and 20,000 links (class properties and themes), next to parsing
// the same document alone. The ratio is the reader's own cost (records, key
// indexes, parents and link targets) over the parsing it cannot avoid.
#include <benchmark/benchmark.h>

#include <string>

#include "client/core/library/library_description.h"
#include "common/xml/xml_utils.h"

namespace {

using namespace kx;

constexpr int kClasses = 5000, kLinks = 20000, kProperties = 500;

std::string Key(int id) {
    return "<RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>" + std::to_string(id) + "</RPL_GUID_ID>";
}

std::string LinkRow(int id, int owner, int target) {
    return "<R>" + Key(id) + "<CLASSES_DB>900</CLASSES_DB><CLASSES_ID>" + std::to_string(owner) +
           "</CLASSES_ID><PROPERTIES_DB>900</PROPERTIES_DB><PROPERTIES_ID>" + std::to_string(target) +
           "</PROPERTIES_ID></R>";
}

const std::string& Description() {
    static const std::string doc = [] {
        std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET><PROPERTIES>";
        for (int p = 0; p < kProperties; ++p)
            d += "<R><NAME>Vlastnost " + std::to_string(p) + "</NAME>" + Key(100000 + p) + "<KIND>0</KIND></R>";
        d += "</PROPERTIES><CLASSES>";
        for (int c = 0; c < kClasses; ++c) {
            d += "<R>" + Key(c + 1);
            if (c > 0)
                d += "<PARENT_CLASSES_DB>900</PARENT_CLASSES_DB><PARENT_CLASSES_ID>" + std::to_string(c / 10 + 1) +
                     "</PARENT_CLASSES_ID>";
            d += "<NAME>Třída " + std::to_string(c) + "</NAME></R>";
        }
        d += "</CLASSES><CLASS_PROPS>";
        for (int l = 0; l < kLinks; ++l) d += LinkRow(200000 + l, l % kClasses + 1, 100000 + l % kProperties);
        d += "</CLASS_PROPS></DATASET>";
        return d;
    }();
    return doc;
}

void BM_ReadLibraryDescription(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadLibraryDescription(Description()));
}
BENCHMARK(BM_ReadLibraryDescription)->Unit(benchmark::kMillisecond);

void BM_ParseLibraryDescriptionAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadXMLDocumentFromStream(Description()));
}
BENCHMARK(BM_ParseLibraryDescriptionAlone)->Unit(benchmark::kMillisecond);

}  // namespace

