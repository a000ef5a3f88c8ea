// libVX.so gives back the arrays of an answer that fails partway: they never
// reach the caller, whose output stays as it was, so the library frees them
// itself. The test allocator notes the blocks it hands out; free() of this
// program (which the library's calls reach, as the process heap is shared)
// notes those that come back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>

#include "vx/soap_fake.h"
#include "vx/vx_test_install.h"

namespace kx::test {
namespace {

// Zero-initialised before main: free() may run before any test does.
struct TWatchedBlocks {
    static constexpr int kMax = 64;
    std::atomic<void*> blocks[kMax];
    std::atomic<int> count{0};
    std::atomic<int> freed{0};
};
TWatchedBlocks gVXWatched;

void NoteFreed(void* block) {
    const int n = gVXWatched.count.load();
    for (int i = 0; i < n && i < TWatchedBlocks::kMax; ++i) {
        void* expected = block;
        if (gVXWatched.blocks[i].compare_exchange_strong(expected, nullptr)) {
            ++gVXWatched.freed;
            return;
        }
    }
}

// The plug-in's allocator, noting each block.
void CountingAllocator(void** field, int32_t, int32_t count, int32_t size) {
    *field = count == 0 ? nullptr : std::calloc(static_cast<size_t>(count), static_cast<size_t>(size));
    if (*field == nullptr)
        return;
    const int i = gVXWatched.count++;
    if (i < TWatchedBlocks::kMax)
        gVXWatched.blocks[i].store(*field);
}

void ResetWatch() {
    for (auto& block : gVXWatched.blocks)
        block.store(nullptr);
    gVXWatched.count = 0;
    gVXWatched.freed = 0;
}

}  // namespace
}  // namespace kx::test

extern "C" void __libc_free(void* block);
extern "C" void free(void* block) noexcept {
    if (block != nullptr)
        kx::test::NoteFreed(block);
    __libc_free(block);
}

namespace kx::test {
namespace {

using mailvault::FreeResultArray;

class VXSoapRelease : public ::testing::Test {
protected:
    // All three services at the fake, the library's module with the counting allocator.
    void Start(TSoapFake& fake) {
        ASSERT_GT(fake.Port(), 0);
        install.WriteIni(fake.ConnectIni());
        install.Load();
        ASSERT_NE(install.binding.Entries().LoadDM(CountingAllocator), nullptr);
        install.binding.SetUserAndPass(u"u", u"p");
        ResetWatch();
    }
    void TearDown() override { ResetWatch(); }

    TVXTestInstall install;
};

TEST_F(VXSoapRelease, AnAnswerFailingInANestedListGivesItsArraysBack) {
    TSoapFake fake("broken");
    Start(fake);
    struct Case {
        const char* what;
        int blocks;  // arrays taken before the answer failed
        std::function<bool(const TVXTestInstall&)> call;  // true when the output stayed untouched
    } cases[] = {
        {"third received record", 1,
         [](const TVXTestInstall& i) {
             TVXListOfReceivedInput in{};
             TVXListOfMessOutput out{};
             EXPECT_THROW(i.binding.GetListOfReceivedMessages(in, out), mailvault::EVXCallError);
             return out.dmRecords == nullptr && out.dmRecordsLen == 0;
         }},
        // The file list, the content of both files and the hash, then a time stamp too long.
        {"message files", 4,
         [](const TVXTestInstall& i) {
             TVXMessDownOutput out{};
             EXPECT_THROW(i.binding.MessageDownload(u"5", out), mailvault::EVXCallError);
             const TVXReturnMessage& m = out.dmReturnedMessage;
             return m.dmDm.dmFiles == nullptr && m.dmDm.dmFilesLen == 0 && m.dmHash.text == nullptr &&
                    m.dmQTimestamp == nullptr;
         }},
    };
    for (const Case& c : cases) {
        ResetWatch();
        EXPECT_TRUE(c.call(install)) << c.what;
        EXPECT_EQ(gVXWatched.count.load(), c.blocks) << c.what;
        EXPECT_EQ(gVXWatched.freed.load(), c.blocks) << c.what;
    }
}

TEST_F(VXSoapRelease, AWholeAnswerLeavesItsArraysToTheCaller) {
    TSoapFake fake;
    Start(fake);
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    install.binding.GetListOfReceivedMessages(in, out);
    ASSERT_EQ(out.dmRecordsLen, 3);
    EXPECT_EQ(gVXWatched.count.load(), 1);
    EXPECT_EQ(gVXWatched.freed.load(), 0);
    // The next call does not take them back either.
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
    EXPECT_EQ(gVXWatched.freed.load(), 0);
    FreeResultArray(out.dmRecords);
    EXPECT_EQ(gVXWatched.freed.load(), 1);
}

}  // namespace
}  // namespace kx::test
