#include "server/runtime/daemon/client_session.h"

#include <asio/post.hpp>

#include <algorithm>
#include <future>
#include <vector>

#include "common/language/language_manager.h"
#include "common/text/tick_counter.h"
#include "server/runtime/daemon/command_hash.h"
#include "server/runtime/daemon/io_threads.h"
#include "server/runtime/pool/after_unlock.h"
#include "server/runtime/daemon/server_texts.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {

TWSClientInstance::TWSClientInstance(TTcpDaemon& daemon, TIoThread& thread, asio::ip::tcp::socket socket,
                                     const TSessionLimits& limits)
    : daemon_(daemon),
      thread_(thread),
      socket_(std::move(socket)),
      inactivity_(socket_.get_executor()),
      loginLimit_(socket_.get_executor()),
      stall_(socket_.get_executor()),
      limits_(limits),
      reader_(limits.MaxLineLength) {
    std::error_code ec;
    const auto peer = socket_.remote_endpoint(ec);
    if (!ec) {
        peerAddress_ = peer.address().to_string();
        peerPort_ = peer.port();
    }
    ClearConnectionRec(LoginRec);
}

TWSClientInstance::~TWSClientInstance() = default;

bool TWSClientInstance::Connected() const { return socket_.is_open() && !closing_; }

bool TWSClientInstance::RunsHere() const { return thread_.RunsHere(); }

void TWSClientInstance::Post(std::function<void()> call) {
    asio::post(thread_.IoContext(), [self = shared_from_this(), call = std::move(call)] { call(); });
}

void TWSClientInstance::Deliver(std::function<void()> call) {
    std::lock_guard lock(mailLock_);
    mail_.push_back(std::move(call));
    if (mailPosted_) return;
    mailPosted_ = true;
    WakeAfterUnlock([self = shared_from_this()] {
        asio::post(self->thread_.IoContext(), [self] { self->TakeMail(); });
    });
}

void TWSClientInstance::AwaitPooledAnswer() {
    ++pooledAwaited_;
    thread_.AwaitAnswer();
}

void TWSClientInstance::PooledAnswerCame() {
    if (pooledAwaited_ == 0) return;
    --pooledAwaited_;
    thread_.AnswersCame(1);
    ScheduleTurnEnd();  // which takes input again where it waited for answers
}

void TWSClientInstance::PooledAnswersDropped() {
    thread_.AnswersCame(pooledAwaited_);
    pooledAwaited_ = 0;
    ScheduleTurnEnd();
}

void TWSClientInstance::TakeMail() {
    // Each result comes by mail: the storage goes round between the two
    // lists instead of being made and freed at every turn.
    std::vector<std::function<void()>> mail = std::move(spareMail_);
    {
        std::lock_guard lock(mailLock_);
        mail.swap(mail_);
        mailPosted_ = false;
    }
    for (const auto& call : mail) call();
    mail.clear();
    spareMail_ = std::move(mail);
}

void TWSClientInstance::RunOnThread(const std::function<void()>& call) {
    if (RunsHere() || thread_.IoContext().stopped()) {
        call();
        return;
    }
    std::promise<void> done;
    Post([&] {
        try {
            call();
        } catch (...) {
        }
        done.set_value();
    });
    done.get_future().wait();
}

TWSClientInstance::TListing TWSClientInstance::Listing() const {
    std::lock_guard lock(listingLock_);
    return listing_;
}

void TWSClientInstance::PublishListing() {
    std::lock_guard lock(listingLock_);
    listing_.UserName = LoginRec.UserName;
    listing_.Database = LoginRec.Database;
}

// ---- start and reading -------------------------------------------------------

void TWSClientInstance::Prepare(int64_t connectionNumber, TDateTime daemonStartTime) {
    connectTime_ = Now();
    connectionNumber_ = connectionNumber;
    daemonStartTime_ = daemonStartTime;
    sessionID_ = MakeSessionID(daemonStartTime, connectionNumber);
}

void TWSClientInstance::Start(std::string_view greeting) {
    SendReply("connected", greeting, "");
    RestartInactivityTimer();
    if (limits_.LoginLimitMs > 0) {
        loginLimit_.expires_after(std::chrono::milliseconds(limits_.LoginLimitMs));
        loginLimit_.async_wait([weak = weak_from_this()](const std::error_code& error) {
            if (auto self = weak.lock()) self->OnLoginLimit(error);
        });
    }
    Read();
}

void TWSClientInstance::Read() {
    if (!socket_.is_open() || closing_) return;
    // Paused whenever held, also with a read under way (looking ahead): the
    // next answer resumes the input.
    const bool held = InputHeld();
    inputPaused_.store(held, std::memory_order_relaxed);
    if (readPending_ || (held && !CanLookAhead())) return;
    readPending_ = true;
    socket_.async_read_some(asio::buffer(input_), [self = shared_from_this()](const std::error_code& error,
                                                                              size_t count) {
        self->OnRead(error, count);
    });
}

void TWSClientInstance::OnRead(const std::error_code& error, size_t count) {
    readPending_ = false;
    if (error) {
        NotifyClosed(error == asio::error::eof || error == asio::error::operation_aborted ? std::error_code() : error);
        return;
    }
    data_.LastReceiveTick = GetTickCount32();
    RestartInactivityTimer();
    reader_.Feed(std::string_view(input_.data(), count));
    TakeInput();
}

// Only while the pool's answers hold the input: a client that does not
// read its replies gets nothing more read.
bool TWSClientInstance::CanLookAhead() const {
    return !OutputFull() && framesToEnd_ == 0 && reader_.InLineMode() && reader_.Pending() < kLookAheadBytes;
}

// The complete lines waiting behind the held input, up to the first that
// might announce a data stream (its bytes would not be lines): a logout or
// disconnect among them lets them all through.
void TWSClientInstance::LookAhead() {
    if (framesToEnd_ > 0) return;
    const std::string_view pending = reader_.PendingLines();
    size_t frames = 0;
    for (size_t at = 0;;) {
        const size_t end = pending.find("\r\n", at);
        if (end == std::string_view::npos || end - at > reader_.MaxLineLength()) return;
        ++frames;
        const std::string line = LineFromWire(TrimRequestLine(pending.substr(at, end - at)));
        at = end + 2;
        if (line.empty()) continue;
        switch (daemon_.KindOfLine(line)) {
            case TTcpDaemon::TLineKind::Plain: continue;
            case TTcpDaemon::TLineKind::MayAnnounceStream: return;
            case TTcpDaemon::TLineKind::EndsSession: framesToEnd_ = frames; return;
        }
    }
}

// Handles the frames received so far and reads on, unless the client's
// unread output stops both.
void TWSClientInstance::TakeInput() {
    HandleFrames();
    if (InputHeld() && !OutputFull()) {
        LookAhead();
        if (!InputHeld()) HandleFrames();
    }
    data_.Received = reader_.StreamReceived();
    Read();
}

void TWSClientInstance::ResumeInput() {
    if (!InputPaused() || InputHeld() || !Connected()) return;
    inputPaused_.store(false, std::memory_order_relaxed);
    TakeInput();
}

// From the moment the output passes the bound the client must keep taking
// some of it.
void TWSClientInstance::WatchFullOutput() {
    if (!OutputFull() || stallArmed_ || limits_.OutputStallMs <= 0) return;
    outputTaken_ = std::chrono::steady_clock::now();
    ArmStallTimer(std::chrono::milliseconds(limits_.OutputStallMs));
}

void TWSClientInstance::ArmStallTimer(std::chrono::steady_clock::duration wait) {
    stallArmed_ = true;
    stall_.expires_after(wait);
    stall_.async_wait([weak = weak_from_this()](const std::error_code& error) {
        if (auto self = weak.lock()) self->OnStall(error);
    });
}

// The client has taken nothing of its full output for the whole time-out:
// it is not reading, and what waits for it is let go with the session.
void TWSClientInstance::OnStall(const std::error_code& error) {
    stallArmed_ = false;
    if (error || !socket_.is_open() || !OutputFull()) return;
    const auto limit = std::chrono::milliseconds(limits_.OutputStallMs);
    const auto waited = std::chrono::steady_clock::now() - outputTaken_;
    if (waited < limit) {
        ArmStallTimer(limit - waited);
        return;
    }
    daemon_.ReportStalledOutput(*this, QueuedOutput(), limits_.OutputStallMs);
    Abort();
}

void TWSClientInstance::HandleFrames() {
    TLineReader::TFrame frame;
    while (Connected() && !InputHeld() && reader_.Next(frame)) {
        // Counted before the frame is handled: the logout's own frame ends
        // the look-ahead.
        if (framesToEnd_ > 0) --framesToEnd_;
        switch (frame.Kind) {
            case TLineReader::TFrameKind::Line:
                data_.Line = LineFromWire(TrimRequestLine(frame.Data));
                if (!data_.Line.empty()) daemon_.HandleCommandLine(*this);
                break;
            case TLineReader::TFrameKind::Stream:
                data_.DataStream = std::move(frame.Data);
                data_.Received = data_.DataStream.size();
                daemon_.HandleDataStream(*this);
                break;
            case TLineReader::TFrameKind::LineTooLong:
                daemon_.HandleLineTooLong(*this, LineFromWire(frame.Data));
                break;
        }
    }
}

// ---- data streams ----------------------------------------------------------------

void TWSClientInstance::StartDataStream(std::string_view params, std::string_view requestId) {
    const TStreamAnnouncement announced = ParseStreamAnnouncement(params);
    if (announced.Size < 1) throw EDataStreamError("Data stream cannot be empty!");
    const auto size = static_cast<size_t>(announced.Size);
    if (size > limits_.MaxStreamSize) {
        const FormatArg sizes[] = {static_cast<int64_t>(size), static_cast<int64_t>(limits_.MaxStreamSize)};
        throw EDataStreamError(ServerFormat(srv_text::StreamTooLarge, sizes));
    }
    data_.DataStream.clear();
    data_.Received = 0;
    data_.StreamRequestId.assign(requestId);
    data_.StreamParams = announced.Params;
    data_.TransferState = TTransferState::ReceivingStream;
    reader_.StartStream(size);
}

void TWSClientInstance::ResetDataStream() {
    data_.DataStream = std::string();
    data_.Received = 0;
    data_.TransferState = TTransferState::Idle;
    data_.StreamRequestId.clear();
    data_.StreamParams.clear();
    reader_.ResetStream();
}

// ---- writing ---------------------------------------------------------------------

void TWSClientInstance::SendReply(std::string_view name, std::string_view text, std::string_view requestId) {
    if (!Connected()) return;
    data_.ReplyKind.assign(name);
    data_.TransferState = TTransferState::WritingReply;
    Queue(FormatReplyLine(requestId, name, text));
}

void TWSClientInstance::SendStream(std::string_view data, std::string_view name, TStreamKind kind,
                                   std::string_view requestId) {
    if (!Connected()) return;
    data_.ReplyKind = "stream";
    data_.TransferState = TTransferState::WritingFrame;
    Queue(BuildStreamFrame(requestId, name, data, kind, CompressedStreams()));
}

void TWSClientInstance::SendMfStream(std::string_view data, std::string_view requestId, std::string_view name) {
    if (!Connected()) return;
    data_.ReplyKind = "mfStream";
    data_.TransferState = TTransferState::WritingFrame;
    Queue(BuildMfStreamFrame(requestId, name, data));
}

void TWSClientInstance::Queue(std::string bytes) {
    queuedBytes_.store(QueuedOutput() + bytes.size(), std::memory_order_relaxed);
    // Short replies join the last entry that is not being written: a client
    // behind on many of them costs their bytes, not an entry each.
    constexpr size_t kJoinedSize = 16 * 1024;
    if (output_.size() > inFlight_ && output_.back().size() + bytes.size() <= kJoinedSize)
        output_.back() += bytes;
    else
        output_.push_back(std::move(bytes));
    WatchFullOutput();
    ScheduleTurnEnd();
}

void TWSClientInstance::ScheduleTurnEnd() {
    if (turnPosted_) return;
    turnPosted_ = true;
    asio::post(thread_.IoContext(), [self = shared_from_this()] { self->EndTurn(); });
}

void TWSClientInstance::EndTurn() {
    turnPosted_ = false;
    FlushJournal();
    if (!writing_) WriteNext();
    ResumeInput();
}

void TWSClientInstance::FlushJournal() {
    if (!journal_ || journal_->Flush()) return;
    journal_.reset();
    daemon_.WriteServerLog("exception WriteClientLog EInOutError>write failed", log_level::Error);
}

void TWSClientInstance::WriteNext() {
    if (output_.empty()) {
        writing_ = false;
        if (closing_) Shutdown();
        return;
    }
    if (!socket_.is_open()) return;
    writing_ = true;
    // What is queued goes in one gathered write of a bounded size that may
    // end early: each part the client takes is seen as soon as it is taken
    // (a large frame goes in several).
    constexpr size_t kMaxBuffers = 64;
    constexpr size_t kMaxWrite = 256 * 1024;
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(std::min(output_.size(), kMaxBuffers));
    size_t total = 0;
    for (size_t i = 0; i < output_.size() && buffers.size() < kMaxBuffers && total < kMaxWrite; ++i) {
        const std::string& bytes = output_[i];
        const size_t from = i == 0 ? frontSent_ : 0;
        const size_t count = std::min(bytes.size() - from, kMaxWrite - total);
        buffers.push_back(asio::buffer(bytes.data() + from, count));
        total += count;
    }
    inFlight_ = buffers.size();
    socket_.async_write_some(buffers, [self = shared_from_this()](const std::error_code& error, size_t bytes) {
        self->OnWritten(error, bytes);
    });
}

void TWSClientInstance::TakeWritten(size_t bytes) {
    queuedBytes_.fetch_sub(bytes, std::memory_order_relaxed);
    while (bytes > 0) {
        const size_t left = output_.front().size() - frontSent_;
        if (bytes < left) {
            frontSent_ += bytes;
            return;
        }
        bytes -= left;
        output_.pop_front();
        frontSent_ = 0;
    }
}

void TWSClientInstance::OnWritten(const std::error_code& error, size_t bytes) {
    inFlight_ = 0;
    if (error) {
        writing_ = false;
        output_.clear();
        frontSent_ = 0;
        queuedBytes_.store(0, std::memory_order_relaxed);
        if (error != asio::error::operation_aborted) {
            daemon_.WriteClientLog("Error #" + std::to_string(error.value()), log_level::Error, this,
                                   journal_kind::Request);
        }
        Abort();
        return;
    }
    TakeWritten(bytes);
    outputTaken_ = std::chrono::steady_clock::now();
    RestartInactivityTimer();
    if (data_.TransferState == TTransferState::WritingReply || data_.TransferState == TTransferState::WritingFrame)
        data_.TransferState = TTransferState::Idle;
    WriteNext();
    ResumeInput();
}

// ---- counters --------------------------------------------------------------------

int64_t TWSClientInstance::NextRequestNumber() {
    const int64_t delivered = LastDeliveredNumber();
    std::lock_guard lock(requestLock_);
    if (requestCounter_ < delivered) throw EInternalError("Request counter is below the delivered counter");
    return ++requestCounter_;
}

int64_t TWSClientInstance::LastDeliveredNumber() {
    std::lock_guard lock(deliveredLock_);
    return deliveredCounter_;
}

void TWSClientInstance::AdvanceDelivered() {
    const int64_t requested = requestCounter_.load();
    std::lock_guard lock(deliveredLock_);
    if (deliveredCounter_ >= requested) throw EInternalError("Delivered counter is not below the request counter");
    ++deliveredCounter_;
}

void TWSClientInstance::SkipUndelivered() {
    const int64_t requested = requestCounter_.load();
    std::lock_guard lock(deliveredLock_);
    deliveredCounter_ = std::max<int64_t>(deliveredCounter_, requested);
}

// ---- journal and timer -------------------------------------------------------------

bool TWSClientInstance::OpenJournal(std::string& error) {
    // The next free number of the user's journals is found and taken in one
    // step: sessions of one user on other threads log in at the same time.
    static std::mutex opening;
    std::lock_guard lock(opening);
    journal_ = TClientJournal::Open(daemon_.JournalBase(), LoginRec.UserName, error);
    return journal_ != nullptr;
}

void TWSClientInstance::CloseJournal() {
    FlushJournal();
    journal_.reset();
}

// Activity only moves a time stamp: the one armed timer, when it fires,
// waits on for what is left of the limit since the last activity, so that a
// busy session costs no timer operation per line.
void TWSClientInstance::RestartInactivityTimer() {
    if (limits_.InactivityMs <= 0 || !socket_.is_open()) return;
    lastActivity_ = std::chrono::steady_clock::now();
    if (!inactivityArmed_) ArmInactivityTimer(std::chrono::milliseconds(limits_.InactivityMs));
}

void TWSClientInstance::ArmInactivityTimer(std::chrono::steady_clock::duration wait) {
    inactivityArmed_ = true;
    inactivity_.expires_after(wait);
    inactivity_.async_wait([weak = weak_from_this()](const std::error_code& error) {
        if (auto self = weak.lock()) self->OnInactive(error);
    });
}

void TWSClientInstance::OnInactive(const std::error_code& error) {
    inactivityArmed_ = false;
    if (error) return;  // cancelled
    const auto limit = std::chrono::milliseconds(limits_.InactivityMs);
    const auto idle = std::chrono::steady_clock::now() - lastActivity_;
    if (idle < limit && socket_.is_open()) {
        ArmInactivityTimer(limit - idle);
        return;
    }
    ResetDataStream();
    Abort();
}

void TWSClientInstance::PassedLogin() {
    passedLogin_ = true;
    loginLimit_.cancel();
}

// Commands allowed before login do not stretch the time: only a login does.
void TWSClientInstance::OnLoginLimit(const std::error_code& error) {
    if (error || passedLogin_ || IsLoggedIn() || !socket_.is_open() || closing_) return;
    daemon_.ReportLoginLimit(*this, limits_.LoginLimitMs);
    ResetDataStream();
    Abort();
}

// ---- closing -------------------------------------------------------------------------

void TWSClientInstance::Close() {
    if (!socket_.is_open() || closing_) return;
    closing_ = true;
    // The turn's end, or the last write, shuts the socket down once the
    // queued output is sent.
    if (!writing_ && !turnPosted_) WriteNext();
}

void TWSClientInstance::Shutdown() {
    std::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Abort();
}

void TWSClientInstance::Abort() {
    closing_ = true;
    inactivity_.cancel();
    loginLimit_.cancel();
    stall_.cancel();
    if (!socket_.is_open()) return;
    FlushJournal();
    std::error_code ignored;
    socket_.close(ignored);
    // The pending read completes with operation_aborted and tells the daemon;
    // without one (never started) tell it now.
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->NotifyClosed({}); });
}

void TWSClientInstance::NotifyClosed(const std::error_code& error) {
    if (closed_) return;
    closed_ = true;
    closing_ = true;
    inactivity_.cancel();
    loginLimit_.cancel();
    stall_.cancel();
    FlushJournal();
    if (socket_.is_open()) {
        std::error_code ignored;
        socket_.close(ignored);
    }
    daemon_.OnClientDisconnect(*this, error);
}

}  // namespace kx
