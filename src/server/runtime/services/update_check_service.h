#pragma once
// The web update checker of the daemon: 30 s after start and then half a
// second after every midnight it fetches the version document on its check
// thread and downloads the setups of the newest versions, one short-lived
// thread per download. Timer and clock are given from outside, so that tests
// drive the timing themselves.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/text/date_time.h"
#include "server/runtime/pool/thr_worker.h"
#include "server/runtime/services/update_checker.h"
#include "server/runtime/services/update_log.h"
#include "server/runtime/services/check_timer.h"

namespace kx {

struct TUpdateCheckContext {
    TUpdateSettings settings;
    TUpdateFolders folders;
    std::string logFolder;  // empty: the server's log folder
    TPostToOwner post;      // runs a call on the main thread
    std::unique_ptr<TCheckTimer> timer;
    TCheckClock clock;  // empty: Now
};

inline constexpr int64_t kFirstCheckDelayMs = 30000;
inline constexpr int64_t kBusyRetryMs = 937;

class TWWWCheckWorker;

class TServerWWWCheck {
public:
    TServerWWWCheck(std::string serverVersion, TUpdateCheckContext context);
    ~TServerWWWCheck();
    TServerWWWCheck(const TServerWWWCheck&) = delete;
    TServerWWWCheck& operator=(const TServerWWWCheck&) = delete;

    void TimerTick();
    void StartCheck();
    void WorkerDone();

    bool Busy() const { return busy_; }
    TDateTime NextCheck() const { return nextCheck_; }
    int64_t Interval() const { return interval_; }
    TUpdateLog& Log();
    // For orderly stops and tests: waits until the check thread has ended.
    void WaitForWorker();

private:
    TDateTime Now() const;
    void Arm(int64_t ms);
    void ScheduleNight();

    TUpdateCheckContext context_;
    std::string serverVersion_;
    std::shared_ptr<TWWWCheckWorker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool firstTick_ = true;
    bool busy_ = false;
    TDateTime nextCheck_ = 0;
    int64_t interval_ = kFirstCheckDelayMs;
};

}  // namespace kx
