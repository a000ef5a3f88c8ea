/*
 * Compiles script lines in the engine of a temporary form, after giving that form a fresh control
 * for each named design component with a stored class name, and returns the compiler's messages
 * below a header line.
 */
#include "client/ui/userforms/calc/ufd_syntax_check.h"

#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/language/language_manager.h"
#include "common/ui/components/component_factory.h"

namespace kx {

bool CheckPascalScript(const std::vector<std::string>& lines, const TDesignComponents& components,
                       std::vector<std::string>& messages) {
    messages.clear();
    // The header goes in before the empty check, so an empty text also returns one line.
    messages.push_back(LangConst("STR_COMPILER_MESSAGES", "Zprávy kompilátoru:"));
    if (lines.empty()) return true;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // A hidden form lends its debugging engine; stand-ins of the design
    // form's controls make their names known to the script.
    TfrmUFDForm form;
    for (const auto& [name, component] : components) {
        if (!component || name.empty()) continue;
        const std::string cls = StoredClassName(component);
        if (!cls.empty()) CreateFormComponent(cls, &form, name);
    }
    TScriptEngine& engine = form.Scripts().PSDebug();
    engine.Options().allowNoMainBegin = true;
    engine.Options().allowNoMainEnd = true;
    engine.Options().shortCircuit = true;
    const bool ok = engine.Compile(text);
    for (const TScriptMessage& m : engine.Messages()) messages.push_back(m.Full());
    // Keeps a failed compile from returning the header alone, which would look like the result of
    // an empty text.
    if (!ok && engine.Messages().empty()) messages.push_back("[Error] (0:0): compile failed");
    return ok;
}

}  // namespace kx
