/*
 * Fills a command table with handlers that read and update property values and binaries, read
 * objects and their lists, and create, place, move and delete objects. A handler passes its reply
 * name and a body to RunWorkerCommand; the body takes keys and numbers from the worker's parameter
 * text, takes documents from the worker's data, and calls the worker's platform. Short answers go
 * into ReplyText, while larger ones are collected in a string stream and copied into Stream. A
 * platform call can return true and still leave a text in error, and the handlers differ in what
 * that means: some fail, others send the text along as a warning.
 */
#include "server/runtime/commands/objects/object_commands.h"

#include <functional>
#include <sstream>
#include <string>

#include "common/files/file_formats.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/commands/reply_items.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

StringList Params(TThrDMWorker& w) {
    return WorkerParams(w);
}

// A plain, case-sensitive substring search over the whole text, so a word counts wherever it
// stands, in a parameter's name as well as in its value. "simple" is found in "mode=simple" and in
// "simple=0" alike.
bool Contains(std::string_view lowerText, std::string_view word) {
    return lowerText.find(word) != std::string_view::npos;
}

// Commands that differ only in a flag or in the platform method they call are registered from
// small tables in a loop, so a new variant is a new row and not a new handler.
void AddValueCommands(TWorkerCommandTable& t) {
    // One row per binary read. The two flags go straight to GetPropBinary, where they pick history
    // or current data and relation or object.
    struct Binary { const char* command; const char* reply; bool history, relation; };
    for (Binary b : {Binary{"getObjPropBinary", "objPropBinary", false, false},
                     Binary{"getObjPropBinaryHist", "objPropBinaryHist", true, false},
                     Binary{"getRelPropBinary", "relPropBinary", false, true},
                     Binary{"getRelPropBinaryHist", "relPropBinaryHist", true, true}}) {
        // The row is copied into the handler because the handler runs long after the loop variable
        // is gone. The inner lambda may take it by reference, as it refers to the handler's own
        // copy.
        t.Add(b.command, [b](TThrDMWorker& w) {
            return RunWorkerCommand(w, b.reply, [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                std::ostringstream out;
                std::string extension;
                if (!worker.Platform()->GetPropBinary(KeyParam(Params(worker), "key"), out, error, extension,
                                                      b.history, b.relation))
                    return false;
                result.Stream = out.str();
                result.ReplyText = worker.ParamText();
                // An empty value is still a success, but under another name: "objPropBinary"
                // becomes "objPropBinaryEmpty" and StreamKind keeps its default. With content the
                // name stays and the kind is computed: 2 * 1 + 1 = 3 for an extension that counts
                // as packed, 2 * 0 + 1 = 1 for one that does not.
                if (result.Stream.empty())
                    result.ReplyName = std::string(b.reply) + "Empty";
                else  // documents compressed in their own format travel as they are
                    result.StreamKind = static_cast<uint8_t>(2 * IsPackedFileFormatExt(extension) + 1);
                return true;
            });
        });
    }
    t.Add("getDataBinaryCrc", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "dataBinaryCrc", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            // Only the search for the words "relation" and "history" uses the lower-cased copy.
            // The key is parsed from the original parameters, and the reply repeats the original
            // text.
            const std::string lower = AsciiLowerCase(worker.ParamText());
            std::string crc;
            if (!worker.Platform()->GetDataBinaryCrc(KeyParam(Params(worker), "key"), Contains(lower, "relation"),
                                                     error, crc, Contains(lower, "history")))
                return false;
            // The pair goes in double quotes whatever it holds: clients read it so.
            result.ReplyText = worker.ParamText() + ",\"crc=" + crc + "\"";
            return true;
        });
    });
    using TRead = bool (TPlatform::*)(const TRPL_KEY&, bool, bool, std::string&, std::ostream&);
    // The four reads share one signature, so a pointer to the member function is enough to tell
    // them apart and a single handler serves them.
    struct Value { const char* command; const char* reply; TRead read; };
    for (Value v : {Value{"getObjectProperty", "objectProperty", &TPlatform::GetObjectProperty},
                    Value{"getObjectPropertyHist", "objectPropertyHist", &TPlatform::GetObjectPropertyHist},
                    Value{"getRelationProperty", "relationProperty", &TPlatform::GetRelationProperty},
                    Value{"getRelationPropertyHist", "relationPropertyHist", &TPlatform::GetRelationPropertyHist}}) {
        t.Add(v.command, [v](TThrDMWorker& w) {
            return RunWorkerCommand(w, v.reply, [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                std::ostringstream out;
                const bool simple = Contains(AsciiLowerCase(worker.ParamText()), "simple");
                const bool ok = (worker.Platform()->*v.read)(KeyParam(Params(worker), "key"), simple,
                                                             worker.PlainClient(), error, out);
                // Copied before the result is known, so whatever the read wrote is in Stream even
                // when ok is false.
                result.Stream = out.str();
                return ok;
            });
        });
    }
    // A value update that found no row ("No matching record found.") wrote
    // nothing: the client hears it as a failure, not as a success.
    for (bool relation : {false, true}) {
        // Each pass registers two commands, one for the property document and one for the binary:
        // with relation false they are updateObjProperty and updateObjDataBinary.
        t.Add(relation ? "updateRelProperty" : "updateObjProperty", [relation](TThrDMWorker& w) {
            return RunWorkerCommand(w, relation ? "relPropertyUpdated" : "objPropertyUpdated",
                                    [&](TThrDMWorker& worker, TResult&, std::string& error) {
                                        // A request without data is treated as an empty document.
                                        // The pointer is null then and must not be dereferenced.
                                        const std::string input = worker.Data() ? *worker.Data() : std::string();
                                        const bool ok = relation ? worker.Platform()->UpdateRelProperty(input, error)
                                                                 : worker.Platform()->UpdateObjProperty(input, error);
                                        return ok && error.empty();
                                    });
        });
        t.Add(relation ? "updateRelDataBinary" : "updateObjDataBinary", [relation](TThrDMWorker& w) {
            return RunWorkerCommand(w, relation ? "relDataBinaryUpdated" : "objDataBinaryUpdated",
                                    [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                                        const std::string input = worker.Data() ? *worker.Data() : std::string();
                                        // Here the key comes from the parameters and the data is
                                        // passed as the new content. The property updates above
                                        // pass only the data, so their document has to name its
                                        // own target. A text left in error fails the command even
                                        // if the call returned true.
                                        if (!worker.Platform()->UpdateDataBinary(KeyParam(Params(worker), "key"),
                                                                                 input, error, relation) ||
                                            !error.empty())
                                            return false;
                                        result.ReplyText = worker.ParamText();
                                        return true;
                                    });
        });
    }
}

// Expects text that is already lower-cased. The first match wins, so the order is a priority:
// "simple,cache" gives 3, not 2, and text with none of the words gives 0.
int PropertyReadMode(const std::string& lower) {
    if (Contains(lower, "cache")) return 3;
    if (Contains(lower, "simple")) return 2;
    if (Contains(lower, "standard")) return 1;
    return 0;
}

// Registers the reads of a single object and of its properties, relations and children. Apart from
// getObject, which passes a leftover error text on as a warning, these reads succeed only if the
// call returns true and error is empty.
void AddReadCommands(TWorkerCommandTable& t) {
    t.Add("getObject", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "object", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key");
            std::ostringstream out;
            if (!worker.Platform()->GetObject(IntParam(params, "SOL_ID", 0), key, out, worker.PlainClient(), error))
                return false;
            result.Stream = out.str();
            result.ReplyText = KeyItem("key", key);
            // The object was read, so a text in error is only a warning here. It is added as an
            // err item after the key and the reply stays a success.
            if (!error.empty()) result.ReplyText += "," + QuoteParamItem("err=" + error);
            return true;
        });
    });
    t.Add("getObjectFullName", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectFullName", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key");
            const std::string lower = AsciiLowerCase(worker.ParamText());
            using K = TPlatform::TObjectKeyKind;
            // The order of the tests matters: "objrelprop" contains "objrel", so the longer word
            // has to be tried first, or a relation property would be taken for a relation. Text
            // with none of the words means a plain object.
            const K kind = Contains(lower, "objrelprop") ? K::RelationProperty
                           : Contains(lower, "objrel")   ? K::Relation
                           : Contains(lower, "objprop")  ? K::ObjectProperty
                                                         : K::Object;
            std::string name;
            // Without a SOL_ID parameter the DbID of the key is used, whereas the other reads here
            // fall back to 0.
            const bool ok = worker.Platform()->GetObjectFullName(IntParam(params, "SOL_ID", key.DbID), key, kind,
                                                                 error, name);
            result.ReplyText = name;
            return ok && error.empty();
        });
    });
    // One command serves three different reads, chosen by a word in the parameter text. The
    // lower-cased text is sent back as the reply text.
    t.Add("getObjectSysEdit", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectSysEdit", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key");
            const int64_t sol = IntParam(params, "SOL_ID", 0);
            const std::string lower = AsciiLowerCase(worker.ParamText());
            const std::string input = worker.Data() ? *worker.Data() : std::string();
            // Stays null when the request has no data, so the platform can tell a missing document
            // from an empty one.
            const std::string* data = worker.Data() ? &input : nullptr;
            result.ReplyText = lower;
            std::ostringstream out;
            bool ok = false;
            TPlatform& p = *worker.Platform();
            // The words are tried in this order and the first one found decides: text with both
            // "properties" and "times" reads the properties. With none of the three, ok stays
            // false and the command fails with "Invalid parameter list".
            if (Contains(lower, "properties"))
                ok = p.GetObjectPropertiesByThemes(sol, key, error, &out, data,
                                                   Contains(worker.ParamText(), "mode=cache") ? 3 : 1);
            else if (Contains(lower, "relations"))
                ok = p.GetObjectRelationsByThemes(sol, key, error, &out, data, 1);
            else if (Contains(lower, "times"))
                ok = p.GetObjectSysInfo(sol, key, out, false, error);
            else
                error = "Invalid parameter list";
            result.Stream = out.str();
            return ok && error.empty();
        });
    });
    // Unlike getObjectSysEdit, the read mode from 0 to 3 comes from PropertyReadMode, and the
    // worker's data pointer is handed on as it is, null included.
    t.Add("getObjectPropertiesByThemes", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectProperties", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            std::ostringstream out;
            const bool ok = worker.Platform()->GetObjectPropertiesByThemes(
                IntParam(params, "SOL_ID", 0), KeyParam(params, "key"), error, &out, worker.Data(),
                PropertyReadMode(AsciiLowerCase(worker.ParamText())));
            result.Stream = out.str();
            return ok && error.empty();
        });
    });
    t.Add("getObjectRelationsByThemes", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectRelations", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            std::ostringstream out;
            const bool ok = worker.Platform()->GetObjectRelationsByThemes(IntParam(params, "SOL_ID", 0),
                                                                          KeyParam(params, "key"), error, &out,
                                                                          worker.Data(), 1);
            result.Stream = out.str();
            return ok && error.empty();
        });
    });
    t.Add("getObjectChildrenByThemes", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectChildren", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            // Empty parameter text asks for the top level. The platform then gets a null pointer
            // in place of a key, and the reply text stays empty because there is no key to name.
            const bool root = worker.ParamText().empty();
            const TRPL_KEY key = KeyParam(params, "key");
            std::ostringstream out;
            const bool ok = worker.Platform()->GetObjectChildrenByThemes(IntParam(params, "SOL_ID", 0),
                                                                         root ? nullptr : &key, worker.PlainClient(),
                                                                         error, out, worker.Data());
            result.Stream = out.str();
            result.ReplyText = root ? std::string() : KeyItem("key", key);
            return ok && error.empty();
        });
    });
}

// moveObject and changeObjectIndex run in a transaction of their own; a
// connection inside a client's transaction refuses them.
bool InOwnTransaction(TPlatform& p, std::string& error, const std::function<bool()>& op) {
    // Nothing has been started when this fails, so there is nothing to roll back.
    if (!p.BeginOwnTransaction(error)) {
        error = OneLineError(error);
        return false;
    }
    bool ok = false;
    // An exception from op must not leave the transaction open on the connection, so it is rolled
    // back first and then passed on to the caller.
    try {
        ok = op();
    } catch (...) {
        p.Rollback();
        throw;
    }
    // An operation that returned true but left a text in error is undone as well. A warning
    // therefore cannot be committed through this function: the caller gets false and the text
    // stays in error.
    if (!ok || !error.empty()) {
        p.Rollback();
        return false;
    }
    // The commit has its own text, which reaches error only on failure. After a successful commit
    // error is still empty, as the check above made sure.
    std::string commitError;
    if (!p.Commit(commitError)) {
        error = OneLineError(commitError);
        return false;
    }
    return true;
}

// Registers creation, placing, moving and deleting. Single moves and index changes go through
// InOwnTransaction, while the other commands call the platform directly.
void AddWriteCommands(TWorkerCommandTable& t) {
    t.Add("newObject", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "newObject", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY parent = KeyParam(params, "parentKey");
            // Optional: when the parameter is absent the platform gets a null pointer, which keeps
            // "no name given" apart from an empty name.
            const auto name = FindParamValue(params, "name");
            int64_t place = IntParam(params, "levelIndex", -1);
            TRPL_KEY key;
            if (!worker.Platform()->NewObject(IntParam(params, "SOL_ID", 0), parent, name ? &*name : nullptr, error,
                                              place, key, KeyParam(params, "classesKey")))
                return false;
            result.ReplyText = KeyItem("key", key) + "," + KeyItem("parentKey", parent) + "," +
                               QuotedIntItem("levelIndex", place);
            // The object exists by now, so a remaining text is reported beside its key and not as
            // a failure. Otherwise the client would not learn the new key.
            if (!error.empty()) result.ReplyText += "," + QuoteParamItem("err=" + error);
            return true;
        });
    });
    t.Add("changeObjectIndex", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectIndexChanged", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key");
            // A missing levelIndex means 0 here, but -1 in newObject and moveObject.
            int64_t place = IntParam(params, "levelIndex", 0);
            TPlatform& p = *worker.Platform();
            // The reply is built only after the commit, so the client is not told of a place that
            // was rolled back.
            if (!InOwnTransaction(p, error, [&] {
                    return p.ChangeObjectIndex(IntParam(params, "SOL_ID", 0), key, place, error);
                }))
                return false;
            result.ReplyText = KeyItem("key", key) + "," + QuotedIntItem("levelIndex", place);
            return true;
        });
    });
    t.Add("moveObject", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectMoved", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key"), parent = KeyParam(params, "parentKey");
            int64_t place = IntParam(params, "levelIndex", -1);
            TPlatform& p = *worker.Platform();
            // The lambda writes to the same error that InOwnTransaction examines afterwards. That
            // is how a text left by MoveObject leads to a rollback.
            if (!InOwnTransaction(p, error, [&] {
                    return p.MoveObject(IntParam(params, "SOL_ID", 0), key, parent, place, error);
                }))
                return false;
            result.ReplyText = KeyItem("key", key) + "," + KeyItem("parentKey", parent) + "," +
                               QuotedIntItem("levelIndex", place);
            return true;
        });
    });
    // Both list commands take their document from the worker's data and return one in Stream. The
    // move flag picks the platform method.
    struct Batch { const char* command; const char* reply; bool move; };
    for (Batch b : {Batch{"moveObjects", "movedObjects", true}, Batch{"changeObjectsIndex", "objectsIndexChanged", false}}) {
        t.Add(b.command, [b](TThrDMWorker& w) {
            return RunWorkerCommand(w, b.reply, [&](TThrDMWorker& worker, TResult& result, std::string& error) {
                const std::string input = worker.Data() ? *worker.Data() : std::string();
                std::ostringstream out;
                int count = 0;
                const bool ok = b.move ? worker.Platform()->MoveObjects(input, &out, count, error)
                                       : worker.Platform()->ChangeObjectsIndex(input, &out, count, error);
                // Set before the outcome is checked, so the rows written so far are kept in result
                // on a failure too.
                result.Stream = out.str();
                return ok && error.empty();
            });
        });
    }
    // Two command names share one handler and one reply name, and the purge flag it receives is
    // handed on to DeleteObject. For a single object a text in error is a failure, unlike in the
    // list deletes below.
    t.AddPair("deleteObject", "removeObject", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "objectDeleted", [purge](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = Params(worker);
            const TRPL_KEY key = KeyParam(params, "key");
            if (!worker.Platform()->DeleteObject(IntParam(params, "SOL_ID", 0), key, purge, error) || !error.empty())
                return false;
            result.ReplyText = KeyItem("key", key);
            return true;
        });
    });
    // A partial batch delete has committed what it did: the reply is a
    // success with the deleted keys and the warning text, not a failure.
    t.AddPair("deleteObjects", "removeObjects", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "deletedObjects", [purge](TThrDMWorker& worker, TResult& result, std::string& error) {
            const std::string input = worker.Data() ? *worker.Data() : std::string();
            std::ostringstream out;
            int count = 0;
            const bool ok = worker.Platform()->DeleteObjects(input, &out, nullptr, purge, count, error);
            if (!ok) return false;
            result.Stream = out.str();
            // The warning travels as the whole reply text, without an err item around it, and is
            // empty when the call left none.
            result.ReplyText = error;
            return true;
        });
    });
}

}  // namespace

void AddObjectCommands(TWorkerCommandTable& table) {
    AddValueCommands(table);
    AddReadCommands(table);
    AddWriteCommands(table);
}

}  // namespace kx
