// Form scripts asking the server: synchronous requests that wait in the
// message loop (and end when the form closes), their bare stream answers
// stored in the Reports folder, the statements sqlExec and sqlSelect, and
// the asynchronous commands whose answers go to a receiver's script.
#include <QPointer>

#include <filesystem>
#include <fstream>

#include "client/core/connections/connection_rec.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/scripting/script_server_request.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/streams/hk_streams.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::string_view kInlinePrefix = "INLINEREPORT_";

// An entry's name without any folder part; empty for "." and "..".
std::string PlainEntryName(std::string name) {
    // Both kinds of separator are cut, so "a\b/c.htm" gives "c.htm"; a name that ends in a
    // separator gives an empty string.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name == "." || name == ".." ? std::string() : name;
}

bool WritePlainFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open needs no check of its own: the stream stays failed through the write and
    // converts to false here.
    return static_cast<bool>(out);
}

// "pascalscript:" (its ":" by the 13th character) and the rest of a hint.
bool HintScript(const std::string& hint, std::string& language, std::string& script) {
    const size_t colon = hint.find(':');
    // The longest accepted prefix, "pascalscript", has 12 characters, so its colon stands at index
    // 12 at the latest. A later colon belongs to an ordinary hint.
    if (colon == std::string::npos || colon > 12) return false;
    const std::string prefix = AsciiLowerCase(hint.substr(0, colon));
    if (prefix != "pascalscript" && prefix != "javascript" && prefix != "vbscript") return false;
    // The language keeps the spelling of the hint, so it has to be compared without regard to
    // case.
    language = hint.substr(0, colon);
    script = hint.substr(colon + 1);
    return true;
}

// [command, params] of a command answer; a data answer adds its bytes and flag.
TScriptValues ReplyArgs(const std::string& command, const std::string& params, bool isData, const std::string& stream,
                        bool flag) {
    TScriptValues args{TScriptValue::Str(command), TScriptValue::Str(params)};
    if (isData) {
        args.push_back(TScriptValue::Str(stream));
        args.push_back(TScriptValue::Bool(flag));
    }
    return args;
}

}  // namespace

// Returns the path of the main file, or an empty string when there is none. A report is a single
// file under a unique name; another stream is unpacked entry by entry, and an entry replaces a
// file of the same name in the folder.
std::string TfrmUFDForm::StoreServerRequestData(const std::string& stream, bool isReport) {
    const std::string folder = ClientFolders().ReportsFolder;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec) || stream.empty()) return {};
    std::string main;
    if (isReport) {
        main = GetUniqueFileName(IncludeTrailingSlash(folder), "Tmp", ".mht");
        if (main.empty() || !WritePlainFile(main, stream)) return {};
    } else {
        try {
            THKStreams entries;
            entries.LoadFromStream(stream);
            // The entry named INLINEREPORT_x is the main file x, else the first one.
            std::string mainName = entries.Count() > 0 ? entries.Name(0) : std::string();
            for (int i = 0; i < entries.Count(); ++i)
                if (entries.Name(i).starts_with(kInlinePrefix)) {
                    mainName = entries.Name(i).substr(kInlinePrefix.size());
                    break;
                }
            // Entries are written by their plain names only: nothing lands outside the folder.
            for (int i = 0; i < entries.Count(); ++i) {
                std::string name = entries.Name(i);
                // The prefix is dropped here as it was for mainName, so "INLINEREPORT_a.htm" is
                // written as "a.htm" and the main path built below points to it.
                if (name.starts_with(kInlinePrefix)) name.erase(0, kInlinePrefix.size());
                name = PlainEntryName(name);
                if (!name.empty()) WritePlainFile(IncludeTrailingSlash(folder) + name, entries.Data(i));
            }
            const std::string plainMain = PlainEntryName(mainName);
            if (!plainMain.empty()) main = IncludeTrailingSlash(folder) + plainMain;
        } catch (const std::exception&) {
            return {};
        }
    }
    // The result depends on the main file alone; a side file that could not be written does not
    // change it. An empty main is no regular file and ends as an empty string too.
    return std::filesystem::is_regular_file(main, ec) ? main : std::string();
}

// command, params and data are both input and output. They take the answer on success; when the
// request raised, params takes the message and the other two stay as sent. Callers tell a message
// from silence by comparing params with what they passed in.
bool TfrmUFDForm::DoServerRequest(TConnectionRec* server, std::string& command, std::string& params,
                                  std::string& data, bool logging, bool rawStreams) {
    if (!GetConnection() || !server) return false;
    const std::string sentCommand = command, sentParams = params;
    // The request waits in the message loop, where the form can be destroyed. This pointer turns
    // null then, and no member may be touched after that.
    QPointer<TfrmUFDForm> self(this);
    std::string lastAnswer;
    TScriptRequestOptions options;
    options.RequesterFlag = logging ? 0 : 1;
    options.RawStreams = rawStreams;
    options.StoreStream = [this](const std::string& stream, bool isReport) {
        return StoreServerRequestData(stream, isReport);
    };
    // The request works on copies, so the caller's strings stay as sent when it fails or the form
    // closes meanwhile.
    std::string c = command, p = params, d = data;
    ++WaitingRequests;
    // The condition that ends the wait tests self first, because the other two tests read members
    // of the form.
    const bool ok = ScriptServerRequest(server, c, p, d, [self] { return !self || self->ClosedWhileWaiting || !self->GetConnection(); },
                                        options);
    if (!self) return false;
    // Requests can nest through the message loop. With two waiting, the count goes 2, 1, 0, and
    // only the outer one, which reaches 0, deletes the closed form. deleteLater leaves the members
    // usable for the rest of this method.
    if (--WaitingRequests == 0 && ClosedWhileWaiting) deleteLater();
    if (ok && !ClosedWhileWaiting) {
        command = c;
        params = p;
        data = d;
        if (logging && SameTextAscii(command, "commandFail"))
            ReportError("ServerRequestEx", "ServerRequestEx \"" + sentCommand + " " + sentParams + "\": " + command + ">" +
                                               params);
        return true;
    }
    if (!ok && !p.empty() && p != sentParams) {
        // The request raised: its message.
        params = p;
        if (logging)
            ReportError("ServerRequestEx On Exception", "\"" + sentCommand + " " + sentParams + "\": Exception >" + params);
    }
    return false;
}

bool TfrmUFDForm::ScriptSqlExec(const std::string& sql, int& rowsAffected, std::string& errMsg) {
    // Set before the first exit, so that -1 stands for an unknown count on all paths that do not
    // parse a number.
    rowsAffected = -1;
    errMsg.clear();
    if (!GetConnection()) {
        errMsg = LangConst("MT_NOACTIVECONNECTION");
        return false;
    }
    std::string command = "sqlExec", params = sql, data;
    if (!DoServerRequest(GetConnection(), command, params, data, false)) {
        // params still equal to the statement means that DoServerRequest left it alone, so there
        // is no message to pass on.
        errMsg = params == sql ? std::string() : params;
        return false;
    }
    // An answer with another command is a refusal, and its params are the reason.
    if (!SameTextAscii(command, "rowsAffected")) {
        errMsg = params;
        return false;
    }
    const std::string t = TrimWhiteSpace(params);
    try {
        size_t used = 0;
        rowsAffected = std::stoi(t, &used);
        // "12" gives 12. "12 rows" is first read as 12, but just 2 of its 7 characters were used,
        // so the count goes back to -1.
        if (used != t.size()) rowsAffected = -1;
    } catch (const std::exception&) {
        // Text that is no number or does not fit an int throws. The statement itself has run, so
        // the result is still true, with an unknown count.
        rowsAffected = -1;
    }
    return true;
}

bool TfrmUFDForm::ScriptSqlSelect(const std::string& sql, std::string& data, std::string& errMsg) {
    data.clear();
    errMsg.clear();
    if (!GetConnection()) {
        errMsg = LangConst("MT_NOACTIVECONNECTION");
        return false;
    }
    std::string command = "sqlSelect", params = sql;
    // The rows come as the answer's bytes.
    if (!DoServerRequest(GetConnection(), command, params, data, false, true)) {
        errMsg = params == sql ? std::string() : params;
        data.clear();
        return false;
    }
    // An answer without bytes counts as a failure too, whatever its command.
    if (SameTextAscii(command, "commandFail") || SameTextAscii(command, "commandException") || data.empty()) {
        // The server's text marks line breaks with a backslash and an "n", two characters that
        // become one real line break.
        errMsg = ReplaceAll(params, "\\n", "\r\n");
        data.clear();
        return false;
    }
    return true;
}

void TfrmUFDForm::ScriptSendRemote(const std::string& command, const std::string& params, const std::string* data,
                                   QObject* receiver) {
    if (!GetConnection()) return;
    // The receiver is stored before sending, so that it is there when the answer arrives. A null
    // receiver is stored as well, which keeps one entry for each command sent.
    ScriptReceivers.emplace_back(receiver);
    if (data) SendStream(*data, command, params);
    else SendCommand(command, params);
}

void TfrmUFDForm::DispatchScriptReply(const std::string& command, const std::string& params, bool isData, bool flag,
                                      const std::string& stream) {
    if (!GetConnection() || ScriptReceivers.empty()) return;
    QPointer<QObject> receiver = ScriptReceivers.back();
    // The entry is taken off before anything can fail, and a receiver destroyed in the meantime
    // just loses its answer.
    ScriptReceivers.pop_back();
    if (!receiver) return;
    const std::string function = isData ? "ScriptProcessRemoteData" : "ScriptProcessRemoteCommand";
    const std::string lowered = AsciiLowerCase(command);
    // This default is what the error message names when the receiver's own compiled script fails.
    std::string language = "PascalScript";
    try {
        const int index = IndexOfCalculatedControl(receiver);
        // A receiver with a compiled script of its own gets the call in that engine, without a new
        // compilation.
        if (index >= 0 && CalculatedControls[static_cast<size_t>(index)].Compiled &&
            CalculatedControls[static_cast<size_t>(index)].Script) {
            TScriptEngine& engine = *CalculatedControls[static_cast<size_t>(index)].Script;
            TScriptValues args = ReplyArgs(lowered, params, isData, stream, flag);
            if (!engine.CallFunction(function, args)) {
                const TScriptRunErrorInfo& error = engine.Error();
                throw EKxError(function + "\r\nProcNo: " + std::to_string(error.procedureNo) + "\r\nPosition: " +
                               error.pos.Text() + "\r\n" + error.message);
            }
            return;
        }
        std::string script;
        // Without a script in its hint, the receiver's onclick event supplies one: Params holds
        // the script and Command its language.
        if (!HintScript(ControlHint(receiver), language, script)) {
            TUserFormEventExtraData event;
            Template->FindEvent(receiver->objectName().toStdString(), "onclick", event);
            script = event.Params;
            language = event.Command;
        }
        // Only the script language runs; the others are known and not run.
        if (!SameTextAscii(language, "pascalscript")) return;
        TScriptEngine& engine = Scripts().CreateInternalEngine();
        // The reply's engine lives for this answer only, also when it fails.
        struct TRelease {
            TUfdScriptHost& Host;
            TScriptEngine& Engine;
            ~TRelease() { Host.ReleaseEngine(Engine); }
        } release{Scripts(), engine};
        // The script is compiled for the sake of one function, so it may lack a main block. The
        // options are set before Compile, which works under them.
        engine.Options().allowNoMainBegin = true;
        engine.Options().allowNoMainEnd = true;
        engine.Options().shortCircuit = true;
        if (!engine.Compile(script)) throw EKxError(engine.MessagesText());
        TScriptValues args = ReplyArgs(lowered, params, isData, stream, flag);
        if (!engine.CallFunction(function, args)) throw EKxError(engine.Error().message);
    } catch (const std::exception& e) {
        ShowMessage(0, receiver->objectName().toStdString() + " - " + language + "\r\n" + ClassNameOfObject(e) + "> " +
                           e.what(),
                    {});
    }
}

}  // namespace kx
