#pragma once
// Technical properties of an MPEG audio stream: where the audio starts, bit
// rate, frame count, duration, the Xing (variable bit rate) header and the
// ID3 tags. The file-format detection uses it to recognise MPEG audio.
#include <array>
#include <cstdint>
#include <istream>
#include <string_view>

#include "common/streams/id3_tags.h"
#include "common/streams/mpeg_frame_hdr.h"

namespace kx {

class TAudioInfo {
public:
    TMpegFrameHdr FrameHdr;
    int64_t FirstFrame = -1;    // offset of the first audio frame, -1 none
    bool FrameAccepted = false;  // a second frame confirmed FirstFrame
    bool VBR = false;            // a Xing header was found
    uint32_t XingFlags = 0, XingFrames = 0, XingBytes = 0, XingQuality = 0;
    std::array<uint8_t, 100> XingTOC{};
    TID3v1Tag ID3v1;
    TID3v2Tag ID3v2;
    int64_t Duration = -1;  // ms
    int64_t BitRate = 0;    // bit/s
    int64_t FrameCount = -1;
    int64_t AudioSize = -1;  // bytes of audio data
    size_t ScanLimit = 10240;

    void Clear();
    // Reads the properties of data, taken as the next bytes of a stream.
    void LoadFromBuffer(std::string_view data);
    // Reads the next size bytes of stream (cut to what it holds).
    void LoadFromStream(std::istream& stream, int64_t size);

private:
    void FindFirstFrame(std::string_view data, size_t skip);
    bool AcceptsFrame(std::string_view data, size_t at);
    void ReadXingHeader(std::string_view data);
};

}  // namespace kx
