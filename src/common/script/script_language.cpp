#include "common/script/script_language.h"

#include "common/text/text_case.h"

namespace kx {

bool ScriptLanguageRuns(std::string_view language) { return SameTextAscii(language, "pascalscript"); }

bool ScriptLanguageKnown(std::string_view language) {
    return ScriptLanguageRuns(language) || SameTextAscii(language, "javascript") || SameTextAscii(language, "vbscript");
}

}  // namespace kx
