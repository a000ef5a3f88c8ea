#pragma once
// The reading half of the line protocol between client and server, free of
// sockets: bytes go in as they arrive, frames come out in order. A frame is
// either a text line (ended by CR LF; a lone CR or LF does not end it) or a
// binary data stream of a size announced beforehand. Whoever handles a line
// may switch the reader to a data stream (StartStream) before asking for
// the next frame, so the bytes that follow are taken as data; bytes beyond
// the stream stay for the next line.
//
// Both directions are bounded: a line longer than the maximum is refused
// (a LineTooLong frame with its first bytes, the rest up to its CR LF is
// dropped), and a stream's buffer grows with the data that actually
// arrives, never by what an announcement claims.
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

class TLineReader {
public:
    enum class TFrameKind {
        Line,         // Data: the line without its CR LF
        Stream,       // Data: the announced bytes
        LineTooLong,  // Data: the first bytes of a refused line (HeadSize of them)
    };
    struct TFrame {
        TFrameKind Kind = TFrameKind::Line;
        std::string Data;
    };

    // Bytes of a refused line handed back, enough for its request id.
    static constexpr size_t kLineHeadSize = 64;
    size_t HeadSize() const { return kLineHeadSize < maxLineLength_ ? kLineHeadSize : maxLineLength_; }

    explicit TLineReader(size_t maxLineLength);

    // Appends received bytes.
    void Feed(std::string_view bytes);
    // The next complete frame, false when more bytes are needed.
    bool Next(TFrame& frame);

    // The next size bytes (size >= 1) are one Stream frame.
    void StartStream(size_t size);
    // The next size bytes are read and dropped (a refused announcement whose
    // data is on its way anyway); then back to lines.
    void SkipStream(size_t size);
    // Back to lines; bytes of an unfinished stream received so far are lost.
    // Dropping a refused stream goes on: its bytes are on their way.
    void ResetStream();

    bool InLineMode() const { return mode_ == TMode::Lines; }
    bool Skipping() const { return mode_ == TMode::Skip; }
    // Of the current stream: announced size and bytes received so far.
    size_t StreamSize() const { return streamSize_; }
    size_t StreamReceived() const { return stream_.size(); }
    // Bytes received and not yet handed out.
    size_t Pending() const { return buffer_.size() - start_; }
    // Those bytes while they are read as lines (not inside a stream or a
    // refused line): whoever looks ahead at the coming lines reads them here.
    std::string_view PendingLines() const {
        if (mode_ != TMode::Lines || dropping_) return {};
        return std::string_view(buffer_).substr(start_);
    }
    size_t MaxLineLength() const { return maxLineLength_; }

private:
    enum class TMode { Lines, Stream, Skip };

    bool NextLine(TFrame& frame);
    bool NextStream(TFrame& frame);
    void SkipBytes();
    void Compact();
    void Clear();

    size_t maxLineLength_;
    TMode mode_ = TMode::Lines;
    std::string buffer_;
    size_t start_ = 0;        // first byte not handed out
    size_t scanned_ = 0;      // bytes after start_ known to hold no CR LF
    bool dropping_ = false;   // inside a refused line, up to its CR LF
    std::string stream_;
    size_t streamSize_ = 0;
};

}  // namespace kx
