#pragma once
// Trace support of every deliverable.
//
// The global trace procedures (LogBlockBegin, LogMsg, ...) are called at the
// start and end of longer operations and at notable points; in the programs
// of the system they record nothing and only the sequence counter counts.
// The tree classes are complete and can be used directly: a logger is the
// root of a tree of timed blocks holding timed messages. A tree is built by
// one thread and not locked. (The setup library keeps a logger of its own,
// written as its XML install log.)
//
// Times are a 32-bit millisecond timer (monotonic). Linux timers are precise
// to the millisecond without the timer-resolution request that Windows needs.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// ---- Global trace procedures (no output in the programs) -------------------

// Adds one to the sequence counter and returns it: 1, 2, 3, ... per process.
int32_t LogNextID();
void LogBlockBegin(std::string_view name, int32_t level = 0);
void LogBlockEnd(std::string_view name);
void LogMsg(std::string_view text);
void LogMsgLevel(int32_t level, std::string_view text);
void LogException(const std::exception& e, const void* sender, std::string_view where);
// Called while the client's main window closes.
void LogClose();

// ---- The trace tree -------------------------------------------------------

// The millisecond timer: milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t MillisecondTimer();
using TLogClock = std::function<uint32_t()>;

enum class TLogMsgKind : uint8_t {
    Severe = 0,
    Exception = 1,
    Standard = 2,
    Description = 3,
    Error = 4,
    Warning = 5,
};

class TQV_Logger;
class TQV_LogBlock;

// Base of every trace element.
class TQV_ComCtrl {
public:
    virtual ~TQV_ComCtrl() = default;
    // The root logger of the element; null for an element outside any logger.
    virtual TQV_Logger* GetLogger() = 0;
};

class TQV_LogMessage : public TQV_ComCtrl {
public:
    TQV_LogBlock* Block = nullptr;
    uint32_t Time = 0;
    TLogMsgKind Kind = TLogMsgKind::Standard;
    std::string Text;
    int32_t Value = 0;  // for exception messages: the caller's level
    std::string ExceptionClass;
    std::string ExceptionMessage;

    TQV_Logger* GetLogger() override;
};

class TQV_LogBlock : public TQV_ComCtrl {
public:
    TQV_LogBlock(TQV_LogBlock* parent, std::string name, int32_t level);
    ~TQV_LogBlock() override;
    TQV_LogBlock(const TQV_LogBlock&) = delete;
    TQV_LogBlock& operator=(const TQV_LogBlock&) = delete;

    TQV_Logger* GetLogger() override;
    // Opens a block: as a child appended to this block's items and to the
    // end of its child chain, or, with asSibling, as this block's next
    // sibling (EAssertionFailed "Sibling<>nil" when it already has one). The
    // new block becomes the logger's current block when this block is the
    // logger, or is the current block, or is the current block's parent.
    virtual TQV_LogBlock* BeginBlock(const std::string& name, bool asSibling = false, int32_t level = 0);
    // Stamps the end time and state 2; the current block of the logger
    // passes back to the parent (the logger itself at the top).
    virtual void EndBlock();
    virtual void Log(const std::string& text);
    virtual void LogLevel(TLogMsgKind kind, const std::string& text);
    virtual void LogValue(int32_t value, TLogMsgKind kind, const std::string& text);
    virtual void LogException(const std::exception& e, int32_t level, const std::string& text);

    TQV_LogBlock* Sibling() const { return sibling_; }
    TQV_LogBlock* FirstChild() const { return firstChild_; }
    uint32_t StartTime() const { return startTime_; }
    uint32_t EndTime() const { return endTime_; }
    uint8_t State() const { return state_; }  // 0 open, 2 ended
    int32_t Level() const { return level_; }
    const std::string& Name() const { return name_; }
    TQV_LogBlock* Parent() const { return parent_; }
    // Messages and child blocks in the order they were added.
    const std::vector<std::unique_ptr<TQV_ComCtrl>>& Items() const { return items_; }

protected:
    uint32_t Now();
    void SetStartTime(uint32_t time) { startTime_ = time; }
    TQV_LogMessage& AddMessage(TLogMsgKind kind, const std::string& text, int32_t value);

private:
    TQV_LogBlock* sibling_ = nullptr;
    TQV_LogBlock* firstChild_ = nullptr;
    uint32_t startTime_ = 0;
    uint32_t endTime_ = 0;
    uint8_t state_ = 0;
    int32_t level_ = 0;
    std::string name_;
    TQV_LogBlock* parent_ = nullptr;
    std::vector<std::unique_ptr<TQV_ComCtrl>> items_;
    // A block opened as a sibling belongs to no item list; the block it
    // follows keeps it alive.
    std::unique_ptr<TQV_LogBlock> ownedSibling_;
};

// The root of a trace. Its operations go to the current block when that is
// not the logger itself.
class TQV_Logger : public TQV_LogBlock {
public:
    explicit TQV_Logger(TLogClock clock = MillisecondTimer);

    TQV_Logger* GetLogger() override { return this; }
    TQV_LogBlock* BeginBlock(const std::string& name, bool asSibling = false, int32_t level = 0) override;
    void EndBlock() override;
    void Log(const std::string& text) override;
    void LogLevel(TLogMsgKind kind, const std::string& text) override;
    void LogValue(int32_t value, TLogMsgKind kind, const std::string& text) override;
    void LogException(const std::exception& e, int32_t level, const std::string& text) override;

    TQV_LogBlock* Current() const { return current_; }
    void SetCurrent(TQV_LogBlock* block) { current_ = block ? block : this; }
    bool Active() const { return active_; }
    uint32_t Clock() const { return clock_(); }

private:
    // The block that trace calls go to, when it is not the logger itself.
    TQV_LogBlock* Target() { return current_ != this ? current_ : nullptr; }

    TLogClock clock_;
    TQV_LogBlock* current_;
    bool active_ = true;
};

}  // namespace kx
