/*
 * Runs one check of one database on the scheduler's thread. StartCheck hands over a copy of the
 * entry and signals, DoWork logs in with it, CheckTemplates reads the scheduled templates and
 * stores their next times, and ExecKind runs those that are due. The outcome goes back in the same
 * copy, as entry_.NextRun, which the scheduler reads once the check has ended. Times count in
 * days, so milliseconds are divided by 86400000. The pointer current_ is shared with threads that
 * ask for the status and is guarded by taskLock_.
 */
#include "server/runtime/scheduler/scheduler_worker.h"

#include <chrono>
#include <cmath>

#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/templates/schedules/plan_code.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/scheduler/sched_tasks.h"

namespace kx {

namespace {

constexpr double kWorkerMsPerDay = 86400000.0;
constexpr double kDueWithinMs = 51000;
constexpr double kLoginRetryMs = 30000;
constexpr double kIdleMs = 351000;
// A plan date at or past this one counts as no further run.
constexpr TDateTime kNoPlanDate = 2958465.0;  // 9999-12-31

std::string SchedQuoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

// One row of the templates table, copied out so that tasks run after the reading transaction has
// ended. NextExecute 0 means that no time is stored, or that the plan gives no further one.
struct TSchedulerWorker::TItem {
    TRPL_KEY Key;
    std::string Name, UserName, Special;
    TDateTime NextExecute = 0;
    std::string Content;
};

// log_ is built from setup_.LogFolder after the parameter was moved from, so setup_ must stay
// declared before log_ in the class.
TSchedulerWorker::TSchedulerWorker(TPostToOwner post, TSchedWorkerSetup setup)
    : TThrWorker(std::move(post)), setup_(std::move(setup)), log_(setup_.LogFolder) {
    langID_ = setup_.LangID.empty() ? LanguageManager().GetLangID() : setup_.LangID;
    if (langID_.empty()) langID_ = "CZ";
    if (setup_.DataFolder.empty()) setup_.DataFolder = GetUserDataFolder(TSpecialFolder::CommonAppData) + "DATA/";
}

TDateTime TSchedulerWorker::Now() const { return setup_.Clock ? setup_.Clock() : kx::Now(); }

// CheckWakeable comes first because it throws while a check is running; the fields below are read
// by the working thread without a lock and may change only between checks. Signal comes last, so
// the thread wakes to a complete request.
void TSchedulerWorker::StartCheck(bool forced, const TServiceDbEntry& entry, const std::string& templateName,
                                  int solutionId) {
    CheckWakeable();
    forced_ = forced;
    entry_ = entry;
    forcedName_ = templateName;
    forcedSolution_ = solutionId;
    Signal();
}

// The lock is held during GetStatus too, so ExecKind cannot clear current_ and destroy the task
// while its text is being read.
std::string TSchedulerWorker::GetTaskStatus() {
    std::lock_guard guard(taskLock_);
    return current_ ? current_->GetStatus() : std::string();
}

// Each check has a platform of its own, logged in with the entry's credentials. Exceptions end
// here as log lines; when one comes before NextRun is set, the entry keeps the value it was handed
// over with.
void TSchedulerWorker::DoWork() {
    const TDateTime start = Now();
    try {
        TPlatform platform;
        std::string error, version, type;
        // An entry without alias or user name is not tried at all, and error stays empty.
        const bool loggedIn = !entry_.Alias.empty() && !entry_.UserName.empty() &&
                              platform.Login(entry_.Alias, entry_.Name, entry_.UserName, entry_.Password, entry_.Role,
                                             entry_.CharSet, error, version, type, entry_.IsCommon,
                                             setup_.ServerVersion);
        if (!loggedIn) {
            const std::string line = "DbAlias: " + entry_.Alias + " selhalo přihlášení (" + error + ").";
            if (!entry_.Alias.empty()) {
                // A retry is asked for in 30 seconds. If that is the earliest time the scheduler
                // finds, NextCheckInterval raises it to its 51 second minimum and adds a second,
                // so the next pass comes after 52 seconds.
                entry_.NextRun = start + kLoginRetryMs / kWorkerMsPerDay;
                log_.LogInfo(line);
            } else {
                log_.LogError(line);
            }
            return;
        }
        TDateTime earliest = 0;
        // An own try block, so that a failure among the templates still leads to a new NextRun and
        // a disconnect. earliest is a reference and keeps the times found before the exception.
        try {
            CheckTemplates(platform, start, earliest);
        } catch (const std::exception& e) {
            log_.LogError("SCHEDULER " + ClassNameOf(e) + " " + e.what());
        }
        entry_.NextRun = earliest != 0 ? earliest : start + kIdleMs / kWorkerMsPerDay;
        platform.Disconnect();
    } catch (const std::exception& e) {
        log_.LogError("SCHEDULER " + ClassNameOf(e) + " " + e.what());
    }
}

// Plans and runs the templates of the logged-in database. earliest comes back as the soonest next
// time found, or 0 when there is none. A forced check also runs templates whose time has not come;
// the name and solution narrow it to single templates in a 4.x database only.
void TSchedulerWorker::CheckTemplates(TPlatform& platform, TDateTime start, TDateTime& earliest) {
    const bool v4 = platform.Is4x();
    const bool byName = forced_ && !forcedName_.empty() && v4;
    std::string sql;
    if (v4) {
        // The 4.x columns are selected in the order of the 3.x ones, with an empty user name, so
        // that one row reader serves both.
        sql = "select sol_id as rpl_guid_db, template_id as rpl_guid_id, name, '' as user_name, special, template "
              "from templates where extension = 'sht'";
        // A template asked for by name is found in the given solution or in solution 0, whatever
        // its attributes; an ordinary check leaves out negative attributes.
        sql += byName ? " and sol_id in (0, :SOL_ID) and name = :NAME" : " and attributes >= 0";
    } else {
        std::string users;
        platform.GetUserGroupsSQLList(entry_.UserName, users);
        sql = "select rpl_guid_db, rpl_guid_id, name, user_name, special, template from templates where extension = "
              "'sht' and attributes >= 0 and (user_name is null or user_name in (" +
              users + "))";
    }
    sql += " order by attributes";
    const TDateTime limit = start + kDueWithinMs / kWorkerMsPerDay;
    std::vector<TItem> items;
    std::string error;
    // The rows are only collected here. The updates and the tasks follow after this transaction,
    // so a long task does not keep it open.
    const bool read = RunInOwnTransaction(platform, error, true, [&] {
        ForEachRow(
            platform, sql,
            [&](TIBSQL& q) {
                TItem item;
                item.Key = {q.Fields(0).GetAsInteger(), q.Fields(1).GetAsInteger()};
                item.Name = FieldText(q, 2);
                item.UserName = FieldText(q, 3);
                item.Special = FieldText(q, 4);
                item.NextExecute = item.Special.empty() ? 0 : DEF_DateTimeFormatToDateTime(item.Special);
                // The template text is read only when it may be needed. For a later row Content
                // stays empty, and the loop below takes that as not due.
                if (forced_ || item.NextExecute == 0 || item.NextExecute <= limit)
                    item.Content = q.Fields(5).GetAsString();
                items.push_back(std::move(item));
            },
            [&](TIBSQL& q) {
                if (!byName) return;
                q.ParamByName("SOL_ID").SetAsInteger(forcedSolution_);
                q.ParamByName("NAME").SetAsString(forcedName_);
            });
        return true;
    });
    if (!read) {
        log_.LogError("DbAlias: " + entry_.Alias + " FAIL select Templates (" + error + ")");
        return;
    }
    if (items.empty()) return;
    log_.LogInfo("DbAlias: " + entry_.Alias + ", " + std::to_string(items.size()) + " templates.");
    const auto takeEarliest = [&](TDateTime value) {
        if (earliest == 0 || value < earliest) earliest = value;
    };
    for (TItem& item : items) {
        const std::string notNow = "......... Šablona " + SchedQuoted(item.Name);
        // A row that is not due still counts towards the earliest time, so the scheduler wakes for
        // it.
        if ((!forced_ && item.NextExecute != 0 && item.NextExecute > start) || item.Content.empty()) {
            if (item.NextExecute != 0) {
                log_.LogDetail(notNow, item.NextExecute);
                takeEarliest(item.NextExecute);
            }
            continue;
        }
        TScheduledTaskTemplate task;
        bool valid = false;
        // A template that cannot be loaded, has no root or is written for another language is
        // logged and skipped. Its stored time stays as it was and does not count towards earliest.
        try {
            task.LoadFromStream(item.Content);
            const std::string lang = task.GetHeader().LangID;
            valid = task.Document().root() && (lang.empty() || lang == langID_);
        } catch (const std::exception&) {
        }
        if (!valid) {
            log_.LogError("SCHEDULER Invalid template template_id " + std::to_string(item.Key.ID) + ", " + item.Name);
            continue;
        }
        // A template without a stored time is planned from the start of this check. Unless the
        // check is forced, it is not run now: it gets its time here and waits for a later pass.
        const bool first = item.NextExecute == 0;
        if (first) item.NextExecute = start;
        const std::string plan = task.GetPlan();
        TDateTime next = item.NextExecute;
        // next goes in as the base date and comes back as the plan's date. Counting from the
        // stored time, not from now, keeps the rhythm of the plan when a check comes late.
        GetNearestPlanDate(plan, next);
        if (next > start && next < kNoPlanDate) {
            item.NextExecute = next;
            takeEarliest(next);
        } else {
            // The date counted from the stored time is already past or does not exist, for example
            // after a long standstill. Counting again from now passes over the missed runs instead
            // of catching up with them one by one. With an empty plan or no further date the time
            // becomes 0 and is stored as NULL.
            next = Now();
            GetNearestPlanDate(plan, next);
            if (!TrimWhiteSpace(plan).empty() && next < kNoPlanDate) {
                item.NextExecute = next;
                takeEarliest(next);
            } else {
                item.NextExecute = 0;
            }
        }
        log_.LogDetail("...... " + item.Name);
        const std::string special =
            item.NextExecute == 0 ? "NULL" : SqlQuoted(DateTimeToIsoStr(kDefDateTimeFormat, item.NextExecute));
        const std::string where = v4 ? " where sol_id = " + SqlInt(item.Key.DbID) + " and template_id = " +
                                           SqlInt(item.Key.ID)
                                     : " where rpl_guid_db = " + SqlInt(item.Key.DbID) + " and rpl_guid_id = " +
                                           SqlInt(item.Key.ID);
        // The next run is the scheduler's note, not a change of the task: the
        // stamp's time moves past the old one, so the change trigger keeps
        // the name of who wrote the task last (its SQL runs with his rights).
        const std::string keepWriter =
            v4 ? ", last_update = maxvalue(current_timestamp, dateadd(1 millisecond to "
                 "coalesce(last_update, current_timestamp)))"
               : "";
        std::string result;
        // The next time is stored before the task runs, so a task that throws or is cut off is not
        // started again for the same time. A failed update is only logged and the task still runs.
        if (!platform.SqlExec("update templates set special = " + special + keepWriter + where, result))
            log_.LogError("...... Failed update NextExecute for " + item.Name + "(" + result + ")");
        if (first && !forced_) {
            if (item.NextExecute != 0) log_.LogDetail(notNow, item.NextExecute);
            continue;
        }
        const auto began = std::chrono::steady_clock::now();
        log_.LogDetail("......... Výpočet šablony " + SchedQuoted(item.Name) + " zahájen");
        // One try block for each task: an exception is logged and the loop goes on with the next
        // template.
        try {
            if (ExecKind(platform, item, task)) {
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
                log_.LogDetail("......... Výpočet šablony " + SchedQuoted(item.Name) + " dokončen (" +
                                   std::to_string(seconds) + " sec)",
                               item.NextExecute);
            } else {
                log_.LogDetail(notNow, item.NextExecute);
            }
        } catch (const std::exception& e) {
            log_.LogError("......... Šablona " + SchedQuoted(item.Name) + " exception " + e.what());
        }
    }
}

// Picks the task class by the template's kind, runs it and returns its result. False also means
// that there was nothing to run, as for task kind 0 with message kind 0. An unsupported kind
// throws, which CheckTemplates logs for that template.
bool TSchedulerWorker::ExecKind(TPlatform& platform, const TItem& item, TScheduledTaskTemplate& task) {
    std::unique_ptr<TSchedulerTask> run;
    switch (task.GetTaskKind()) {
        case 4: run = std::make_unique<TFilterTask>(*this, platform, task, item.Name); break;
        case 6: run = std::make_unique<TDBScriptTask>(*this, platform, task, item.Name); break;
        case 0:
            // Only the low seven bits select the kind: 0x81 gives 1, a fixed message.
            switch (task.GetMessageKind() & 0x7F) {
                case 0: break;
                case 1:
                case 3: run = std::make_unique<TMessageTask>(*this, platform, task, item.Name); break;
                case 4:
                    run = std::make_unique<TCheckUpdatesTask>(*this, platform, task, item.Name, setup_.DataFolder);
                    break;
                case 5: run = std::make_unique<TSendRemindersTask>(*this, platform, task, item.Name); break;
                default: throw EKxError("Scheduler.ExecKind: Unsupported type of Message.");
            }
            break;
        default: throw EKxError("Scheduler.ExecKind: Unsupported type of Template.");
    }
    if (!run) return false;
    {
        std::lock_guard guard(taskLock_);
        current_ = run.get();
    }
    bool ok = false;
    try {
        // A 4.x task gets the template's sol_id, which the query put in the first key column; -1
        // tells it that the database is 3.x.
        ok = run->Execute(platform.Is4x() ? item.Key.DbID : -1);
    } catch (...) {
        // current_ must be cleared on this way out as well, because run is destroyed when the
        // exception leaves the method.
        std::lock_guard guard(taskLock_);
        current_ = nullptr;
        throw;
    }
    if (!ok) log_.LogError("......... task " + item.Name + " failed.");
    // The guard is declared after run and so is released before run is destroyed; by then current_
    // is null and no status request can reach the task.
    std::lock_guard guard(taskLock_);
    current_ = nullptr;
    return ok;
}

}  // namespace kx
