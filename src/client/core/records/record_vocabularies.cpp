/*
 * Turns stored texts into the small numbers the client works with, by range-checked parsing or by
 * search in the constant tables. Bad input gives a default, except for rights groups, where it
 * raises EConvertError.
 */
#include "client/core/records/record_vocabularies.h"

#include <string>

#include "common/text/whole_number.h"

namespace kx {

namespace {

// The fallback need not lie in 0..last. With last = 16, "16" gives 16, while "17" and "-1" give
// the fallback.
int NumberInRange(std::string_view text, int last, int fallback) {
    int32_t n = 0;
    return ParseWholeNumber(text, n) && n >= 0 && n <= last ? n : fallback;
}

// The field is a pointer to member, so one search serves both codes and display names.
template <class Field>
int GroupOf(std::string_view text, Field field, std::string_view what) {
    if (text.empty()) return 0;
    for (size_t i = 0; i < kSecurityGroups.size(); ++i)
        if (kSecurityGroups[i].*field == text) return static_cast<int>(i);
    throw EConvertError(std::string(what) + " - unknown input " + std::string(text));
}

}  // namespace

uint8_t StrToArrayFlag(std::string_view text) {
    // The comparisons admit one-character texts only, so the first digit is the whole value; "01"
    // gives 0.
    return (text == "1" || text == "2" || text == "3") ? static_cast<uint8_t>(text[0] - '0') : 0;
}

int StrToValueKind(std::string_view text) { return NumberInRange(text, 16, 0); }

int StrToSpecialKind(std::string_view text) { return NumberInRange(text, 4, 0); }

int StrToValuePart(std::string_view text) {
    if (text == "display") return 0;
    if (text == "data_to") return 2;
    if (text == "extension") return 3;
    return 1;
}

int SecureGroupFromStr(std::string_view code) {
    return GroupOf(code, &TSecurityGroup::Name, "SecureGroupFromStr");
}

int SecureGroupFromNameStr(std::string_view displayName) {
    return GroupOf(displayName, &TSecurityGroup::DisplayName, "SecureGroupFromNameStr");
}

int StrToDataKind(std::string_view text, int fallback) {
    return NumberInRange(text, static_cast<int>(DataKindNames.size()) - 1, fallback);
}

int DataKindFromName(std::string_view name, int fallback) {
    for (size_t i = 0; i < DataKindNames.size(); ++i)
        if (DataKindNames[i] == name) return static_cast<int>(i);
    return fallback;
}

}  // namespace kx
