#include "server/platform/security/security_admin.h"

#include <array>
#include <utility>

#include "common/logging/errors.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"

namespace kx {

bool RequireAdmin(TPlatform& platform, std::string& errorText) {
    bool admin = false;
    try {
        admin = platform.IsUserAdmin();
    } catch (const std::exception&) {
        admin = false;  // a database that cannot tell grants nothing
    }
    if (!admin) errorText = kAccessDenied;
    return admin;
}

bool Require3x(TPlatform& platform, std::string& errorText) {
    if (!platform.Is4x()) return true;
    errorText = kNotSupported;
    return false;
}

std::string RowText(const XmlNode& row, std::string_view name) {
    const XmlNode node = row.child(name);
    if (!node) return {};
    std::string text = node.text();
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

std::string RowUserName(const XmlNode& row) {
    const std::string name = UpperCaseUser(RowText(row, "USER_NAME"));
    if (name.empty()) throw EKxError("Empty user name");
    if (name.size() > 31) throw EKxError("User name longer than 31 characters");
    for (unsigned char c : name)
        if (c == '"' || c < 0x20 || c == 0x7F) throw EKxError("Invalid character in a user name");
    return name;
}

bool ParseRightsTable(std::string_view name, TRightsTable& table) {
    static const std::array<std::pair<std::string_view, TRightsTable>, 5> kTables{{
        {"objects", TRightsTable::Objects},
        {"themes", TRightsTable::Themes},
        {"properties", TRightsTable::Properties},
        {"relations", TRightsTable::Relations},
        {"classes", TRightsTable::Classes},
    }};
    for (const auto& [text, value] : kTables)
        if (SameTextAscii(name, text)) {
            table = value;
            return true;
        }
    return false;
}

const TRightsStore& RightsStore(TRightsTable table) {
    static const TRightsStore kObjects{
        "SECURITY_OBJECTS", "OBJECTS", {"R_SELECT", "R_INSERT", "R_UPDATE", "R_DELETE", "R_MOVE", "R_RELS"}};
    static const TRightsStore kThemes{"SECURITY_THEMES", "THEMES", {"R_SELECT", "R_INSERT", "R_UPDATE", "R_DELETE"}};
    return table == TRightsTable::Objects ? kObjects : kThemes;
}

std::string RightsColumns(const TRightsStore& store, std::string_view alias, bool aggregated) {
    std::string out;
    for (const char* column : store.rights) {
        if (!out.empty()) out += ", ";
        const std::string value = std::string(alias) + column;
        out += aggregated ? "max(" + value + ") as " + column : value;
    }
    return out;
}

std::string FieldBytes(TIBSQL& q, std::string_view name) {
    TIBXSQLVAR& field = q.FieldByName(name);
    return field.GetIsNull() ? std::string() : field.GetAsString();
}

void WriteCDataElement(TDataSetWriter& w, std::string_view name, std::string_view type, std::string_view text) {
    w.BeginElement(name, {{"type", std::string(type)}});
    if (!text.empty()) w.WriteCData(text);
    w.EndElement(name);
}

}  // namespace kx
