#include "common/script/script_parser.h"
#include "common/script/script_program.h"

namespace kx {

std::unique_ptr<TScriptProgram> CompileScript(std::string_view text, const std::vector<TScriptHostDecl>& host,
                                              const TScriptOptions& options, TScriptMessages& messages) {
    auto program = std::make_unique<TScriptProgram>();
    TScriptParser parser(*program, options, messages);
    const TScriptHostDecl* current = nullptr;
    try {
        for (const TScriptHostDecl& d : ScriptStandardRoutines()) {
            current = &d;
            parser.Declare(d, true);
        }
        for (const TScriptHostDecl& d : host) {
            current = &d;
            parser.Declare(d, false);
        }
    } catch (const EScriptCompileError& e) {
        // Declarations have no place in the script: they are named instead.
        messages.push_back({TScriptMessageKind::Error, {0, 0},
                            "Declaration '" + (current ? current->text : std::string()) + "': " + e.what()});
        return nullptr;
    }
    try {
        parser.ParseProgram(text);
    } catch (const EScriptCompileError& e) {
        messages.push_back({TScriptMessageKind::Error, e.Pos(), e.what()});
        return nullptr;
    }
    return program;
}

}  // namespace kx
