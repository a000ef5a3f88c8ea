#include "server/runtime/services/update_check_service.h"

#include <cmath>

#include "common/text/date_format.h"
#include "server/runtime/daemon/server_texts.h"
#include "server/runtime/services/update_check_worker.h"

namespace kx {

namespace {

inline constexpr TServerText kWWWStopped{"STR_WWW_STOPPED", "Web Update Service was stopped"};
inline constexpr TServerText kWWWCheckEnd{"STR_WWW_CHECKEND", "Web check was finished"};
inline constexpr TServerText kWWWStarted{"STR_WWW_STARTED", "Web check is starting"};

constexpr double kMsPerDay = 86400000.0;

std::string TimeText(TDateTime value) { return FormatDateTime("c", value, FormatSettings{}); }

}  // namespace

TServerWWWCheck::TServerWWWCheck(std::string serverVersion, TUpdateCheckContext context)
    : context_(std::move(context)), serverVersion_(std::move(serverVersion)) {
    worker_ = std::make_shared<TWWWCheckWorker>(context_.post, serverVersion_, context_.settings, context_.folders,
                                                context_.logFolder);
    // Reports run on the main thread, as does the destructor that ends them.
    worker_->OnNotify = [this, alive = alive_](TThrWorker&) {
        if (*alive) WorkerDone();
    };
    worker_->OnResult = [this, alive = alive_](TThrWorker&, const std::string&) {
        if (*alive) WorkerDone();
    };
    worker_->Start();
    const TDateTime start = Now() + kFirstCheckDelayMs / kMsPerDay;
    Log().LogInfo("WWWCheck allocated, start at " + TimeText(start));
    nextCheck_ = start - 500 / kMsPerDay;
    Arm(kFirstCheckDelayMs);
}

TServerWWWCheck::~TServerWWWCheck() {
    if (context_.timer) context_.timer->Disarm();
    Log().LogInfo(ServerText(kWWWStopped) + " " + TimeText(Now()));
    busy_ = false;
    *alive_ = false;  // reports still queued on the main thread are dropped
    worker_->ShutdownAll();
}

TUpdateLog& TServerWWWCheck::Log() { return worker_->Log(); }

void TServerWWWCheck::WaitForWorker() { worker_->WaitForEnd(); }

TDateTime TServerWWWCheck::Now() const { return context_.clock ? context_.clock() : kx::Now(); }

void TServerWWWCheck::Arm(int64_t ms) {
    interval_ = ms;
    if (context_.timer) context_.timer->Arm(ms, [this] { TimerTick(); });
}

void TServerWWWCheck::TimerTick() {
    if (busy_) {
        Arm(kBusyRetryMs);
        return;
    }
    if (firstTick_) {
        firstTick_ = false;
        Log().LogInfo(ServerText(kWWWStarted) + " " + TimeText(Now()));
    }
    StartCheck();
}

void TServerWWWCheck::StartCheck() {
    if (busy_) return;
    busy_ = true;
    try {
        worker_->AddJob(TUpdateJob::WebCheck);
    } catch (const std::exception& e) {
        busy_ = false;
        Log().LogError(e.what());
        ScheduleNight();  // a check that could not start never stops the later ones
    }
}

void TServerWWWCheck::WorkerDone() {
    if (!busy_) return;
    busy_ = false;
    ScheduleNight();
}

void TServerWWWCheck::ScheduleNight() {
    const TDateTime now = Now();
    const TDateTime next = static_cast<TDateTime>(DatePart(now) + 1) + 500 / kMsPerDay;
    const int64_t ms = std::llround((next - now) * kMsPerDay);
    nextCheck_ = next + 500 / kMsPerDay;
    Log().LogInfo(ServerText(kWWWCheckEnd) + " " + TimeText(nextCheck_));
    Arm(std::max<int64_t>(ms, 0));
}

}  // namespace kx
