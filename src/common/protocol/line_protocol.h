#pragma once
// The texts and frames of the line protocol between client and server,
// independent of sockets (the reading of lines and data streams is
// line_reader.h).
//
//   command line     [request id " "] command [" " parameters] CR LF
//   announcement     [request id " "] command " " size [" " parameters] CR LF, then size bytes
//   reply line       [request id " "] name [" " text] CR LF    (line breaks in text as "\n")
//   stream frame     [request id " "] "stream" " " size [" " name] CR LF, then size bytes
//   mfStream frame   the same with the word "mfStream"; never packed
//
// Lines travel in windows-1250, the system's code page; in memory they are
// UTF-8 like every text. Whole lines are converted where they cross: the
// formatting below writes wire bytes, and readers turn each received line
// with LineFromWire. Stream payloads are never converted: documents carry
// their own declaration, text tables and files are windows-1250 already.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/logging/errors.h"

namespace kx {

inline constexpr std::string_view kLineEnd = "\r\n";

// A received line (windows-1250) as UTF-8; never fails: the five unassigned
// bytes become U+FFFD.
std::string LineFromWire(std::string_view bytes);
// A line to send (UTF-8) as windows-1250; never fails: a character the code
// page lacks, or a broken UTF-8 byte, becomes '?'.
std::string LineToWire(std::string_view text);

// The three parts of a received command line.
struct TRequestLine {
    std::string RequestId;  // as written; empty when the line carried none
    std::string Command;
    std::string Params;
};

// A decimal 32-bit integer with an optional sign and nothing around it.
std::optional<int32_t> TryStrToInt32(std::string_view text);

// The line without leading and trailing blanks and control characters.
std::string_view TrimRequestLine(std::string_view line);
// A leading integer other than -1 followed by a blank is the request id;
// then the command up to the first blank, the rest the parameters. So
// "-1 getGui" is the command "-1" with the parameters "getGui".
TRequestLine SplitRequestLine(std::string_view line);

// The parameters of a data-stream announcement: the size (0 when it is not
// a number) and the stream parameters after it.
struct TStreamAnnouncement {
    int32_t Size = 0;
    std::string Params;
};
TStreamAnnouncement ParseStreamAnnouncement(std::string_view params);
// The size when the whole parameter text is a size of at least 1 (an
// announcement without stream parameters); nothing otherwise.
std::optional<int32_t> BareStreamSize(std::string_view params);

// Every CR LF, then every LF, then every CR as the two characters "\n".
std::string EscapeLineBreaks(std::string_view text);

// A reply line with its CR LF, in wire bytes; the request id part only
// when requestId is not empty, the text part only when text is not empty
// (escaped).
std::string FormatReplyLine(std::string_view requestId, std::string_view name, std::string_view text);
// The header line of a stream or mfStream frame with its CR LF, in wire
// bytes; the name (escaped) only when not empty.
std::string FormatFrameHeader(std::string_view word, std::string_view requestId, uint64_t size,
                              std::string_view name);

// How a producer wants its stream result packed.
enum class TStreamKind : uint8_t {
    PackWhenCompressed = 0,  // packed when the session asked for compressed streams
    PackUnlessPacked = 1,    // the same, unless the data is a compressed format already
    AlwaysPack = 2,
    NeverPack = 3,
};

bool ShouldPackStream(TStreamKind kind, bool compressedStreams, std::string_view data);
// A named-stream container (compressed, not encrypted) with one entry "1".
std::string PackStream(std::string_view data);
// A whole stream frame: header and payload, packed as kind and session ask.
std::string BuildStreamFrame(std::string_view requestId, std::string_view name, std::string_view data,
                             TStreamKind kind, bool compressedStreams);
std::string BuildMfStreamFrame(std::string_view requestId, std::string_view name, std::string_view data);

// Received data of a session that asked for compressed streams: a
// named-stream container gives its entry "1" (empty when it has none);
// other data stays as it is. A damaged container raises ECorruptFile; a
// container that unpacks to more than maxSize bytes raises it too.
std::string UnpackDataStream(std::string data, bool compressedStreams, size_t maxSize);

}  // namespace kx
