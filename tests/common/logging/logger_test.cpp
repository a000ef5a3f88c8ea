#include "common/logging/logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/logging/kx_assert.h"

namespace kx {
namespace {

// A logger on a clock that the test moves by hand.
struct TClockedLogger {
    uint32_t now = 1000;
    TQV_Logger logger{[this] { return now; }};
};

TQV_LogMessage* MessageAt(const TQV_LogBlock& block, size_t index) {
    return dynamic_cast<TQV_LogMessage*>(block.Items().at(index).get());
}

TEST(Logger, SequenceCounterCountsFromOne) {
    const int32_t first = LogNextID();
    EXPECT_EQ(first, 1);  // one test per process
    EXPECT_EQ(LogNextID(), 2);
    EXPECT_EQ(LogNextID(), 3);
    // The trace procedures accept anything and record nothing.
    LogBlockBegin("close", 1);
    LogMsg("text");
    LogMsgLevel(2, "text");
    LogException(std::runtime_error("x"), nullptr, "where");
    LogBlockEnd("close");
    LogClose();
    EXPECT_EQ(LogNextID(), 4);
}

TEST(Logger, BlocksNestAndEndBackToTheirParent) {
    TClockedLogger t;
    TQV_Logger& log = t.logger;
    EXPECT_EQ(log.Current(), &log);
    EXPECT_TRUE(log.Active());
    EXPECT_EQ(log.StartTime(), 1000u);

    log.Log("at the root");
    TQV_LogBlock* outer = log.BeginBlock("outer", false, 3);
    EXPECT_EQ(log.Current(), outer);
    t.now = 1010;
    TQV_LogBlock* inner = log.BeginBlock("inner");
    EXPECT_EQ(inner->Parent(), outer);
    EXPECT_EQ(log.Current(), inner);
    log.LogValue(7, TLogMsgKind::Warning, "inside");
    t.now = 1025;
    inner->EndBlock();
    EXPECT_EQ(log.Current(), outer);
    log.Log("after inner");  // goes to the parent again
    t.now = 1040;
    log.EndBlock();
    EXPECT_EQ(log.Current(), &log);
    log.LogLevel(TLogMsgKind::Error, "root again");

    ASSERT_EQ(log.Items().size(), 3u);
    EXPECT_EQ(MessageAt(log, 0)->Text, "at the root");
    EXPECT_EQ(MessageAt(log, 0)->Kind, TLogMsgKind::Standard);
    EXPECT_EQ(MessageAt(log, 0)->Value, 0);
    EXPECT_EQ(log.Items()[1].get(), outer);
    EXPECT_EQ(MessageAt(log, 2)->Kind, TLogMsgKind::Error);
    EXPECT_EQ(log.FirstChild(), outer);

    ASSERT_EQ(outer->Items().size(), 2u);
    EXPECT_EQ(outer->Items()[0].get(), inner);
    EXPECT_EQ(MessageAt(*outer, 1)->Text, "after inner");
    EXPECT_EQ(MessageAt(*outer, 1)->Block, outer);
    EXPECT_EQ(MessageAt(*outer, 1)->GetLogger(), &log);
    EXPECT_EQ(MessageAt(*inner, 0)->Value, 7);
    EXPECT_EQ(MessageAt(*inner, 0)->Kind, TLogMsgKind::Warning);
    EXPECT_EQ(MessageAt(*inner, 0)->Time, 1010u);

    EXPECT_EQ(outer->Level(), 3);
    EXPECT_EQ(outer->State(), 2);
    EXPECT_EQ(outer->EndTime() - outer->StartTime(), 40u);  // the duration in milliseconds
    EXPECT_EQ(inner->EndTime() - inner->StartTime(), 15u);
    EXPECT_EQ(inner->GetLogger(), &log);

    // Ending the logger itself keeps it current.
    log.EndBlock();
    EXPECT_EQ(log.Current(), &log);
    EXPECT_EQ(log.State(), 2);
}

TEST(Logger, OpenBlocksHaveNoEndTime) {
    TClockedLogger t;
    TQV_LogBlock* b = t.logger.BeginBlock("open");
    EXPECT_EQ(b->State(), 0);
    EXPECT_EQ(b->EndTime(), 0u);
}

TEST(Logger, SiblingsChainAtTheSameLevel) {
    TClockedLogger t;
    TQV_Logger& log = t.logger;
    TQV_LogBlock* first = log.BeginBlock("first");
    TQV_LogBlock* second = log.BeginBlock("second", true);
    EXPECT_EQ(first->Sibling(), second);
    EXPECT_EQ(second->Parent(), &log);
    EXPECT_EQ(log.Current(), second);   // the sibling replaces the current block
    EXPECT_EQ(log.Items().size(), 1u);  // and joins no item list

    try {
        first->BeginBlock("third", true);
        ADD_FAILURE() << "a second sibling";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Sibling<>nil");
    }
    EXPECT_THROW(log.TQV_LogBlock::BeginBlock("root sibling", true), EAssertionFailed);

    // A child appended later joins the end of the child chain.
    second->EndBlock();
    TQV_LogBlock* fourth = log.BeginBlock("fourth");
    EXPECT_EQ(second->Sibling(), fourth);
    EXPECT_EQ(log.FirstChild(), first);
}

TEST(Logger, ExceptionMessages) {
    TClockedLogger t;
    t.logger.BeginBlock("work");
    t.logger.LogException(std::invalid_argument("bad input"), 4, "while working");
    const TQV_LogMessage* m = MessageAt(*t.logger.Current(), 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Kind, TLogMsgKind::Exception);
    EXPECT_EQ(m->Value, 4);
    EXPECT_EQ(m->Text, "while working");
    EXPECT_EQ(m->ExceptionClass, "invalid_argument");
    EXPECT_EQ(m->ExceptionMessage, "bad input");

    t.logger.LogException(EAssertionFailed("x"), 0, "");
    EXPECT_EQ(MessageAt(*t.logger.Current(), 1)->ExceptionClass, "EAssertionFailed");
}

TEST(Logger, BlocksOutsideALoggerStillWork) {
    TQV_LogBlock loose(nullptr, "loose", 0);
    EXPECT_EQ(loose.GetLogger(), nullptr);
    TQV_LogBlock* child = loose.BeginBlock("child");
    child->Log("text");
    child->EndBlock();
    EXPECT_EQ(child->State(), 2);
    EXPECT_EQ(MessageAt(*child, 0)->GetLogger(), nullptr);
}

}  // namespace
}  // namespace kx
