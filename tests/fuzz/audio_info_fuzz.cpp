// Fuzzes the audio reader: whatever the bytes, it never reads past the
// data, a frame or the tag, and what it reports stays within the data.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/streams/audio_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kx::TAudioInfo info;
    info.ScanLimit = 2048;
    info.LoadFromBuffer(bytes);
    if (info.FirstFrame >= static_cast<int64_t>(size)) std::abort();
    if (info.FrameAccepted && (info.FirstFrame < 0 || !info.FrameHdr.Valid)) std::abort();
    if (info.ID3v2.Exists() && info.ID3v2.StreamSize() > size) std::abort();
    return 0;
}
