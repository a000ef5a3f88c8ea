#pragma once
// What the security administration operations share: the administrator
// check before any change and the checks of user names.
#include <vector>
#include <string>
#include <string_view>

namespace kx {

class TDataSetWriter;
class TIBSQL;
class TPlatform;
class XmlNode;

inline constexpr const char* kNotSupported = "NOT_SUPPORTED";

// True for an administrator; else false with "Access denied".
bool RequireAdmin(TPlatform& platform, std::string& errorText);
// False with "NOT_SUPPORTED" on a 4.x database.
bool Require3x(TPlatform& platform, std::string& errorText);
// A row's USER_NAME, trimmed and upper-cased; raises EKxError when it is
// empty or no account name (over 31 characters, a quote or a control
// character).
std::string RowUserName(const XmlNode& row);
// The trimmed text of a row's child element; empty when missing.
std::string RowText(const XmlNode& row, std::string_view name);

// The records whose rights 3.x databases keep, as the client names them.
enum class TRightsTable { Objects, Themes, Properties, Relations, Classes };
// False for a name outside them (letter case ignored).
bool ParseRightsTable(std::string_view name, TRightsTable& table);

// Where the rights of a kind of record are kept: objects in SECURITY_OBJECTS,
// every other kind through themes in SECURITY_THEMES.
struct TRightsStore {
    const char* table;   // SECURITY_OBJECTS or SECURITY_THEMES
    const char* record;  // prefix of its record key columns: OBJECTS or THEMES
    std::vector<const char*> rights;  // its rights columns
};
const TRightsStore& RightsStore(TRightsTable table);
// The rights columns as a select list, each prefixed with alias ("S."),
// or as max(...) per column when aggregated.
std::string RightsColumns(const TRightsStore& store, std::string_view alias, bool aggregated = false);

// The bytes of a column; empty for NULL.
std::string FieldBytes(TIBSQL& q, std::string_view name);
// A text column element whose value stands in one CDATA section.
void WriteCDataElement(TDataSetWriter& w, std::string_view name, std::string_view type, std::string_view text);

}  // namespace kx
