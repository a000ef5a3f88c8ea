#include "common/logging/logger.h"

#include <atomic>
#include <chrono>

#include "common/logging/class_name.h"
#include "common/logging/kx_assert.h"

namespace kx {

namespace {

std::atomic<int32_t> g_sequence{0};

}  // namespace

int32_t LogNextID() { return ++g_sequence; }
void LogBlockBegin(std::string_view, int32_t) {}
void LogBlockEnd(std::string_view) {}
void LogMsg(std::string_view) {}
void LogMsgLevel(int32_t, std::string_view) {}
void LogException(const std::exception&, const void*, std::string_view) {}
void LogClose() {}

uint32_t MillisecondTimer() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

TQV_Logger* TQV_LogMessage::GetLogger() { return Block ? Block->GetLogger() : nullptr; }

TQV_LogBlock::TQV_LogBlock(TQV_LogBlock* parent, std::string name, int32_t level)
    : level_(level), name_(std::move(name)), parent_(parent) {
    startTime_ = Now();
}

TQV_LogBlock::~TQV_LogBlock() = default;

TQV_Logger* TQV_LogBlock::GetLogger() { return parent_ ? parent_->GetLogger() : nullptr; }

uint32_t TQV_LogBlock::Now() {
    TQV_Logger* logger = GetLogger();
    return logger ? logger->Clock() : MillisecondTimer();
}

TQV_LogBlock* TQV_LogBlock::BeginBlock(const std::string& name, bool asSibling, int32_t level) {
    if (asSibling) {
        KxAssert(sibling_ == nullptr, "Sibling<>nil");
        KxAssert(parent_ != nullptr, "Parent<>nil");  // a root has no siblings
    }
    auto block = std::make_unique<TQV_LogBlock>(asSibling ? parent_ : this, name, level);
    TQV_LogBlock* added = block.get();
    if (asSibling) {
        sibling_ = added;
        ownedSibling_ = std::move(block);
    } else {
        if (!firstChild_) {
            firstChild_ = added;
        } else {
            TQV_LogBlock* last = firstChild_;
            while (last->sibling_) last = last->sibling_;
            last->sibling_ = added;
        }
        items_.push_back(std::move(block));
    }
    TQV_Logger* logger = GetLogger();
    if (logger == this) {
        logger->SetCurrent(added);
    } else if (logger && (logger->Current() == this || (parent_ && logger->Current() == parent_))) {
        logger->SetCurrent(added);
    }
    return added;
}

void TQV_LogBlock::EndBlock() {
    endTime_ = Now();
    state_ = 2;
    TQV_Logger* logger = GetLogger();
    if (logger && logger->Current() == this) logger->SetCurrent(parent_);
}

TQV_LogMessage& TQV_LogBlock::AddMessage(TLogMsgKind kind, const std::string& text, int32_t value) {
    auto message = std::make_unique<TQV_LogMessage>();
    message->Block = this;
    message->Time = Now();
    message->Kind = kind;
    message->Text = text;
    message->Value = value;
    TQV_LogMessage& added = *message;
    items_.push_back(std::move(message));
    return added;
}

void TQV_LogBlock::Log(const std::string& text) { AddMessage(TLogMsgKind::Standard, text, 0); }

void TQV_LogBlock::LogLevel(TLogMsgKind kind, const std::string& text) { AddMessage(kind, text, 0); }

void TQV_LogBlock::LogValue(int32_t value, TLogMsgKind kind, const std::string& text) {
    AddMessage(kind, text, value);
}

void TQV_LogBlock::LogException(const std::exception& e, int32_t level, const std::string& text) {
    TQV_LogMessage& message = AddMessage(TLogMsgKind::Exception, text, level);
    message.ExceptionClass = ClassNameOfObject(e);
    message.ExceptionMessage = e.what();
}

TQV_Logger::TQV_Logger(TLogClock clock) : TQV_LogBlock(nullptr, "", 0), clock_(std::move(clock)), current_(this) {
    if (!clock_) clock_ = MillisecondTimer;
    SetStartTime(clock_());  // the base took its time before the clock was set
}

TQV_LogBlock* TQV_Logger::BeginBlock(const std::string& name, bool asSibling, int32_t level) {
    if (TQV_LogBlock* target = Target()) return target->BeginBlock(name, asSibling, level);
    return TQV_LogBlock::BeginBlock(name, asSibling, level);
}

void TQV_Logger::EndBlock() {
    if (TQV_LogBlock* target = Target()) return target->EndBlock();
    TQV_LogBlock::EndBlock();
}

void TQV_Logger::Log(const std::string& text) {
    if (TQV_LogBlock* target = Target()) return target->Log(text);
    TQV_LogBlock::Log(text);
}

void TQV_Logger::LogLevel(TLogMsgKind kind, const std::string& text) {
    if (TQV_LogBlock* target = Target()) return target->LogLevel(kind, text);
    TQV_LogBlock::LogLevel(kind, text);
}

void TQV_Logger::LogValue(int32_t value, TLogMsgKind kind, const std::string& text) {
    if (TQV_LogBlock* target = Target()) return target->LogValue(value, kind, text);
    TQV_LogBlock::LogValue(value, kind, text);
}

void TQV_Logger::LogException(const std::exception& e, int32_t level, const std::string& text) {
    if (TQV_LogBlock* target = Target()) return target->LogException(e, level, text);
    TQV_LogBlock::LogException(e, level, text);
}

}  // namespace kx
