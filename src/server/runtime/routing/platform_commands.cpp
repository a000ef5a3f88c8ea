// The daemon's commands on the session's own platform (stored selections and
// templates, scripts, the type-library scheme, the administrator check, the
// query cancel), the update download before login, the scheduler's forced
// check, and the commands known only by their hash.
#include <filesystem>
#include <sstream>

#include "common/files/file_utils.h"
#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/client_sql.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "common/text/text_case.h"
#include "server/runtime/scheduler/server_scheduler.h"
#include "server/runtime/services/update_documents.h"

namespace kx {
namespace {

// Hashes the daemon routes although no client of the system sends their names.
constexpr int32_t kScriptTextHash = -1279013255;     // the parameter text as an SQL script
constexpr int32_t kSilentHash = 1136672420;          // accepted after login, no answer
constexpr int32_t kGateOnlyHash = -1833938291;       // passes the gate before login, else unknown

constexpr std::string_view kSchedulerNotStarted = "Scheduler is not started";
// The platform refuses a selection key without both halves silently.
constexpr std::string_view kSelectionKeyMissing = "Invalid parameter list: db and id are required";

constexpr std::string_view kAccessDenied = "Access denied";

}  // namespace

// The parameters of a forced scheduler run. activeonly=1 names the session's
// own database; a user who is no administrator may name no other one (the
// tasks run with the list's credentials), and without a name gets his own.
bool TServerCommands::ScheduleRequest(TWSClientInstance& s, const std::string& requested, std::string& params) {
    StringList list = ParseParamsText(requested);
    const std::string own = s.LoginRec.Database;
    if (ParamValue(list, "activeonly") == "1") SetParamValue(list, "database", own);
    if (!RequirePlatform(s).IsUserAdmin()) {
        const std::string database = ParamValue(list, "database");
        if (database.empty()) SetParamValue(list, "database", own);
        else if (!SameTextUser(database, own) && !SameTextUser(database, s.LoginRec.Alias)) return false;
    }
    params = list.empty() ? std::string() : JoinCommaQuoted(list);
    return true;
}

void TServerCommands::AddPlatformCommands(TCommandRoutes& routes) {
    routes.Add(LineRoute("deleteSelection", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::string error;
        if (RequirePlatform(s).DeleteSelection(l.Params, error)) s.SendReply("selectionDeleted", "", l.RequestId);
        else s.SendReply("commandFail", error.empty() ? kSelectionKeyMissing : error, l.RequestId);
    }));
    routes.Add(LineRoute("deleteTemplate", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::string error;
        if (!RequirePlatform(s).DeleteTemplate(l.Params, error)) {
            s.SendReply("commandFail", error, l.RequestId);
            return;
        }
        s.SendReply("templateDeleted", "", l.RequestId);
        daemon_.WriteClientLog(l.Command + " " + l.Params, log_level::Security, &s, journal_kind::Deleted);
    }));
    AddThemeCommands(routes);
    routes.Add(LineRoute("cxQueryBreak", [this](TWSClientInstance& s, const TRequestLine& l) {
        RequirePlatform(s).CancelQuery(l.RequestId);
    }));
    routes.Add(LineRoute("isUserAdmin", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream options;
        const std::string flag = RequirePlatform(s).GetUserExtraOptions(s.LoginRec.UserName, options) ? "1" : "0";
        if (options.str().empty()) s.SendReply("isUserAdmin", flag, l.RequestId);
        else s.SendStream(options.str(), "isUserAdmin " + flag, TStreamKind::PackWhenCompressed, l.RequestId);
    }));
    routes.Add(LineRoute("schedForceCheck", [this](TWSClientInstance& s, const TRequestLine& l) {
        TServerScheduler* scheduler = daemon_.Scheduler();
        if (!scheduler) {
            s.SendReply("schedForceFailed", kSchedulerNotStarted, l.RequestId);
            return;
        }
        std::string params;
        if (!ScheduleRequest(s, l.Params, params)) {
            s.SendReply("schedForceFailed", kAccessDenied, l.RequestId);
            return;
        }
        std::string message;
        if (scheduler->ForceCheck(params, message)) s.SendReply("schedForceChecked", "", l.RequestId);
        else s.SendReply("schedForceFailed", message, l.RequestId);
    }));
    routes.Add(LineRoute(
        "downloadUpdate",
        [](TWSClientInstance& s, const TRequestLine& l) {
            const std::string file = DownloadableUpdateFile(ClientUpdatesFolder(), l.Params);
            if (file.empty()) {
                s.SendReply("commandFail", "Invalid file name \"" + l.Params + "\"", l.RequestId);
                return;
            }
            std::string data;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec) || !LoadStreamFromFile(data, file)) {
                s.SendReply("commandFail", "Cannot open file \"" + l.Params + "\". No such file or directory",
                            l.RequestId);
                return;
            }
            s.SendStream(data, "updateDownloaded " + l.Params, TStreamKind::NeverPack, l.RequestId);
        },
        true));
    // Scripts on the session platform (an ordinary user's on its connection of
    // his own rights): from a data stream, or (by hash) from the parameter text.
    routes.Add(StreamRoute("sqlScript", [this](TWSClientInstance& s, std::string& data) {
        std::string error;
        const std::string requestId = s.Data().StreamRequestId;
        TPlatform* p = ClientSqlOrReply(s, RequirePlatform(s), "commandFail", requestId);
        if (p == nullptr) return;
        if (!p->ExecScriptStream(data, error)) {
            s.SendReply("commandFail", error, requestId);
            return;
        }
        s.SendReply("sqlScriptDone", "", requestId);
        daemon_.WriteClientLog(s.Data().Line + "; ", log_level::Security, &s, journal_kind::SqlScript);
    }));
    routes.AddHash(kScriptTextHash, LineRoute({}, [this](TWSClientInstance& s, const TRequestLine& l) {
                       std::string error;
                       TPlatform* p = ClientSqlOrReply(s, RequirePlatform(s), "commandFail", l.RequestId);
                       if (p == nullptr) return;
                       if (!p->ExecScript(l.Params, error)) {
                           s.SendReply("commandFail", error, l.RequestId);
                           return;
                       }
                       s.SendReply("sqlScriptDone", "", l.RequestId);
                       daemon_.WriteClientLog(l.Command + "; " + l.Params + "; ", log_level::Security, &s,
                                              journal_kind::SqlScript);
                   }));
    routes.Add(StreamRoute("uploadTypeLibScheme", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        std::string error;
        if (!RequirePlatform(s).UploadTypeLibScheme(data, d.StreamParams, error)) {
            s.SendReply("typeLibSchemeUploadFailed", error, d.StreamRequestId);
            return;
        }
        s.SendReply("typeLibSchemeUploaded", "", d.StreamRequestId);
        daemon_.WriteClientLog(d.Line + " " + d.StreamParams, log_level::Security, &s, journal_kind::TypeLibrary);
    }));
    // Uploads that the server log records with who sent them.
    for (const char* name : {"uploadTemplate", "setClientLogs"}) {
        routes.Add(StreamRoute(name, [this, name](TWSClientInstance& s, std::string& data) {
            const auto& d = s.Data();
            daemon_.WriteServerLog(d.Line + " " + d.StreamParams + TTcpDaemon::UserAndAddress(s), log_level::Info);
            Queue(s, name, d.StreamRequestId, &data, d.StreamParams);
        }));
    }
    routes.AddHash(kSilentHash, LineRoute({}, [](TWSClientInstance&, const TRequestLine&) {}));
    routes.AddHash(kGateOnlyHash, TCommandRoute{.Name = {}, .BeforeLogin = true, .OnLine = {}, .OnStream = {}});
}

// Themes are written on the session's own platform. An insert or update
// answers with what it wrote and then, when the operation left a text (rows
// that did not take effect), with that text as a warning; a delete answers
// with the keys it deleted alone.
void TServerCommands::AddThemeCommands(TCommandRoutes& routes) {
    const auto refused = [this](TWSClientInstance& s, const std::string& requestId) {
        if (RequirePlatform(s).IsUserDesigner()) return false;
        s.SendReply("commandFail", "Access denied", requestId);
        return true;
    };
    const auto warn = [](TWSClientInstance& s, const std::string& message, const std::string& requestId) {
        if (!message.empty()) s.SendReply("commandWarning", message, requestId);
    };
    for (const char* name : {"insertThemes", "updateThemes"}) {
        const bool insert = std::string_view(name) == "insertThemes";
        routes.Add(StreamRoute(name, [this, insert, refused, warn](TWSClientInstance& s, std::string& data) {
            const std::string requestId = s.Data().StreamRequestId;
            if (refused(s, requestId)) return;
            TPlatform& p = RequirePlatform(s);
            TRPL_KEYS keys;
            std::string message;
            const bool ok = insert ? p.InsertThemes(data, &keys, message) : p.UpdateThemes(data, &keys, message);
            if (!ok) {
                s.SendReply("commandFail", message, requestId);
                return;
            }
            // Nothing written: no journal line and no themes, only the warning.
            if (!keys.empty()) {
                daemon_.WriteClientLog(s.Data().Line + "; rowsAffected " + std::to_string(keys.size()),
                                       log_level::Security, &s,
                                       insert ? journal_kind::Inserted : journal_kind::Updated);
                std::ostringstream out;
                std::string readError;
                if (!p.GetThemes(&keys, out, !s.GuiActive(), readError)) {
                    s.SendReply("commandFail", readError, requestId);
                    return;
                }
                s.SendStream(out.str(), "themes", TStreamKind::PackWhenCompressed, requestId);
            }
            warn(s, message, requestId);
        }));
    }
    routes.Add(StreamRoute("deleteThemes", [this, refused](TWSClientInstance& s, std::string& data) {
        const std::string requestId = s.Data().StreamRequestId;
        if (refused(s, requestId)) return;
        std::ostringstream out;
        std::string message;
        int count = 0;
        if (!RequirePlatform(s).DeleteThemes(data, &out, count, message)) {
            s.SendReply("commandFail", message, requestId);
            return;
        }
        daemon_.WriteClientLog(s.Data().Line + "; rowsAffected " + std::to_string(count), log_level::Security, &s,
                               journal_kind::Deleted);
        s.SendStream(out.str(), "deletedThemes", TStreamKind::PackWhenCompressed, requestId);
    }));
    routes.Add(LineRoute("deleteTheme", [this, refused](TWSClientInstance& s, const TRequestLine& l) {
        if (refused(s, l.RequestId)) return;
        const StringList params = ParseParamsText(l.Params);
        TRPL_KEY key;
        ParseKeyValue(ParamValue(params, "key"), key.DbID, key.ID);
        std::string message;
        if (!RequirePlatform(s).DeleteTheme(key, message)) s.SendReply("commandFail", message, l.RequestId);
        else if (!message.empty()) s.SendReply("commandWarning", message, l.RequestId);
        else {
            daemon_.WriteClientLog(l.Command + " " + l.Params, log_level::Security, &s, journal_kind::Deleted);
            s.SendReply("themeDeleted", KeyParamItem("key", key.DbID, key.ID), l.RequestId);
        }
    }));
}

}  // namespace kx
