/*
 * Judges and derives database settings with free functions that keep no state, so they can be
 * called in any order. An alias goes through CheckDatabaseAlias, whose verdict AliasCheckHint
 * turns into text. A typed kind goes through NormalizeDbKind, which relies on DbKindIndex giving 3
 * for unknown text. A connection string is compacted before its key is looked up.
 */
#include "client/core/connections/database_rules.h"

#include "common/files/password_form.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::string_view kInvalidAliasChars = "\"*,/:;<>?\\|";
constexpr std::string_view kKinds[] = {"DATA", "SMP", "TEST"};

// Runs of blanks become one blank; no blank stays next to "=".
std::string CompactBlanks(std::string_view text) {
    std::string out;
    for (char c : TrimWhiteSpace(text)) {
        // A blank is dropped after another blank or "=", and "=" removes the blank before it:
        // "User ID  =  sa" becomes "User ID=sa".
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '=')) continue;
        if (c == '=' && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    return out;
}

}  // namespace

TAliasCheck CheckDatabaseAlias(const std::string& alias, const std::string& aliasAtStart,
                               const std::function<bool(const std::string&)>& isRegistered) {
    if (alias.empty()) return TAliasCheck::Empty;
    // An empty isRegistered skips the duplicate test. An unchanged alias skips it too but must
    // still pass the character test below.
    if (alias != aliasAtStart && isRegistered && isRegistered(alias)) return TAliasCheck::Duplicate;
    if (alias.find_first_of(kInvalidAliasChars) != std::string::npos) return TAliasCheck::InvalidChars;
    return TAliasCheck::Valid;
}

std::string AliasCheckHint(TAliasCheck check) {
    switch (check) {
        case TAliasCheck::Duplicate: return "Duplicitní název";
        case TAliasCheck::InvalidChars: return "Nepovolené znaky";
        default: return {};
    }
}

bool PasswordFitsField(std::string_view plain) { return ScrambleText(plain).size() <= 2 * kMaxPasswordChars; }

int DbKindIndex(std::string_view kind) {
    for (int i = 0; i < 3; ++i)
        if (kind == kKinds[i]) return i;
    return 3;
}

std::string DbKindText(int index) { return index >= 0 && index < 3 ? std::string(kKinds[index]) : std::string(); }

bool NormalizeDbKind(std::string_view answer, std::string& kind) {
    const std::string upper = AsciiUpperCase(TrimWhiteSpace(answer));
    // An empty answer is accepted as "no kind"; on refusal the caller's kind stays untouched.
    if (!upper.empty() && DbKindIndex(upper) == 3) return false;
    kind = upper;
    return true;
}

bool IsDirectDatabase(bool isLocal, std::string_view databaseName, std::string_view alias) {
    return isLocal && !databaseName.empty() && databaseName != alias;
}

std::string ConnectionStringValue(std::string_view text, std::string_view key) {
    const std::string compact = CompactBlanks(text);
    const std::string lower = AsciiLowerCase(compact);
    const std::string wanted = AsciiLowerCase(key) + "=";
    size_t at = 0;
    for (;;) {
        at = lower.find(wanted, at);
        if (at == std::string::npos) return {};
        // The key must start an entry or a word, so "password=" is not found inside
        // "oldpassword=". Lower-casing keeps the length, so the position found in lower also holds
        // in compact.
        if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\n') break;
        ++at;
    }
    const size_t from = at + wanted.size();
    const size_t end = compact.find_first_of(";\r\n", from);
    return compact.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace kx
