#include "server/runtime/commands/update_commands.h"

#include <ostream>

#include "common/files/folders.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_logs.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/server_log.h"
#include "server/runtime/services/update_checker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"
#include "server/runtime/services/www_engine.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// What the version information tells of the session's database.
class TPlatformVersionInfo : public TVersionInfoDb {
public:
    explicit TPlatformVersionInfo(TPlatform& p) : p_(p) {}
    std::optional<std::string> DbVersion() override {
        std::optional<std::string> version;
        ForEachRow(p_, "select DBVERSION from DBVERSION", [&](TIBSQL& q) {
            if (!version) version = q.Fields(0).GetAsString();
        });
        return version;
    }
    std::vector<Solution> Solutions() override {
        std::vector<Solution> rows;
        ForEachRow(p_,
                   "select SOL_ID, SOL_VERSION, NAME, NOTE from SOLUTIONS where INSTALL_HASH is not null "
                   "order by NAME collate PXW_CSY",
                   [&](TIBSQL& q) {
                       Solution s{q.Fields(0).GetAsString(), q.Fields(1).GetAsString(), q.Fields(2).GetAsString(), {}};
                       if (!q.Fields(3).GetIsNull()) s.note = q.Fields(3).GetAsString();
                       rows.push_back(std::move(s));
                   });
        return rows;
    }

private:
    TPlatform& p_;
};

TWWWEngine4 SessionEngine() {
    return TWWWEngine4(ReadUpdateSettings(GetServerIniFileName()));
}

// Keeps the fetched document for the version reminders of the scheduler.
void SaveUpdates(TPlatform& p, const std::string& document) {
    TOwnTransaction transaction(p);
    bool exists = false;
    ForEachRow(
        p, "select 1 from CONF_SOLUTION where SOL_ID = 0 and SECTION = 'UPDATES' and NAME = 'UPDATES'",
        [&](TIBSQL&) { exists = true; });
    TPlatformSQL q(p, exists ? "update CONF_SOLUTION set DATA = 1, DATA_BINARY = :DTB "
                               "where SOL_ID = 0 and SECTION = 'UPDATES' and NAME = 'UPDATES'"
                             : "insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA, DATA_BINARY) "
                               "values (0, 'UPDATES', 'UPDATES', 1, :DTB)");
    q.ParamByName("DTB").SetAsString(document);
    q.ExecQuery();
    std::string error;
    if (!transaction.Finish(true, error)) throw EKxError(error);
}

void AddWebUpdateCommands(TWorkerCommandTable& t) {
    AddStreamCommand(
        t, "getWWWVersionInfo", "WWWVersionInfo",
        [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
            TWWWEngine4 engine = SessionEngine();
            TPlatformVersionInfo db(*w.Platform());
            engine.SetContext(w.Platform()->ServerVersion, &db);
            TOwnTransaction transaction(*w.Platform());
            std::string reply;
            const bool ok = engine.WriteVersionInfo(TUpdateFolders::Default().data, reply, e);
            out << reply;
            return transaction.FinishRead(ok, e);
        },
        "WWWVersionInfoFailed");
    t.Add("WWWCheck", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "WWWChecked",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                // Only the configured address is ever fetched, whatever the client names.
                TWWWEngine4 engine = SessionEngine();
                std::string document;
                if (!engine.GetWWWVersions("cfg=1", document, error)) return false;
                SaveUpdates(*worker.Platform(), document);
                result.ReplyText = worker.ParamText();
                return true;
            },
            "WWWCheckFailed");
    });
    // Downloads on a client's request are not offered: the answer is always
    // a failure without a text.
    t.Add("WWWDownload", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "WWWDownloaded", [](TThrDMWorker&, TResult&, std::string& error) {
                error.clear();
                return false;
            },
            "WWWDownloadFailed");
    });
}

void AddClientLogCommands(TWorkerCommandTable& t) {
    t.Add("setClientLogs", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "ClientLogsUploaded",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                result.ReplyText = worker.ParamText();
                const std::string folder =
                    ClientLogsFolder(LogBaseFolder(worker.Param("Server.LogPath")), worker.Param("UserName"), Now());
                const TDateTime time = ClientLogsTime(ParamValue(WorkerParams(worker), "clogs"));
                if (SaveClientLogs(RequestInput(worker), folder, time, error)) return true;
                error = worker.ParamText() + "," + QuotedPair("err=" + error);
                return false;
            },
            "ClientLogsUploadFail");
    });
}

}  // namespace

void AddUpdateCommands(TWorkerCommandTable& t) {
    AddWebUpdateCommands(t);
    AddClientLogCommands(t);
}

}  // namespace kx
