#pragma once
// The server's scheduler on the main thread: keeps the databases of
// conn_srv.xml, hands them one at a time to its worker, waits between
// passes as the next due template asks (52 to 352 seconds) and takes
// requests for an extraordinary run (schedForceCheck).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "common/text/date_time.h"
#include "server/runtime/pool/thr_worker.h"
#include "server/runtime/scheduler/scheduler_worker.h"
#include "server/runtime/scheduler/service_db_list.h"
#include "server/runtime/services/check_timer.h"

namespace kx {

inline constexpr int64_t kServiceStartDelayMs = 120000;
// KX_SCHED_START_MS, else kServiceStartDelayMs: the first tick of the
// scheduler and of the text extraction.
int64_t ServiceStartDelayMs();

struct TSchedulerContext {
    std::string ListFile;  // empty: the installation root + "Bin/conn_srv.xml"
    TSchedWorkerSetup Worker;
    TPostToOwner Post;  // runs a call on the main thread
    std::unique_ptr<TCheckTimer> Timer;
    int64_t StartDelayMs = kServiceStartDelayMs;
};

class TServerScheduler {
public:
    explicit TServerScheduler(TSchedulerContext context);
    ~TServerScheduler();
    TServerScheduler(const TServerScheduler&) = delete;
    TServerScheduler& operator=(const TServerScheduler&) = delete;

    // params: database, SOL_ID, location; empty: a full pass. Any thread:
    // a session's request meets the main thread's timer and reports under
    // the scheduler's lock.
    bool ForceCheck(const std::string& params, std::string& message);
    std::string GetStatusText();
    void RefreshDBList();

    void OnTimer();
    void ProcessNext();
    void OnWorkerDone();
    int64_t NextCheckInterval();

    bool Busy() const { return busy_; }
    bool Starting() const { return starting_; }
    int64_t Interval() const { return interval_; }
    TServiceDbList& Entries() { return entries_; }
    TSchedLog& Log() { return worker_->Log(); }
    // For orderly stops and tests: waits until the worker thread has ended.
    void WaitForWorker();

private:
    TDateTime Now() const;
    void EnableTimer();
    void EndPass(bool forced);
    int FindEntry(const std::string& name) const;

    // Held by ForceCheck, the timer, the worker's reports and the end.
    std::mutex lock_;
    TSchedulerContext context_;
    std::shared_ptr<TSchedulerWorker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TServiceDbList entries_;
    int forcedEntry_ = -1;
    size_t position_ = 0;
    int forcedSolution_ = 0;
    std::string forcedTemplate_;
    bool starting_ = true;
    bool timerEnabled_ = false;
    std::atomic<bool> busy_{false};
    int64_t interval_ = kServiceStartDelayMs;
    TDateTime nextCheck_ = 0;
};

}  // namespace kx
