#pragma once
// The parser of the dialect and its typed compile pass in one: Pascal names
// are declared before their use, so each construct is checked and turned
// into its typed node as it is read.
#include <string_view>

#include "common/script/script_lexer.h"
#include "common/script/script_program.h"

namespace kx {

class TScriptParser {
public:
    TScriptParser(TScriptProgram& program, const TScriptOptions& options, TScriptMessages& messages);
    ~TScriptParser();
    TScriptParser(const TScriptParser&) = delete;
    TScriptParser& operator=(const TScriptParser&) = delete;

    // A standard routine (system: a script may declare the name anew) or a
    // host declaration. Raises EScriptCompileError.
    void Declare(const TScriptHostDecl& decl, bool system);
    // The script text. Raises EScriptCompileError at the first fault.
    void ParseProgram(std::string_view text);

    class TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

}  // namespace kx
