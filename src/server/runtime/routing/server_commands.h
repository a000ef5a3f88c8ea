#pragma once
// The commands of the daemon beyond the session's own: login and logout to
// the databases of conn_srv.xml, the database and session lists, date,
// version, the session's transactions, and the connection pool that serves
// every other command of a logged-in session. Plugs into the daemon's
// routing table and hooks; lives as long as the daemon's main loop.
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include "server/runtime/pool/conn_pool.h"
#include "server/runtime/daemon/command_routes.h"
#include "server/runtime/daemon/server_texts.h"

namespace kx {

class TTcpDaemon;
class TWSClientInstance;
class TPlatform;

namespace srv_text {
inline constexpr TServerText UnauthorizedLogin{"STR_UNAUTHORIZEDLOGIN", "Neoprávněné přihlášení"};
inline constexpr TServerText UserLoggedIn{"STR_USERLOGGEDIN", "Uživatel přihlášen"};
inline constexpr TServerText UserLoggedOut{"STR_USERLOGGEDOUT", "Uživatel odhlášen"};
}  // namespace srv_text

// The reason of a login to an alias that conn_srv.xml does not list.
inline constexpr std::string_view kInvalidAliasText = "Invalid alias or don't defined databaze platform.";
// Firebird's own text for a user name or password it does not accept.
inline constexpr std::string_view kBadLoginText =
    "Your user name and password are not defined. Ask your database administrator to set up a Firebird login.";

class TServerCommands : public TPoolHost {
public:
    TServerCommands(TTcpDaemon& daemon, TConnPool::TLimits limits = {});
    ~TServerCommands() override;
    TServerCommands(const TServerCommands&) = delete;
    TServerCommands& operator=(const TServerCommands&) = delete;

    TConnPool& Pool() { return *pool_; }
    // The session's own platform (opened at login), or nullptr.
    TPlatform* SessionPlatform(const TWSClientInstance& session) const;

    // TPoolHost
    StringList ConnParams(TPoolSession session) override;
    std::string PoolKeyOf(TPoolSession session) override;
    int64_t NextRequestNumber(TPoolSession session) override;
    int64_t LastDeliveredNumber(TPoolSession session) override;
    void AdvanceDelivered(TPoolSession session) override;
    uint32_t LastReceiveTick(TPoolSession session) override;
    void DeliverResult(TConnRequest& request, int kind) override;
    void KeyFailed(TPoolSession session) override;
    void SessionCancelled(TPoolSession session) override;
    void UndeliveredDropped(TPoolSession session) override;
    std::shared_ptr<TThrBaseDMWorker> CreateWorker(StringList params, TPostToOwner post) override;

private:
    struct TSessionState {
        std::unique_ptr<TPlatform> Platform;
        std::string DBVersion;
        std::string DBType;
        int UFD = 0;
        // Why the pool could not connect for the session, which is being
        // closed; later requests get it as their failure.
        std::string PoolFailure;
        // The transaction the client opened with startTransaction, until it
        // ends it; lost when its connection went with it.
        struct TOwnTransaction {
            bool Open = false;
            bool Lost = false;
            std::string Id;  // the request id of its startTransaction
        } Transaction;
    };

    void AddRoutes(TCommandRoutes& routes);
    void Queue(TWSClientInstance& session, const std::string& name, const std::string& requestId,
               const std::string* data, const std::string& params);
    void CancelClient(TWSClientInstance& session);
    // The session's own state (its thread only touches what it holds; the
    // map itself is shared and guarded).
    TSessionState* State(const TWSClientInstance& session);
    // On the session's thread: a pool result delivered to it.
    void SendResult(TWSClientInstance& session, TConnRequest& request, int kind, uint64_t epoch);

    // session_login.cpp
    void Login(TWSClientInstance& session, const std::string& params);
    std::string LoginToDatabase(TWSClientInstance& session, const StringList& params, TSessionState& state);
    std::string LoggedInText(TWSClientInstance& session, const TSessionState& state);
    // reply false: no loggedOut (the pool's login failure has told the client).
    void Logout(TWSClientInstance& session, bool reply = true);
    // The session's own connection, dropped by the database server (an
    // outage, a restart), is opened anew as at the login; EDatabaseError
    // with the login's text while the server does not answer.
    void RenewLostPlatform(const TWSClientInstance& session, TPlatform& platform);
    void GetDBList(TWSClientInstance& session, const std::string& requestId);
    void GetClients(TWSClientInstance& session, const std::string& requestId, const std::string& user);
    // daemon_commands.cpp
    void AddDaemonCommands(TCommandRoutes& routes);
    // platform_commands.cpp: the daemon's commands on the session platform
    // and the commands it answers without the pool.
    void AddPlatformCommands(TCommandRoutes& routes);
    bool ScheduleRequest(TWSClientInstance& session, const std::string& requested, std::string& params);
    void AddThemeCommands(TCommandRoutes& routes);
    // security_commands.cpp: users, groups, members and rights of records.
    void AddSecurityCommands(TCommandRoutes& routes);
    // commands/record_info_commands.cpp: object keys by path, class details, deleted keys.
    void AddRecordInfoCommands(TCommandRoutes& routes);
    // commands/store_card_commands.cpp: store cards and intervals.
    void AddStoreCardCommands(TCommandRoutes& routes);
    // commands/type_lib_commands.cpp: the solution library.
    void AddTypeLibCommands(TCommandRoutes& routes);
    // commands/dbs_script_commands.cpp: the script commands inside an open transaction.
    void AddDbsScriptCommands(TCommandRoutes& routes);
    // commands/post_form_commands.cpp: postObjectForm on the session platform.
    void AddPostFormCommands(TCommandRoutes& routes);
    // commands/object_writes_commands.cpp: writeObjects, a client's list of
    // object writes on the session platform.
    void AddObjectWritesCommands(TCommandRoutes& routes);
    // shortcut_tsp_routes.cpp: published shortcut lists and TSP runs.
    void AddShortcutAndTspCommands(TCommandRoutes& routes);
    // The session platform of a logged-in session, its connection renewed
    // when the database server dropped it; EKxError otherwise, and
    // ESessionRefusal while the client's transaction is lost (whatever runs
    // on the session platform belongs to that transaction).
    TPlatform& RequirePlatform(const TWSClientInstance& session);
    // Whether the client's transaction is lost: true once its connection has
    // gone (noted, and journalled, the first time it is found).
    bool TransactionLost(const TWSClientInstance& session);
    // "Transaction 7 was lost with the connection to the database: ...".
    std::string LostTransactionText(const TWSClientInstance& session, bool ended);
    // commitTransaction or rollbackTransaction of a lost transaction: the
    // reply (replyName and the text naming it), the transaction ended; false
    // when the transaction is not lost.
    bool EndLostTransaction(TWSClientInstance& session, std::string_view replyName, const std::string& requestId);
    // A statement of the client's transaction failed with error: the reply,
    // which names the lost transaction when that is why.
    void ReplyTransactionFailure(TWSClientInstance& session, std::string_view failName, const std::string& error,
                                 const std::string& requestId);
    // sql_routes.cpp: SQL and query commands that run on the session platform
    // inside the transaction it opened, and in the pool otherwise.
    void AddSqlRoutes(TCommandRoutes& routes);
    void ReplySelect(TWSClientInstance& session, bool ok, const std::ostringstream& out, const std::string& error,
                     const std::string& requestId);
    // The session platform when its open transaction was started by
    // requestId; ESessionRefusal when that transaction is lost.
    TPlatform* TransactionOwner(const TWSClientInstance& session, const std::string& requestId);
    // The session platform when it has an open transaction; ESessionRefusal
    // when the client's transaction is lost (nothing of it runs elsewhere).
    TPlatform* OpenTransaction(const TWSClientInstance& session);

    TTcpDaemon& daemon_;
    mutable std::mutex sessionsLock_;
    std::unordered_map<const TWSClientInstance*, TSessionState> sessions_;
    std::unique_ptr<TConnPool> pool_;
};

}  // namespace kx
