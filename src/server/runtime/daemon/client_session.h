#pragma once
// One connected client of the daemon (TWSClientInstance): its socket, the
// reading of its lines and data streams, the writing of its replies and
// frames, its inactivity timer, its counters of requests and delivered
// results, its login record and its journal. Everything but the counters,
// the listing and the output figures belongs to the session's own I/O
// thread; other threads reach the session through Post.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/protocol/conn_login_rec.h"
#include "common/text/date_time.h"
#include "common/logging/errors.h"
#include "common/protocol/line_protocol.h"
#include "common/protocol/line_reader.h"
#include "server/runtime/server_log.h"

namespace kx {

class TTcpDaemon;
class TIoThread;

// A data-stream announcement that cannot be accepted.
class EDataStreamError : public EKxError {
public:
    using EKxError::EKxError;
};

// A command the session's state refuses (its transaction was lost): the
// daemon answers commandFail with the text and journals it, without taking
// it for a fault of the server.
class ESessionRefusal : public EKxError {
public:
    using EKxError::EKxError;
};

// A broken promise between the pool and a session's counters.
class EInternalError : public EKxError {
public:
    using EKxError::EKxError;
};

enum class TTransferState : uint8_t {
    Idle = 0,
    HandlingLine = 1,
    WritingReply = 2,
    WritingFrame = 3,
    ReceivingStream = 4,
};

// The receive state of a session.
struct TClientInstanceConnectionData {
    std::string Line;       // the last command line, trimmed; the command name once handled
    std::string ReplyKind;  // a reply name, "stream" or "mfStream"
    std::string DataStream;  // a completed data stream
    size_t Received = 0;     // bytes of the current data stream so far
    std::string StreamRequestId;
    std::string StreamParams;
    TTransferState TransferState = TTransferState::Idle;
    int32_t CommandHash = 0;
    uint32_t LastReceiveTick = 0;
};

struct TSessionLimits {
    size_t MaxLineLength = 8 * 1024 * 1024;
    size_t MaxStreamSize = 256 * 1024 * 1024;
    int64_t InactivityMs = 1800000;  // 0: never
    // Output waiting for the client: above this the session takes no more
    // input until the client has read enough. A session that stays above it
    // for OutputStallMs without the client taking any of it is disconnected
    // (0: never); a single large frame that the client reads never is.
    size_t MaxQueuedOutput = 256 * 1024;
    int64_t OutputStallMs = 60000;
    // From the greeting until the first login; then the session is closed
    // (0: never).
    int64_t LoginLimitMs = 30000;
    // Commands handed to the pool whose answers have not come yet: at this
    // many the session takes no more input until some have come, so a
    // client cannot pile up work (and the answers to it) faster than it
    // is done.
    static constexpr int kMaxAwaitedAnswers = 4;
};

class TWSClientInstance : public std::enable_shared_from_this<TWSClientInstance> {
public:
    static constexpr uint8_t kCompressedStreamsOption = 1;
    static constexpr uint8_t kGuiOption = 2;

    // The socket belongs to the io_context of thread.
    TWSClientInstance(TTcpDaemon& daemon, TIoThread& thread, asio::ip::tcp::socket socket,
                      const TSessionLimits& limits);
    ~TWSClientInstance();
    TWSClientInstance(const TWSClientInstance&) = delete;
    TWSClientInstance& operator=(const TWSClientInstance&) = delete;

    TTcpDaemon& Daemon() const { return daemon_; }
    TIoThread& Thread() const { return thread_; }
    // The caller runs on the session's own thread.
    bool RunsHere() const;
    // Runs call on the session's own thread (later, also when called there).
    void Post(std::function<void()> call);
    // Runs call on the session's thread after the calls delivered before it,
    // from whatever thread: the pool's results keep their order this way.
    void Deliver(std::function<void()> call);
    // Counts the times the pool dropped the session's work (any thread):
    // a result delivered before the last drop is not sent.
    uint64_t PoolEpoch() const { return poolEpoch_.load(std::memory_order_acquire); }
    void NextPoolEpoch() { poolEpoch_.fetch_add(1, std::memory_order_acq_rel); }
    // On the session's thread: a request went to the pool, its answer came,
    // the pool dropped what the session awaited. The thread stays awake for
    // a lone awaited answer.
    void AwaitPooledAnswer();
    void PooledAnswerCame();
    void PooledAnswersDropped();
    // Runs call on the session's thread and waits for it; at once when
    // called there (or when the thread has ended).
    void RunOnThread(const std::function<void()>& call);
    int32_t SessionID() const { return sessionID_; }
    int64_t ConnectionNumber() const { return connectionNumber_; }
    TDateTime ConnectTime() const { return connectTime_; }
    const std::string& PeerAddress() const { return peerAddress_; }
    uint16_t PeerPort() const { return peerPort_; }

    TConnLoginRec LoginRec;
    uint8_t StreamOptions = 0;
    bool CompressedStreams() const { return (StreamOptions & kCompressedStreamsOption) != 0; }
    bool GuiActive() const { return (StreamOptions & kGuiOption) != 0; }
    bool IsLoggedIn() const { return LoginRec.LoggedIn == 1; }

    // What other sessions see of this one (the session list): the user name
    // and database of its login, published when it logs in or out.
    struct TListing {
        std::string UserName;
        std::string Database;
    };
    TListing Listing() const;
    void PublishListing();

    TClientInstanceConnectionData& Data() { return data_; }
    const TClientInstanceConnectionData& Data() const { return data_; }
    // Connected and not closing.
    bool Connected() const;
    bool InLineMode() const { return reader_.InLineMode(); }
    // Bytes of replies and frames not yet taken by the socket.
    size_t QueuedOutput() const { return queuedBytes_.load(std::memory_order_relaxed); }
    // Input waits until the client has read its replies (or the pool has
    // answered enough of its commands).
    bool InputPaused() const { return inputPaused_.load(std::memory_order_relaxed); }
    // A logout (or disconnect) waits in the input behind the commands now
    // handled: they are let through at once, and what of them would go to
    // the pool is dropped, as the logout drops the session's work there.
    bool EndingAhead() const { return framesToEnd_ > 0; }

    // Frames; nothing when the session is not connected. The stream's whole
    // content is sent.
    void SendReply(std::string_view name, std::string_view text, std::string_view requestId);
    void SendStream(std::string_view data, std::string_view name, TStreamKind kind, std::string_view requestId);
    void SendMfStream(std::string_view data, std::string_view requestId, std::string_view name);

    // Takes the announcement's parameter text ("size [stream parameters]"):
    // the next size bytes are the command's data. EDataStreamError "Data
    // stream cannot be empty!" below 1 byte; over the limit also an error.
    // A refused announcement leaves the session reading lines at once.
    void StartDataStream(std::string_view params, std::string_view requestId);
    void ResetDataStream();

    // The order of the pool's results (called from any thread).
    int64_t NextRequestNumber();
    int64_t LastDeliveredNumber();
    void AdvanceDelivered();
    // The requests asked for so far count as delivered: the pool dropped
    // them (a logout), and a later login's results follow on.
    void SkipUndelivered();

    bool OpenJournal(std::string& error);
    // Writes what the journal holds and closes it.
    void CloseJournal();
    TClientJournal* Journal() const { return journal_.get(); }
    // A line went into the journal's buffer: it is written at the end of the
    // thread's turn, before the replies of that turn go out.
    void JournalWritten() { ScheduleTurnEnd(); }

    void RestartInactivityTimer();
    // The session has logged in: the login time no longer runs for it.
    void PassedLogin();
    // Sends what is queued, then closes (the daemon's deferred close).
    void Close();
    // Closes at once; queued output is lost.
    void Abort();

private:
    friend class TTcpDaemon;
    struct TOutput {
        std::string Bytes;
    };

    // On the listener's thread, before the session is listed.
    void Prepare(int64_t connectionNumber, TDateTime daemonStartTime);
    // On the session's thread.
    void Start(std::string_view greeting);
    void Read();
    void OnRead(const std::error_code& error, size_t count);
    void TakeInput();
    void HandleFrames();
    bool OutputFull() const { return queuedBytes_ > limits_.MaxQueuedOutput; }
    bool InputHeld() const {
        return OutputFull() || (pooledAwaited_ >= TSessionLimits::kMaxAwaitedAnswers && framesToEnd_ == 0);
    }
    // While the input waits for the pool's answers, the lines behind are
    // still read (up to kLookAheadBytes) and looked at for a logout.
    bool CanLookAhead() const;
    void LookAhead();
    void ResumeInput();
    void WatchFullOutput();
    void ArmStallTimer(std::chrono::steady_clock::duration wait);
    void OnStall(const std::error_code& error);
    void Queue(std::string bytes);
    // Replies and journal lines of one turn of the thread go out together
    // at its end: the journal first, then one gathered write.
    void ScheduleTurnEnd();
    void EndTurn();
    void FlushJournal();
    void WriteNext();
    void OnWritten(const std::error_code& error, size_t bytes);
    // Takes the bytes the socket took off the front of the output.
    void TakeWritten(size_t bytes);
    void OnInactive(const std::error_code& error);
    void OnLoginLimit(const std::error_code& error);
    void ArmInactivityTimer(std::chrono::steady_clock::duration wait);
    void Shutdown();
    void NotifyClosed(const std::error_code& error);

    TTcpDaemon& daemon_;
    TIoThread& thread_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer inactivity_;
    bool inactivityArmed_ = false;
    // Runs from the greeting until the first login.
    asio::steady_timer loginLimit_;
    bool passedLogin_ = false;
    // Runs while the output is full: since when the client took none of it.
    asio::steady_timer stall_;
    bool stallArmed_ = false;
    std::chrono::steady_clock::time_point outputTaken_;
    std::chrono::steady_clock::time_point lastActivity_;
    TSessionLimits limits_;
    TLineReader reader_;
    TClientInstanceConnectionData data_;
    std::string peerAddress_;
    uint16_t peerPort_ = 0;
    TDateTime connectTime_ = 0;
    TDateTime daemonStartTime_ = 0;
    int64_t connectionNumber_ = 0;
    int32_t sessionID_ = 0;
    std::unique_ptr<TClientJournal> journal_;

    void TakeMail();

    std::mutex mailLock_;
    std::vector<std::function<void()>> mail_;
    bool mailPosted_ = false;
    // The taken mail's storage, kept for the next turn (session's thread).
    std::vector<std::function<void()>> spareMail_;
    std::atomic<uint64_t> poolEpoch_{0};
    int pooledAwaited_ = 0;
    // Frames up to and including a logout found ahead; 0: none found.
    size_t framesToEnd_ = 0;
    bool readPending_ = false;
    static constexpr size_t kLookAheadBytes = 64 * 1024;
    mutable std::mutex listingLock_;
    TListing listing_;

    std::deque<std::string> output_;
    // Bytes of the front entry already sent; entries of the write under way.
    size_t frontSent_ = 0;
    size_t inFlight_ = 0;
    std::atomic<size_t> queuedBytes_{0};
    bool writing_ = false;
    bool turnPosted_ = false;
    std::atomic<bool> inputPaused_{false};  // no read pending while the output is full
    bool closing_ = false;  // no more input; close once the output is sent
    bool closed_ = false;   // the daemon was told
    std::array<char, 64 * 1024> input_{};

    // Each counter changes under its own lock; no other lock is held with it.
    std::mutex requestLock_;
    std::atomic<int64_t> requestCounter_{-1};
    std::mutex deliveredLock_;
    std::atomic<int64_t> deliveredCounter_{-1};
};

}  // namespace kx
