/*
 * Turns protocol lines into their parts and builds the replies and stream frames sent back.
 * Incoming lines are split at single blanks into request id, command and parameters. Outgoing
 * lines have their line breaks escaped, get one line end and are converted to the wire's code page
 * last. A stream frame is such a header line followed directly by the raw payload, whose byte
 * count the header carries; packing therefore happens before the header is written.
 */
#include "common/protocol/line_protocol.h"

#include <charconv>

#include "common/files/file_formats.h"
#include "common/streams/hk_streams.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

// Entry name shared by PackStream and UnpackDataStream; both ends must use the same one.
constexpr std::string_view kPackedEntry = "1";

// Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
// letters would be trimmed as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// text before the first blank, and after it (empty without a blank)
std::pair<std::string_view, std::string_view> SplitAtBlank(std::string_view text) {
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {text, {}};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace

std::string LineFromWire(std::string_view bytes) { return Cp1250ToUtf8(bytes); }

std::string LineToWire(std::string_view text) { return Utf8ToCp1250Lenient(text); }

// The whole text must be a number in range: "12x", "" and "2147483648" give nullopt.
// std::from_chars takes no leading plus, so one is removed here, and "+-5" is refused explicitly
// because the rest would parse.
std::optional<int32_t> TryStrToInt32(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view TrimRequestLine(std::string_view line) {
    while (!line.empty() && IsBlankOrControl(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
    return line;
}

// "17 Open a b" gives id "17", command "Open" and parameters "a b". A number with no blank after
// it is the command, and so is a leading "-1", which never counts as an id. The id is kept as
// text, so a reply repeats it as it was sent.
TRequestLine SplitRequestLine(std::string_view line) {
    TRequestLine result;
    const auto [first, rest] = SplitAtBlank(line);
    if (first.size() != line.size()) {
        const auto id = TryStrToInt32(first);
        if (id && *id != -1) {
            result.RequestId.assign(first);
            line = rest;
        }
    }
    const auto [command, params] = SplitAtBlank(line);
    result.Command.assign(command);
    result.Params.assign(params);
    return result;
}

TStreamAnnouncement ParseStreamAnnouncement(std::string_view params) {
    const auto [size, rest] = SplitAtBlank(params);
    TStreamAnnouncement result;
    // A missing or malformed size becomes 0; a negative one is passed on, so callers must check
    // the range.
    result.Size = TryStrToInt32(size).value_or(0);
    result.Params.assign(rest);
    return result;
}

// Accepts only a positive number with nothing after it: "120" gives 120, "120 x" and "0" give
// nullopt.
std::optional<int32_t> BareStreamSize(std::string_view params) {
    const auto size = TryStrToInt32(params);
    if (!size || *size < 1) return std::nullopt;
    return size;
}

std::string EscapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\\n";
            // CR LF counts as one break, so its LF is skipped.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormatReplyLine(std::string_view requestId, std::string_view name, std::string_view text) {
    std::string line;
    line.reserve(requestId.size() + name.size() + text.size() + 4);
    // Ids and names come from the peer's line or from code; escaped all the
    // same, so no text can ever end the line early.
    if (!requestId.empty()) line.append(EscapeLineBreaks(requestId)).append(" ");
    line.append(EscapeLineBreaks(name));
    if (!text.empty()) line.append(" ").append(EscapeLineBreaks(text));
    line.append(kLineEnd);
    return LineToWire(line);
}

// The size must be the byte count of the payload as sent. The word goes in unescaped, unlike id
// and name.
std::string FormatFrameHeader(std::string_view word, std::string_view requestId, uint64_t size,
                              std::string_view name) {
    std::string line;
    if (!requestId.empty()) line.append(EscapeLineBreaks(requestId)).append(" ");
    line.append(word).append(" ").append(std::to_string(size));
    if (!name.empty()) line.append(" ").append(EscapeLineBreaks(name));
    line.append(kLineEnd);
    return LineToWire(line);
}

bool ShouldPackStream(TStreamKind kind, bool compressedStreams, std::string_view data) {
    switch (kind) {
        case TStreamKind::PackWhenCompressed: return compressedStreams;
        // Data already in a packed format is sent as it is instead of being packed twice.
        case TStreamKind::PackUnlessPacked: return compressedStreams && !IsPackedStreamFormat(data);
        case TStreamKind::AlwaysPack: return true;
        case TStreamKind::NeverPack: return false;
    }
    return false;
}

std::string PackStream(std::string_view data) {
    THKStreams container;
    container.Compressed = true;
    container.Encrypted = false;
    container.AddStream(kPackedEntry, data);
    return container.SaveToString();
}

std::string BuildStreamFrame(std::string_view requestId, std::string_view name, std::string_view data,
                             TStreamKind kind, bool compressedStreams) {
    if (ShouldPackStream(kind, compressedStreams, data)) {
        const std::string packed = PackStream(data);
        // The header announces the packed length, not that of the original data.
        return FormatFrameHeader("stream", requestId, packed.size(), name) + packed;
    }
    std::string frame = FormatFrameHeader("stream", requestId, data.size(), name);
    frame.append(data);
    return frame;
}

std::string BuildMfStreamFrame(std::string_view requestId, std::string_view name, std::string_view data) {
    std::string frame = FormatFrameHeader("mfStream", requestId, data.size(), name);
    frame.append(data);
    return frame;
}

// Data passes through unchanged unless compression is on and it is recognised as a container.
std::string UnpackDataStream(std::string data, bool compressedStreams, size_t maxSize) {
    if (!compressedStreams || data.empty() || !THKStreams::IsContainer(data)) return data;
    THKStreams container;
    // Set before loading, so that the limit is in place when the container is read.
    container.MaxSize = maxSize;
    container.LoadFromStream(data);
    std::string unpacked;
    container.GetStream(kPackedEntry, unpacked);
    return unpacked;
}

}  // namespace kx
