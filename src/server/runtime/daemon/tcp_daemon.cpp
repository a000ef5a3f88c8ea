/*
 * Accepts connections, gives each to an I/O thread in turn, and dispatches the sessions' lines and
 * data streams to their routes or to the QueueCommand hook. The listener, its timers and the calls
 * the services post run on io_, while session work runs on the session's own thread; work crosses
 * between them by asio::post and the session's Post. The client list, the server log and the count
 * of connections closed without login are shared, each under a lock of its own. Start opens the
 * log before it listens, and the destructor joins the session threads before it takes down the
 * services.
 */
#include "server/runtime/daemon/tcp_daemon.h"

#include <cxxabi.h>

#include <algorithm>
#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "server/platform/engine_hooks.h"
#include "server/runtime/daemon/command_hash.h"
#include "server/runtime/daemon/server_texts.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "common/protocol/server_db_list.h"
#include "server/runtime/scheduler/scheduler_status.h"
#include "server/runtime/scheduler/server_scheduler.h"
#include "server/runtime/textextract/server_text_proc.h"
#include "server/runtime/services/update_check_service.h"

namespace kx {
namespace {

// Accepting again after the process ran out of descriptors (or memory):
// the first delay doubles up to the last; the condition is reported once
// per report interval, not at every refusal.
constexpr std::chrono::milliseconds kFirstAcceptDelay{100};
constexpr std::chrono::milliseconds kLastAcceptDelay{1000};
constexpr std::chrono::seconds kAcceptReportInterval{60};

// The codes are errno values, so they mean something only in the system category; the same number
// in another category is a different error. EMFILE is the limit of the process, ENFILE that of the
// whole system.
bool IsResourceShortage(const std::error_code& error) {
    if (error.category() != asio::error::get_system_category()) return false;
    const int code = error.value();
    return code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM;
}

// The whole text has to be a decimal number: "", "-1", "80a" and "65536" throw. "0" passes and
// lets the system choose a free port, which ListeningPort then tells.
uint16_t ParsePort(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535)
        throw EKxError("Invalid port \"" + text + "\"");
    return static_cast<uint16_t>(value);
}

// The folder of the log base as ProductSrv.ini gives it.
std::string OptionsLogBase(const StringList& options) { return LogBaseFolder(ParamValue(options, "Server.LogPath")); }

}  // namespace

// typeid on the reference gives the type of the object thrown, not std::exception. The name is cut
// after its last "::", so kx::EFoo is reported as EFoo; if demangling fails, the mangled name is
// used.
std::string ClassNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// logBase_ is worked out from the options here, before OpenServerLog rewrites Server.LogPath in
// them; JournalBase and a repeated Start go on using this first value.
TTcpDaemon::TTcpDaemon(asio::io_context& io, TDaemonSettings settings, StringList options, std::string bannerText,
                       std::string versionText)
    : io_(io),
      settings_(std::move(settings)),
      options_(std::move(options)),
      bannerText_(std::move(bannerText)),
      versionText_(std::move(versionText)),
      startTime_(Now()),
      logBase_(OptionsLogBase(options_)),
      acceptor_(io),
      acceptRetry_(io),
      stopGrace_(io),
      unloggedReport_(io),
      ioThreads_(std::make_unique<TIoThreads>(IoThreadCount(settings_.IOThreads))) {}

// The threads are joined first: from then on no session code runs beside this, so the services can
// be destroyed and the sessions left over aborted from here, off their own threads.
TTcpDaemon::~TTcpDaemon() {
    JoinSessions();
    StopServices();
    for (const TSession& session : clients_) session->Abort();
}

void TTcpDaemon::JoinSessions() { ioThreads_->Join(); }

// ---- start and stop -----------------------------------------------------------

bool TTcpDaemon::Start() {
    // A call made while a start or stop is under way changes nothing and returns the present
    // state.
    if (busy_) return active_;
    busy_ = true;
    active_ = false;
    startError_.clear();
    OpenServerLog();
    LoadFilterExtensionFiles();
    SetBooleanTexts(ServerText(srv_text::Yes), ServerText(srv_text::No));
    try {
        Listen();
        active_ = true;
        WriteServerLog(ServerText(srv_text::ServerStarted) + " [" + bannerText_ + "]", log_level::Info);
        Accept();
        StartServices();
    } catch (const std::exception& e) {
        // With active_ still false it was Listen that threw: the reason is kept in startError_
        // together with the configured address and port.
        if (!active_) {
            // Also into a log that another server of this folder holds.
            std::lock_guard lock(logLock_);
            log_.WriteEvenUnopened(e.what(), log_level::Error);
            startError_ = "cannot listen on " + settings_.Addr + ":" + settings_.Port + ": " + e.what();
        } else {
            WriteServerLog(e.what(), log_level::Error);
        }
        std::error_code ignored;
        acceptor_.close(ignored);
    }
    busy_ = false;
    return active_;
}

// Missing or faulty lists do not prevent the start; the failure goes to the server log, which
// Start has opened just before.
void TTcpDaemon::LoadFilterExtensionFiles() {
    std::string error;
    if (!LoadFilterExtensionLists((std::filesystem::path(GetModuleFolder()) / "Templates").string(), error))
        WriteServerLog("Load filter extensions failed. " + error, log_level::Error);
}

// No address configured, nothing fetched: a server never reaches out on its own
// unless its administrator asked for it.
void TTcpDaemon::StartUpdateCheck() {
    TUpdateSettings settings = ReadUpdateSettings(GetServerIniFileName());
    if (settings.WWW.empty()) return;
    // The service's calls come back through asio::post, so they run on io_ and not on the thread
    // that made them.
    TUpdateCheckContext context{std::move(settings), TUpdateFolders::Default(), {},
                                [this](std::function<void()> call) { asio::post(io_, std::move(call)); },
                                MakeAsioCheckTimer(io_), {}};
    updateCheck_ = std::make_unique<TServerWWWCheck>(ProgramVersionInfo().GetFileVersion(), std::move(context));
}

// The background services in the order they start; they end in the order
// scheduler, text extraction, update checker.
void TTcpDaemon::StartServices() {
    StartUpdateCheck();
    TSchedulerContext context;
    context.Worker.ServerVersion = ProgramVersionInfo().GetFileVersion();
    context.Post = [this](std::function<void()> call) { asio::post(io_, std::move(call)); };
    context.Timer = MakeAsioCheckTimer(io_);
    context.StartDelayMs = ServiceStartDelayMs();
    context.ListFile = GetServerDbListFileName();
    scheduler_ = std::make_unique<TServerScheduler>(std::move(context));
    // The source holds a bare pointer to the scheduler and is valid only as long as scheduler_ is.
    SetSchedulerStatusSource([scheduler = scheduler_.get()] { return scheduler->GetStatusText(); });
    TTextProcContext text;
    text.ListFile = GetServerDbListFileName();
    text.ServerVersion = ProgramVersionInfo().GetFileVersion();
    text.Post = [this](std::function<void()> call) { asio::post(io_, std::move(call)); };
    text.Timer = MakeAsioCheckTimer(io_);
    text.StartDelayMs = ServiceStartDelayMs();
    textProc_ = std::make_unique<TServerTextProc>(std::move(text));
}

void TTcpDaemon::StopServices() {
    // Cleared before the scheduler is destroyed, since the status source points into it.
    SetSchedulerStatusSource({});
    scheduler_.reset();
    textProc_.reset();
    updateCheck_.reset();
}

void TTcpDaemon::OpenServerLog() {
    const std::string fileName = ServerLogFileName(logBase_);
    std::string error;
    log_.Open(fileName, error);  // without a log the daemon still runs
    // The options then name the folder of the file chosen, with a closing slash, whether or not
    // the log could be opened: a file /var/log/a/b.log gives "/var/log/a/".
    SetParamValue(options_, "Server.LogPath", std::filesystem::path(fileName).parent_path().string() + "/");
}

void TTcpDaemon::Listen() {
    // Only a numeric address is accepted; a host name throws. This and the later steps report
    // failure by exceptions, which Start catches.
    const asio::ip::address address = asio::ip::make_address(settings_.Addr);
    const asio::ip::tcp::endpoint endpoint(address, ParsePort(settings_.Port));
    acceptor_.open(endpoint.protocol());
    // Has to precede bind. It lets a restarted server take the port while connections of the
    // previous run are still in TIME_WAIT.
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
}

void TTcpDaemon::Stop() {
    // A repeated stop, or one without a start, finds the acceptor closed and only clears active_.
    if (acceptor_.is_open() && !busy_) {
        busy_ = true;
        // The timer is cancelled and the outstanding count written now, while the log is still
        // open.
        unloggedReport_.cancel();
        WriteUnloggedCloses(false);
        const std::string shutdown = ServerText(srv_text::ServerShutdown);
        WriteServerLog(shutdown + " begin", log_level::Info);
        // Works on a copy, because sessions that end meanwhile remove themselves from the client
        // list. The copy also keeps them alive through the loop, which goes from the newest to the
        // oldest.
        const std::vector<TSession> sessions = Clients();
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
            (*it)->RunOnThread([&, session = it->get()] { StopSession(*session, shutdown); });
        std::error_code ignored;
        // A pending retry must not start another accept once the acceptor is closed.
        acceptRetry_.cancel();
        acceptor_.close(ignored);
        StopServices();
        WriteServerLog(shutdown + " end", log_level::Info);
        {
            // Session threads still run and may be writing, so the log is closed under its lock.
            std::lock_guard lock(logLock_);
            log_.Close();
        }
        // Close may leave output still being sent, so the sessions get a limited time to finish.
        AbortAfterGrace();
        busy_ = false;
    }
    active_ = false;
}

// On the session's thread.
void TTcpDaemon::StopSession(TWSClientInstance& session, const std::string& shutdown) {
    // Pending work is cancelled before the logout. Connected is asked again before Close, as the
    // hooks called in between may have ended the session.
    if (CancelClient) CancelClient(session);
    if (session.Connected()) WriteClientLog(shutdown, log_level::Warning, &session, journal_kind::Request);
    if (session.IsLoggedIn() && LogoutClient) LogoutClient(session);
    if (session.Connected()) session.Close();
}

// Sessions still sending when the grace ends (a client that does not read)
// are aborted; the timer goes as soon as the last session has.
void TTcpDaemon::AbortAfterGrace() {
    const std::vector<TSession> sessions = Clients();
    if (sessions.empty()) return;
    // Weak references, so that the waiting timer does not keep finished sessions alive; those gone
    // by then are skipped.
    std::vector<std::weak_ptr<TWSClientInstance>> closing(sessions.begin(), sessions.end());
    // A negative setting counts as 0, and the abort then follows as soon as io_ runs the timer.
    stopGrace_.expires_after(std::chrono::milliseconds(std::max<int64_t>(settings_.StopGraceMs, 0)));
    stopGrace_.async_wait([this, closing = std::move(closing)](const std::error_code& error) {
        // Cancelled because the last session has gone: nothing is left to abort.
        if (error) return;
        for (const auto& weak : closing)
            if (const auto session = weak.lock()) session->Post([session] { session->Abort(); });
    });
    // The last session may have gone meanwhile, before the timer was set.
    if (Clients().empty()) stopGrace_.cancel();
}

// Gives the port actually bound, also when 0 was configured, and 0 while there is no open socket.
uint16_t TTcpDaemon::ListeningPort() const {
    std::error_code ec;
    const auto endpoint = acceptor_.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

// ---- the listener ------------------------------------------------------------------

void TTcpDaemon::Accept() {
    // The thread is chosen before the connection arrives, because the socket is created on that
    // thread's io_context and its later operations complete there. The accept handler itself still
    // runs on io_, the acceptor's context.
    TIoThread& thread = ioThreads_->Next();
    acceptor_.async_accept(thread.IoContext(), [this, &thread](const std::error_code& error,
                                                               asio::ip::tcp::socket socket) {
        OnAccept(error, thread, std::move(socket));
    });
}

void TTcpDaemon::OnAccept(const std::error_code& error, TIoThread& thread, asio::ip::tcp::socket socket) {
    // Closing the acceptor completes the pending accept with an error; the chain of accepts ends
    // here.
    if (!acceptor_.is_open()) return;
    if (error && IsResourceShortage(error)) {
        RetryAcceptLater(error);
        return;
    }
    // The first result that is not a shortage, a connection or another error, ends the series, and
    // the next shortage starts again from the first delay.
    if (acceptRefusals_ > 0) {
        WriteServerLog("Accepting connections again after " + std::to_string(acceptRefusals_) + " refused attempts",
                       log_level::Info);
        acceptDelay_ = std::chrono::milliseconds(0);
        acceptRefusals_ = 0;
    }
    if (error) {
        ReportAcceptError(error, "");
    } else {
        auto session = std::make_shared<TWSClientInstance>(*this, thread, std::move(socket), SessionLimits());
        session->Prepare(++connectionCounter_, startTime_);
        {
            // List and index change together under one lock, or FindClient and Clients would
            // disagree. This comes before Start is posted, so the session is already known when
            // its own thread begins to work with it.
            std::lock_guard lock(clientsLock_);
            clients_.push_back(session);
            clientIndex_.emplace(session.get(), session);
        }
        if (ClientCountChanged) ClientCountChanged(+1);
        // Start has to run on the session's thread, not here on the listener's. The lambda owns a
        // share of the session and a copy of the banner, as it runs later.
        session->Post([session, banner = bannerText_] { session->Start(banner); });
    }
    // One accept is pending at a time; other errors than a shortage do not break the chain either.
    Accept();
}

// Out of descriptors the pending connection stays in the backlog and the
// next accept would fail at once: wait, longer each time, while the open
// sessions go on.
void TTcpDaemon::RetryAcceptLater(const std::error_code& error) {
    // Successive refusals wait 100, 200, 400 and 800 ms, then 1000 ms each, as 1600 is cut to the
    // last delay.
    acceptDelay_ = acceptDelay_.count() == 0 ? kFirstAcceptDelay : std::min(acceptDelay_ * 2, kLastAcceptDelay);
    const auto now = std::chrono::steady_clock::now();
    // The first refusal of a series is reported even if an earlier series was reported moments
    // ago. After that, at delays of 1000 ms, about 60 refusals pass between two reports, and the
    // count in the text covers them.
    if (++acceptRefusals_ == 1 || now - acceptReportedAt_ >= kAcceptReportInterval) {
        acceptReportedAt_ = now;
        ReportAcceptError(error, "; accepting again in " + std::to_string(acceptDelay_.count()) + " ms (" +
                                     std::to_string(acceptRefusals_) + " refused)");
    }
    acceptRetry_.expires_after(acceptDelay_);
    acceptRetry_.async_wait([this](const std::error_code& cancelled) {
        // The acceptor is checked as well: a timer that has already expired can no longer be
        // cancelled, and its handler may run after the stop.
        if (!cancelled && acceptor_.is_open()) Accept();
    });
}

// On Linux a full descriptor table gives, in the default language, "Chyba serveru: #24: Too many
// open files" followed by the detail. The sessions' journals get the same line.
void TTcpDaemon::ReportAcceptError(const std::error_code& error, std::string_view detail) {
    const std::string text = ServerText(srv_text::ServerException) + "#" + std::to_string(error.value()) + ": " +
                             error.message() + std::string(detail);
    WriteServerLog(text, log_level::Error);
    WriteToEveryJournal(text, log_level::Error);
}

TSessionLimits TTcpDaemon::SessionLimits() const {
    return TSessionLimits{.MaxLineLength = settings_.MaxLineLength,
                          .MaxStreamSize = settings_.MaxStreamSize,
                          .InactivityMs = settings_.InactivityLimitMs,
                          .MaxQueuedOutput = settings_.MaxQueuedOutput,
                          .OutputStallMs = settings_.OutputStallMs,
                          .LoginLimitMs = settings_.LoginLimitMs};
}

// On the session's thread.
void TTcpDaemon::OnClientDisconnect(TWSClientInstance& session, const std::error_code& error) {
    if (error) {
        WriteClientLog("Error #" + std::to_string(error.value()) + " - " + error.message(), log_level::Error,
                       &session, journal_kind::Request);
    }
    // One of the two hooks is called at most: a logged-in session is logged out, and a session
    // without login, or a host without LogoutClient, has its work cancelled.
    if (session.IsLoggedIn() && LogoutClient) {
        LogoutClient(session);
    } else if (CancelClient) {
        CancelClient(session);
    }
    // Closed after the hooks, so that lines they write for this session still find its journal.
    session.CloseJournal();
    RemoveClient(session);
}

void TTcpDaemon::RemoveClient(TWSClientInstance& session) {
    TSession keep;  // the session outlives this call
    bool last = false;
    {
        std::lock_guard lock(clientsLock_);
        const auto it = std::find_if(clients_.begin(), clients_.end(),
                                     [&](const TSession& s) { return s.get() == &session; });
        // A second call for the same session ends here, so the host's count goes down once for
        // each session.
        if (it == clients_.end()) return;
        // Since keep is declared outside the locked block, the session can be destroyed only after
        // clientsLock_ is released.
        keep = *it;
        clients_.erase(it);
        clientIndex_.erase(&session);
        last = clients_.empty();
    }
    // The host's count and the stop's grace timer belong to the main thread.
    asio::post(io_, [this, last] {
        if (ClientCountChanged) ClientCountChanged(-1);
        if (last && !acceptor_.is_open()) stopGrace_.cancel();  // stopped: nobody left to wait for
    });
}

// The copy shares ownership, so callers walk it without the lock while sessions come and go; a
// session in it may already have left the list.
std::vector<TTcpDaemon::TSession> TTcpDaemon::Clients() const {
    std::lock_guard lock(clientsLock_);
    return clients_;
}

bool TTcpDaemon::IsClient(const TWSClientInstance* session) const { return FindClient(session) != nullptr; }

// The pointer serves only as a key and is not dereferenced, so it may belong to a session already
// gone, which gives null. The result keeps a found session alive for the caller.
TTcpDaemon::TSession TTcpDaemon::FindClient(const TWSClientInstance* session) const {
    std::lock_guard lock(clientsLock_);
    const auto it = clientIndex_.find(session);
    return it == clientIndex_.end() ? nullptr : it->second;
}

std::string TTcpDaemon::JournalBase() const { return logBase_; }

// ---- command lines and data streams ----------------------------------------------------

void TTcpDaemon::HandleCommandLine(TWSClientInstance& session) {
    TClientInstanceConnectionData& data = session.Data();
    data.TransferState = TTransferState::HandlingLine;
    const TRequestLine line = SplitRequestLine(data.Line);
    try {
        // Hash and name are kept for a data stream that may follow: HandleDataStream finds the
        // route by the one and queues the command under the other. From here on data.Line holds
        // the command name alone.
        data.CommandHash = CommandNameHash(line.Command);
        data.Line = line.Command;
        const TCommandRoute* route = routes_.Find(data.CommandHash);
        // An unknown command is refused here too, so without login a line reaches neither the
        // queue nor a data stream unless its route permits it.
        if (!session.IsLoggedIn() && !(route && route->BeforeLogin)) {
            if (session.Connected())
                session.SendReply(kCommandFail, ServerText(srv_text::LoginRequest), line.RequestId);
        } else if (route && route->OnLine) {
            route->OnLine(session, line);  // with a stream handler too, it decides whether data follows
        } else if (route && route->OnStream) {
            // A route with only a stream handler: the parameters announce the data, and the
            // handler runs once it has arrived.
            session.StartDataStream(line.Params, line.RequestId);
        } else if (BareStreamSize(line.Params)) {
            // No handler of the daemon's own, but the parameters are a bare size: the data is read
            // first and then queued with the command.
            session.StartDataStream(line.Params, line.RequestId);
        } else {
            // The null pointer marks a command without a data stream.
            Queue(session, line.Command, line.RequestId, nullptr, line.Params);
        }
    } catch (const std::exception& e) {
        ReportCommandException(session, e, line.RequestId);
    }
    // Only a state untouched since the start of the line goes back to Idle; one that the handling
    // has moved on, as for a data stream to come, has to stay.
    if (session.InLineMode() && data.TransferState == TTransferState::HandlingLine)
        data.TransferState = TTransferState::Idle;
}

void TTcpDaemon::HandleDataStream(TWSClientInstance& session) {
    TClientInstanceConnectionData& data = session.Data();
    // A copy, because ReportCommandException resets the stream's data before it sends the reply
    // with this identifier.
    const std::string requestId = data.StreamRequestId;
    try {
        try {
            data.DataStream = UnpackDataStream(std::move(data.DataStream), session.CompressedStreams(),
                                               settings_.MaxStreamSize);
        } catch (const std::exception& e) {
            // A stream that cannot be unpacked is reported apart from a failing command, and the
            // command does not run.
            const std::string text = "Unpack Stream: " + ClassNameOf(e) + ": " + e.what();
            WriteServerLog(text + UserAndAddress(session), log_level::Error);
            WriteClientLog(text, log_level::Error, &session, journal_kind::Request);
            session.SendReply(kCommandFail, e.what(), requestId);
            session.ResetDataStream();
            return;
        }
        const TCommandRoute* route = routes_.Find(data.CommandHash);
        if (route && route->OnStream) {
            route->OnStream(session, data.DataStream);
        } else if (session.Connected()) {
            // The queue gets a pointer to the session's own buffer, which is reset right after
            // this call: QueueCommand has to take the contents before it returns.
            Queue(session, data.Line, requestId, &data.DataStream, data.StreamParams);
        }
    } catch (const std::exception& e) {
        ReportCommandException(session, e, requestId);
    }
    // Also reached after an exception, so the next stream does not start with leftovers of this
    // one.
    session.ResetDataStream();
}

// Sorts a line by its command without running it. MayAnnounceStream is only a possibility: a route
// with both handlers decides in OnLine whether data follows.
TTcpDaemon::TLineKind TTcpDaemon::KindOfLine(std::string_view text) const {
    static const int32_t logout = CommandNameHash("logout");
    static const int32_t disconnect = CommandNameHash("disconnect");
    const TRequestLine line = SplitRequestLine(text);
    const int32_t hash = CommandNameHash(line.Command);
    // Tested first, so a logout or disconnect whose parameters look like a stream size still
    // counts as the end of the session.
    if (hash == logout || hash == disconnect) return TLineKind::EndsSession;
    const TCommandRoute* route = routes_.Find(hash);
    if ((route && route->OnStream) || BareStreamSize(line.Params)) return TLineKind::MayAnnounceStream;
    return TLineKind::Plain;
}

// The head serves only to find the request identifier, so that the client can match the failure to
// its request; the command in it is not run.
void TTcpDaemon::HandleLineTooLong(TWSClientInstance& session, std::string_view head) {
    const TRequestLine line = SplitRequestLine(TrimRequestLine(head));
    const FormatArg limit[] = {static_cast<int64_t>(settings_.MaxLineLength)};
    const std::string text = ServerFormat(srv_text::LineTooLong, limit);
    WriteServerLog(text + UserAndAddress(session), log_level::Error);
    WriteClientLog(text, log_level::Error, &session, journal_kind::Request);
    session.SendReply(kCommandFail, text, line.RequestId);
}

// Takes the commands that no handler here deals with. Without the hook, the client is told that
// the command is unknown.
void TTcpDaemon::Queue(TWSClientInstance& session, const std::string& name, const std::string& requestId,
                       std::string* data, const std::string& params) {
    if (QueueCommand) {
        QueueCommand(session, name, requestId, data, params);
        return;
    }
    session.SendReply(kCommandFail, "Unknown command " + name, requestId);
}

void TTcpDaemon::ReportCommandException(TWSClientInstance& session, const std::exception& error,
                                        const std::string& requestId) {
    // A refusal is an ordinary answer: a warning in the session's own journal and nothing in the
    // server log. Other exceptions go to both logs as errors with their class name, while the
    // client gets the bare message in either case.
    if (dynamic_cast<const ESessionRefusal*>(&error) != nullptr) {
        WriteClientLog(error.what(), log_level::Warning, &session, journal_kind::Request);
        session.ResetDataStream();
        session.SendReply(kCommandFail, error.what(), requestId);
        return;
    }
    const std::string text = ServerText(srv_text::ClientException) + ClassNameOf(error) + ": " + error.what();
    WriteServerLog(text + UserAndAddress(session), log_level::Error);
    WriteClientLog(text, log_level::Error, &session, journal_kind::Request);
    session.ResetDataStream();
    session.SendReply(kCommandFail, error.what(), requestId);
}

// Only writes the two logs; ending the connection is left to the caller.
void TTcpDaemon::ReportStalledOutput(TWSClientInstance& session, size_t queued, int64_t waitedMs) {
    const std::string text = "Unread output of " + std::to_string(queued) + " bytes passes the limit of " +
                             std::to_string(settings_.MaxQueuedOutput) + " bytes and the client has read none of it for " +
                             std::to_string(waitedMs) + " ms; the client is disconnected";
    WriteServerLog(text + UserAndAddress(session), log_level::Error);
    WriteClientLog(text, log_level::Error, &session, journal_kind::Request);
}

// Many sessions may pass the limit together, so they are counted and written as one line. If one
// closes and 500 more follow within the minute, the log gets a line for the first and, when the
// minute ends, "Closed 500 connections".
void TTcpDaemon::ReportLoginLimit(const TWSClientInstance& session, int64_t limitMs) {
    bool first = false;
    {
        std::lock_guard lock(unloggedLock_);
        ++unloggedClosed_;
        unloggedLastAddress_ = session.PeerAddress();
        unloggedLimitMs_ = limitMs;
        // A window already open means that a report is posted or its timer runs, and that report
        // will include this connection.
        first = !unloggedWindow_;
        unloggedWindow_ = true;
    }
    if (first) asio::post(io_, [this] { WriteUnloggedCloses(true); });
}

// On the main thread: what was counted since the last line, then a minute
// without a line (rearm false: the last line, at the stop).
void TTcpDaemon::WriteUnloggedCloses(bool rearm) {
    std::string text;
    {
        std::lock_guard lock(unloggedLock_);
        // A minute without closes, or the stop, ends the window; the next close then posts a
        // report of its own.
        if (unloggedClosed_ == 0 || !rearm) unloggedWindow_ = false;
        if (unloggedClosed_ == 0) return;
        // The limit is written in whole seconds, rounded down: 2500 ms appears as 2 s.
        text = "Closed " + std::to_string(unloggedClosed_) + (unloggedClosed_ == 1 ? " connection" : " connections") +
               " that did not log in within " + std::to_string(unloggedLimitMs_ / 1000) + " s, the last from " +
               unloggedLastAddress_;
        unloggedClosed_ = 0;
    }
    // Written after unloggedLock_ is released, so sessions counting a close do not wait for the
    // log.
    WriteServerLog(text, log_level::Info);
    if (!rearm) return;
    unloggedReport_.expires_after(std::chrono::seconds(60));
    unloggedReport_.async_wait([this](const std::error_code& error) {
        if (error) {
            // After a cancel no report is due any more, so the next close has to post one itself.
            std::lock_guard lock(unloggedLock_);
            unloggedWindow_ = false;
            return;
        }
        WriteUnloggedCloses(true);
    });
}

// Added to lines of the server log, which all sessions share; lines in a session's own journal go
// without it.
std::string TTcpDaemon::UserAndAddress(const TWSClientInstance& session) {
    return " [User: " + session.LoginRec.UserName + ", IP:" + session.PeerAddress() + "] ";
}

// ---- logs -----------------------------------------------------------------------------

void TTcpDaemon::WriteServerLog(std::string_view text, int level) {
    std::lock_guard lock(logLock_);
    log_.Write(text, level);
}

// On the session's thread: the line is written at the end of the thread's
// turn (a full journal at once, before the next one opens).
void TTcpDaemon::WriteClientLog(std::string_view text, int level, TWSClientInstance* session, int kind) {
    // Without a session, a text or an open journal the line is dropped silently.
    if (session == nullptr || text.empty() || session->Journal() == nullptr) return;
    TClientJournal& journal = *session->Journal();
    journal.Write(text, level, kind);
    session->JournalWritten();
    // The line that passes the limit still belongs to the old journal; the next one goes to the
    // new. With LogClientActions off, no new journal is opened.
    if (journal.Size() <= kJournalRotateSize) return;
    session->CloseJournal();
    if (!settings_.LogClientActions) return;
    std::string error;
    // The session goes on without a journal, so the failure is noted in the server log.
    if (!session->OpenJournal(error)) WriteServerLog("WriteClientLog - reinit " + error, log_level::Error);
}

void TTcpDaemon::WriteToEveryJournal(std::string_view text, int level) {
    for (const TSession& session : Clients()) {
        // A journal is written on its session's thread, so the line is posted there. The text is
        // copied, since the view may be gone by then, and Connected is asked only when the call
        // runs.
        session->Post([this, session, text = std::string(text), level] {
            if (session->Connected()) WriteClientLog(text, level, session.get(), journal_kind::Request);
        });
    }
}

}  // namespace kx
