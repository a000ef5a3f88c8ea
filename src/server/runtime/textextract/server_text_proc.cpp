/*
 * Drives the text extraction worker through the databases, one at a time, from a timer. A tick
 * starts the worker on the database at position_; the worker's callback moves the position on and
 * arms the timer again, so the wait is counted from the end of the work. busy_ is set from the
 * start of a database to its callback, and ticks that come in between are dropped. The database
 * list and the settings are read anew before each database.
 */
#include "server/runtime/textextract/server_text_proc.h"

#include <filesystem>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "server/runtime/daemon/server_texts.h"
#include "server/runtime/scheduler/sched_log.h"

namespace kx {

namespace text_service {

constexpr double kTextMsPerDay = 86400000.0;
constexpr int64_t kCycleMs = 351000;
constexpr int64_t kTextNextDatabaseMs = 937;

inline constexpr TServerText kStarted{"STR_SCHEDULERSTARTED", "Služba plánovače spuštěna"};
inline constexpr TServerText kStopped{"STR_SCHEDULERSTOPPED", "Služba plánovače zastavena"};
inline constexpr TServerText kCheck{"STR_SCHEDULE_CHECK", "Kontrola databází ..."};
inline constexpr TServerText kCheckEnd{"STR_SCHEDULE_CHECKEND", "Konec kontroly databází, další kontrola:"};

}  // namespace text_service

TServerTextProc::TServerTextProc(TTextProcContext context) : context_(std::move(context)) {
    using namespace text_service;
    if (context_.ListFile.empty()) context_.ListFile = DefaultServiceDbListFile();
    if (context_.ServerIni.empty()) context_.ServerIni = GetServerIniFileName();
    worker_ = std::make_shared<TTextProcWorker>(context_.Post, context_.ServerVersion, context_.LogFolder);
    // The copy of alive_ outlives this object, so a callback that comes after the destructor finds
    // false and does not touch freed members. Both callbacks end in WorkerDone, which does nothing
    // while busy_ is false.
    worker_->OnNotify = [this, alive = alive_](TThrWorker&) {
        if (*alive) WorkerDone();
    };
    worker_->OnResult = [this, alive = alive_](TThrWorker&, const std::string&) {
        if (*alive) WorkerDone();
    };
    worker_->Start();
    Log().LogInfo("TextProc allocated, start at " +
                  SchedDateTimeText(Now() + context_.StartDelayMs / kTextMsPerDay));
    ReadSettings();
    Arm(context_.StartDelayMs);
}

TServerTextProc::~TServerTextProc() {
    // The timer's callback holds this object without the alive_ check, so it is disarmed first.
    if (context_.Timer) context_.Timer->Disarm();
    Log().LogInfo(ServerText(text_service::kStopped) + " " + SchedDateTimeText(Now()));
    busy_ = false;
    *alive_ = false;
    worker_->Shutdown();
}

void TServerTextProc::Arm(int64_t ms) {
    interval_ = ms;
    if (context_.Timer) context_.Timer->Arm(ms, [this] { TimerTick(); });
}

void TServerTextProc::ReadSettings() {
    const std::string local = GetUserDataFolder(TSpecialFolder::LocalAppData);
    files_.TempFolder = local + "Temp/";
    ForceFolder(files_.TempFolder);
    files_.ExternalStorageEnabled =
        TrimWhiteSpace(IniReadString(context_.ServerIni, "Server", "ExternalStorageEnabled", "0")) == "1";
    if (files_.ExternalStorageEnabled) {
        std::string folder = ExpandEnvStr(IniReadString(context_.ServerIni, "Server", "ExternalStorage", ""));
        if (TrimWhiteSpace(folder).empty()) folder = local + "ExternalStorage/";
        files_.ExternalStorage = IncludeTrailingSlash(folder);
        ForceFolder(files_.ExternalStorage);
    } else {
        files_.ExternalStorage.clear();
    }
}

void TServerTextProc::RefreshDBList() {
    entries_.Refresh(context_.ListFile, [this](const std::string& line) { Log().LogInfo(line); });
}

void TServerTextProc::TimerTick() {
    if (firstTick_) {
        firstTick_ = false;
        Log().LogInfo(ServerText(text_service::kStarted) + " " + SchedDateTimeText(Now()));
    }
    NextDatabase();
}

void TServerTextProc::NextDatabase() {
    using namespace text_service;
    if (busy_) return;
    try {
        if (position_ == 0) Log().LogInfo(ServerText(kCheck));
        busy_ = true;
        RefreshDBList();
        ReadSettings();
        // The list was just read again and may have become shorter than the position; the cycle
        // then ends here.
        if (entries_.Empty() || position_ >= entries_.Count()) {
            position_ = 0;
            nextCheck_ = Now() + (kCycleMs - 500) / kTextMsPerDay;
            Log().LogInfo(ServerText(kCheckEnd) + " " + SchedTimeText(nextCheck_) +
                          (entries_.Empty() ? " no active database " + context_.ListFile : std::string()));
            busy_ = false;
            Arm(kCycleMs);
            return;
        }
        // Set before the worker starts, because WorkerDone arms the timer with it. With three
        // databases, positions 0 and 1 are followed by 937 ms and position 2 by 351000 ms.
        interval_ = position_ + 1 < entries_.Count() ? kTextNextDatabaseMs : kCycleMs;
        nextCheck_ = Now() + (interval_ - 500) / kTextMsPerDay;
        worker_->StartDatabase(entries_[position_], files_);
    } catch (const std::exception& e) {
        // The next cycle still comes.
        busy_ = false;
        // position_ is not moved, so the next attempt begins with the same database.
        Log().LogError(e.what());
        Arm(kCycleMs);
    }
}

void TServerTextProc::WorkerDone() {
    if (!busy_) return;
    busy_ = false;
    if (++position_ >= entries_.Count()) {
        position_ = 0;
        nextCheck_ = Now() + (interval_ - 500) / text_service::kTextMsPerDay;
        Log().LogInfo(ServerText(text_service::kCheckEnd) + " " + SchedTimeText(nextCheck_));
    }
    Arm(interval_);
}

}  // namespace kx
