// DATASET writing without a database: the cost of the writer itself per row
// (five columns of the usual kinds, Czech text, windows-1250 output).
#include <benchmark/benchmark.h>

#include "common/records/dataset_writer.h"
#include "counting_stream.h"

namespace kx {
namespace {

void BM_DataSetWriterRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string name = "Položka číslo";
    const std::string note = "Příliš žluťoučký kůň úpěl ďábelské ódy <&>";
    for (auto _ : state) {
        bench::CountingBuf buf;
        std::ostream out(&buf);
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (int i = 0; i < rows; ++i) {
            const std::string id = std::to_string(i);
            const TDataSetField fields[] = {
                {"ID", TDataSetFieldType::Integer, id},
                {"NAME", TDataSetFieldType::String, name},
                {"PRICE", TDataSetFieldType::Float, "1234.5"},
                {"CREATED", TDataSetFieldType::DateTime, "2024-02-29 12:00:00"},
                {"NOTE", TDataSetFieldType::String, note},
            };
            writer.WriteRow(fields);
        }
        writer.EndDocument();
        benchmark::DoNotOptimize(buf.count);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DataSetWriterRows)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
