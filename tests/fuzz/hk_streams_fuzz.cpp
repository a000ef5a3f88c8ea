// Fuzzes the readers of outside input: the named-stream container (stored,
// compressed, encrypted with a known key) and the bare -lh5- decoder; and
// checks that compressing any input round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/streams/hk_streams.h"
#include "common/streams/lh5_codec.h"
#include "common/streams/stream_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    constexpr size_t kLimit = size_t{1} << 20;  // keeps runs fast; larger sizes add no paths

    kx::THKStreams container;
    container.Key = "fuzz";
    container.MaxSize = kLimit;
    try {
        container.LoadFromStream(in);
        std::string again;
        container.SaveToStream(again);
    } catch (const kx::ECorruptFile&) {
    }

    try {
        std::string out;
        kx::DecompressStream(in, out, kLimit);
    } catch (const kx::ECorruptFile&) {
    }

    std::string packed, back;
    kx::CompressStream(in, packed);
    kx::DecompressStream(packed, back, in.size());
    if (back != in) std::abort();
    return 0;
}
