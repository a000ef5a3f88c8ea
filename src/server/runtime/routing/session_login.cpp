// login, logout and the lists a client reads around them: the databases of
// conn_srv.xml and the connected sessions.
#include <algorithm>
#include <filesystem>

#include "common/logging/class_name.h"
#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/files/file_utils.h"
#include "common/text/param_list.h"
#include "common/files/password_form.h"
#include "common/protocol/embedded_firebird.h"
#include "common/protocol/server_db_list.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/files/version_info.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/platform/platform.h"
#include "server/runtime/routing/session_queries.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/server_xml.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/services/update_documents.h"

namespace kx {
namespace {

// The limit counts bytes, and shorter text comes back unchanged: a 60-byte alias with n = 50 keeps
// its first 50 bytes.
std::string Cut(std::string text, size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// The embedded engine takes any password: the list entry's own user name
// and password are the only ones accepted; an entry without a user accepts
// none. Empty when the login may go on.
std::string EmbeddedLoginRefusal(const TSrvDatabaseEntry& entry, const TConnLoginRec& rec) {
    // This test comes first because the comparison below would otherwise let a client with an
    // empty user name match an entry that has none.
    if (!entry.HasUser()) return std::string(kEntryWithoutUserText);
    // The user name is compared without regard to ASCII case, since a Firebird login has already
    // been upper-cased by the caller, while the password must match exactly.
    if (!SameTextAscii(entry.UserName, rec.UserName) || entry.PlainPassword() != rec.Password)
        return std::string(kBadLoginText);
    return {};
}

// Longer text is cut to the width as well, so a column never pushes the next one aside: "port" at
// width 5 gains one space, and a 7-byte text loses two bytes.
std::string Pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The newest client log of a user: "yyyy-mm-dd_hh-nn-ss", or "0".
std::string NewestClientLogTime(const std::string& logPath, const std::string& user) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report a missing or unreadable folder as "not there"
    // instead of throwing, so a user without logs does not make the login reply fail.
    std::error_code ec;
    const fs::path base = fs::path(logPath) / "Clients" / user;
    const DateTimeParts today = DecodeDateTime(Now());
    const int year = today.year;
    const int month = today.month;
    // The search goes backwards from today and stops at the first month folder found. In March
    // 2024 it tries 2024/3, 2024/2 and 2024/1, and goes on to 2023/12 only if the folder 2024 does
    // not exist. Month folders are named without a leading zero.
    for (int y = year; y >= 2017; --y) {
        if (!fs::is_directory(base / std::to_string(y), ec)) continue;
        for (int m = y == year ? month : 12; m >= 1; --m) {
            const fs::path folder = base / std::to_string(y) / std::to_string(m);
            if (!fs::is_directory(folder, ec)) continue;
            TDateTime newest = 0;
            for (const auto& [sub, exts] : {std::pair{"log", std::vector<std::string>{".log"}},
                                            std::pair{"elf", std::vector<std::string>{".elf", ".zip"}}}) {
                // A missing subfolder yields the end iterator, so the loop simply runs zero times.
                for (const auto& entry : fs::directory_iterator(folder / sub, ec)) {
                    const std::string ext = AsciiLowerCase(entry.path().extension().string());
                    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
                    // The file's own time decides, not its name; 0 stays as the mark that no log
                    // was found.
                    newest = std::max(newest, GetFileDateTime(entry.path().string()));
                }
            }
            return newest == 0 ? "0" : DateTimeToIsoStr("yyyy-mm-dd_hh-nn-ss", newest);
        }
        // The newest existing year ends the search even when it holds no month folder, so older
        // years are not looked at.
        return "0";
    }
    return "0";
}

}  // namespace

// Runs in a fixed order: LoginToDatabase fills the session's LoginRec and a local state, the state
// moves into the shared map, the session is marked as logged in, and only then come the journal,
// the reply, the pool and the listing. A refusal at any point before the map leaves nothing behind
// but a security log line.
void TServerCommands::Login(TWSClientInstance& session, const std::string& params) {
    if (session.IsLoggedIn()) {
        // The existing login stays as it is; the client has to log out before it can log in again.
        session.SendReply("loginFail", "alreadyLoggedIn", "");
        return;
    }
    const StringList list = ParseParamsText(params);
    TSessionState state;
    const std::string reason = LoginToDatabase(session, list, state);
    // A reference, not a copy: the refusal below must be logged before ClearConnectionRec wipes
    // the database and user name it prints.
    const TConnLoginRec& rec = session.LoginRec;
    if (!reason.empty()) {
        daemon_.WriteServerLog(ServerText(srv_text::UnauthorizedLogin) + " [IP:" + session.PeerAddress() +
                                   ", Database:" + rec.Database + ", User name: " + rec.UserName + "] " + reason,
                               log_level::Security);
        ClearConnectionRec(session.LoginRec);
        session.SendReply("loginFail", reason, "");
        return;
    }
    TSessionState* stored = nullptr;
    {
        std::lock_guard lock(sessionsLock_);
        // The lock guards the map, not the state in it. The pointer can be used after the lock is
        // released because an unordered_map keeps its elements in place when it grows; only
        // erasing this session's entry, as Logout does, would invalidate it.
        stored = &(sessions_[&session] = std::move(state));
    }
    session.LoginRec.LoggedIn = 1;
    session.PassedLogin();
    if (daemon_.Settings().LogClientActions && session.Journal() == nullptr) {
        std::string error;
        // A journal that cannot be opened is reported in the server log but does not undo the
        // login.
        if (!session.OpenJournal(error))
            daemon_.WriteServerLog("LogIn - cannot create cli-log, " + error, log_level::Error);
    }
    daemon_.WriteClientLog(ServerText(srv_text::UserLoggedIn) + " [Database:" + rec.Database +
                               ", IP: " + session.PeerAddress() + ", Port: " + std::to_string(session.PeerPort()) + "]",
                           log_level::Security, &session, journal_kind::Login);
    // The details cost extra queries and a folder search, so they are gathered only for a client
    // that sent logParams=1; others get an empty loggedIn.
    session.SendReply("loggedIn", ParamValue(list, "logParams") == "1" ? LoggedInText(session, *stored) : "", "");
    pool_->AddConnectRequests(&session, 1);
    // Other sessions list this one from now on, as they would have seen it
    // once its login had been handled.
    session.PublishListing();
}

// Returns the reason of the refusal, or an empty string on success. LoginRec is filled step by
// step, so after a refusal it still holds what was asked for, and clearing it is the caller's job.
std::string TServerCommands::LoginToDatabase(TWSClientInstance& session, const StringList& list, TSessionState& state) {
    TConnLoginRec& rec = session.LoginRec;
    ClearConnectionRec(rec);
    rec.Alias = Cut(ParamValue(list, "database"), 50);
    // Until the entry is found the alias stands in for the database, so that the log of an unknown
    // alias shows the requested name.
    rec.Database = rec.Alias;
    rec.UserName = Cut(ParamValue(list, "username"), 50);
    // Only the databases of the server's list are opened: a client never
    // names a file or a server of its own choosing.
    // A list it cannot read is the refusal's reason, not an unknown alias.
    std::string listError;
    const std::vector<TSrvDatabaseEntry> databases = ReadServerDbListFile(GetServerDbListFileName(), listError);
    if (!listError.empty()) return listError;
    const std::optional<TSrvDatabaseEntry> entry = FindServerDatabase(databases, rec.Alias);
    if (!entry) return std::string(kInvalidAliasText);
    rec.Database = entry->Database;
    rec.CommonDatabase = entry->IsCommonDb();
    rec.Platform = PlatformFromName(entry->Platform);
    // The client's own platform counts only when the list entry gives none that is recognised.
    if (rec.Platform == TDbPlatform::Unknown) rec.Platform = PlatformFromName(ParamValue(list, "platform"));
    if (rec.Platform == TDbPlatform::InterBase6 || rec.Platform == TDbPlatform::Firebird) {
        // One colon and no slash is taken for a local Windows path: "C:\data\a.fdb" becomes
        // "localhost:C:\data\a.fdb". "srv:C:\data\a.fdb" has two colons and "srv:/data/a.fdb" has
        // a slash, so both keep their own host.
        if (std::count(rec.Database.begin(), rec.Database.end(), ':') == 1 &&
            rec.Database.find('/') == std::string::npos)
            rec.Database = "localhost:" + rec.Database;
        // Firebird stores unquoted user names in upper case; later lookups by LoginRec.UserName
        // rely on this form too.
        rec.UserName = AsciiUpperCase(rec.UserName);
    }
    const std::string sent = ParamValue(list, "password");
    // Unscrambling comes before the cut, so the limit of 50 applies to the password itself and not
    // to its scrambled form.
    rec.Password = Cut(session.GuiActive() ? UnscrambleText(sent) : sent, 50);
    rec.Role = Cut(ParamValue(list, "role"), 100);
    rec.CharSet = Cut(ParamValue(list, "charset"), 50);
    if (rec.Platform == TDbPlatform::Unknown) return std::string(kInvalidAliasText);
    // Has to stay ahead of the platform's Login, which would not turn down a wrong password for an
    // embedded database.
    if (IsEmbeddedDatabase(rec.Database)) {
        if (const std::string refused = EmbeddedLoginRefusal(*entry, rec); !refused.empty()) return refused;
    }
    // A missing or non-numeric UFD counts as 0.
    state.UFD = TryStrToInt32(ParamValue(list, "UFD")).value_or(0);
    auto platform = std::make_unique<TPlatform>(&session);
    platform->ClientUFD = state.UFD;
    BindSessionQueryCallbacks(*platform);
    std::string error;
    if (!platform->Login(rec.Alias, rec.Database, rec.UserName, rec.Password, rec.Role, rec.CharSet, error,
                         state.DBVersion, state.DBType, rec.CommonDatabase,
                         ProgramVersionInfo().GetFileVersion())) {
        // An empty error must not be passed on: the caller would read it as a successful login.
        // The platform is freed on this return, and state.Platform stays null.
        return error.empty() ? std::string("Login failed") : error;
    }
    state.Platform = std::move(platform);
    return {};
}

void TServerCommands::RenewLostPlatform(const TWSClientInstance& session, TPlatform& platform) {
    // Nothing to do for a database that was never opened or is still connected; only one that
    // counts as open without a live connection is logged in again.
    if (!platform.Database->IsOpen() || platform.Database->GetConnected()) return;
    // A transaction it had died with the connection.
    platform.TransactionID.clear();
    // The renewal needs the password and the rest of the login's values, which is why LoginRec
    // keeps them until Logout.
    const TConnLoginRec& rec = session.LoginRec;
    // The version and type reported this time are dropped; the session's state keeps those from
    // its login.
    std::string error, version, type;
    if (!platform.Login(rec.Alias, rec.Database, rec.UserName, rec.Password, rec.Role, rec.CharSet, error, version,
                        type, rec.CommonDatabase, ProgramVersionInfo().GetFileVersion()))
        throw EDatabaseError(error.empty() ? std::string("Login failed") : error);
}

std::string TServerCommands::LoggedInText(TWSClientInstance& session, const TSessionState& state) {
    TPlatform& platform = *state.Platform;
    // The result is not used; the call is made ahead of reading AdminLevel below, so keep this
    // order.
    platform.IsUserAdmin();
    StringList items = {"dbVersion=" + state.DBVersion, "dbType=" + state.DBType,
                        "isAdmin=" + std::to_string(platform.AdminLevel)};
    TPlatform::TUserInfo user;
    platform.GetUserInfo(session.LoginRec.UserName, user);
    // Empty values are left out altogether, so a missing name in the reply stands for an empty
    // one.
    for (const auto& [name, value] : {std::pair{"uGroupName=", &user.GroupName}, std::pair{"uCommonName=", &user.CommonName},
                                      std::pair{"uObjID=", &user.ObjectID}, std::pair{"uUI=", &user.UIRights},
                                      std::pair{"uNTName=", &user.NTName}})
        if (!value->empty()) items.push_back(name + *value);
    // The reply caps the value at 3, while the state and the platform keep what the client sent: 5
    // is answered with 3.
    items.push_back("UFD=" + std::to_string(std::min(3, state.UFD)));
    items.push_back("SID=" + std::to_string(session.SessionID()));
    items.push_back("clogs=" + NewestClientLogTime(daemon_.JournalBase(), session.LoginRec.UserName));
    std::string text;
    // Joins the items as quoted, comma-separated text: a=1 and b=2 become "a=1","b=2".
    for (const std::string& item : items) text += (text.empty() ? "\"" : ",\"") + item + "\"";
    return text;
}

void TServerCommands::Logout(TWSClientInstance& session, bool reply) {
    std::string error;
    // Sent before the teardown, and skipped when the client has already gone.
    if (reply && session.Connected()) session.SendReply("loggedOut", "", "");
    try {
        CancelClient(session);
    } catch (const std::exception& e) {
        // The failure is only remembered for the log lines below; the state must still be removed
        // and the platform freed.
        error += std::string("CancelClient failed. ") + e.what();
    }
    // Freeing the platform closes its connection without committing, here
    // on the session's thread and outside the lock.
    TSessionState gone;
    {
        std::lock_guard lock(sessionsLock_);
        // A session without an entry is fine: gone stays empty and the reset below does nothing.
        // The map is keyed by the session's address, so the entry must go before the session
        // object does.
        if (const auto it = sessions_.find(&session); it != sessions_.end()) {
            gone = std::move(it->second);
            sessions_.erase(it);
        }
    }
    gone.Platform.reset();
    // Cleared before PublishListing, so the other sessions no longer see the user in the list.
    ClearConnectionRec(session.LoginRec);
    session.PublishListing();
    // The logout is logged only for a session with an open journal, and the journal is closed last
    // because the line is written through the session.
    if (session.Journal() != nullptr) {
        const std::string text = ServerText(srv_text::UserLoggedOut);
        if (!error.empty()) daemon_.WriteServerLog(text + " " + error, log_level::Info);
        daemon_.WriteClientLog(error.empty() ? text : text + " " + error, log_level::Security, &session,
                               journal_kind::Logout);
        session.CloseJournal();
    }
}

void TServerCommands::GetDBList(TWSClientInstance& session, const std::string& requestId) {
    std::string reply;
    try {
        reply = DbListDocument();
    } catch (const std::exception& e) {
        daemon_.WriteServerLog(std::string("getDBlist failed - ") + ClassNameOfObject(e) + "> " + e.what(),
                               log_level::Info);
        // The error text takes the place of the list, so the client gets an answer to its request
        // in either case.
        reply = e.what();
    }
    // Also covers an exception that carried no text.
    if (reply.empty()) reply = "nodatabases";
    session.SendStream(reply, "dblist", TStreamKind::PackWhenCompressed, requestId);
}

void TServerCommands::GetClients(TWSClientInstance& session, const std::string& requestId, const std::string& user) {
    // What the other sessions published, not their own records: those
    // belong to their threads.
    std::vector<std::pair<TWSClientInstance::TListing, TTcpDaemon::TSession>> clients;
    // Each listing is held by value, so the text table below measures and prints the same names
    // even if a session logs out meanwhile.
    for (const TTcpDaemon::TSession& client : daemon_.Clients()) clients.emplace_back(client->Listing(), client);
    std::string out;
    if (session.GuiActive()) {
        XmlDocument doc = XmlDocument::Create("USERS");
        for (const auto& [listing, client] : clients) {
            // An empty user selects every session; otherwise the name must match exactly, case
            // included.
            if (!user.empty() && listing.UserName != user) continue;
            XmlNode node = doc.root().appendChild("USER");
            node.setAttr("name", listing.UserName);
            node.setAttr("connect_time", DateTimeToDEF_DateTimeFormat(client->ConnectTime()));
            node.setAttr("address", client->PeerAddress());
            node.setAttr("port", std::to_string(client->PeerPort()));
            node.setAttr("database", listing.Database);
        }
        out = ServerXmlText(doc);
    } else {
        // A text table in windows-1250, like every text stream; its columns
        // are counted in those bytes.
        size_t width = 0;
        // Measured after the conversion: "č" takes two bytes in UTF-8 but one in windows-1250, and
        // UTF-8 lengths would make the column too wide.
        for (const auto& [listing, client] : clients) width = std::max(width, Utf8ToCp1250Lenient(listing.UserName).size());
        // 15 fits the longest dotted IPv4 address and 5 the highest port, 65535. The rows below
        // must use the same widths and gaps as this heading.
        out = Pad("User", width) + "   " + Pad("connected", 19) + "   " + Pad("IP address", 15) + "   " +
              Pad("port", 5) + "   database\r\n";
        for (const auto& [listing, client] : clients) {
            if (!user.empty() && listing.UserName != user) continue;
            std::string database = Utf8ToCp1250Lenient(listing.Database);
            // Drops one trailing backslash: "data\" is shown as "data".
            if (!database.empty() && database.back() == '\\') database.pop_back();
            out += Pad(Utf8ToCp1250Lenient(listing.UserName), width) + "   " +
                   Pad(DateTimeToDEF_DateTimeFormat(client->ConnectTime()), 19) + "   " +
                   Pad(client->PeerAddress(), 15) + "   " + Pad(std::to_string(client->PeerPort()), 5) + "   " +
                   database + "\r\n";
        }
    }
    session.SendStream(out, "", TStreamKind::PackWhenCompressed, requestId);
}

}  // namespace kx
