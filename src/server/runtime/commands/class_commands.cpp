/*
 * Registers the handlers that read, preview, write, synchronise and copy classes. A handler takes
 * keys and options from the request's parameter text, or rows from its input, calls one platform
 * operation and shapes the reply from its stream, text or error. The handlers that change classes
 * ask MayDesign before the platform is called, and some options also need MayAdminister; the reads
 * and the preview ask for neither. The two small Add helpers register commands that differ only in
 * name, reply and the operation called.
 */
#include "server/runtime/commands/class_commands.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/platform/platform.h"
#include "server/platform/templates/report_runner.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// A key read the way the class reads take theirs.
using TKeyRead = bool (TPlatform::*)(const TRPL_KEY&, std::ostream&, bool, std::string&);

// Takes a pointer to a member of TPlatform, so reads with the same signature share one handler.
// The lambda copies the pointer because it runs long after this function has returned.
void AddKeyRead(TWorkerCommandTable& t, const char* command, const char* reply, TKeyRead read) {
    AddStreamCommand(t, command, reply, [read](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        return (w.Platform()->*read)(RequestKey(w), out, w.PlainClient(), e);
    });
}

// Commands answered with a text that the operation finds.
void AddTextCommand(TWorkerCommandTable& t, const char* command, const char* reply,
                    bool (*find)(TThrDMWorker&, std::string& text, std::string& error)) {
    // reply and find are captured by value for the same reason. Only the pointer of reply is
    // copied, so it must point to text that lives as long as the table, as a string literal does.
    // find is a plain function pointer, so the lambdas passed in below must not capture anything.
    t.Add(command, [reply, find](TThrDMWorker& w) {
        return RunWorkerCommand(w, reply, [find](TThrDMWorker& worker, TResult& r, std::string& e) {
            return find(worker, r.ReplyText, e);
        });
    });
}

void AddClassReads(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getClass", "class", [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
        const TRPL_KEY key = RequestKey(w);
        // The reply text names the key as it was parsed and is set before the read, whether or not
        // the read succeeds.
        text = KeyParamItem("key", key.DbID, key.ID);
        return w.Platform()->GetClass(out, key, w.PlainClient(), e);
    });
    AddKeyRead(t, "getClassProperties", "classProperties", &TPlatform::GetClassProperties);
    AddKeyRead(t, "getClassThemes", "classThemes", &TPlatform::GetClassThemes);
    AddKeyRead(t, "getClassRelations", "classRelations", &TPlatform::GetClassRelations);
    t.Add("getClassChildrenByThemes", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "classChildren", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            const StringList params = WorkerParams(worker);
            std::optional<TRPL_KEY> parent;
            // Without a key the parent stays empty and the platform gets null, which is not the
            // same as a parent whose key is zero.
            if (!ParamValue(params, "key").empty()) {
                parent = KeyParam(params, "key");
                r.ReplyText = KeyParamItem("key", parent->DbID, parent->ID);
            }
            std::ostringstream out;
            const std::string input = RequestInput(worker);
            TPlatform& p = *worker.Platform();
            // input is read in any case but passed only when the request carried data; null tells
            // the platform there was none. It is a local of this handler because the call gets its
            // address.
            if (!p.GetClassChildrenByThemes(IntParam(params, "SOL_ID", -1), parent ? &*parent : nullptr,
                                            worker.PlainClient(), e, out, worker.Data() ? &input : nullptr))
                return false;
            r.Stream = out.str();
            // A success with a text is answered as a failure, in the shape of a success.
            if (!e.empty()) r.ReplyName = std::string(kCommandFail), r.ReplyText = e;
            // The prefix is left out when e has a text, so that the error reaches the client
            // unchanged. On a clean success the solution comes first, before the parent's key if
            // there was one.
            if (p.Is4x() && e.empty()) r.ReplyText = "SOL_ID=" + ParamValue(params, "SOL_ID") + "," + r.ReplyText;
            return true;
        });
    });
    AddTextCommand(t, "getClassPath", "classPath", [](TThrDMWorker& w, std::string& text, std::string& e) {
        return w.Platform()->GetClassPath(RequestKey(w), text, e);
    });
    AddTextCommand(t, "getClassFullName", "classFullName", [](TThrDMWorker& w, std::string& text, std::string& e) {
        // Searched in the lower-cased raw text, so the letter case of the option does not matter,
        // nor whether the item is quoted.
        const bool pathIfEmpty = AsciiLowerCase(w.ParamText()).find("pathifempty=1") != std::string::npos;
        return w.Platform()->GetClassFullName(RequestKey(w), text, pathIfEmpty, e);
    });
    AddStreamCommand(
        t, "getClassSelect", "classSelect",
        [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
            // GetClassSelect reports its failure in text; the comma expression copies it to e and
            // still yields false, so the command fails with that message.
            return w.Platform()->GetClassSelect(w.ParamText(), out, text) || (e = text, false);
        },
        "classSelectFailed");
}

// The class's preview report (its own, an ancestor's or the generic one)
// runs to a result container.
bool ClassPreview(TThrDMWorker& w, TResult& r, std::string& e) {
    // Works on its own copy of the parameters, fills in what the request left out, and joins them
    // again into the text that the report runner takes. A request that names a location skips the
    // search for a template.
    StringList params = WorkerParams(w);
    if (ParamValue(params, "extension").empty()) SetParamValue(params, "extension", "rpt");
    TPlatform& p = *w.Platform();
    if (ParamValue(params, "location").empty()) {
        // The parameters that identify the class have other names on a 4x platform, so the same
        // lookup reads SOL_ID and CLASS_ID there, and CLASSES_DB and CLASSES_ID elsewhere.
        const char* dbColumn = p.Is4x() ? "SOL_ID" : "CLASSES_DB";
        const char* idColumn = p.Is4x() ? "CLASS_ID" : "CLASSES_ID";
        // user goes into the search as the session's user and may come back changed. Both it and
        // the location are therefore written to the parameters, so that the runner looks for the
        // template under the owner that was found.
        std::string location, user = w.Param("UserName");
        if (!p.FindClassPreviewTemplate(ParamValue(params, "langid"), ParamValue(params, dbColumn), location, user,
                                        ParamValue(params, idColumn), e))
            return false;
        SetParamValue(params, "location", location);
        SetParamValue(params, "user", user);
    }
    // Joined only now, so that the text includes the extension, location and user set above.
    const std::string text = JoinCommaQuoted(params);
    if (RunReportTemplate(text, nullptr, r.Stream, w.Param("CompressedStreams") == "1", PlatformReportLoaders(p), e))
        return true;
    // Asked only after the run has failed: a missing template gets a plain message, while for an
    // existing one the runner's own error stays.
    if (!p.TemplateExists(text)) e = "Template not found.";
    return false;
}

// Inserts and updates answer the number of classes written; none is a failure.
void AddClassWrites(TWorkerCommandTable& t) {
    t.Add("insertClasses", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "rowsAffected", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            TRPL_KEYS keys;
            // The check for keys comes last because InsertClasses fills them in; a call that
            // returns true without writing a class still fails the command.
            if (!MayDesign(worker, e) || !worker.Platform()->InsertClasses(RequestInput(worker), &keys, e) || keys.empty())
                return false;
            r.ReplyText = std::to_string(keys.size());
            return true;
        });
    });
    t.Add("updateClasses", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "rowsAffected", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            TRPL_KEYS keys;
            // The option counts wherever the word occurs in the raw text, with or without a value,
            // so "synchro_objects=0" switches it on too.
            const bool synchronise = worker.ParamText().find("synchro_objects") != std::string::npos;
            if (!MayDesign(worker, e) ||
                !worker.Platform()->UpdateClasses(RequestInput(worker), &keys, synchronise, e) || keys.empty())
                return false;
            r.ReplyText = std::to_string(keys.size());
            return true;
        });
    });
    // One handler serves both command names; purge is what tells them apart, and it is captured by
    // value for the inner lambda.
    t.AddPair("deleteClasses", "removeClasses", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "deletedClasses", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            std::ostringstream out;
            // Required by DeleteClasses, but the reply does not use it; the outcome is in the
            // stream and in the reply text.
            int count = 0;
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteClasses(RequestInput(worker), &out, purge, count, e))
                return false;
            r.Stream = out.str();
            r.ReplyText = e;  // the rows that did not take effect, when some did not
            return true;
        });
    });
    t.AddPair("deleteClass", "removeClass", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "classDeleted", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            const TRPL_KEY key = RequestKey(worker);
            // The key is parsed before the right is checked, which is harmless since parsing
            // changes nothing; the platform is reached only with the right.
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteClass(key, e, purge)) return false;
            r.ReplyText = KeyParamItem("key", key.DbID, key.ID);
            return true;
        });
    });
    t.Add("moveClasses", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "movedClasses", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            std::ostringstream out;
            int count = 0;
            if (!MayDesign(worker, e) || !worker.Platform()->MoveClasses(RequestInput(worker), &out, count, e))
                return false;
            // Unlike deleteClasses, a text left in e by a successful move is not copied to the
            // reply; only the stream is.
            r.Stream = out.str();
            return true;
        });
    });
    t.Add("moveClass", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "classMoved", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            const StringList params = WorkerParams(worker);
            // Both keys are read up front because the reply repeats them, first the class moved
            // and then its new parent.
            const TRPL_KEY key = KeyParam(params, "key"), parent = KeyParam(params, "parentKey");
            if (!MayDesign(worker, e) || !worker.Platform()->MoveClass(key, parent, e)) return false;
            r.ReplyText = KeyParamItem("key", key.DbID, key.ID) + "," + KeyParamItem("parentKey", parent.DbID, parent.ID);
            return true;
        });
    });
}

// Synchronisation and copy. Deleting rows for good and handing rights on
// need the administrator.
void AddSynchroAndCopy(TWorkerCommandTable& t) {
    t.Add("synchroClassChildren", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "classChildrenSynchronized", [](TThrDMWorker& worker, TResult& r, std::string& e) {
            const StringList params = WorkerParams(worker);
            // The quote is part of the search, so only an item that starts with dest counts. A
            // text such as "source=1,5","dest=1,9" names both ends; "key=1,5" gives only the
            // source, and dest is then a default key.
            const bool withDest = worker.ParamText().find("\"dest=") != std::string::npos;
            const TRPL_KEY source = withDest ? KeyParam(params, "source") : KeyParam(params, "key");
            const TRPL_KEY dest = withDest ? KeyParam(params, "dest") : TRPL_KEY{};
            if (!MayDesign(worker, e) || !worker.Platform()->SynchroClassChildren(source, dest, {}, {}, e)) return false;
            r.ReplyText = worker.ParamText();
            return true;
        });
    });
    t.Add("synchroClassObjects", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "classObjectsSynchronized", [](TThrDMWorker& worker, TResult&, std::string& e) {
            // The result is left untouched, so success is told by the reply's name alone.
            return MayDesign(worker, e) && worker.Platform()->SynchroClassObjects(RequestKey(worker), e);
        });
    });
    AddStreamCommand(
        t, "synchroDefs", "DefsSynchronized",
        [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
            const StringList params = WorkerParams(w);
            // Rows go for good only with delete=1 and without recycle=1. With delete=1,recycle=1
            // the right to design is enough; with delete=1 alone the administrator's right is
            // needed as well.
            const bool forGood = ParamValue(params, "delete") == "1" && ParamValue(params, "recycle") != "1";
            if (!MayDesign(w, e) || (forGood && !MayAdminister(w, e))) return false;
            // Set only after the rights are checked, so a refused request does not get its
            // parameters back as reply text.
            text = w.ParamText();
            return w.Platform()->SynchroDefs(w.ParamText(), out, e);
        },
        "DefsSynchronizeFailed");
    t.Add("copyClass", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "classCopied",
            [](TThrDMWorker& worker, TResult& r, std::string& e) {
                std::ostringstream out;
                const bool rights = ParamValue(WorkerParams(worker), "rights") == "1";
                // The checks run from left to right and stop at the first refusal, so CopyClass
                // never starts for a caller who asks for rights=1 without being an administrator.
                const bool ok = MayDesign(worker, e) && (!rights || MayAdminister(worker, e)) &&
                                worker.Platform()->CopyClass(worker.ParamText(), out, e);
                if (!ok) {
                    // The failure repeats the request and adds the message as one more quoted
                    // item: for "key=1,5" and the message no access, the client gets
                    // "key=1,5","err=no access".
                    e = worker.ParamText() + ",\"err=" + e + "\"";
                    return false;
                }
                r.ReplyText = worker.ParamText();
                r.Stream = out.str();
                return true;
            },
            "copyClassFailed");
    });
}

void AddPreview(TWorkerCommandTable& t) {
    // ClassPreview already has the signature RunWorkerCommand calls, so it is passed without a
    // lambda around it.
    t.Add("getClassPreview", [](TThrDMWorker& w) { return RunWorkerCommand(w, "classPreview", ClassPreview, "classPreviewFailed"); });
}

}  // namespace

void AddClassCommands(TWorkerCommandTable& table) {
    AddClassReads(table);
    AddPreview(table);
    AddClassWrites(table);
    AddSynchroAndCopy(table);
}

}  // namespace kx
