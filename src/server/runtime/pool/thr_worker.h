#pragma once
// TThrWorker: a background thread that sleeps on its wake-up event, runs
// one unit of work (DoWork) when woken, reports the outcome to its owner and
// goes back to sleep. Reports go through the owner's Post: an owner on the
// main thread posts them there; the connection pool runs them at once on
// the worker, under its own lock, so that a worker that reported can be
// handed its next unit before it sleeps.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "common/logging/errors.h"
#include "server/runtime/pool/wake_event.h"

namespace kx {

// A worker's slice of the processor (the kernel's least), and the calling
// thread's slice as the kernel tells it (0 where it has no slices of each
// thread's own).
constexpr uint64_t kWorkerSliceNs = 100000;
uint64_t ThreadSliceNs();

enum class TThrWorkerState : uint8_t { Starting, WaitForEvent, Working, Notify, Canceling, Error };
const char* WorkerStateName(TThrWorkerState state);

class EThreadInUse : public EKxError {
public:
    EThreadInUse() : EKxError("Thread in use") {}
};

// Runs a call for the owner: on its thread (asio::post to the main
// io_context), or at once.
using TPostToOwner = std::function<void(std::function<void()>)>;

class TThrWorker : public std::enable_shared_from_this<TThrWorker> {
public:
    // Raised through Post after a unit of work ended normally.
    using TNotifyEvent = std::function<void(TThrWorker& sender)>;
    // Raised through Post by DoResult with the error text.
    using TResultEvent = std::function<void(TThrWorker& sender, const std::string& text)>;

    explicit TThrWorker(TPostToOwner post);
    virtual ~TThrWorker();
    TThrWorker(const TThrWorker&) = delete;
    TThrWorker& operator=(const TThrWorker&) = delete;

    // Starts the thread; the object must be owned by a shared_ptr. The thread
    // keeps it alive until it ends.
    void Start();
    // EThreadInUse while a unit of work runs, is being reported or failed.
    virtual void Wake();
    // The thread finishes its current unit of work, runs Cleanup and ends.
    // Never waits.
    void Shutdown();
    // Blocks until the thread has ended (after Shutdown). For orderly stops.
    void WaitForEnd();
    bool Ended();

    TThrWorkerState GetWorkerState() const;
    std::string ErrorText() const;
    // The tag of the unit of work that the report being handled (OnNotify,
    // OnResult) is about; read in those handlers.
    uint64_t ReportTag() const { return reportTag_; }
    // Called in those handlers: after this report the thread stays awake a
    // short while for its next unit before it sleeps (the owner expects it
    // soon and has nothing else to run), so that handing it over needs no
    // wake-up of the thread.
    void StayAwakeAfterReport() { stayAwake_ = true; }

    TNotifyEvent OnNotify;
    TResultEvent OnResult;

protected:
    virtual void DoWork() = 0;
    virtual void Cleanup() {}
    // Reports the error text to the owner (OnResult), tagged with the work
    // running now.
    virtual void DoResult();
    // What the unit of work running now is about (0 here): reports carry it,
    // so that a report that arrives after its owner has moved on to the next
    // unit is told apart. Read on the worker thread.
    virtual uint64_t WorkTag() const { return 0; }
    void SetState(TThrWorkerState state);
    // Wake in two steps, so that a caller can check under its own locks and
    // signal after releasing them (the woken thread then finds them free).
    void CheckWakeable() const;  // EThreadInUse
    void Signal();
    void Post(std::function<void()> call);
    void SetErrorText(std::string text);

private:
    void Execute();
    void WaitAwakeForSignal();
    void PostResult(uint64_t tag);
    void PostNotify(uint64_t tag);

    TPostToOwner post_;
    mutable std::shared_mutex stateLock_;
    // Written under stateLock_; read without it (the pool reads it of every
    // connection in every pass).
    std::atomic<TThrWorkerState> state_{TThrWorkerState::Starting};
    TWakeEvent wake_;
    std::atomic<bool> terminated_{false};  // set before the last wake-up
    std::mutex endLock_;
    bool ended_ = false;
    std::condition_variable endedEvent_;
    mutable std::mutex errorLock_;
    std::string errorText_;
    uint64_t reportTag_ = 0;  // the thread that runs the reports only
    bool stayAwake_ = false;  // likewise
    std::thread thread_;
    std::shared_ptr<TThrWorker> self_;  // held by the running thread
};

}  // namespace kx
