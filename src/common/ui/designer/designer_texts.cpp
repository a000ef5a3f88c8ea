/*
 * Turns a message id and its arguments into the text shown to the user. The id picks a row of a
 * fixed table, and the row's language key and Czech default both go to LangFormat with the
 * arguments.
 */
#include "common/ui/designer/designer_texts.h"

#include "common/language/language_manager.h"
#include "common/text/format_text.h"

namespace kx {

namespace {

struct TDesignTextDef {
    const char* Name;
    const char* Default;
};

// DesignText indexes this table with the enum value and checks no range, so the rows must stay in
// the order of TDesignTextId: kDtBadValue is 5 and has to find UF_DSG_BADVALUE there.
const TDesignTextDef kDesignTexts[] = {
    {"UF_DSG_UNKNOWNCLASS", "Třída %s není registrována."},
    {"UF_DSG_NOTCONTAINER", "Prvek %s nemůže obsahovat prvek třídy %s."},
    {"UF_DSG_CANNOTHOLD", "Prvek %s nemůže obsahovat prvek třídy %s."},
    {"UF_DSG_BADPASTE", "Obsah schránky nelze vložit: %s"},
    {"UF_DSG_PASTECLASS", "Obsah schránky nelze vložit: třída %s není registrována."},
    {"UF_DSG_BADVALUE", "Hodnotu \"%s\" nelze přiřadit vlastnosti %s."},
    {"UF_DSG_NOPROPERTY", "Vlastnost %s neexistuje."},
    {"UF_DSG_NAMETAKEN", "Název %s již ve formuláři existuje."},
    {"UF_DSG_BADNAME", "\"%s\" není platný název prvku."},
};

}  // namespace

std::string DesignText(TDesignTextId id, const std::vector<std::string>& args) {
    const TDesignTextDef& def = kDesignTexts[id];
    std::vector<FormatArg> formatArgs;
    for (const std::string& a : args) formatArgs.emplace_back(a);
    return LangFormat(def.Name, std::span<const FormatArg>(formatArgs), def.Default);
}

}  // namespace kx
