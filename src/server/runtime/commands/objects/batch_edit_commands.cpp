#include "server/runtime/commands/objects/batch_edit_commands.h"

#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/batch_objects.h"
#include "server/platform/platform.h"
#include "server/platform/objects/record_rights.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// The objects of the input with their class keys, as the reply's stream.
bool WriteDetails(TThrDMWorker& worker, TResult& result, std::string& error) {
    std::ostringstream out;
    if (!worker.Platform()->GetObjectsDetails(RequestInput(worker), out, error) || !error.empty()) return false;
    result.Stream = out.str();
    return true;
}

// Rows that changed stay changed when others fail: the reply then carries
// the details and a warning naming the failed rows; it fails only when no
// row changed.
bool ChangeObjectsClass(TThrDMWorker& worker, TResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    const TRPL_KEY classKey{IntParam(params, "ClassDB", 0), IntParam(params, "ClassID", 0)};
    XmlDocument document;
    if (!LoadBatchObjects(RequestInput(worker), document)) {
        error = "Invalid XML";
        return false;
    }
    TPlatform& p = *worker.Platform();
    TBatchOutcome outcome;
    if (!ApplyToBatchObjects(
            p, document, IntParam(params, "SOL_ID", 0),
            [&](const TBatchObject& object) {
                CheckObjectWriteRight(p, object.Key);
                std::string rowError;
                if (!p.ChangeObjectClass(object.SolID, object.Key, rowError, classKey)) throw EDBError(rowError);
            },
            outcome, error))
        return false;
    if (outcome.Done == 0) {
        error = outcome.LastError;
        return false;
    }
    result.Warning = BatchWarning(outcome);
    return WriteDetails(worker, result, error);
}

bool RenameObjects(TThrDMWorker& worker, TResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    const auto counter = FindParamValue(params, "Counter");
    std::string warning;
    if (!worker.Platform()->RenameObjects(ParamValue(params, "Name"), counter ? &*counter : nullptr,
                                          RequestInput(worker), error, warning))
        return false;
    result.Warning = warning;
    return WriteDetails(worker, result, error);
}

bool AddObjectsProperty(TThrDMWorker& worker, TResult& result, std::string& error) {
    return worker.Platform()->AddObjectsProperty(worker.ParamText(), RequestInput(worker), error, result.Warning);
}

using TMarkOperation = bool (TPlatform::*)(const std::string&, std::string_view, std::string&, std::string&,
                                             std::string&);

// The reply text is the operation's message in both outcomes; an exception
// that leaves the operation follows its message after a line break.
void AddMarkCommand(TWorkerCommandTable& t, const char* command, TMarkOperation operation) {
    t.Add(command, [=](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, command,
            [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                std::string message;
                try {
                    if (!(worker.Platform()->*operation)(worker.ParamText(), RequestInput(worker), message, error,
                                                         result.Warning))
                        return false;
                } catch (const std::exception& e) {
                    error = OneLineError(error + "\r\n" + e.what());
                    return false;
                }
                result.ReplyText = message;
                return true;
            },
            command);
    });
}

using TListOperation = bool (*)(TThrDMWorker&, std::ostream&, std::string&);

// The lists answer under their reply name in both outcomes.
void AddListCommand(TWorkerCommandTable& t, const char* command, const char* reply, TListOperation list) {
    t.Add(command, [=](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, reply,
            [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                std::ostringstream out;
                if (!list(worker, out, error)) return false;
                result.Stream = out.str();
                return true;
            },
            reply);
    });
}

}  // namespace

void AddBatchEditCommands(TWorkerCommandTable& t) {
    // Both outcomes answer under the command's own name.
    t.Add("ChangeObjectsClass", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "ChangeObjectsClass", ChangeObjectsClass, "ChangeObjectsClass");
    });
    t.Add("AddObjectsProperty", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "AddObjectsProperty", AddObjectsProperty, "AddObjectsProperty");
    });
    AddMarkCommand(t, "DeleteObjectsProperty", &TPlatform::DeleteObjectsProperty);
    AddMarkCommand(t, "DeleteObjectsRelation", &TPlatform::DeleteObjectsRelation);
    AddMarkCommand(t, "ChangeObjectsProperty", &TPlatform::ChangeObjectsProperty);
    AddMarkCommand(t, "ChangeObjectsRelation", &TPlatform::ChangeObjectsRelation);
    AddListCommand(t, "GetObjectsPropList", "ObjectsPropList",
                   [](TThrDMWorker& worker, std::ostream& out, std::string& error) {
                       // Only the exact text asks for history.
                       return worker.Platform()->GetObjectsPropList(RequestInput(worker), out,
                                                                    worker.ParamText() == "History", error);
                   });
    AddListCommand(t, "GetObjectsRelationList", "ObjectsRelationList",
                   [](TThrDMWorker& worker, std::ostream& out, std::string& error) {
                       return worker.Platform()->GetObjectsRelationList(RequestInput(worker), out, error);
                   });
    t.Add("RenameObjects",
          [](TThrDMWorker& w) { return RunWorkerCommand(w, "RenameObjects", RenameObjects, "RenameObjects"); });
}

}  // namespace kx
