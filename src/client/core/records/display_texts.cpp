/*
 * Keeps one shared set of display texts and rewrites it in place when the language changes.
 * MakeBuiltInTexts fills the tables that have built-in names on first use; RefreshDisplayTexts
 * then runs one function per table, each looking up language constants with its own fallback. The
 * yes/no words, shared status texts and template headers get their first values from that refresh,
 * so it has to run before they are shown.
 */
#include "client/core/records/display_texts.h"

#include <functional>

#include "client/core/records/record_vocabularies.h"
#include "common/language/file_format_texts.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// The array index is the code shown to the user: SecurityLevels[i] is rights level i and
// PropertyKinds[i] is value kind i, so the source tables must keep their order.
TDisplayTexts MakeBuiltInTexts() {
    TDisplayTexts t;
    for (size_t i = 0; i < t.SecurityLevels.size(); ++i) t.SecurityLevels[i] = kSecurityGroups[i].DisplayName;
    for (size_t i = 0; i < t.PropertyKinds.size(); ++i) t.PropertyKinds[i] = ValueKindNames[i];
    for (int i = 0; i < kFileFormatCount; ++i) t.FileFormatDescriptions[i] = FileFormatInfo(i).Description;
    for (int i = 0; i < kSystemCommandCount; ++i) t.SystemCommands[i] = SystemCommand(i).Name;
    return t;
}

// The constant is named after the group, not its number. The fallback is the text already in the
// slot, so a level without a translation keeps what the previous language gave it.
void RefreshSecurityLevels(TDisplayTexts& t) {
    for (size_t i = 0; i < t.SecurityLevels.size(); ++i)
        t.SecurityLevels[i] = LangConst("STR_SEC_GROUP_" + std::string(kSecurityGroups[i].Name), t.SecurityLevels[i]);
}

// Constants are numbered by kind, from STR_PROPKIND_0 to STR_PROPKIND_16. The fallback is the
// built-in name, so unlike the security levels no text of an earlier language is left behind.
void RefreshPropertyKinds(TDisplayTexts& t) {
    for (size_t i = 0; i < t.PropertyKinds.size(); ++i)
        t.PropertyKinds[i] = LangConst("STR_PROPKIND_" + std::to_string(i), ValueKindNames[i]);
}

void RefreshYesNo(TDisplayTexts& t) {
    t.No = LangConst("STR_NO", "Ne");
    t.Yes = LangConst("STR_YES", "Ano");
    t.DataFrom = LangConst("STR_DATA_FROM", "od");
    t.DataTo = LangConst("STR_DATA_TO", "do");
}

// Formats without a translation keep the description they have.
void RefreshFileFormats(TDisplayTexts& t) { TranslateFileFormatDescriptions(LanguageManager(), t.FileFormatDescriptions); }

void RefreshSharedTexts(TDisplayTexts& t) {
    // The blank is added here, after the lookup, so translations are written without it:
    // "Hledání:" is stored as "Hledání: ".
    t.Searching = LangConst("STR_SEARCHING", "Hledání:") + " ";
    t.LoadingData = LangConst("PG_LOADINGDATA", "Načítání dat...");
    t.ViewsGroup = LangConst("STR_VIEWSGROUP", "Pohledy");
    t.Reminder = LangConst("AC_REMINDER", "Připomínka");
    t.ReminderHint = LangConst("AC_REMINDERHINT", "Nová připomínka");
    t.TargetNotAvailable = LangConst("STR_TARGET_NA", "Cíl není dostupný");
    t.CreatingForm = LangConst("PG_CREATINGFORM", "Vytváření formuláře...");
}

void RefreshTemplateHeaders(TDisplayTexts& t) {
    // The order is the column order promised in TDisplayTexts; a new column needs a larger array
    // there and its text at the same position here.
    t.TemplateHeaders = {LangConst("STR_TH_KIND", "Druh"),        LangConst("STR_TH_NAME", "Název"),
                         LangConst("STR_TH_CATHEGORY", "Kategorie"), LangConst("STR_TH_FORAPP", "Pro aplikaci"),
                         LangConst("STR_TH_SPECIAL", "Speciální"), LangConst("STR_TH_DESCR", "Popis"),
                         LangConst("STR_TH_LANGID", "Jazyk"),      LangConst("STR_TH_LOCATION", "Umístění"),
                         LangConst("STR_TH_USER", "Uživatel"),     LangConst("STR_TH_SYSTEM", "Systémová"),
                         LangConst("STR_TH_ICON", "Ikona"),        LangConst("STR_TH_VERSION", "Verze")};
}

void RefreshSystemCommands(TDisplayTexts& t) {
    for (int i = 0; i < kSystemCommandCount; ++i) {
        const std::string name(SystemCommand(i).Name);
        // FindConst is used because an entry that exists but is empty must also fall back to the
        // command's own name; testing the pointer-like result first keeps a missing entry from
        // being dereferenced.
        const auto text = LanguageManager().FindConst("CMM_system_" + name);
        t.SystemCommands[i] = text && !text->empty() ? *text : name;
    }
}

}  // namespace

TDisplayTexts& DisplayTexts() {
    // Built on the first call and kept until the process ends. A reference to it stays valid
    // across a language change and then shows the new texts, whereas copied strings keep the old
    // ones.
    static TDisplayTexts texts = MakeBuiltInTexts();
    return texts;
}

void RefreshDisplayTexts() {
    // The order is fixed: later tables may read earlier ones.
    static const std::function<void(TDisplayTexts&)> tables[] = {
        RefreshSecurityLevels, RefreshPropertyKinds, RefreshYesNo,           RefreshFileFormats,
        RefreshSharedTexts,    RefreshTemplateHeaders, RefreshSystemCommands};
    for (const auto& refresh : tables) refresh(DisplayTexts());
}

std::string SecurityLevelName(int level) {
    const auto& names = DisplayTexts().SecurityLevels;
    // The lower bound is tested before names is indexed, so level -1 or 4 gives an empty string.
    return level >= 0 && level < static_cast<int>(names.size()) ? names[level] : std::string();
}

}  // namespace kx
