/*
 * Takes the update check service through one full check and its download, with the test in charge
 * of time and threads. A loopback HTTP server offers the version list and the setup, a fixed clock
 * gives the hour, and a hand-driven timer records the delay asked for until the test fires it.
 * Work that the service posts to its owner's thread waits in a queue, which the test thread
 * empties while it waits for a result.
 */
#include "server/runtime/services/update_check_service.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>

#include "common/streams/crc32.h"
#include "server/runtime/services/update_check_worker.h"
#include "support/temp_dir.h"
#include "server/runtime/fixtures/loopback_http.h"

namespace kx::test {
namespace {

// The main thread's queue: workers post, the test runs the calls.
class MainQueue {
public:
    // The returned function keeps a plain pointer to this queue, so the queue must outlive
    // everyone who may still post.
    TPostToOwner Poster() {
        return [this](std::function<void()> call) {
            std::lock_guard guard(lock_);
            calls_.push_back(std::move(call));
            ready_.notify_one();
        };
    }
    // Runs posted calls until done() holds; false when nothing came for 60 s.
    bool RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> call;
            {
                // The lock is held only to take one call out and is released before that call
                // runs. Otherwise a call that posts again would block on the same mutex.
                std::unique_lock guard(lock_);
                // The condition also covers a call posted before the wait began, whose
                // notification is already past.
                if (!ready_.wait_for(guard, std::chrono::seconds(60), [this] { return !calls_.empty(); })) return false;
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            call();
        }
        return true;
    }

private:
    // Guards calls_, which the workers fill and the test thread empties.
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> calls_;
};

// Never fires by itself: it only keeps the last delay and callback, and a new Arm replaces the
// earlier one.
class ManualTimer : public TCheckTimer {
public:
    struct State {
        int64_t ms = -1;
        std::function<void()> tick;
    };
    // The state is shared because the timer itself is handed over to the service, while the test
    // still has to read the delay and call the tick.
    explicit ManualTimer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void Arm(int64_t ms, std::function<void()> tick) override { *state_ = {ms, std::move(tick)}; }
    void Disarm() override { *state_ = {}; }

private:
    std::shared_ptr<State> state_;
};

TEST(UpdateCheckService, FirstCheckAfterStartThenEveryNight) {
    TempDir dir, site;
    LoopbackHttp http(site.path());
    ASSERT_GT(http.Port(), 0);
    const std::string setup = "setup bytes";
    WriteFile(site / "data/setup.exe", setup);
    WriteFile(site / "data/versions.xml",
              "<?xml version=\"1.0\"?><VERSIONS><PRODUCT id=\"K\" pid=\"5\"><VERSION id=\"4.1.2.30\"><URL crc32=\"" +
                  std::to_string(Crc32(setup)) + "\">" + http.Url("data/setup.exe") + "</URL></VERSION></PRODUCT></VERSIONS>");
    MainQueue main;
    auto timer = std::make_shared<ManualTimer::State>();
    TUpdateCheckContext context;
    context.settings.WWW = http.Url("data");
    context.folders = {(dir / "DATA").string() + "/", (dir / "Updates/Server").string() + "/"};
    context.logFolder = (dir / "Logs").string();
    context.post = main.Poster();
    context.timer = std::make_unique<ManualTimer>(timer);
    // The clock stands at 10:00, so midnight is 14 hours away and the delay expected after the
    // check is 50,400,500 ms.
    const TDateTime now = EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
    context.clock = [now] { return now; };
    {
        // The context is moved in, so everything in it has to be set before this line.
        TServerWWWCheck check("4.1.0.0", std::move(context));
        EXPECT_EQ(timer->ms, kFirstCheckDelayMs);
        // Posted calls wait for RunUntil, so none of them can run between this tick and the next.
        timer->tick();
        EXPECT_TRUE(check.Busy());
        timer->tick();  // a tick during the check is retried soon
        EXPECT_EQ(timer->ms, kBusyRetryMs);
        ASSERT_TRUE(main.RunUntil([&] { return !check.Busy(); }));
        // Half a second after the next midnight.
        EXPECT_EQ(timer->ms, 14 * 3600 * 1000 + 500);
        EXPECT_TRUE(std::filesystem::exists(dir / "DATA/versions.xml"));
        const std::filesystem::path saved = dir / "Updates/Server/Setup_5_4-1-2-30.exe";
        // The end of the check does not mean that the setup has arrived, so the file is waited for
        // separately.
        ASSERT_TRUE(main.RunUntil([&] { return std::filesystem::exists(saved); }));
        EXPECT_EQ(ReadFile(saved), setup);
        const std::string log = ReadFile(check.Log().FileName());
        for (const char* line : {"WWWCheck allocated, start at ", "Web check is starting", "New update: ",
                                 "Init download: ", "Web check was finished"})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        check.Log().LogInfo("end");
    }
}

}  // namespace
}  // namespace kx::test
