#pragma once
// The scheduler's thread: checks one database at a time with the entry's
// own login (its own platform and connection), reads the database's
// scheduled task templates, stores each one's next execution time and runs
// the due ones. It owns the scheduler log.
#include <memory>
#include <mutex>
#include <string>

#include "common/text/date_time.h"
#include "server/runtime/pool/thr_worker.h"
#include "server/runtime/scheduler/sched_log.h"
#include "server/runtime/scheduler/sched_task.h"
#include "server/runtime/scheduler/service_db_list.h"
#include "server/runtime/services/check_timer.h"

namespace kx {

struct TSchedWorkerSetup {
    std::string ServerVersion;
    std::string ServerName = "Brandel Server";
    std::string LogFolder;   // empty: the server's log folder
    std::string DataFolder;  // of versions.xml; empty: DATA/ of the all-users folder
    std::string LangID;      // empty: the server's language ("CZ" without one)
    TCheckClock Clock;       // empty: Now
};

class TSchedulerWorker : public TThrWorker, public TSchedTaskHost {
public:
    TSchedulerWorker(TPostToOwner post, TSchedWorkerSetup setup);

    // Copies the entry and wakes the thread (EThreadInUse while it works).
    void StartCheck(bool forced, const TServiceDbEntry& entry, const std::string& templateName, int solutionId);
    // The status of the task that runs now; empty when none does.
    std::string GetTaskStatus();
    // The worker's copy of the entry, with its new next run (after a check).
    const TServiceDbEntry& EntryCopy() const { return entry_; }

    TSchedLog& Log() override { return log_; }
    const std::string& ServerName() const override { return setup_.ServerName; }
    const TServiceDbEntry& Entry() const override { return entry_; }

protected:
    void DoWork() override;

private:
    struct TItem;
    TDateTime Now() const;
    void CheckTemplates(TPlatform& platform, TDateTime start, TDateTime& earliest);
    bool ExecKind(TPlatform& platform, const TItem& item, TScheduledTaskTemplate& task);

    TSchedWorkerSetup setup_;
    TSchedLog log_;
    std::string langID_;
    bool forced_ = false;
    std::string forcedName_;
    int forcedSolution_ = 0;
    TServiceDbEntry entry_;
    std::mutex taskLock_;
    TSchedulerTask* current_ = nullptr;
};

}  // namespace kx
