/*
 * Cuts received bytes into frames using one buffer, a start offset and a mode that says how the
 * bytes there are read. Feed appends, and Next hands out frames until it returns false for want of
 * bytes. Consumed bytes are passed by moving start_; Compact reclaims their room at a later Feed.
 * After an announcement line the caller has to choose StartStream or SkipStream before calling
 * Next again, or the payload is searched for CR LF.
 */
#include "common/protocol/line_reader.h"

#include <algorithm>

namespace kx {
namespace {

// A stream buffer starts at most this large and grows with the data.
constexpr size_t kInitialStreamReserve = size_t{1} << 20;

}  // namespace

TLineReader::TLineReader(size_t maxLineLength) : maxLineLength_(std::max<size_t>(maxLineLength, 1)) {}

void TLineReader::Feed(std::string_view bytes) {
    // Moves or reallocates the buffer, so a view taken from PendingLines is invalid after Feed.
    Compact();
    buffer_.append(bytes);
}

bool TLineReader::Next(TFrame& frame) {
    for (;;) {
        switch (mode_) {
            case TMode::Lines: return NextLine(frame);
            case TMode::Stream: return NextStream(frame);
            case TMode::Skip:
                SkipBytes();
                if (mode_ == TMode::Skip) return false;
                break;
        }
    }
}

bool TLineReader::NextLine(TFrame& frame) {
    for (;;) {
        const std::string_view rest(buffer_.data() + start_, buffer_.size() - start_);
        // After "AB\r" scanned_ is 3 and the search resumes at 2, so an LF arriving next still
        // pairs with that CR.
        const size_t from = scanned_ > 0 ? scanned_ - 1 : 0;  // a CR may end the part already scanned
        const size_t end = rest.find("\r\n", from);
        if (end == std::string_view::npos) {
            scanned_ = rest.size();
            if (dropping_) {
                // Keep only a trailing CR, whose LF may still come.
                const size_t keep = !rest.empty() && rest.back() == '\r' ? 1 : 0;
                start_ += rest.size() - keep;
                scanned_ = keep;
                return false;
            }
            if (rest.empty()) return false;
            // With a maximum of 4, "ABCD\r" waits because an LF would complete a valid line, while
            // "ABCDE" is refused at once.
            const size_t room = maxLineLength_ + (rest.back() == '\r' ? 1 : 0);  // its LF may follow
            if (rest.size() <= room) return false;
            frame.Kind = TFrameKind::LineTooLong;
            frame.Data.assign(rest.substr(0, HeadSize()));
            // start_ stays put here; the next call discards these bytes through the dropping_
            // branch, without a second frame.
            dropping_ = true;
            return true;
        }
        const std::string_view line = rest.substr(0, end);
        start_ += end + 2;
        scanned_ = 0;
        if (dropping_) {
            dropping_ = false;
            continue;
        }
        if (line.size() > maxLineLength_) {
            frame.Kind = TFrameKind::LineTooLong;
            frame.Data.assign(line.substr(0, HeadSize()));
            return true;
        }
        frame.Kind = TFrameKind::Line;
        frame.Data.assign(line);
        return true;
    }
}

bool TLineReader::NextStream(TFrame& frame) {
    const size_t want = streamSize_ - stream_.size();
    const size_t take = std::min(want, buffer_.size() - start_);
    stream_.append(buffer_, start_, take);
    start_ += take;
    if (stream_.size() < streamSize_) return false;
    frame.Kind = TFrameKind::Stream;
    frame.Data = std::move(stream_);
    Clear();
    return true;
}

// Counts streamSize_ down, so while skipping StreamSize() gives the bytes still to drop.
void TLineReader::SkipBytes() {
    const size_t take = std::min(streamSize_, buffer_.size() - start_);
    start_ += take;
    streamSize_ -= take;
    if (streamSize_ == 0) Clear();
}

void TLineReader::StartStream(size_t size) {
    Clear();
    if (size == 0) return;
    mode_ = TMode::Stream;
    streamSize_ = size;
    stream_.reserve(std::min(size, kInitialStreamReserve));
}

void TLineReader::SkipStream(size_t size) {
    Clear();
    if (size == 0) return;
    mode_ = TMode::Skip;
    streamSize_ = size;
}

void TLineReader::ResetStream() {
    if (mode_ != TMode::Skip) Clear();
}

// Leaves dropping_ alone, so a refused line is still swallowed up to its CR LF.
void TLineReader::Clear() {
    mode_ = TMode::Lines;
    stream_ = std::string();
    streamSize_ = 0;
    scanned_ = 0;
}

void TLineReader::Compact() {
    if (start_ == 0) return;
    if (start_ == buffer_.size()) {
        buffer_.clear();
    } else if (start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
    } else {
        return;
    }
    start_ = 0;
}

}  // namespace kx
