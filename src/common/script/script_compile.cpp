/*
 * Compiles a script with one parser in a fixed order: the standard routines, the host's
 * declarations, then the script text, which can use the names declared before it. The result is a
 * finished program, or null with an error added to messages. A compile error is caught here and
 * does not reach the caller.
 */
#include "common/script/script_parser.h"
#include "common/script/script_program.h"

namespace kx {

namespace {

// Only these kinds may be dropped from a generated unit. A refused type or class stops the compile
// there too.
bool IsMemberDecl(const TScriptHostDecl& d) {
    return d.kind == TScriptHostDecl::Kind::Method || d.kind == TScriptHostDecl::Kind::Property;
}

// Used for messages only. A property reads like "TCheckMsgs.Items: TCheckMsg Integer"; a class has
// no text and is shown by its name.
std::string DeclText(const TScriptHostDecl& d) {
    if (d.kind == TScriptHostDecl::Kind::Property) return d.owner + "." + d.name + ": " + d.text;
    if (d.kind == TScriptHostDecl::Kind::Method) return d.owner + "." + d.text;
    return d.text.empty() ? d.name : d.text;
}

}  // namespace

std::unique_ptr<TScriptProgram> CompileScript(std::string_view text, const std::vector<TScriptHostDecl>& host,
                                              const TScriptOptions& options, TScriptMessages& messages) {
    auto program = std::make_unique<TScriptProgram>();
    TScriptParser parser(*program, options, messages);
    // Declared outside the try so that the handler can tell which declaration was refused.
    const TScriptHostDecl* current = nullptr;
    try {
        for (const TScriptHostDecl& d : ScriptStandardRoutines()) {
            current = &d;
            parser.Declare(d, true);
        }
        for (const TScriptHostDecl& d : host) {
            current = &d;
            try {
                parser.Declare(d, false);
            } catch (const EScriptCompileError&) {
                // A generated binding's member that names a type the script
                // compiler was not given is left out; scripts cannot name it.
                if (!d.origin.generated || !IsMemberDecl(d)) throw;
            }
        }
    } catch (const EScriptCompileError& e) {
        // With a unit known, the message leads to the declaring call in the host's source; the
        // position 0, 0 says that the script text is not at fault.
        if (current && !current->origin.unit.empty()) {
            messages.push_back({TScriptMessageKind::Error, {0, 0},
                                current->origin.unit + ", line " + std::to_string(current->origin.line) +
                                    ": declaration refused: " + DeclText(*current) + ": " + e.what()});
            return nullptr;
        }
        // Declarations have no place in the script: they are named instead.
        messages.push_back({TScriptMessageKind::Error, {0, 0},
                            "Declaration '" + (current ? current->text : std::string()) + "': " + e.what()});
        return nullptr;
    }
    try {
        parser.ParseProgram(text);
    } catch (const EScriptCompileError& e) {
        // Here the error does have a place in the script, so its own position is passed on.
        messages.push_back({TScriptMessageKind::Error, e.Pos(), e.what()});
        return nullptr;
    }
    return program;
}

}  // namespace kx
