/*
 * Locates the first MPEG audio frame in a buffer and derives size, duration and bit rate from it.
 * Data flows one way: LoadFromStream gathers bytes for LoadFromBuffer, which skips the ID3v2 tag,
 * scans for a frame, reads a Xing header behind it and falls back to constant-bit-rate arithmetic.
 * The steps hand results on through the public fields, so their order matters: ReadXingHeader
 * needs FrameHdr and FirstFrame, and the closing arithmetic needs VBR and AudioSize.
 */
#include "common/streams/audio_info.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kx {
namespace {

constexpr size_t kScanPiece = 128;
constexpr size_t kScanOverlap = 4;
// Identifier, flags, two counts, table and quality take 4 + 4 + 4 + 4 + 100 + 4 bytes, so one
// length check covers the optional fields too.
constexpr size_t kXingNeeded = 120;

uint32_t XingNumber(std::string_view d, size_t at) {
    return uint32_t{static_cast<uint8_t>(d[at])} << 24 | uint32_t{static_cast<uint8_t>(d[at + 1])} << 16 |
        uint32_t{static_cast<uint8_t>(d[at + 2])} << 8 | static_cast<uint8_t>(d[at + 3]);
}

const uint8_t* AudioBytes(std::string_view d) { return reinterpret_cast<const uint8_t*>(d.data()); }

// Where the Xing header sits after the frame start, by version and channels.
size_t XingOffset(const TMpegFrameHdr& hdr) {
    const bool mono = hdr.GetChannelMode() == 3;
    if (hdr.Version == 1) return mono ? 21 : 36;
    return mono ? 13 : 21;
}

}  // namespace

void TAudioInfo::Clear() {
    // ScanLimit is a caller's setting, not a result, so it outlives the reset.
    const size_t limit = ScanLimit;
    *this = TAudioInfo{};
    ScanLimit = limit;
}

void TAudioInfo::LoadFromStream(std::istream& stream, int64_t size) {
    std::string data;
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        stream.read(data.data(), size);
        data.resize(static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0)));
    }
    LoadFromBuffer(data);
}

void TAudioInfo::LoadFromBuffer(std::string_view data) {
    Clear();
    if (data.empty()) return;
    size_t skip = 0;
    if (data.size() >= 11) {
        ID3v2.LoadFromBuffer(data);
        skip = static_cast<size_t>(std::min<uint64_t>(ID3v2.StreamSize(), data.size()));
    }
    FindFirstFrame(data, skip);
    const int64_t size = static_cast<int64_t>(data.size());
    if (FrameHdr.Valid) ReadXingHeader(data);
    const size_t tagFrom = FrameHdr.Valid && FirstFrame >= 0 ? static_cast<size_t>(FirstFrame) : 0;
    ID3v1.LoadFromBuffer(data.substr(tagFrom));
    // Still -1 unless the Xing header gave a usable size. With 1000000 bytes, a first frame at
    // 2000 and an ID3v1 tag, 997872 bytes remain, which at 128000 bit/s last 62367 ms.
    if (AudioSize == -1) AudioSize = size - std::max<int64_t>(FirstFrame, 0) - (ID3v1.Exists ? 128 : 0);
    if (!VBR && FrameHdr.Valid) {
        FrameCount = FrameHdr.FrameLength > 0 ? AudioSize / FrameHdr.FrameLength : 0;
        BitRate = FrameHdr.GetBitrateBps();
        Duration = BitRate < 1 ? 0 : std::llround(static_cast<double>(AudioSize) * 8 / BitRate * 1000);
    }
}

bool TAudioInfo::AcceptsFrame(std::string_view data, size_t at) {
    const uint64_t next = uint64_t{at} + static_cast<uint64_t>(std::max(FrameHdr.FrameLength, 0));
    // The next frame must begin past this header and leave 4 bytes for its own, so a lone frame at
    // the end of data is not confirmed.
    if (FrameHdr.FrameLength <= 4 || next + 4 > data.size()) return false;
    TMpegFrameHdr second;
    return second.Decode(AudioBytes(data) + next, data.size() - next);
}

void TAudioInfo::FindFirstFrame(std::string_view data, size_t skip) {
    const size_t end = std::min(data.size(), skip + ScanLimit);
    size_t pos = skip;
    while (pos < end) {
        // Each piece starts with the last bytes of the one before it, so a
        // header across the border is seen.
        const size_t from = pos > skip + kScanOverlap ? pos - kScanOverlap : skip;
        const size_t to = std::min(end, pos + kScanPiece);
        const int found = FindMpegFrame(FrameHdr, AudioBytes(data) + from, to - from);
        FirstFrame = found < 0 ? -1 : static_cast<int64_t>(from) + found;
        if (found >= 0 && AcceptsFrame(data, static_cast<size_t>(FirstFrame))) {
            FrameAccepted = true;
            return;
        }
        pos = to;
    }
}

void TAudioInfo::ReadXingHeader(std::string_view data) {
    if (FirstFrame < 0) return;
    const size_t at = static_cast<size_t>(FirstFrame) + XingOffset(FrameHdr);
    if (at + kXingNeeded > data.size() || data.compare(at, 4, "Xing") != 0) return;
    VBR = true;
    XingFlags = XingNumber(data, at + 4);
    size_t field = at + 8;
    // Optional fields are packed without gaps, so take moves on only for a set bit and the calls
    // must follow the stored order.
    auto take = [&](uint32_t bit) -> uint32_t {
        if (!(XingFlags & bit)) return 0;
        const uint32_t v = XingNumber(data, field);
        field += 4;
        return v;
    };
    XingFrames = take(1);
    XingBytes = take(2);
    if (XingFlags & 4) {
        std::copy_n(AudioBytes(data) + field, XingTOC.size(), XingTOC.begin());
        field += XingTOC.size();
    }
    XingQuality = take(8);
    FrameCount = XingFrames;
    if (FrameHdr.SampleRate > 0) Duration = std::llround(1152.0 / FrameHdr.SampleRate * XingFrames * 1000);
    if (XingBytes == 0) return;
    if (Duration > 0) BitRate = std::llround(static_cast<double>(XingBytes) * 8 * 1000 / static_cast<double>(Duration));
    const int64_t present = static_cast<int64_t>(data.size()) - FirstFrame;
    if (present < int64_t{XingBytes}) {
        // A cut-off file is scaled by the part present: 1000000 of 4000000 bytes turn 200000 ms
        // into 50000. BitRate was computed from the full totals before, and AudioSize stays -1 for
        // LoadFromBuffer to fill.
        const double part = static_cast<double>(present) / XingBytes;
        Duration = std::llround(static_cast<double>(Duration) * part);
        FrameCount = std::llround(static_cast<double>(FrameCount) * part);
    } else {
        AudioSize = XingBytes;
    }
}

}  // namespace kx
