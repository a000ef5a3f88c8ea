#pragma once
// The text extraction service on the main thread: walks the databases of
// conn_srv.xml, one every 937 ms, and starts the next cycle 351 s after the
// last one; the first 120 s after start (KX_SCHED_START_MS).
#include <atomic>
#include <memory>
#include <string>

#include "common/text/date_time.h"
#include "server/runtime/scheduler/service_db_list.h"
#include "server/runtime/services/check_timer.h"
#include "server/runtime/textextract/text_proc_worker.h"

namespace kx {

struct TTextProcContext {
    std::string ListFile;  // empty: the installation root + "Bin/conn_srv.xml"
    std::string ServerIni;  // empty: ProductSrv.ini of the program folder
    std::string ServerVersion;
    std::string LogFolder;  // empty: the server's log folder
    TPostToOwner Post;
    std::unique_ptr<TCheckTimer> Timer;
    int64_t StartDelayMs = 120000;
};

class TServerTextProc {
public:
    explicit TServerTextProc(TTextProcContext context);
    ~TServerTextProc();
    TServerTextProc(const TServerTextProc&) = delete;
    TServerTextProc& operator=(const TServerTextProc&) = delete;

    void TimerTick();
    void NextDatabase();
    void WorkerDone();
    void ReadSettings();
    void RefreshDBList();

    bool Busy() const { return busy_; }
    int64_t Interval() const { return interval_; }
    TTextProcLog& Log() { return worker_->Log(); }
    const TTextProcFiles& Files() const { return files_; }

private:
    void Arm(int64_t ms);

    TTextProcContext context_;
    std::shared_ptr<TTextProcWorker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TServiceDbList entries_;
    TTextProcFiles files_;
    size_t position_ = 0;
    bool firstTick_ = true;
    std::atomic<bool> busy_{false};
    int64_t interval_ = 0;
    TDateTime nextCheck_ = 0;
};

}  // namespace kx
