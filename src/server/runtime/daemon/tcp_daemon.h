#pragma once
// The daemon (TTcpDaemon): the listening socket on the main thread's
// io_context and one session per client, each on one of the daemon's I/O
// threads; the server log and the client journals; the routing of command
// lines and completed data streams to their handlers.
//
// The list of sessions and the server log are shared by all threads and
// guarded here; a session's own state is touched on its thread only.
//
// What the daemon does with a command is the routing table's business
// (Routes()); commands without a route go to QueueCommand, the door to the
// connection pool.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/daemon/command_routes.h"
#include "server/runtime/daemon/io_threads.h"
#include "server/runtime/server_log.h"

namespace kx {

class TServerWWWCheck;
class TServerScheduler;
class TServerTextProc;

struct TDaemonSettings {
    std::string Port = "4050";
    std::string Addr = "0.0.0.0";
    bool LogClientActions = true;
    int64_t InactivityLimitMs = 1800000;  // 0: never
    std::string LibraryFolder;            // of the platform libraries, with "/"
    bool CheckODS = true;
    size_t MaxLineLength = 8 * 1024 * 1024;
    size_t MaxStreamSize = 256 * 1024 * 1024;
    size_t MaxQueuedOutput = 256 * 1024;  // per session, see TSessionLimits
    int64_t OutputStallMs = 60000;        // 0: never
    // A connection that has not logged in this long after its greeting is
    // closed; 0: never.
    int64_t LoginLimitMs = 30000;
    // After Stop, how long the sessions may still send what they have queued.
    int64_t StopGraceMs = 2000;
    // Threads that run the sessions; 0: from the number of cores.
    int IOThreads = 0;
};

class TTcpDaemon {
public:
    using TSession = std::shared_ptr<TWSClientInstance>;
    // A command for the connection pool: session, name to execute, request
    // id, data (none for a line command) and parameter text.
    using TQueueHandler = std::function<void(TWSClientInstance& session, const std::string& name,
                                             const std::string& requestId, std::string* data,
                                             const std::string& params)>;
    using TSessionHandler = std::function<void(TWSClientInstance& session)>;

    // options: every key of ProductSrv.ini as "Section.Key=value".
    TTcpDaemon(asio::io_context& io, TDaemonSettings settings, StringList options, std::string bannerText,
               std::string versionText);
    ~TTcpDaemon();
    TTcpDaemon(const TTcpDaemon&) = delete;
    TTcpDaemon& operator=(const TTcpDaemon&) = delete;

    // Opens the server log, listens and logs the start; false (with the
    // reason in the log) when listening failed.
    bool Start();
    // Closes the listener and every session, logs the shutdown. Sessions
    // get StopGraceMs to send what they have queued; then they are aborted.
    // Runs on the main thread; each session is closed on its own.
    void Stop();
    // Ends the I/O threads (what they still hold is not run): after this no
    // session runs any more, and whatever the sessions use may go. The
    // daemon cannot listen again.
    void JoinSessions();
    bool Active() const { return active_; }
    // Why the last Start did not listen ("bind: Address already in use"),
    // with the address and port it tried; empty after a start that listened.
    const std::string& StartError() const { return startError_; }
    // The port actually listened on (the setting may be 0 in tests).
    uint16_t ListeningPort() const;

    // The main thread's io_context: the listener, the pool's manager, the
    // background services.
    asio::io_context& IoContext() { return io_; }
    TIoThreads& IoThreads() { return *ioThreads_; }
    TCommandRoutes& Routes() { return routes_; }
    const TDaemonSettings& Settings() const { return settings_; }
    const StringList& Options() const { return options_; }
    const std::string& BannerText() const { return bannerText_; }
    const std::string& VersionText() const { return versionText_; }
    TDateTime StartTime() const { return startTime_; }
    int64_t ConnectionCounter() const { return connectionCounter_; }
    // The sessions at this moment, in the order they connected.
    std::vector<TSession> Clients() const;
    bool IsClient(const TWSClientInstance* session) const;
    // The session while it is listed, else null.
    TSession FindClient(const TWSClientInstance* session) const;
    // The log base folder of ProductSrv.ini (server log and journals).
    std::string JournalBase() const;
    const std::string& LogFileName() const { return log_.FileName(); }
    // The scheduler while the daemon listens, else null.
    TServerScheduler* Scheduler() const { return scheduler_.get(); }

    // Hooks of the parts built on the daemon: the pool takes queued
    // commands and cancels a session's work; the login part logs sessions
    // out. Without a pool a queued command is answered as unknown.
    TQueueHandler QueueCommand;
    TSessionHandler CancelClient;
    TSessionHandler LogoutClient;
    // A logged-in session changed a run-time option (name, "1" or "0") that
    // its pooled connections must follow.
    std::function<void(TWSClientInstance& session, const std::string& name, const std::string& value)>
        SetRuntimeOption;
    // The host's client count (+1 on connect, -1 on disconnect), called on
    // the main thread.
    std::function<void(int delta)> ClientCountChanged;

    void WriteServerLog(std::string_view text, int level);
    void WriteClientLog(std::string_view text, int level, TWSClientInstance* session, int kind);

    // Called by the sessions (on their threads).
    void HandleCommandLine(TWSClientInstance& session);
    void HandleDataStream(TWSClientInstance& session);
    void HandleLineTooLong(TWSClientInstance& session, std::string_view head);
    // What a command line waiting in a session's input would do, as far as
    // looking ahead needs to know (any thread).
    enum class TLineKind { Plain, MayAnnounceStream, EndsSession };
    TLineKind KindOfLine(std::string_view line) const;
    // The session's client took none of its full output for the time-out
    // (the session is aborted).
    void ReportStalledOutput(TWSClientInstance& session, size_t queued, int64_t waitedMs);
    // The session did not log in within the login time (it is closed). The
    // log gets the first such close at once and the later ones counted,
    // one line a minute at most: a flood of them does not fill it.
    void ReportLoginLimit(const TWSClientInstance& session, int64_t limitMs);
    void OnClientDisconnect(TWSClientInstance& session, const std::error_code& error);

    // " [User: <name>, IP:<address>] " of a session, for the server log.
    static std::string UserAndAddress(const TWSClientInstance& session);

private:
    void OpenServerLog();
    // The filter extension files of the Templates folder next to the program.
    void LoadFilterExtensionFiles();
    void Listen();
    void Accept();
    void OnAccept(const std::error_code& error, TIoThread& thread, asio::ip::tcp::socket socket);
    void ReportAcceptError(const std::error_code& error, std::string_view detail);
    void RetryAcceptLater(const std::error_code& error);
    void AbortAfterGrace();
    TSessionLimits SessionLimits() const;
    void Queue(TWSClientInstance& session, const std::string& name, const std::string& requestId,
               std::string* data, const std::string& params);
    void ReportCommandException(TWSClientInstance& session, const std::exception& error,
                                const std::string& requestId);
    void WriteToEveryJournal(std::string_view text, int level);
    void StopSession(TWSClientInstance& session, const std::string& shutdown);
    void RemoveClient(TWSClientInstance& session);
    void StartUpdateCheck();
    void StartServices();
    void StopServices();

    asio::io_context& io_;
    TDaemonSettings settings_;
    StringList options_;
    std::string bannerText_;
    std::string versionText_;
    TDateTime startTime_;
    std::string logBase_;  // from ProductSrv.ini; the journals stay under it
    int64_t connectionCounter_ = 0;
    bool busy_ = false;
    bool active_ = false;
    std::string startError_;
    asio::ip::tcp::acceptor acceptor_;
    // Accepting after a shortage of descriptors or memory: the current
    // delay (zero while accepting works), the refusals since the last
    // report and when that report was written.
    asio::steady_timer acceptRetry_;
    std::chrono::milliseconds acceptDelay_{0};
    int64_t acceptRefusals_ = 0;
    std::chrono::steady_clock::time_point acceptReportedAt_{};
    asio::steady_timer stopGrace_;
    // Connections closed for the login time and not yet in the log (any
    // thread, under unloggedLock_); the timer (main thread) writes them.
    void WriteUnloggedCloses(bool rearm);
    std::mutex unloggedLock_;
    int64_t unloggedClosed_ = 0;
    std::string unloggedLastAddress_;
    int64_t unloggedLimitMs_ = 0;
    bool unloggedWindow_ = false;
    asio::steady_timer unloggedReport_;
    // Declared before the sessions: they go first.
    std::unique_ptr<TIoThreads> ioThreads_;
    mutable std::mutex clientsLock_;
    std::vector<TSession> clients_;
    // The same sessions by address: every pooled reply finds its session here.
    std::unordered_map<const TWSClientInstance*, TSession> clientIndex_;
    std::mutex logLock_;
    TServerLog log_;
    TCommandRoutes routes_;
    // Checks the vendor's update service while listening, when
    // ProductSrv.ini names its address.
    std::unique_ptr<TServerWWWCheck> updateCheck_;
    // The scheduler of stored tasks, on its own connections.
    std::unique_ptr<TServerScheduler> scheduler_;
    // The text copies of stored documents for full-text search.
    std::unique_ptr<TServerTextProc> textProc_;
};

// The class name of an exception as the daemon reports it: the real (demangled)
// class, without namespaces ("ECorruptFile", "EDataStreamError").
std::string ClassNameOf(const std::exception& error);

}  // namespace kx
