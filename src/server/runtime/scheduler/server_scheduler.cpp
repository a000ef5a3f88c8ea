/*
 * Walks through the list of databases in passes, one check at a time, driven by a timer and by the
 * worker's reports. OnTimer calls ProcessNext, which starts the worker on the entry at position_;
 * OnWorkerDone takes over the entry's next run, moves on and arms the timer again. After the last
 * entry EndPass derives the pause from the next runs of all entries. busy_ is set while a check is
 * under way and keeps a second one from starting. ForceCheck brings a pass forward or aims it at
 * one database.
 */
#include "server/runtime/scheduler/server_scheduler.h"

#include <cmath>
#include <cstdlib>

#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr double kSchedMsPerDay = 86400000.0;
// The idle and shortest pauses equal the worker's kIdleMs and kDueWithinMs.
constexpr int64_t kIdleIntervalMs = 351000;
constexpr int64_t kShortestPauseMs = 51000;
constexpr int64_t kNextDatabaseMs = 937;
constexpr int64_t kForcedStartMs = 468;

}  // namespace

// The environment value counts only if the whole text is a number of zero or more: "1500" gives
// 1500, while "15s", "-1" and an empty text leave the default.
int64_t ServiceStartDelayMs() {
    if (const char* value = std::getenv("KX_SCHED_START_MS")) {
        char* end = nullptr;
        const long long ms = std::strtoll(value, &end, 10);
        if (end != value && *end == '\0' && ms >= 0) return ms;
    }
    return kServiceStartDelayMs;
}

TServerScheduler::TServerScheduler(TSchedulerContext context) : context_(std::move(context)) {
    if (context_.ListFile.empty()) context_.ListFile = DefaultServiceDbListFile();
    if (!context_.Worker.Clock) context_.Worker.Clock = [] { return kx::Now(); };
    worker_ = std::make_shared<TSchedulerWorker>(context_.Post, context_.Worker);
    // Reports run on the main thread, as does the destructor that ends them.
    worker_->OnNotify = [this, alive = alive_](TThrWorker&) {
        if (*alive) OnWorkerDone();
    };
    // Either kind of report continues the pass; otherwise busy_ would stay set and no further
    // check would start.
    worker_->OnResult = [this, alive = alive_](TThrWorker&, const std::string&) {
        if (*alive) OnWorkerDone();
    };
    worker_->Start();
    Log().LogInfo("Plánovač byl inicializován, spuštění zpracování " +
                  SchedDateTimeText(Now() + context_.StartDelayMs / kSchedMsPerDay));
    interval_ = context_.StartDelayMs;
    EnableTimer();
}

// The timer is disarmed and the last line logged before Shutdown, since the log belongs to the
// worker.
TServerScheduler::~TServerScheduler() {
    std::lock_guard lock(lock_);
    if (context_.Timer) context_.Timer->Disarm();
    Log().LogInfo("Služba plánovace úloh zastavena " + SchedDateTimeText(Now()));
    busy_ = false;
    *alive_ = false;  // reports still queued on the main thread are dropped
    worker_->Shutdown();
}

void TServerScheduler::WaitForWorker() { worker_->WaitForEnd(); }

TDateTime TServerScheduler::Now() const { return context_.Worker.Clock(); }

// Arms the timer with the current interval_, so callers set interval_ first.
void TServerScheduler::EnableTimer() {
    timerEnabled_ = true;
    if (context_.Timer) context_.Timer->Arm(interval_, [this] { OnTimer(); });
}

// The first tick ends the start phase, during which ForceCheck refuses requests.
void TServerScheduler::OnTimer() {
    std::lock_guard lock(lock_);
    timerEnabled_ = false;
    if (starting_) {
        starting_ = false;
        Log().LogInfo("Služba plánovace úloh spuštena " + SchedDateTimeText(Now()));
    }
    ProcessNext();
}

void TServerScheduler::RefreshDBList() {
    entries_.Refresh(context_.ListFile, [this](const std::string& line) { Log().LogInfo(line); });
}

// Each way out either arms the timer or leaves busy_ set with the worker running, whose report
// arms it later. A path that did neither would stop the scheduler for good.
void TServerScheduler::ProcessNext() {
    if (busy_) return;
    try {
        if (position_ == 0 || forcedEntry_ >= 0) Log().LogInfo("Kontrola naplánovaných úloh v databázích ...");
        busy_ = true;
        // forcedEntry_ is an index into the present list, so the list must not be reloaded before
        // that check has started.
        if (forcedEntry_ < 0) RefreshDBList();
        if (entries_.Empty()) {
            interval_ = kIdleIntervalMs;
            nextCheck_ = Now() + (interval_ - 500) / kSchedMsPerDay;
            Log().LogInfo("Konec kontroly naplánovaných úloh. Další kontrola: " + SchedTimeText(nextCheck_) +
                          ", nejsou aktivní žádné databáze.");
            busy_ = false;
            EnableTimer();
            return;
        }
        // The refresh may have shortened the list below the position reached in this pass.
        if (position_ >= entries_.Count()) {
            busy_ = false;
            EndPass(false);
            EnableTimer();
            return;
        }
        // The old time is cleared before the entry is copied, so a check that ends without setting
        // a new one does not bring the old one back.
        entries_[position_].NextRun = 0;
        worker_->StartCheck(static_cast<int>(position_) == forcedEntry_, entries_[position_], forcedTemplate_,
                            forcedSolution_);
    } catch (const std::exception& e) {
        // The next pass still comes: the timer runs on with the usual pause.
        busy_ = false;
        Log().LogError(e.what());
        // position_ is not moved, so the same database is tried again after the pause.
        interval_ = kIdleIntervalMs;
        EnableTimer();
    }
}

void TServerScheduler::EndPass(bool forced) {
    position_ = 0;
    interval_ = NextCheckInterval();
    nextCheck_ = Now() + (interval_ - 500) / kSchedMsPerDay;
    Log().LogInfo(std::string(forced ? "* " : "") + "Konec kontroly naplánovaných úloh. Další kontrola: " +
                  SchedTimeText(nextCheck_));
}

// Takes over the worker's result. A report that comes while no check is under way is ignored. With
// three databases the position goes from 0 to 1 and 2, with 937 ms before each next check, and at
// 3 the pass ends.
void TServerScheduler::OnWorkerDone() {
    std::lock_guard lock(lock_);
    if (!busy_) return;
    interval_ = kNextDatabaseMs;
    busy_ = false;
    const TServiceDbEntry& copy = worker_->EntryCopy();
    int found = -1;
    // The name is compared because the position alone does not prove that this is the entry
    // checked. If the name is no longer in the list, the result is dropped.
    if (position_ < entries_.Count() && SameTextUser(entries_[position_].Name, copy.Name))
        found = static_cast<int>(position_);
    else
        found = entries_.Find(copy.Name);
    if (found >= 0) entries_[found].NextRun = copy.NextRun;
    // A forced check covers one database: the request is cleared and the pass ends without going
    // on to the entries after it.
    if (static_cast<int>(position_) == forcedEntry_) {
        forcedSolution_ = 0;
        forcedTemplate_.clear();
        forcedEntry_ = -1;
        EndPass(true);
    } else if (++position_ >= entries_.Count()) {
        EndPass(false);
    }
    EnableTimer();
}

// Returns the pause in milliseconds: the time to the earliest next run, held between 51000 and
// 351000, plus 1000. A run due in 120 s gives 121000, one due in 10 s gives 52000 and one due in
// an hour gives 351000 + 1000 = 352000.
int64_t TServerScheduler::NextCheckInterval() {
    TDateTime earliest = 0;
    for (const TServiceDbEntry& e : entries_.Entries()) {
        const TDateTime next = e.NextRun > 0 ? e.NextRun : 0;
        if (earliest == 0 || next < earliest) earliest = next;
    }
    const TDateTime now = Now();
    if (earliest != 0) Log().LogInfo("- Další spuštění (vypočteno) " + SchedTimeText(earliest));
    int64_t interval = kIdleIntervalMs;
    if (earliest != 0) {
        const double ms = (earliest - now) * kSchedMsPerDay;
        if (ms > kIdleIntervalMs) interval = kIdleIntervalMs;
        else if (ms < kShortestPauseMs) interval = kShortestPauseMs;
        else interval = std::llround(ms);
    }
    // The added second lets the timer fire after the due time; the worker skips a task whose time
    // is still ahead of the check's start.
    interval += 1000;
    Log().LogInfo("- Další spuštění (korekce) " + SchedTimeText(now + interval / kSchedMsPerDay));
    return interval;
}

// True means that the check is scheduled, not that it has run. Once the timer is disarmed it must
// be armed again on success and on failure alike, which disabled keeps track of; after a failure
// the previous interval starts over.
bool TServerScheduler::ForceCheck(const std::string& params, std::string& message) {
    std::lock_guard lock(lock_);
    message.clear();
    bool disabled = false;
    bool ok = false;
    if (busy_) {
        message = "Plánovač zpracovává úlohy";
    } else if (starting_) {
        message = "Plánovač se inicializuje";
    } else {
        forcedEntry_ = -1;
        if (context_.Timer) context_.Timer->Disarm();
        disabled = true;
        ok = true;
        if (!TrimWhiteSpace(params).empty()) {
            const StringList list = ParseParamsText(params);
            const std::string database = ParamValue(list, "database");
            int index = FindEntry(database);
            // The list is reloaded only when the name is unknown, so a database added to the file
            // since the last pass can be found.
            if (index < 0) {
                RefreshDBList();
                index = FindEntry(database);
            }
            if (index < 0) {
                message = "Databáze \"" + database +
                          "\" musí být nastavena v seznamu databází serveru pro spouštění naplánovaných úloh.";
                ok = false;
            } else {
                forcedEntry_ = index;
                position_ = static_cast<size_t>(index);
                forcedSolution_ = std::atoi(ParamValue(list, "SOL_ID").c_str());
                forcedTemplate_ = ParamValue(list, "location");
            }
        } else {
            // Without parameters this is an ordinary pass brought forward: it starts at the first
            // database and forcedEntry_ stays -1, so only due tasks run.
            position_ = 0;
        }
        if (ok) {
            Log().LogInfo("Mimořádné spuštění " + params);
            interval_ = kForcedStartMs;
            EnableTimer();
            return true;
        }
    }
    Log().LogInfo("Mimořádné spuštění selhalo: " + message);
    forcedEntry_ = -1;
    forcedSolution_ = 0;
    forcedTemplate_.clear();
    if (disabled) EnableTimer();
    return false;
}

// By the entry's database name, else by its alias (what clients log in with).
int TServerScheduler::FindEntry(const std::string& name) const {
    const int index = entries_.Find(name);
    // An empty name must not go on to the aliases, where it would match an entry without one.
    if (index >= 0 || name.empty()) return index;
    for (size_t i = 0; i < entries_.Count(); ++i)
        if (SameTextUser(entries_[i].Alias, name)) return static_cast<int>(i);
    return -1;
}

std::string TServerScheduler::GetStatusText() { return busy_ ? worker_->GetTaskStatus() : std::string(); }

}  // namespace kx
