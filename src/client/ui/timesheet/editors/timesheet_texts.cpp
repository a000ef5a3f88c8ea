/*
 * Turns the numbers of definition kinds, style rows, views and date macros into captions, looked
 * up through LangConst by key with a Czech text beside each. Nothing is cached, so each call asks
 * again. The two list functions call the single lookups in number order, which makes a list
 * position equal to the number; the style value conversions depend on this. A number outside the
 * known range gives a single space.
 */
#include "client/ui/timesheet/editors/timesheet_texts.h"

#include "common/language/language_manager.h"

namespace kx {

// Kinds 0 to 5 concern groups and 6 to 13 items, with 0 and 6 naming the two halves.
// BuildDefinitions switches on the same numbers (1, 4, 7 and 12), so they cannot be renumbered
// here alone.
std::string DataDefKindText(int kind) {
    switch (kind) {
    case 0: return LangConst("STR_DATADEFKIND_0", "Skupiny");
    case 1: return LangConst("STR_DATADEFKIND_1", "Výběr skupin");
    case 2: return LangConst("STR_DATADEFKIND_2", "Změna textu skupiny");
    case 3: return LangConst("STR_DATADEFKIND_3", "Smazání skupiny");
    case 4: return LangConst("STR_DATADEFKIND_4", "Vytvoření skupiny");
    case 5: return LangConst("STR_DATADEFKIND_5", "Formulář skupiny");
    case 6: return LangConst("STR_DATADEFKIND_6", "Položky");
    case 7: return LangConst("STR_DATADEFKIND_7", "Výběr položek");
    case 8: return LangConst("STR_DATADEFKIND_8", "Změna textu položky");
    case 9: return LangConst("STR_DATADEFKIND_9", "Změna času položky");
    case 10: return LangConst("STR_DATADEFKIND_10", "Přesun položky do jiné skupiny");
    case 11: return LangConst("STR_DATADEFKIND_11", "Smazání položky");
    case 12: return LangConst("STR_DATADEFKIND_12", "Vytvoření položky");
    case 13: return LangConst("STR_DATADEFKIND_13", "Formulář položky");
    default: return " ";
    }
}

// These are the captions of the rows; the values beside them come from StyleDisplayText.
std::string StylePropText(int kind) {
    switch (kind) {
    case 0: return LangConst("STR_STYLEPROP_0", "Zobrazení");
    case 1: return LangConst("STR_STYLEPROP_1", "Počáteční datum");
    case 2: return LangConst("STR_STYLEPROP_2", "Nápověda položky");
    case 3: return LangConst("STR_STYLEPROP_3", "Režim rozsahu");
    default: return " ";
    }
}

// View 0 is a choice of its own, the unspecified view, so finding its text gives 0, while -1 is
// left for a text that matches no view.
std::string ViewText(int view) {
    switch (view) {
    case 0: return LangConst("TS_VIEW_", "(neurčeno)");
    case 1: return LangConst("TS_VIEW_day", "Den");
    case 2: return LangConst("TS_VIEW_week", "Týden");
    case 3: return LangConst("TS_VIEW_month", "Měsíc");
    case 4: return LangConst("TS_VIEW_year", "Rok");
    case 5: return LangConst("TS_VIEW_timeline", "Časová osa");
    case 6: return LangConst("TS_VIEW_sheet", "Přehled");
    default: return " ";
    }
}

// The order has to agree with IndexOfDateMacro and TimeSheetDateMacro, because the index from one
// of these functions is handed to another. Swapping two cases here would show one macro and store
// a different one.
std::string DateMacroText(int index) {
    switch (index) {
    case 0: return LangConst("TS_DT$TODAY", "Dnes");
    case 1: return LangConst("TS_DT$THISWEEK", "Tento týden");
    case 2: return LangConst("TS_DT$THISMONTH", "Tento měsíc");
    case 3: return LangConst("TS_DT$THISYEAR", "Tento rok");
    case 4: return LangConst("TS_DT$NEXTWEEK", "Příští týden");
    case 5: return LangConst("TS_DT$NEXTMONTH", "Příští měsíc");
    case 6: return LangConst("TS_DT$NEXTYEAR", "Příští rok");
    case 7: return LangConst("TS_DT$PASTWEEK", "Minulý týden");
    case 8: return LangConst("TS_DT$PASTMONTH", "Minulý měsíc");
    case 9: return LangConst("TS_DT$PASTYEAR", "Minulý rok");
    default: return " ";
    }
}

std::vector<std::string> ListViewTexts() {
    std::vector<std::string> texts;
    // The upper bound is the last case of ViewText. A new view needs both changed: raising only
    // the bound would list a blank entry, adding only the case would leave the view out of the
    // drop-down.
    for (int view = 0; view <= 6; ++view) texts.push_back(ViewText(view));
    return texts;
}

// StyleChoices puts an empty entry in front of these texts, so "Dnes" is at 0 here but at 1 in the
// drop-down. InitDateValue searches this list and so needs no offset.
std::vector<std::string> ListDateMacroTexts() {
    std::vector<std::string> texts;
    for (int index = 0; index <= 9; ++index) texts.push_back(DateMacroText(index));
    return texts;
}

}  // namespace kx
