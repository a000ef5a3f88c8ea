/*
 * Maps between a parameter's type and special and its entry in the kind list, and answers which
 * controls an entry allows. The table index is the entry number throughout, so the numeric ranges
 * in the functions depend on the table's order.
 */
#include "client/ui/timesheet/dialogs/query_param_kinds.h"

#include "common/text/str_utils.h"

namespace kx {

namespace {

struct TKindEntry {
    uint8_t Type;
    const char* Special;
};
constexpr TKindEntry kKindEntries[kQueryParamKindEntries] = {
    {qptInteger, "OBJECT"},   {qptInteger, "CLASS"}, {qptInteger, "PROPERTY"}, {qptInteger, "RELATION"},
    {qptInteger, "ICON"},     {qptInteger, "THEME"}, {qptString, ""},          {qptText, ""},
    {qptInteger, ""},         {qptFloat, ""},        {qptDateTime, ""},        {qptDate, ""},
    {qptTime, ""}};

}  // namespace

int QueryParamKindIndex(const TQueryParam& param) {
    if (!param.Special.empty()) {
        // Entry 0 is not compared, as it is also the fallback: "THEME" gives 5, while "OBJECT" and
        // an unknown special both give 0.
        for (int i = 1; i <= 5; ++i)
            if (param.Special == kKindEntries[i].Special) return i;
        return 0;
    }
    // Starting at 6 skips the pickers, which are integers too; a plain integer therefore gives 8
    // and not 0.
    for (int i = 6; i < kQueryParamKindEntries; ++i)
        if (param.Type == kKindEntries[i].Type) return i;
    return -1;
}

void ApplyQueryParamKindIndex(TQueryParam& param, int index) {
    if (index < 0 || index >= kQueryParamKindEntries) return;
    param.Type = kKindEntries[index].Type;
    param.Special = kKindEntries[index].Special;
}

bool KindHasEnumerations(int index) { return !(index >= 0 && index <= 5) && index != 7; }

bool KindHasFormats(int index) { return index >= 9 && index <= 12; }

bool IsQueryParamIdentifier(std::string_view text) {
    // This also guards front() against empty text. The first letter is taken from the untrimmed
    // text, so " A1" is refused.
    if (TrimWhiteSpace(std::string(text)).empty()) return false;
    const char first = text.front();
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

}  // namespace kx
