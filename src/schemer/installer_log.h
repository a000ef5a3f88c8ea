#pragma once
// The setup library's installer log: a tree of timed, named blocks holding
// typed messages, written at the end of a run as the XML install log.
// A logger is used by one thread; the process-wide log (global_log.h) adds
// the locking it needs itself.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kx::schemer {

enum class TLogMsgType : uint8_t {
    SEVERE = 0,
    EXCEPTION = 1,
    STD = 2,
    DESC = 3,
    ERROR = 4,
    WARNING = 5,
};

// Milliseconds of a monotonic clock; a logger takes it from its clock so that
// tests can drive the times.
using TLogClock = std::function<uint32_t()>;
uint32_t SteadyMilliseconds();

class TQV_Logger;
class TQV_LogBlock;

class TQV_LogMessage {
public:
    TQV_LogMessage(TQV_LogBlock* block, uint32_t time, TLogMsgType type, std::string text, int32_t value = 0)
        : block_(block), time_(time), type_(type), text_(std::move(text)), value_(value) {}

    TQV_Logger* GetLogger() const;
    TQV_LogBlock* Block() const { return block_; }
    uint32_t Time() const { return time_; }
    TLogMsgType Type() const { return type_; }
    const std::string& Text() const { return text_; }
    int32_t Value() const { return value_; }
    const std::string& ErrorTypeName() const { return errorTypeName_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    void SetError(std::string typeName, std::string message) {
        errorTypeName_ = std::move(typeName);
        errorMessage_ = std::move(message);
    }

private:
    TQV_LogBlock* block_;
    uint32_t time_;
    TLogMsgType type_;
    std::string text_;
    int32_t value_;
    std::string errorTypeName_;
    std::string errorMessage_;
};

class TQV_LogBlock {
public:
    using Item = std::variant<std::unique_ptr<TQV_LogBlock>, std::unique_ptr<TQV_LogMessage>>;

    TQV_LogBlock(TQV_LogBlock* parent, std::string name, int32_t senderId, uint32_t start);
    virtual ~TQV_LogBlock();
    TQV_LogBlock(const TQV_LogBlock&) = delete;
    TQV_LogBlock& operator=(const TQV_LogBlock&) = delete;

    virtual TQV_Logger* GetLogger();
    virtual TQV_LogBlock* BeginBlock(const std::string& name, int32_t senderId = 0);
    virtual void EndBlock();
    virtual void Log(const std::string& text);
    virtual void LogLevel(TLogMsgType type, const std::string& text);
    virtual void LogValue(int32_t value, TLogMsgType type, const std::string& text);
    // An EXCEPTION entry carrying the error's type name and message.
    virtual void LogException(const std::exception& error, int32_t value, const std::string& text);

    TQV_LogBlock* NextSibling() const { return nextSibling_; }
    TQV_LogBlock* FirstChild() const { return firstChild_; }
    uint32_t Start() const { return start_; }
    uint32_t End() const { return end_; }
    uint8_t State() const { return state_; }
    int32_t SenderId() const { return senderId_; }
    const std::string& Name() const { return name_; }
    TQV_LogBlock* Parent() const { return parent_; }
    const std::vector<Item>& Items() const { return items_; }
    bool Closed() const { return state_ == 2; }

protected:
    uint32_t Now();
    TQV_LogMessage& Append(TLogMsgType type, const std::string& text, int32_t value);

private:
    TQV_LogBlock* nextSibling_ = nullptr;
    TQV_LogBlock* firstChild_ = nullptr;
    uint32_t start_;
    uint32_t end_ = 0;
    uint8_t state_ = 0;
    int32_t senderId_;
    std::string name_;
    TQV_LogBlock* parent_;
    std::vector<Item> items_;
};

// Root of a tree. Every operation goes to the innermost open block.
class TQV_Logger : public TQV_LogBlock {
public:
    explicit TQV_Logger(TLogClock clock = SteadyMilliseconds);
    ~TQV_Logger() override;

    TQV_Logger* GetLogger() override { return this; }
    TQV_LogBlock* BeginBlock(const std::string& name, int32_t senderId = 0) override;
    void EndBlock() override;
    void Log(const std::string& text) override;
    void LogLevel(TLogMsgType type, const std::string& text) override;
    void LogValue(int32_t value, TLogMsgType type, const std::string& text) override;
    void LogException(const std::exception& error, int32_t value, const std::string& text) override;

    TQV_LogBlock* Current() const { return current_; }
    void SetCurrent(TQV_LogBlock* block) { current_ = block; }
    uint32_t Id() const { return id_; }
    uint32_t Tick() { return clock_(); }

    // Texts that must never reach a saved log (passwords): every occurrence
    // is masked when the log is written.
    void AddSecret(const std::string& secret);
    const std::vector<std::string>& Secrets() const { return secrets_; }

private:
    bool Forwards() const { return current_ && current_ != this; }

    TLogClock clock_;
    TQV_LogBlock* current_;
    uint32_t id_;
    std::vector<std::string> secrets_;
};

// Text of the last message of the innermost block, descending through the
// last items while they are blocks; empty when the final item is a block.
std::string LastMessageText(const TQV_Logger& logger);

struct TLogSaveOptions {
    bool withStart = false;     // TMS attributes
    bool withElapsed = false;   // deltaT / deltaC attributes
    uint32_t loadTime = 0;      // subtracted from block starts for TMS
};

// The XML install log as lines (UTF-8 text in memory; the declaration names
// windows-1250, the encoding SaveLogFile writes).
std::vector<std::string> SaveToLines(const TQV_Logger& logger, const TLogSaveOptions& options);

// Writes the lines as a windows-1250 file with CR LF line ends. Raises
// EKxError when the file cannot be written.
void SaveLogFile(const std::vector<std::string>& lines, const std::string& fileName);

}  // namespace kx::schemer
