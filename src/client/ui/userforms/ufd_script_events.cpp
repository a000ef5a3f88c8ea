// The handlers through which controls of a user form start scripts.
#include <exception>

#include "client/core/net/system_commands.h"
#include "client/core/plugins/script_cache.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "client/ui/scripting/glue/script_run.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// The entry's parameter lines (CR LF between them).
std::vector<std::string> UfdEventParameterLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

TUfdScriptHost& TfrmUFDForm::Scripts() {
    if (!scripts_) scripts_ = std::make_unique<TUfdScriptHost>(*this);
    return *scripts_;
}

void TfrmUFDForm::ScriptFunction(QObject* sender) {
    if (!sender || !Template) return;
    TUserFormEventExtraData entry;
    Template->FindEvent(sender->objectName().toStdString(), "onclick", entry);
    if (entry.Command.empty()) return;
    std::string kind, module, name;
    SplitCommandName(entry.Command, kind, module, name);
    // A failure must not leave the control's handler: it goes to the error list,
    // and so does a script the cache does not hold (running it does nothing).
    if (!ScriptCache().FindScript(module))
        return ReportError("ScriptFunction", LangFormat("ERR_SCRIPT_NOTFOUND", {module}, "Skript %s nebyl nalezen."));
    try {
        ExecuteScriptMethod(module, name, UfdEventParameterLines(entry.Params), &Scripts().pasScript());
    } catch (const std::exception& e) {
        ReportError("ScriptFunction", e.what());
    }
}

void TfrmUFDForm::DirectScript(QObject* sender) {
    if (!sender || !Template) return;
    TUserFormEventExtraData entry;
    Template->FindEvent(sender->objectName().toStdString(), "onclick", entry);
    if (entry.Params.empty()) return;
    try {
        ExecuteScriptText(entry.Params, entry.Command, {}, &Scripts().pasScript(), {});
    } catch (const std::exception& e) {
        AskUser(sender->objectName().toStdString() + " - " + entry.Command + "\r\n" + e.what(), LangConst("MT_ERROR"),
                16, {});
    }
}

void TfrmUFDForm::PlugInFunction(QObject*) {}

}  // namespace kx
