// -lh5- compression and decompression speed and ratio on a 10 MB mixed corpus
// (text, XML-like records, binary records, random bytes), next to zlib level 6
// on the same bytes. Speeds are in bytes of uncompressed data per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "common/streams/lh5_codec.h"
#include "support/sample_bytes.h"

namespace {

// One corpus of 10,485,760 bytes is generated on first use and shared by all four benchmarks. The
// compressors pack it in every pass and keep the last packed size; the decompressors pack it once
// before timing and unpack that copy. All of them end in Report(), which turns the packed size
// into a ratio.
const std::string& Corpus() {
    static const std::string corpus = kx::test::MixedBytes(10 << 20, 42);
    return corpus;
}

std::string Lh5(const std::string& s) {
    std::string out;
    kx::CompressStream(s, out);
    return out;
}

// compressBound gives the largest size the packed data can need, so the buffer is big enough from
// the start. compress2 takes size as the capacity and sets it to the length written, to which the
// string is then cut.
std::string Zlib(const std::string& s) {
    uLongf size = compressBound(static_cast<uLong>(s.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size()), 6) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

// The ratio is packed size over original size, so smaller is better: 4 MB packed from 10 MB reads
// as 0.4.
void Report(benchmark::State& state, size_t packed) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().size()));
    state.counters["ratio"] = double(packed) / double(Corpus().size());
}

void BM_Lh5Compress(benchmark::State& state) {
    size_t packed = 0;
    for (auto _ : state) packed = Lh5(Corpus()).size();
    Report(state, packed);
}

void BM_Lh5Decompress(benchmark::State& state) {
    // Packed outside the loop, so that compression does not count in the decompression time.
    const std::string packed = Lh5(Corpus());
    for (auto _ : state) {
        std::string out;
        kx::DecompressStream(packed, out, Corpus().size());
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, packed.size());
}

void BM_ZlibCompress(benchmark::State& state) {
    size_t packed = 0;
    for (auto _ : state) packed = Zlib(Corpus()).size();
    Report(state, packed);
}

void BM_ZlibDecompress(benchmark::State& state) {
    const std::string packed = Zlib(Corpus());
    for (auto _ : state) {
        // The buffer is allocated and zeroed inside the loop, so that cost is part of the measured
        // time.
        std::string out(Corpus().size(), '\0');
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, packed.size());
}

// At least two seconds of measuring per benchmark, since one pass over the corpus is long and few
// passes would give an unsteady mean.
BENCHMARK(BM_Lh5Compress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Lh5Decompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibDecompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
