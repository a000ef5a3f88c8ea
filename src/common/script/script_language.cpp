/*
 * Matches a stored script's language name and, for the one dialect that runs, takes the text
 * through a caller-supplied engine: options, compile, then run. A language that does not run
 * leaves the engine untouched, and failures of compile or run come out as exceptions, so false has
 * a single meaning.
 */
#include "common/script/script_language.h"

#include "common/script/script_engine.h"
#include "common/text/text_case.h"

namespace kx {

bool ScriptLanguageRuns(std::string_view language) { return SameTextAscii(language, "pascalscript"); }

bool ScriptLanguageKnown(std::string_view language) {
    return ScriptLanguageRuns(language) || SameTextAscii(language, "javascript") || SameTextAscii(language, "vbscript");
}

bool ExecuteScriptText(TScriptEngine& engine, std::string_view text, std::string_view language,
                       std::string_view method, TScriptValues params) {
    if (!ScriptLanguageRuns(language)) return false;
    // These settings stay on the caller's engine after the call; nothing here restores them.
    engine.Options().allowNoMainBegin = true;
    engine.Options().allowNoMainEnd = true;
    engine.Options().shortCircuit = true;
    if (!engine.Compile(text)) {
        bool errors = false;
        // Messages of other kinds alone do not count: without an Error entry the fixed text is
        // thrown.
        for (const TScriptMessage& m : engine.Messages()) errors = errors || m.kind == TScriptMessageKind::Error;
        throw EScriptRunError(errors ? engine.MessagesText() : "compile failed");
    }
    // With an empty method name, params are not used.
    const bool ran = method.empty() ? engine.Execute() : engine.CallFunction(method, params);
    if (!ran) throw EScriptRunError(engine.Error().message);
    return true;
}

}  // namespace kx
