#include "server/runtime/pool/thr_worker.h"

#include "common/logging/class_name.h"
#include "server/runtime/pool/after_unlock.h"
#include "server/runtime/pool/cpu_pause.h"

#include <chrono>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kx {
namespace {

// About a client's turn between an answer and its next request.
constexpr std::chrono::microseconds kAwakeForNextUnit{200};

// The kernel's scheduling attributes (their first version: glibc has no
// wrapper for sched_setattr).
struct TSchedAttr {
    uint32_t Size = sizeof(TSchedAttr);
    uint32_t Policy = 0;
    uint64_t Flags = 0;
    int32_t Nice = 0;
    uint32_t Priority = 0;
    uint64_t Runtime = 0;  // for the ordinary and batch policies: the slice
    uint64_t Deadline = 0;
    uint64_t Period = 0;
};

// Workers run at the lowest priority of the process: as batch threads,
// which have the ordinary share of the processor but do not take the core
// from the thread that woke them. A session's thread that hands a request to
// a worker amid its turn finishes the turn (the other sessions' lines, the
// replies) before the worker runs beside or after it.
// Their slice is the shortest the kernel gives. With a worker per session,
// two hundred clerks make two hundred workers ready at once; in the ordinary
// slices of a few milliseconds a request that wakes behind twenty others on
// a core waits for all their slices, one that wakes first does not, and the
// slowest hundredth of the answers took seven times the middle one. In short
// slices every request gets its share in turn, as a thread that never sleeps
// does. Kernels without slices of their own keep the ordinary one.
void TakeWorkerPriority() {
    TSchedAttr attr;
    attr.Policy = SCHED_BATCH;
    attr.Runtime = kWorkerSliceNs;
    if (syscall(SYS_sched_setattr, 0, &attr, 0) == 0) return;
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);  // refused: the ordinary priority
}

}  // namespace

uint64_t ThreadSliceNs() {
    TSchedAttr attr;
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return 0;
    return attr.Runtime;
}

const char* WorkerStateName(TThrWorkerState state) {
    switch (state) {
    case TThrWorkerState::Starting: return "Starting";
    case TThrWorkerState::WaitForEvent: return "WaitForEvent";
    case TThrWorkerState::Working: return "Working";
    case TThrWorkerState::Notify: return "Notify";
    case TThrWorkerState::Canceling: return "Canceling";
    case TThrWorkerState::Error: return "Error";
    }
    return "?";
}

TThrWorker::TThrWorker(TPostToOwner post) : post_(std::move(post)) {}

TThrWorker::~TThrWorker() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

void TThrWorker::Start() {
    self_ = shared_from_this();
    thread_ = std::thread([this] { Execute(); });
}

void TThrWorker::Wake() {
    CheckWakeable();
    Signal();
}

void TThrWorker::CheckWakeable() const {
    if (GetWorkerState() > TThrWorkerState::WaitForEvent) throw EThreadInUse();
}

void TThrWorker::Signal() {
    // A started worker is held by its thread until it ends.
    std::weak_ptr<TThrWorker> weak = weak_from_this();
    if (weak.expired()) {
        wake_.Set();
        return;
    }
    WakeAfterUnlock([weak] {
        if (auto self = weak.lock()) self->wake_.Set();
    });
}

void TThrWorker::Shutdown() {
    SetState(TThrWorkerState::Canceling);
    terminated_ = true;
    wake_.Set();
}

void TThrWorker::WaitForEnd() {
    std::unique_lock guard(endLock_);
    endedEvent_.wait(guard, [this] { return ended_; });
}

bool TThrWorker::Ended() {
    std::lock_guard guard(endLock_);
    return ended_;
}

TThrWorkerState TThrWorker::GetWorkerState() const { return state_.load(); }

void TThrWorker::SetState(TThrWorkerState state) {
    std::unique_lock guard(stateLock_);
    state_ = state;
}

std::string TThrWorker::ErrorText() const {
    std::lock_guard guard(errorLock_);
    return errorText_;
}

void TThrWorker::SetErrorText(std::string text) {
    std::lock_guard guard(errorLock_);
    errorText_ = std::move(text);
}

void TThrWorker::Post(std::function<void()> call) {
    if (post_) post_(std::move(call));
}

void TThrWorker::DoResult() { PostResult(WorkTag()); }

void TThrWorker::PostResult(uint64_t tag) {
    if (!OnResult) return;
    auto self = shared_from_this();
    Post([self, tag, text = ErrorText()] {
        self->reportTag_ = tag;
        if (self->OnResult) self->OnResult(*self, text);
    });
}

void TThrWorker::PostNotify(uint64_t tag) {
    if (!OnNotify) return;
    auto self = shared_from_this();
    Post([self, tag] {
        self->reportTag_ = tag;
        if (self->OnNotify) self->OnNotify(*self);
    });
}

void TThrWorker::WaitAwakeForSignal() {
    if (!stayAwake_) return;
    stayAwake_ = false;
    if (!AwakeWaitsPay()) return;
    const auto until = std::chrono::steady_clock::now() + kAwakeForNextUnit;
    while (std::chrono::steady_clock::now() < until) {
        if (wake_.IsSet()) return;
        CpuPause();
    }
}

void TThrWorker::Execute() {
    TakeWorkerPriority();
    // The outcome of a unit of work is reported once the thread waits again,
    // so that the owner's reaction (a new request) finds it idle.
    // Its tag is taken while the thread still works: once it waits, the
    // owner may hand it the next unit.
    enum class TPending { None, Notify, Result } pending = TPending::None;
    uint64_t pendingTag = 0;
    for (;;) {
        if (GetWorkerState() != TThrWorkerState::Canceling) {
            SetState(TThrWorkerState::WaitForEvent);
            if (pending == TPending::Notify) PostNotify(pendingTag);
            else if (pending == TPending::Result) PostResult(pendingTag);
        }
        pending = TPending::None;
        WaitAwakeForSignal();
        wake_.Wait();  // a wake-up during the work leads to one more pass
        if (terminated_ || GetWorkerState() == TThrWorkerState::Canceling) {
            try {
                Cleanup();
            } catch (...) {
            }
            break;
        }
        SetErrorText({});
        SetState(TThrWorkerState::Working);
        pendingTag = WorkTag();
        try {
            DoWork();
            if (GetWorkerState() == TThrWorkerState::Working) SetState(TThrWorkerState::Notify);
            if (GetWorkerState() == TThrWorkerState::Notify) pending = TPending::Notify;
        } catch (const std::exception& e) {
            SetErrorText(ClassNameOfObject(e) + ": " + e.what());
            if (GetWorkerState() != TThrWorkerState::Canceling) SetState(TThrWorkerState::Error);
            pending = TPending::Result;
        }
    }
    std::shared_ptr<TThrWorker> keep = std::move(self_);
    {
        std::lock_guard guard(endLock_);
        ended_ = true;
        endedEvent_.notify_all();
    }
}

}  // namespace kx
