#include "server/runtime/pool/thr_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include <sched.h>

namespace kx {
namespace {

// Tells the scheduling policy its work ran under.
class TPolicyWorker : public TThrWorker {
public:
    TPolicyWorker() : TThrWorker([](std::function<void()> call) { call(); }) {}
    std::promise<int> Policy;

protected:
    void DoWork() override { Policy.set_value(sched_getscheduler(0)); }
};

TEST(ThrWorker, WorkRunsAsABatchThreadThatLeavesTheCoreToTheThreadThatWokeIt) {
    auto worker = std::make_shared<TPolicyWorker>();
    std::future<int> policy = worker->Policy.get_future();
    worker->Start();
    worker->Wake();
    ASSERT_EQ(policy.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(policy.get(), SCHED_BATCH);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);  // the caller's own stays as it was
    worker->Shutdown();
    worker->WaitForEnd();
}

}  // namespace
}  // namespace kx
