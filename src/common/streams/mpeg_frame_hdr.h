#pragma once
// The four-byte header of an MPEG audio frame (MPEG-1, MPEG-2 and the
// MPEG-2.5 extension, layers I to III): decoding and the search for a frame
// in a buffer. Used by the file-format detection and the audio information.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx {

// Display names by channel mode, emphasis and mode extension.
inline constexpr std::array<std::string_view, 4> kMpegChannelModeNames{"Stereo", "Joint Stereo", "Dual", "Mono"};
inline constexpr std::array<std::string_view, 4> kMpegEmphasisNames{"None", "50/15 ms", "?!!", "CCIT J.17"};
inline constexpr std::array<std::string_view, 4> kMpegModeExtNamesLayer12{"Bands 4-31", "Bands 8-31", "Bands 12-31",
                                                                         "Bands 16-31"};
inline constexpr std::array<std::string_view, 4> kMpegModeExtNamesLayer3{"", "Intensity", "MS", "MS/Intensity"};

class TMpegFrameHdr {
public:
    std::array<uint8_t, 4> Header{};  // the bytes as read
    bool Valid = false;
    int Version = 0;     // 0 reserved, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int Bitrate = 0;     // kbit/s; 0 free format; -1 bad index, version or layer
    int SampleRate = 0;  // Hz; -1 unknown
    int FrameLength = 0;  // bytes

    // Reads four header bytes (false when fewer are given) and computes every
    // value; answers Valid.
    bool Decode(const uint8_t* buffer, size_t length);

    int GetLayer() const;  // 1, 2, 3; 0 reserved
    int GetBitrateBps() const { return Bitrate * 1000; }
    bool HasPadding() const { return (Header[2] & 0x02) != 0; }
    int PaddingBytes() const;
    int GetChannelMode() const { return Header[3] >> 6; }
    int GetEmphasis() const { return Header[3] & 0x03; }
    int GetModeExtension() const { return (Header[3] >> 4) & 0x03; }
    int GetFrameLength() const { return FrameLength; }
};

// The first offset 0..count-4 where a byte 255 is followed by a byte of at
// least 224 and the header there decodes as valid (header receives it);
// -1 when there is none.
int FindMpegFrame(TMpegFrameHdr& header, const uint8_t* buffer, size_t count);

}  // namespace kx
