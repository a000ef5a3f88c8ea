#include "client/ui/designer/ufd_code_categories.h"

#include "common/language/language_manager.h"

namespace kx {

std::string CodeCategoryCaption(int kind) {
    switch (kind) {
    case cckSelects: return LangConst("STR_SQLSELECT", "SQL selekty");
    case cckUpdates: return LangConst("STR_SQLUPDATE", "SQL updaty");
    case cckHintScripts: return LangConst("STR_SCRIPT", "Skripty PAS v Hint");
    case cckPasScripts: return LangConst("STR_PASSCRIPT", "PAS skripty");
    case cckSimpleScripts: return LangConst("STR_SIMPLESCRIPT", "Jednoduché skripty");
    case cckEventScripts: return LangConst("STR_EVENTSCRIPT", "Skripty událostí");
    case cckOtherScripts: return LangConst("STR_OTHER", "Ostatní - j.skripty a Hint");
    default: return LangConst("STR_CATHEGORY", "Kategorie") + " " + std::to_string(kind);
    }
}

const std::vector<int>& CodeTreeCategories() {
    static const std::vector<int> kinds = {cckSelects, cckUpdates, cckEventScripts, cckPasScripts, cckSimpleScripts};
    return kinds;
}

}  // namespace kx
