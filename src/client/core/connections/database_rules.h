#pragma once
// What the database dialog and the database-kind change decide, apart from
// their widgets: the alias check, the password that fits its stored field,
// the database kinds and the values of a connection string.
#include <functional>
#include <string>
#include <string_view>

namespace kx {

enum class TAliasCheck { Valid, Empty, Duplicate, InvalidChars };

// aliasAtStart: the alias when the dialog opened (an unchanged alias is never
// a duplicate); isRegistered: whether the alias is registered on the server.
TAliasCheck CheckDatabaseAlias(const std::string& alias, const std::string& aliasAtStart,
                               const std::function<bool(const std::string&)>& isRegistered);
// The hint shown at the alias: "Duplicitní název", "Nepovolené znaky" or "".
std::string AliasCheckHint(TAliasCheck check);

// The stored password field holds 50 hexadecimal digits: 25 characters.
inline constexpr size_t kMaxPasswordChars = 25;
// The typed password fits the stored field whole (a longer one is refused,
// never cut).
bool PasswordFitsField(std::string_view plain);

// Database kinds of the kind list: 0 "DATA", 1 "SMP", 2 "TEST", 3 other.
int DbKindIndex(std::string_view kind);
std::string DbKindText(int index);  // "" for 3 and anything else
// The answer of the kind input upper-cased, when it is one of the kinds the
// server knows ("DATA", "SMP", "TEST" or empty); false for anything else.
bool NormalizeDbKind(std::string_view answer, std::string& kind);

// A database given directly: the dialog's direct check box starts checked.
bool IsDirectDatabase(bool isLocal, std::string_view databaseName, std::string_view alias);

// The value of key in a connection string ("User ID", "Password"): blanks
// around "=" and runs of blanks are ignored, the key's case too; the value
// runs to the next CR, LF or ";". "" when the key is missing.
std::string ConnectionStringValue(std::string_view text, std::string_view key);

}  // namespace kx
