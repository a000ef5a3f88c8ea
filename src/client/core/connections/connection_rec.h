#pragma once
// TConnectionRec: one server, or one database of a server, as the
// connections manager lists it. Every record owns its own socket, so each
// database is reached over its own TCP connection. Passwords are kept in
// the stored scrambled form only (common/password_form.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/connections/connection_defs.h"
#include "client/core/connections/short_text.h"

namespace kx {

class TConnectionData;

// Login states of a database record.
enum TLoginState : uint8_t {
    lsNotLoggedIn = 0,
    lsLoggedIn = 1,
    lsLoggingIn = 2,  // login queued or sent
    lsLoggingOut = 3,
    lsLoginFailed = 4,  // refused, abandoned, or the connect failed
};

// Results of the send operations.
enum TSendResult : int {
    srQueued = 0,  // queued, written when the connection's turn comes
    srRefused = 1,
    srHeld = 2,  // queued, held until the login lets it through
};

// Compression option of an outgoing stream.
enum TStreamCompression : uint8_t {
    scAsConnection = 0,  // as the record asks (Options bit 0)
    scConditional = 1,   // as the record asks, but not content compressed already
    scAlways = 2,
    scNever = 3,
};

// The send callbacks every requester of a record sends through.
using TSendCommandProc = std::function<int(TConnectionData* socket, const std::string& command,
                                           const std::string& params, const std::string& requesterId)>;
using TSendStreamProc =
    std::function<int(TConnectionData* socket, std::string_view stream, const std::string& command,
                      const std::string& params, const std::string& requesterId, int compression)>;

inline constexpr uint8_t kOptionCompressedStreams = 0x01;

struct TDbVersionParts {
    uint8_t a = 0, b = 0, c = 0, d = 0;
};

struct TConnectionRec {
    // --- Server part (a database record gets a copy when it is made) ---
    TShortText<50> Server;
    TShortText<10> Port;
    TShortText<255> Description;
    uint8_t Options = 0;  // bit 0: ask the server for compressed streams
    TShortText<31> Encoding;
    bool UseProxy = false;
    TShortText<50> ProxyServer;
    TShortText<10> ProxyPort;
    TShortText<2> SocksLevel;  // "5", "4" or "4A"
    bool ProxyAuthentication = false;
    TShortText<50> ProxyUserCode;
    TShortText<50> ProxyPassword;  // scrambled
    TShortText<50> ServerProduct;
    TShortText<50> ServerVersion;
    TShortText<50> ServerPlatform;

    std::unique_ptr<TConnectionData> Socket;

    // --- Database part ---
    TShortText<255> DatabaseName;
    TShortText<50> Alias;
    uint8_t Platform = 0;
    TShortText<50> UserName;
    TShortText<50> Password;  // scrambled
    TShortText<100> Role;
    TShortText<50> Charset;
    TShortText<255> DbDescription;
    uint8_t LoginState = lsNotLoggedIn;
    bool AskLogin = false;
    bool LoginOnStart = false;
    bool CheckTasks = false;
    bool IsCommon = false;
    bool IsPublic = false;
    TShortText<31> DbVersionText;
    TDbVersionParts DbVersion;
    bool IsAdmin = false;
    TShortText<50> LoginUser;
    TShortText<50> LoginRole;
    TShortText<50> LoginPassword;  // scrambled

    TSendCommandProc OnSendCommand;
    TSendStreamProc OnSendStream;

    // The tree node of the connections manager that holds the record (not owned).
    void* Node = nullptr;
    // A server's own record (a root of the connections tree), not one of its databases.
    bool IsServerEntry = false;

    TConnectionRec();
    ~TConnectionRec();
    TConnectionRec(const TConnectionRec&) = delete;
    TConnectionRec& operator=(const TConnectionRec&) = delete;
};

// Start values (no compression, "windows-1250", SOCKS "4" on port "3123",
// charset "WIN1250"), a new socket linked both ways, and the send callbacks.
void InitConnectionRec(TConnectionRec& rec, void* node, TSendCommandProc onSendCommand,
                       TSendStreamProc onSendStream);
// Frees the socket and empties Encoding.
void FreeConnectionRec(TConnectionRec& rec);
// Copies the server part of from into to (a database record of that server).
void CopyServerPart(const TConnectionRec& from, TConnectionRec& to);

// Name for per-connection cache and settings entries: Server "_" Alias,
// lower-cased, without the characters \/:*?"<>|;, ; with a non-zero number
// on a 4.x database, a blank and the number follow. "" for no record.
std::string ConnectionFileName(const TConnectionRec* rec, int number = 0);
// The server's name (localName for "localhost"), then "\" and the alias when
// asked for or when the database is logged in. "" for no record.
std::string ConnectionDisplayName(const TConnectionRec* rec, std::string_view localName = kLocalServerName,
                                  bool withAlias = false);
// " - [" display name without alias "]", for window captions.
std::string ConnectionCaptionSuffix(const TConnectionRec* rec, std::string_view localName = kLocalServerName);
bool DatabaseVersionAtLeast(const TConnectionRec& rec, unsigned a, unsigned b, unsigned c, unsigned d);

}  // namespace kx
