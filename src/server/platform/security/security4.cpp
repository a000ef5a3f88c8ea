// The security document of 4.x databases: read and update through the
// security engine.
#include "server/platform/platform.h"
#include "server/platform/security/security_admin.h"
#include "server/platform/security/security_engine4.h"

namespace kx {
namespace {

constexpr const char* kRequiredVersion4 = "REQUIRED VERSION 4";

bool Require4x(TPlatform& p, std::string& errorText) {
    if (p.Is4x()) return true;
    errorText = kRequiredVersion4;
    return false;
}

}  // namespace

bool TPlatform::GetSecurity(const std::string& params, std::ostream& out, std::string& errorText) {
    errorText.clear();
    return Require4x(*this, errorText) && TSecurityEngine4(*this).GetSecurity(out, params, errorText);
}

bool TPlatform::UpdateSecurity(const std::string& /*params*/, std::string_view document, std::string& errorText) {
    errorText.clear();
    return Require4x(*this, errorText) && RequireAdmin(*this, errorText) &&
           TSecurityEngine4(*this).UpdateSecurity(document, errorText);
}

}  // namespace kx
