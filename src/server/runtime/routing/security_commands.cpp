// The daemon's security administration commands: users, groups, their
// members and extra options, and the rights of records. They run on the
// session's thread with its own platform, which refuses changes from
// anyone but an administrator; a change is journalled before it is answered.
#include <functional>
#include <sstream>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

// What a stream command brings: its request id, the command name as
// received and its parameter text.
struct TStreamRequest {
    std::string RequestId;
    std::string Command;
    std::string Params;
};

// Copies the three values at the start of a handler, so the journal line and every reply use the
// same request id and command name, whatever the session's stream fields hold by then.
TStreamRequest StreamRequest(const TWSClientInstance& s) {
    const auto& d = s.Data();
    return {d.StreamRequestId, d.Line, d.StreamParams};
}

// The name is looked up as the caller spells it: getSecurityForRecord asks for Key, the group
// commands for key. This function raises no error of its own for a missing parameter.
TRPL_KEY KeyParamOfText(const std::string& params, std::string_view name) {
    TRPL_KEY key;
    ParseKeyValue(ParamValue(ParseParamsText(params), name), key.DbID, key.ID);
    return key;
}

// Journal text for removals: deleteUsers with a count of 3 gives deleteUsers; rowsAffected 3.
std::string RowsForm(const std::string& command, int count) {
    return command + "; rowsAffected " + std::to_string(count);
}

// The quotes enclose the whole pair: DbID 2 and ID 17 give insertSecurityGroup; "key=2,17".
std::string KeyForm(const std::string& command, const TRPL_KEY& key) {
    return command + "; \"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

std::string UserForm(const std::string& command, const std::string& userName) {
    return command + "; \"user_name=" + userName + "\"";
}

// Empty text means there is nothing to warn about, so callers can pass the platform's message
// without testing it first.
void Warn(TWSClientInstance& s, const std::string& text, const std::string& requestId) {
    if (!text.empty()) s.SendReply("commandWarning", text, requestId);
}

// The groups (all of them, or the one of key) as the stream securityGroups.
void SendGroups(TWSClientInstance& s, TPlatform& p, const TRPL_KEY* key, const std::string& requestId) {
    std::ostringstream out;
    std::string text;
    // One string serves two purposes: after a failure it is the error, after a success it may hold
    // a warning. On failure whatever was written to out is discarded, so the client gets the error
    // and no partial list.
    if (!p.GetSecurityGroups(out, key, text)) {
        s.SendReply("commandFail", text, requestId);
        return;
    }
    // The stream goes first and the warning follows under the same request id, so the client can
    // match both to its command.
    s.SendStream(out.str(), "securityGroups", TStreamKind::PackWhenCompressed, requestId);
    Warn(s, text, requestId);
}

}  // namespace

// The changing commands share one path: copy the stream request, call the session's platform, then
// pass the outcome to finish. The get commands answer directly and write no journal line here.
// RequirePlatform throws when the session has no platform or its transaction was lost, so the
// handlers do not test for either.
void TServerCommands::AddSecurityCommands(TCommandRoutes& routes) {
    // Answers a change: the failure, or the journal line and then the reply.
    using TReply = std::function<void()>;
    // Handlers capture this lambda by value because the local is gone by the time a command
    // arrives. It runs reply before it returns, which is why the reply lambdas may capture the
    // handler's locals by reference; storing reply for later would leave those references
    // dangling.
    const auto finish = [this](TWSClientInstance& s, bool ok, const std::string& error, const std::string& requestId,
                               const std::string& journal, int kind, const TReply& reply) {
        // A failed change gets a single commandFail, with no journal line and no call of reply.
        if (!ok) {
            s.SendReply("commandFail", error, requestId);
            return;
        }
        // Written ahead of the reply so that a change already made is on record even if sending
        // the answer throws.
        daemon_.WriteClientLog(journal, log_level::Security, &s, kind);
        reply();
    };

    routes.Add(LineRoute("getSecurityGroups", [this](TWSClientInstance& s, const TRequestLine& l) {
        SendGroups(s, RequirePlatform(s), nullptr, l.RequestId);
    }));
    routes.Add(LineRoute("getAvailableUsers", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream out;
        std::string error;
        if (!RequirePlatform(s).GetAvailableUsers(out, l.Params, error)) s.SendReply("commandFail", error, l.RequestId);
        else s.SendStream(out.str(), "availableUsers", TStreamKind::PackWhenCompressed, l.RequestId);
    }));
    routes.Add(LineRoute("getSecurityForRecord", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream out;
        std::string error;
        const TRPL_KEY key = KeyParamOfText(l.Params, "Key");
        const std::string table = ParamValue(ParseParamsText(l.Params), "table");
        if (!RequirePlatform(s).GetSecurityForRecord(out, key, error, table)) {
            s.SendReply("commandFail", error, l.RequestId);
            return;
        }
        // The stream name repeats the request's parameter text, so the answer itself shows which
        // table and key it belongs to.
        s.SendStream(out.str(), "securityForRecord " + l.Params, TStreamKind::PackWhenCompressed, l.RequestId);
    }));

    // Groups.
    for (const char* name : {"insertSecurityGroup", "updateSecurityGroup"}) {
        // Settled once at registration; the handler captures the flag and does not compare names
        // again.
        const bool insert = std::string_view(name) == "insertSecurityGroup";
        routes.Add(StreamRoute(name, [this, insert, finish](TWSClientInstance& s, std::string& data) {
            const TStreamRequest r = StreamRequest(s);
            TPlatform& p = RequirePlatform(s);
            TRPL_KEY key;
            std::string error;
            // This call needs a statement of its own. It fills key, which KeyForm reads as an
            // argument of finish, and C++ does not fix the order in which arguments are evaluated.
            const bool ok = insert ? p.InsertSecurityGroup(data, key, error) : p.UpdateSecurityGroup(data, key, error);
            finish(s, ok, error, r.RequestId, KeyForm(r.Command, key),
                   insert ? journal_kind::Inserted : journal_kind::Updated,
                   [&] { SendGroups(s, p, &key, r.RequestId); });
        }));
    }
    routes.Add(StreamRoute("removeSecurityGroups", [this, finish](TWSClientInstance& s, std::string& data) {
        const TStreamRequest r = StreamRequest(s);
        std::ostringstream out;
        std::string error;
        int count = 0;
        const bool ok = RequirePlatform(s).RemoveSecurityGroups(data, out, count, error);
        // The results part ways here: count goes into the journal line, out goes to the client,
        // and error becomes either the commandFail text or a warning behind the stream, depending
        // on ok.
        finish(s, ok, error, r.RequestId, RowsForm(r.Command, count), journal_kind::Deleted, [&] {
            s.SendStream(out.str(), "removedSecurityGroups", TStreamKind::PackWhenCompressed, r.RequestId);
            Warn(s, error, r.RequestId);
        });
    }));

    // Users and their accounts.
    for (const char* name : {"addUser", "updateUser"}) {
        const bool add = std::string_view(name) == "addUser";
        routes.Add(StreamRoute(name, [this, add, finish](TWSClientInstance& s, std::string& data) {
            const TStreamRequest r = StreamRequest(s);
            TPlatform& p = RequirePlatform(s);
            std::ostringstream out;
            std::string error, userName;
            // The account is described inside data, so the call hands its name back in userName
            // for the journal line.
            const bool ok = add ? p.AddUser(data, out, error, userName) : p.UpdateUser(data, out, error, userName);
            finish(s, ok, error, r.RequestId, UserForm(r.Command, userName),
                   add ? journal_kind::Inserted : journal_kind::Updated, [&] {
                       s.SendStream(out.str(), add ? "addedUser" : "updatedUser", TStreamKind::PackWhenCompressed,
                                    r.RequestId);
                       Warn(s, error, r.RequestId);
                   });
        }));
    }
    routes.Add(StreamRoute("deleteUsers", [this, finish](TWSClientInstance& s, std::string& data) {
        const TStreamRequest r = StreamRequest(s);
        std::ostringstream out;
        std::string error;
        int count = 0;
        const bool ok = RequirePlatform(s).DeleteUsers(data, out, count, error);
        // As with removing groups, the journal keeps only the number of rows, while the client
        // receives the details in the stream.
        finish(s, ok, error, r.RequestId, RowsForm(r.Command, count), journal_kind::Deleted, [&] {
            s.SendStream(out.str(), "deletedUsers", TStreamKind::PackWhenCompressed, r.RequestId);
            Warn(s, error, r.RequestId);
        });
    }));

    // Members: by group key (answered with that group) or by user name
    // (answered with every group).
    for (const char* name : {"addUsersToGroup", "removeUsersFromGroup"}) {
        const bool add = std::string_view(name) == "addUsersToGroup";
        routes.Add(StreamRoute(name, [this, add, finish](TWSClientInstance& s, std::string& data) {
            const TStreamRequest r = StreamRequest(s);
            TPlatform& p = RequirePlatform(s);
            // The group is named in the stream's parameters and the data block carries the users,
            // so both parts are needed for the call.
            const TRPL_KEY key = KeyParamOfText(r.Params, "key");
            std::string error;
            const bool ok = add ? p.AddUsersToGroup(key, data, error) : p.RemoveUsersFromGroup(key, data, error);
            // Adding members is journalled as an update of the group, not as an insert, while
            // removing them counts as a deletion although the group remains. The journal text is
            // the command and its parameters, such as addUsersToGroup key=2,17.
            finish(s, ok, error, r.RequestId, r.Command + " " + r.Params,
                   add ? journal_kind::Updated : journal_kind::Deleted, [&] { SendGroups(s, p, &key, r.RequestId); });
        }));
    }
    for (const char* name : {"addGroupsToUser", "removeGroupsFromUser"}) {
        const bool add = std::string_view(name) == "addGroupsToUser";
        routes.Add(StreamRoute(name, [this, add, finish](TWSClientInstance& s, std::string& data) {
            const TStreamRequest r = StreamRequest(s);
            TPlatform& p = RequirePlatform(s);
            const std::string user = ParamValue(ParseParamsText(r.Params), "user_name");
            std::string error;
            const bool ok = add ? p.AddGroupsToUser(user, data, error) : p.RemoveGroupsFromUser(user, data, error);
            // The handler knows only the user's name and has no single group key to pass, hence
            // the null key.
            finish(s, ok, error, r.RequestId, r.Command + " " + r.Params,
                   add ? journal_kind::Updated : journal_kind::Deleted, [&] { SendGroups(s, p, nullptr, r.RequestId); });
        }));
    }
    routes.Add(StreamRoute("setExtraOptions", [this, finish](TWSClientInstance& s, std::string& data) {
        const TStreamRequest r = StreamRequest(s);
        std::string error;
        const bool ok = RequirePlatform(s).SetExtraOptions(KeyParamOfText(r.Params, "key"), data, error);
        finish(s, ok, error, r.RequestId, r.Command + " " + r.Params, journal_kind::Updated, [&] {
            // The warning takes the place of extraOptionsDone here, so the client gets exactly one
            // reply. The record rights commands below differ: they send their done reply and then
            // add the warning.
            if (!error.empty()) s.SendReply("commandWarning", error, r.RequestId);
            else s.SendReply("extraOptionsDone", "", r.RequestId);
        });
    }));

    // Rights of records.
    routes.Add(StreamRoute("setSecurityForRecords", [this, finish](TWSClientInstance& s, std::string& data) {
        const TStreamRequest r = StreamRequest(s);
        const std::string table = ParamValue(ParseParamsText(r.Params), "table");
        std::string error;
        const bool ok = RequirePlatform(s).SetSecurityForRecords(data, table, error);
        finish(s, ok, error, r.RequestId, r.Command + "; " + r.Params, journal_kind::Updated, [&] {
            // The done reply comes first, so a client that receives a warning already knows that
            // the change was carried out.
            s.SendReply("securityForRecordsDone", "", r.RequestId);
            Warn(s, error, r.RequestId);
        });
    }));
    routes.Add(StreamRoute("copySecurityRights", [this, finish](TWSClientInstance& s, std::string& data) {
        const TStreamRequest r = StreamRequest(s);
        std::string error;
        // The parameter text goes to the platform whole; no single parameter is picked out here.
        const bool ok = RequirePlatform(s).CopySecurityRecords(data, r.Params, error);
        finish(s, ok, error, r.RequestId, r.Command + "; " + r.Params, journal_kind::Updated, [&] {
            // The reply name differs from the command name copySecurityRights, so it cannot be
            // derived from r.Command.
            s.SendReply("copySecurityRecordsDone", "", r.RequestId);
            Warn(s, error, r.RequestId);
        });
    }));
}

}  // namespace kx
