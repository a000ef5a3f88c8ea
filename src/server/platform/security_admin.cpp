#include "server/platform/security_admin.h"

#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "server/platform/object_rights.h"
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

}  // namespace kx
