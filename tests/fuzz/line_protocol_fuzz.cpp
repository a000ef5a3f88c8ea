// Fuzzes the server's reading of a client connection: lines and announced
// data streams in arbitrary pieces, the split of command lines, the
// unpacking of received containers; and checks that every reply line and
// frame header built from what was read is one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/files/file_formats.h"
#include "common/protocol/line_protocol.h"
#include "common/protocol/line_reader.h"
#include "common/streams/stream_errors.h"

namespace {

constexpr size_t kUnpackLimit = size_t{1} << 20;
constexpr int32_t kLargestKeptStream = 1 << 16;

void CheckOneLine(const std::string& line) {
    if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) std::abort();
    if (line.find_first_of("\r\n") != line.size() - 2) std::abort();
}

void HandleLine(kx::TLineReader& reader, std::string_view raw) {
    const kx::TRequestLine cmd = kx::SplitRequestLine(kx::TrimRequestLine(raw));
    CheckOneLine(kx::FormatReplyLine(cmd.RequestId, cmd.Command, cmd.Params));
    CheckOneLine(kx::FormatFrameHeader("stream", cmd.RequestId, cmd.Params.size(), cmd.Params));
    if (cmd.Command.empty() || (cmd.Command[0] | 0x20) != 'd') return;
    const kx::TStreamAnnouncement a = kx::ParseStreamAnnouncement(cmd.Params);
    if (a.Size < 1) return;
    if (a.Size <= kLargestKeptStream) reader.StartStream(static_cast<size_t>(a.Size));
    else reader.SkipStream(static_cast<size_t>(a.Size));
}

void HandleStream(const std::string& data) {
    kx::DetectFileFormat(data);
    try {
        const std::string unpacked = kx::UnpackDataStream(data, true, kUnpackLimit);
        const std::string frame =
            kx::BuildStreamFrame("1", "x", unpacked, kx::TStreamKind::PackUnlessPacked, true);
        CheckOneLine(frame.substr(0, frame.find("\r\n") + 2));
    } catch (const kx::ECorruptFile&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t maxLine = 1 + size_t{data[0]} * 4;
    const size_t piece = 1 + size_t{data[1]};
    const std::string_view in(reinterpret_cast<const char*>(data) + 2, size - 2);

    kx::TLineReader reader(maxLine);
    kx::TLineReader::TFrame frame;
    for (size_t at = 0; at < in.size(); at += piece) {
        reader.Feed(in.substr(at, piece));
        while (reader.Next(frame)) {
            switch (frame.Kind) {
                case kx::TLineReader::TFrameKind::Line: HandleLine(reader, frame.Data); break;
                case kx::TLineReader::TFrameKind::LineTooLong:
                    if (frame.Data.size() > maxLine) std::abort();
                    kx::SplitRequestLine(frame.Data);
                    break;
                case kx::TLineReader::TFrameKind::Stream: HandleStream(frame.Data); break;
            }
        }
        // A line without its end never holds more than the limit and its CR.
        if (reader.InLineMode() && reader.Pending() > maxLine + 1) std::abort();
    }
    return 0;
}
