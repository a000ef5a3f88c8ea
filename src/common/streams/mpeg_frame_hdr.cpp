#include "common/streams/mpeg_frame_hdr.h"

namespace kx {
namespace {

// kbit/s by [layer - 1][index]; index 15 is invalid and handled apart.
constexpr int kBitratesV1[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};
// MPEG-2 and MPEG-2.5; layers II and III share a table.
constexpr int kBitratesV2[3][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
};

int VersionOf(uint8_t b1) {
    switch ((b1 >> 3) & 0x03) {
        case 3: return 1;
        case 2: return 2;
        case 0: return 3;
        default: return 0;
    }
}

int LayerOf(uint8_t b1) {
    switch ((b1 >> 1) & 0x03) {
        case 3: return 1;
        case 2: return 2;
        case 1: return 3;
        default: return 0;
    }
}

int BitrateOf(int version, int layer, uint8_t b2) {
    if (version == 0 || layer == 0) return -1;
    const int index = b2 >> 4;
    if (index == 15) return -1;
    return version == 1 ? kBitratesV1[layer - 1][index] : kBitratesV2[layer - 1][index];
}

int SampleRateOf(int version, uint8_t b2) {
    const int index = (b2 >> 2) & 0x03;
    if (version == 0 || index == 3) return -1;
    return kSampleRates[version - 1][index];
}

int SlotFactor(int version, int layer) {
    if (layer == 1) return version == 1 ? 48 : 24;
    if (layer == 3 && version != 1) return 72;
    return 144;
}

// The standard allows some layer II bit rates only in mono and others only
// in the stereo modes (MPEG-1; the lower-rate extensions dropped the rule).
bool LayerTwoModeAllowed(int bitrate, int channelMode) {
    const bool mono = channelMode == 3;
    switch (bitrate) {
        case 32: case 48: case 56: case 80: return mono;
        case 224: case 256: case 320: case 384: return !mono;
        default: return true;
    }
}

}  // namespace

int TMpegFrameHdr::GetLayer() const { return LayerOf(Header[1]); }

int TMpegFrameHdr::PaddingBytes() const {
    if (!HasPadding()) return 0;
    return GetLayer() == 1 ? 4 : 1;
}

bool TMpegFrameHdr::Decode(const uint8_t* buffer, size_t length) {
    *this = TMpegFrameHdr{};
    if (buffer == nullptr || length < 4) return false;
    for (size_t i = 0; i < 4; ++i) Header[i] = buffer[i];
    const bool sync = Header[0] == 255 && Header[1] > 223;
    Version = VersionOf(Header[1]);
    const int layer = GetLayer();
    Bitrate = BitrateOf(Version, layer, Header[2]);
    SampleRate = SampleRateOf(Version, Header[2]);
    if (SampleRate <= 0 || Bitrate <= 0) {
        FrameLength = 4;
    } else {
        const int64_t bits = int64_t{Bitrate} * 1000 * SlotFactor(Version, layer);
        FrameLength = static_cast<int>(bits / SampleRate) + PaddingBytes();
    }
    Valid = sync && Version != 0 && layer != 0 && Bitrate != -1 && SampleRate != -1;
    if (Valid && layer == 2 && Version == 1) Valid = LayerTwoModeAllowed(Bitrate, GetChannelMode());
    return Valid;
}

int FindMpegFrame(TMpegFrameHdr& header, const uint8_t* buffer, size_t count) {
    if (buffer == nullptr || count < 4) return -1;
    for (size_t i = 0; i + 4 <= count; ++i) {
        if (buffer[i] == 255 && buffer[i + 1] >= 224 && header.Decode(buffer + i, count - i))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kx
