#include "server/runtime/pool/thr_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include <sched.h>

namespace kx {
namespace {

struct TScheduling {
    int Policy = -1;
    uint64_t SliceNs = 0;
};

// Tells the scheduling policy and slice its work ran under.
class TPolicyWorker : public TThrWorker {
public:
    TPolicyWorker() : TThrWorker([](std::function<void()> call) { call(); }) {}
    std::promise<TScheduling> Scheduling;

protected:
    void DoWork() override { Scheduling.set_value({sched_getscheduler(0), ThreadSliceNs()}); }
};

// Batch, so that it leaves the core to the thread that woke it; in the
// kernel's shortest slice, so that of many ready workers none waits for the
// long slices of all the others (where the kernel gives threads slices of
// their own: it then tells the caller's, the ordinary one).
TEST(ThrWorker, WorkRunsAsABatchThreadInTheShortestSlice) {
    auto worker = std::make_shared<TPolicyWorker>();
    std::future<TScheduling> scheduling = worker->Scheduling.get_future();
    const uint64_t ownSlice = ThreadSliceNs();
    worker->Start();
    worker->Wake();
    ASSERT_EQ(scheduling.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const TScheduling got = scheduling.get();
    EXPECT_EQ(got.Policy, SCHED_BATCH);
    if (ownSlice != 0) {
        EXPECT_EQ(got.SliceNs, kWorkerSliceNs);
        EXPECT_GT(ownSlice, kWorkerSliceNs);
    }
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);  // the caller's own stays as it was
    EXPECT_EQ(ThreadSliceNs(), ownSlice);
    worker->Shutdown();
    worker->WaitForEnd();
}

}  // namespace
}  // namespace kx
