/*
 * Handles commands on object records: paths, definitions, class changes, version stamps, history
 * deletion, the recycle bin, undo, and removing or restoring records. The handlers are named
 * functions that take the worker, the result to fill and an error text, and
 * AddObjectRecordCommands at the end ties them to command and reply names. Most make one platform
 * call and copy its output into the result. ChangeObjectClass, GetRecVer and EmptyRecycleBin take
 * several steps whose order matters.
 */
#include "server/runtime/commands/objects/object_record_commands.h"

#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/objects/record_rights.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

bool GetObjectPath(TThrDMWorker& worker, TResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    const TRPL_KEY key = KeyParam(params, "key");
    std::string path;
    // Without a SOL_ID parameter the DbID of the key stands in for it.
    if (!worker.Platform()->GetObjectPath(IntParam(params, "SOL_ID", key.DbID), key, error, path)) return false;
    result.ReplyText = path;
    return true;
}

// A document whose rows all failed still answers how many were written.
bool UpdateObjects(TThrDMWorker& worker, TResult& result, std::string& error) {
    TRPL_KEYS keys;
    if (!worker.Platform()->UpdateObjects(RequestInput(worker), keys, error)) return false;
    // The reply is the number of keys the call collected, so a document that changed nothing
    // answers "0" and is still a success.
    result.ReplyText = std::to_string(keys.size());
    return true;
}

// Serves both definition commands. The flag selects the parameter that holds the owner's key,
// "RelKey" or "key", and tells the platform which kind of owner it is; the property's key is in
// "PropKey" either way.
bool DefinitionRead(TThrDMWorker& worker, TResult& result, std::string& error, bool forRelation) {
    const StringList params = WorkerParams(worker);
    const TRPL_KEY owner = KeyParam(params, forRelation ? "RelKey" : "key");
    std::ostringstream out;
    if (!worker.Platform()->GetPropertyDef(&out, owner, forRelation, error, KeyParam(params, "PropKey"))) return false;
    result.Stream = out.str();
    result.ReplyText = worker.ParamText();
    return true;
}

bool GetRelationDefForObject(TThrDMWorker& worker, TResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    std::ostringstream out;
    if (!worker.Platform()->GetRelationDefForObject(&out, KeyParam(params, "objkey"), error,
                                                    KeyParam(params, "relkey")))
        return false;
    result.Stream = out.str();
    result.ReplyText = worker.ParamText();
    return true;
}

bool ChangeObjectClass(TThrDMWorker& worker, TResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    const TRPL_KEY key = KeyParam(params, "key");
    const int64_t sol = IntParam(params, "SOL_ID", 0);
    TPlatform& p = *worker.Platform();
    // The right to write is checked first, in a transaction that ends before the change begins. If
    // it fails, the || below stops before ChangeObjectClass is called.
    const bool allowed = RunInOwnTransaction(p, error, true, [&] {
        // On 4.x the check uses a key made of SOL_ID and the object's ID. On other versions it
        // uses the key as the client sent it.
        CheckObjectWriteRight(p, p.Is4x() ? TRPL_KEY{sol, key.ID} : key);
        return true;
    });
    if (!allowed || !p.ChangeObjectClass(sol, key, error, KeyParam(params, "classesKey"))) return false;
    // Saved now because the read that follows uses the same error variable. The warning of the
    // class change takes precedence, and one from the read is used only if the change left none.
    std::string message = error;
    std::ostringstream out;
    if (!p.GetObject(sol, key, out, worker.PlainClient(), error)) return false;
    if (message.empty()) message = error;
    // What is left is a warning that goes into the err item, so error is emptied before success is
    // returned.
    error.clear();
    result.Stream = out.str();
    result.ReplyText = KeyItem("key", key);
    if (!message.empty()) result.ReplyText += "," + QuoteParamItem("err=" + message);
    return true;
}

// The version stamp of an object: its LAST_UPDATE as a day number.
bool GetRecVer(TThrDMWorker& worker, TResult& result, std::string& error) {
    const std::string oid = ParamValue(WorkerParams(worker), "oid");
    TPlatform& p = *worker.Platform();
    double stamp = 0;
    bool found = false;
    const bool ok = RunInOwnTransaction(p, error, true, [&] {
        // 3.x objects are numbered by their record id.
        const char* column = p.Is4x() ? "object_id" : "rpl_guid_id";
        // The oid passes through StrictInt and SqlInt instead of being joined in as raw text.
        TPlatformSQL q(p, std::string("select last_update from objects where ") + column + "=" +
                              SqlInt(StrictInt(oid)));
        q.ExecQuery();
        // The tests run from left to right, so the field is touched only when there is a row. A
        // row whose LAST_UPDATE is null counts as not found.
        found = q.GetOpen() && !q.Eof() && !q.Fields(0).GetIsNull();
        if (found) stamp = q.Fields(0).GetAsDateTime();
        q.Close();
        // Nor is the stamp of an object the user may not read there for him.
        if (found && p.Is4x())
            found = ObjectReadable(p, IntParam(WorkerParams(worker), "SOL_ID", 0), TRPL_KEY{0, StrictInt(oid)}) ==
                    TObjectReadable::Readable;
        return true;
    });
    // Two different failures: if the transaction failed, error already holds its text. If it went
    // well without a stamp, the text is set here, and it is the same for a missing object and for
    // one the user may not read.
    if (!ok) return false;
    if (!found) {
        error = "Record was not found.";
        return false;
    }
    result.ReplyText = "oid=" + oid + ",lump=" + FloatToDotStr(stamp);
    return true;
}

// Deleting history is for administrators only, whatever the client shows.
bool DeleteObjectHistory(TThrDMWorker& worker, TResult&, std::string& error) {
    // Comes before the request is read or any deletion starts. On refusal the function returns
    // with whatever text the check left in error.
    if (!MayAdminister(worker, error)) return false;
    int count = 0;
    return worker.Platform()->DeleteObjectHistory(IntParam(WorkerParams(worker), "SOL_ID", 0), RequestInput(worker),
                                                  count, error);
}

bool GetRecycleBin(TThrDMWorker& worker, TResult& result, std::string& error) {
    std::ostringstream out;
    // The platform gets the whole parameter text as well as SOL_ID, so the options of the listing
    // are read from that text there.
    if (!worker.Platform()->GetRecycleBin(IntParam(WorkerParams(worker), "SOL_ID", 0), worker.ParamText(),
                                          worker.PlainClient(), out, error))
        return false;
    result.Stream = out.str();
    result.ReplyText = worker.ParamText();
    return true;
}

// After emptying, what is left of the bin of every kind.
bool EmptyRecycleBin(TThrDMWorker& worker, TResult& result, std::string& error) {
    StringList params = WorkerParams(worker);
    const int64_t sol = IntParam(params, "SOL_ID", 0);
    TPlatform& p = *worker.Platform();
    // Emptying uses the client's full text, including the kind to empty. The parameters are cut
    // down only afterwards, for the listing.
    if (!p.EmptyRecycleBin(sol, worker.ParamText(), error)) return false;
    // Removes every occurrence of the three parameters. Erasing shifts the later entries, so the
    // index is looked up again each time until it is negative.
    // "kind=1,SOL_ID=5,r_from=20,r_cnt=10" leaves just SOL_ID=5, and the listing then covers every
    // kind with no range.
    for (const char* gone : {"kind", "r_from", "r_cnt"})
        for (int i = IndexOfParam(params, gone); i >= 0; i = IndexOfParam(params, gone)) params.erase(params.begin() + i);
    std::ostringstream out;
    if (!p.GetRecycleBin(sol, JoinCommaQuoted(params), worker.PlainClient(), out, error)) return false;
    result.Stream = out.str();
    return true;
}

bool GetUndoList(TThrDMWorker& worker, TResult& result, std::string& error) {
    std::ostringstream out;
    if (!worker.Platform()->GetUndoList(worker.ParamText(), out, worker.PlainClient(), error)) return false;
    result.Stream = out.str();
    return true;
}

bool Undo(TThrDMWorker& worker, TResult& result, std::string& error) {
    std::ostringstream out;
    if (!worker.Platform()->Undo(worker.ParamText(), out, error)) return false;
    result.Stream = out.str();
    return true;
}

using TRecordsOperation = bool (TPlatform::*)(int64_t, std::string_view, std::ostream&, std::string&);

// Rows that failed leave the reply a success with the rows handled; their
// texts follow as a warning.
void AddRecordsCommand(TWorkerCommandTable& t, const char* command, const char* reply, TRecordsOperation operation) {
    // Copies the reply pointer, not its characters, so the name has to live as long as the table.
    // The callers pass string literals, which do.
    t.Add(command, [=](TThrDMWorker& w) {
        return RunWorkerCommand(w, reply, [&](TThrDMWorker& worker, TResult& result, std::string& error) {
            std::ostringstream out;
            if (!(worker.Platform()->*operation)(IntParam(WorkerParams(worker), "SOL_ID", 0), RequestInput(worker),
                                                 out, error))
                return false;
            result.Stream = out.str();
            // Goes into the Warning field and not into ReplyText, and is empty when the operation
            // left no text.
            result.Warning = error;
            return true;
        });
    });
}

}  // namespace

// Binds each command name to its handler and reply name. Some reply names are shared:
// emptyRecycleBin answers as "recycleBin" just like getRecycleBin, since both return a listing of
// the bin.
void AddObjectRecordCommands(TWorkerCommandTable& t) {
    t.Add("getObjectPath", [](TThrDMWorker& w) { return RunWorkerCommand(w, "objectPath", GetObjectPath); });
    t.Add("updateObjects", [](TThrDMWorker& w) { return RunWorkerCommand(w, "rowsAffected", UpdateObjects); });
    t.Add("getPropertyDefForObject", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "propertyDefForObject", [](TThrDMWorker& worker, TResult& result, std::string& e) {
            return DefinitionRead(worker, result, e, false);
        });
    });
    t.Add("getPropertyDefForRelation", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "propertyDefForRelation", [](TThrDMWorker& worker, TResult& result, std::string& e) {
            return DefinitionRead(worker, result, e, true);
        });
    });
    t.Add("getRelationDefForObject",
          [](TThrDMWorker& w) { return RunWorkerCommand(w, "relationDefForObject", GetRelationDefForObject); });
    t.Add("changeObjectClass", [](TThrDMWorker& w) { return RunWorkerCommand(w, "object", ChangeObjectClass); });
    t.Add("getRecVer", [](TThrDMWorker& w) { return RunWorkerCommand(w, "RecVer", GetRecVer); });
    t.Add("deleteObjectHistory",
          [](TThrDMWorker& w) { return RunWorkerCommand(w, "objectHistoryDeleted", DeleteObjectHistory); });
    t.Add("getRecycleBin", [](TThrDMWorker& w) { return RunWorkerCommand(w, "recycleBin", GetRecycleBin); });
    t.Add("emptyRecycleBin", [](TThrDMWorker& w) { return RunWorkerCommand(w, "recycleBin", EmptyRecycleBin); });
    // The fourth argument gives the reply name for a failure, here and for Undo below.
    t.Add("getUndoList",
          [](TThrDMWorker& w) { return RunWorkerCommand(w, "undoList", GetUndoList, "undoListFailed"); });
    t.Add("Undo", [](TThrDMWorker& w) { return RunWorkerCommand(w, "undoResult", Undo, "undoFailed"); });
    AddRecordsCommand(t, "removeRecords", "removedRecords", &TPlatform::RemoveRecords);
    AddRecordsCommand(t, "restoreRecords", "restoredRecords", &TPlatform::RestoreRecords);
}

}  // namespace kx
