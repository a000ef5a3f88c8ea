/*
 * Builds the log tree in memory and turns it into XML lines and a windows-1250 file. Blocks own
 * their messages and child blocks in order of arrival, and the root logger passes each call on to
 * its current block. BeginBlock and EndBlock move that current pointer down and up the tree.
 * Saving walks the tree recursively, masks the registered secrets, escapes the text and encodes it
 * last. No locking is done on the tree, so a logger shared between threads needs a lock around
 * both logging and saving.
 */
#include "schemer/installer_log.h"

#include <atomic>
#include <chrono>

#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"
#include "schemer/schemer_errors.h"

namespace kx::schemer {

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Times are therefore
// compared by difference, not by size.
uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TQV_Logger* TQV_LogMessage::GetLogger() const { return block_ ? block_->GetLogger() : nullptr; }

// ---------------------------------------------------------------- blocks

TQV_LogBlock::TQV_LogBlock(TQV_LogBlock* parent, std::string name, int32_t senderId, uint32_t start)
    : start_(start), senderId_(senderId), name_(std::move(name)), parent_(parent) {}

TQV_LogBlock::~TQV_LogBlock() = default;

// Climbs to the block without a parent. The cast relies on nobody creating a plain TQV_LogBlock
// with a null parent.
TQV_Logger* TQV_LogBlock::GetLogger() {
    TQV_LogBlock* b = this;
    while (b->parent_) b = b->parent_;
    return static_cast<TQV_Logger*>(b);  // a root is always a logger
}

uint32_t TQV_LogBlock::Now() { return GetLogger()->Tick(); }

// The new block is owned by items_, which keeps it in order among the messages. The sibling chain
// holds raw pointers to the same blocks and serves to walk the children without the messages.
TQV_LogBlock* TQV_LogBlock::BeginBlock(const std::string& name, int32_t senderId) {
    auto block = std::make_unique<TQV_LogBlock>(this, name, senderId, Now());
    TQV_LogBlock* raw = block.get();
    if (!firstChild_) {
        firstChild_ = raw;
    } else {
        TQV_LogBlock* last = firstChild_;
        while (last->nextSibling_) last = last->nextSibling_;
        last->nextSibling_ = raw;
    }
    items_.emplace_back(std::move(block));
    TQV_Logger* logger = GetLogger();
    TQV_LogBlock* current = logger->Current();
    // The new block becomes current if this block was current, or if one of its direct children
    // was, as when a sibling is opened before the previous one was ended. Opening a block
    // elsewhere in the tree leaves the current one alone.
    if (current == this || (current && current->parent_ == this)) logger->SetCurrent(raw);
    return raw;
}

// The current pointer moves to the parent just when this block was the current one. The root has
// no parent, so it stays current after being ended.
void TQV_LogBlock::EndBlock() {
    end_ = Now();
    state_ = 2;
    TQV_Logger* logger = GetLogger();
    if (logger->Current() == this && parent_) logger->SetCurrent(parent_);
}

// The returned reference stays valid when items_ grows, because the vector holds pointers and the
// message itself does not move.
TQV_LogMessage& TQV_LogBlock::Append(TLogMsgType type, const std::string& text, int32_t value) {
    auto msg = std::make_unique<TQV_LogMessage>(this, Now(), type, text, value);
    TQV_LogMessage& ref = *msg;
    items_.emplace_back(std::move(msg));
    return ref;
}

void TQV_LogBlock::Log(const std::string& text) { Append(TLogMsgType::STD, text, 0); }

void TQV_LogBlock::LogLevel(TLogMsgType type, const std::string& text) { Append(type, text, 0); }

void TQV_LogBlock::LogValue(int32_t value, TLogMsgType type, const std::string& text) {
    Append(type, text, value);
}

// The caller's text and the error's own message are stored apart; in the XML the text becomes the
// blockID attribute and the message the element's content.
void TQV_LogBlock::LogException(const std::exception& error, int32_t value, const std::string& text) {
    Append(TLogMsgType::EXCEPTION, text, value).SetError(ErrorTypeName(error), error.what());
}

// ---------------------------------------------------------------- logger

namespace {
// Atomic because loggers may be created on different threads.
std::atomic<uint32_t> g_nextLoggerId{1};
}

// The base class is built first, so the start time is read from the parameter before it is moved
// into clock_; Tick cannot be used that early.
TQV_Logger::TQV_Logger(TLogClock clock)
    : TQV_LogBlock(nullptr, "", 0, clock()), clock_(std::move(clock)), current_(this),
      id_(g_nextLoggerId++) {}

TQV_Logger::~TQV_Logger() = default;

TQV_LogBlock* TQV_Logger::BeginBlock(const std::string& name, int32_t senderId) {
    if (Forwards()) return current_->BeginBlock(name, senderId);
    // The qualified call matters: a plain call would dispatch back to this override and recurse
    // without end. The overrides below follow the same pattern.
    return TQV_LogBlock::BeginBlock(name, senderId);
}

void TQV_Logger::EndBlock() {
    if (Forwards()) return current_->EndBlock();
    TQV_LogBlock::EndBlock();
}

void TQV_Logger::Log(const std::string& text) {
    if (Forwards()) return current_->Log(text);
    TQV_LogBlock::Log(text);
}

void TQV_Logger::LogLevel(TLogMsgType type, const std::string& text) {
    if (Forwards()) return current_->LogLevel(type, text);
    TQV_LogBlock::LogLevel(type, text);
}

void TQV_Logger::LogValue(int32_t value, TLogMsgType type, const std::string& text) {
    if (Forwards()) return current_->LogValue(value, type, text);
    TQV_LogBlock::LogValue(value, type, text);
}

void TQV_Logger::LogException(const std::exception& error, int32_t value, const std::string& text) {
    if (Forwards()) return current_->LogException(error, value, text);
    TQV_LogBlock::LogException(error, value, text);
}

void TQV_Logger::AddSecret(const std::string& secret) {
    // Masking a very short text would garble the log; such a secret is only
    // kept out by never being logged.
    if (secret.size() >= 4) secrets_.push_back(secret);
}

// If the last item is a block, the search goes on inside it. Reaching a block with no items gives
// an empty text, even when older messages exist further up.
std::string LastMessageText(const TQV_Logger& logger) {
    const TQV_LogBlock* block = logger.Current();
    while (block && !block->Items().empty()) {
        const auto& last = block->Items().back();
        if (auto* msg = std::get_if<std::unique_ptr<TQV_LogMessage>>(&last)) return (*msg)->Text();
        block = std::get<std::unique_ptr<TQV_LogBlock>>(last).get();
    }
    return "";
}

// ---------------------------------------------------------------- XML text

namespace {

constexpr size_t kMaxItems = 65535;
// Limits the recursion between WriteItems and WriteBlock. Blocks nested deeper are left out with
// all they contain.
constexpr int kMaxDepth = 1000;

// The search resumes behind the five asterisks, so a secret that itself consists of asterisks is
// not found again in its own mask. An empty secret would loop forever; AddSecret's minimum length
// keeps it out.
std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        for (size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 5))
            text.replace(pos, secret.size(), "*****");
    }
    return text;
}

// Relies on the conversion giving "?" for a character the code page lacks. A real question mark
// therefore fails this test too, which is why XmlEscape asks for code points from 0x80 up.
bool FitsCp1250(char32_t cp) {
    std::string utf8;
    AppendUtf8(utf8, cp);
    return Utf8ToCp1250(utf8) != "?";
}

// Characters XML 1.0 cannot hold at all.
bool IsXmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Walks text as UTF-8; a broken byte becomes '?', so nothing read past it.
template <typename Emit>
void ForEachCodePoint(const std::string& text, Emit emit) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp;
        try {
            cp = DecodeUtf8(text, pos);
        } catch (const EKxError&) {
            // Steps one byte past the start of the failed sequence, so the walk always advances
            // and valid text behind the broken byte is still read.
            pos = start + 1;
            cp = U'?';
        }
        emit(IsXmlChar(cp) ? cp : U'?');
    }
}

// Reserved characters as entities; characters windows-1250 lacks as
// character references, so the file stays lossless.
std::string XmlEscape(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    ForEachCodePoint(raw, [&](char32_t cp) {
        switch (cp) {
            case U'&': out += "&amp;"; return;
            case U'<': out += "&lt;"; return;
            case U'>': out += "&gt;"; return;
            case U'"': out += "&quot;"; return;
            case U'\'': out += "&apos;"; return;
            default: break;
        }
        if (cp >= 0x80 && !FitsCp1250(cp)) {
            // The Greek capital omega, U+03A9, is not in windows-1250 and is written as "&#937;".
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
            return;
        }
        AppendUtf8(out, cp);
    });
    return out;
}

// A CDATA section carries its text unchanged, except that "]]>" must be
// split across two sections to keep the document well-formed.
std::string CData(const std::string& raw) {
    std::string clean;
    ForEachCodePoint(raw, [&](char32_t cp) { AppendUtf8(clean, cp); });
    std::string out = "<![CDATA[";
    size_t from = 0;
    for (size_t pos = clean.find("]]>"); pos != std::string::npos; pos = clean.find("]]>", from)) {
        // The cut falls between "]]" and ">": "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>",
        // which a parser reads back as the original text.
        out += clean.substr(from, pos + 2 - from) + "]]><![CDATA[";
        from = pos + 2;
    }
    out += clean.substr(from) + "]]>";
    return out;
}

// Holds references to the logger, the options and the output, so it must not outlive the call that
// creates it.
class LogWriter {
public:
    LogWriter(const TQV_Logger& logger, const TLogSaveOptions& options, std::vector<std::string>& lines)
        : logger_(logger), options_(options), lines_(lines) {}

    void WriteItems(const TQV_LogBlock& block, int depth) {
        size_t count = 0;
        for (const auto& item : block.Items()) {
            // At most 65535 items of one block are written; the rest are dropped without a mark.
            if (++count > kMaxItems) break;
            if (auto* msg = std::get_if<std::unique_ptr<TQV_LogMessage>>(&item)) {
                lines_.push_back(std::string(2 * depth, ' ') + MessageElement(**msg));
            } else if (depth < kMaxDepth) {
                WriteBlock(*std::get<std::unique_ptr<TQV_LogBlock>>(item), depth);
            }
        }
    }

private:
    static int64_t DeltaT(const TQV_LogBlock& b) {
        if (!b.Closed()) return 0;
        // The unsigned subtraction and signed cast survive a wrap of the clock: start 4294967290
        // and end 10 give 16. Open blocks and negative results count as 0.
        int64_t d = static_cast<int32_t>(b.End() - b.Start());
        return d > 0 ? d : 0;
    }

    // Masking comes before escaping. A secret such as "a&bc" would read "a&amp;bc" after escaping
    // and would no longer be found.
    std::string Text(const std::string& raw) const { return XmlEscape(MaskSecrets(raw, logger_.Secrets())); }

    std::string TimeAttributes(const TQV_LogBlock& b) const {
        std::string out;
        if (options_.withStart)
            out += "TMS=\"" + std::to_string(static_cast<int32_t>(b.Start() - options_.loadTime)) + "\" ";
        int64_t deltaT = DeltaT(b);
        if (options_.withElapsed && deltaT > 0) {
            out += "deltaT=\"" + std::to_string(deltaT) + "\" ";
            int64_t children = 0;
            for (const TQV_LogBlock* c = b.FirstChild(); c; c = c->NextSibling()) children += DeltaT(*c);
            // The time spent in the block itself: 100 ms with children of 30 and 50 ms gives
            // deltaC 20. It is omitted when the children took no measurable time, as it would just
            // repeat deltaT.
            int64_t deltaC = deltaT - children;
            if (deltaC > 0 && deltaC != deltaT) out += "deltaC=\"" + std::to_string(deltaC) + "\" ";
        }
        return out;
    }

    void WriteBlock(const TQV_LogBlock& b, int depth) {
        const std::string indent(2 * depth, ' ');
        bool empty = b.Items().empty() && !b.FirstChild() && !b.NextSibling();
        std::string open = indent + "<BLOCK ";
        if (b.SenderId() > 0) open += "SenderID=\"" + std::to_string(b.SenderId()) + "\" ";
        open += "name=\"" + Text(b.Name()) + "\" " + TimeAttributes(b) + (empty ? "/>" : ">");
        lines_.push_back(open);
        if (empty) return;
        WriteItems(b, depth + 1);
        lines_.push_back(indent + "</BLOCK>");
    }

    std::string MessageElement(const TQV_LogMessage& m) const {
        switch (m.Type()) {
            case TLogMsgType::EXCEPTION:
                return "<EXCEPTION name=\"" + Text(m.ErrorTypeName()) + "\" blockID=\"" + Text(m.Text()) +
                       "\">" + Text(m.ErrorMessage()) + "</EXCEPTION>";
            case TLogMsgType::DESC:
                // CDATA takes no entities, so the text is masked here directly and does not go
                // through Text.
                return "<DESC>" + CData(MaskSecrets(m.Text(), logger_.Secrets())) + "</DESC>";
            case TLogMsgType::ERROR: return "<ERROR>" + Text(m.Text()) + "</ERROR>";
            case TLogMsgType::WARNING: return "<WARNING>" + Text(m.Text()) + "</WARNING>";
            case TLogMsgType::SEVERE: return "<MSG type=\"SEVERE\" >" + Text(m.Text()) + "</MSG>";
            case TLogMsgType::STD: break;
        }
        return "<MSG>" + Text(m.Text()) + "</MSG>";
    }

    const TQV_Logger& logger_;
    const TLogSaveOptions& options_;
    std::vector<std::string>& lines_;
};

}  // namespace

// An exception while writing the items shortens the log but does not reach the caller; lines added
// before it are kept.
std::vector<std::string> SaveToLines(const TQV_Logger& logger, const TLogSaveOptions& options) {
    std::vector<std::string> lines;
    lines.push_back("<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    lines.push_back("<LOG ID=\"" + std::to_string(logger.Id()) + "\" >");
    try {
        LogWriter(logger, options, lines).WriteItems(logger, 1);
    } catch (const std::exception&) {
        // The closing tag is written whatever happened to the items.
    }
    lines.push_back("</LOG>");
    return lines;
}

void SaveLogFile(const std::vector<std::string>& lines, const std::string& fileName) {
    std::string bytes;
    for (const auto& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
    try {
        WriteFileAtomic(fileName, bytes);
    } catch (const EFileError& e) {
        // Changes the file error into the type the backup thread catches to choose a new file
        // name.
        throw ESchemerError(std::string("Cannot write the log file: ") + e.what());
    }
}

}  // namespace kx::schemer
