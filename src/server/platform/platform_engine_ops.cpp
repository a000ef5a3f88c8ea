// The platform's sheet, search and column operations: served on 4.x
// databases by the engines through their hooks.
#include <ostream>

#include "server/platform/engine_hooks.h"
#include "server/platform/platform.h"
#include "server/platform/security/security_admin.h"

namespace kx {

// Forwards the sheet, search and column operations to the functions held in EngineHooks(), passing
// the platform itself as the first argument. Each method takes the same path: it refers to its
// hook, refuses with kNotSupported when the database is not 4.x or the hook is empty, and
// otherwise returns the hook's own result. On a refusal only the error text is written; the stream
// and the other outputs stay as the caller passed them.
bool TPlatform::GetObjectsSheet(const std::string& templateStream, const std::string& params, std::string& name,
                                std::string& fields, std::ostream& out, std::string& errorText,
                                std::string& warning) {
    const auto& hook = EngineHooks().ObjectsSheet;
    if (!Is4x() || !hook) {
        errorText = kNotSupported;
        return false;
    }
    return hook(*this, templateStream, params, name, fields, out, errorText, warning);
}

bool TPlatform::GetInlineObjectsSheet(const std::string& templateStream, const std::string& params,
                                      const std::string& anchor, const std::string& subtitle, std::string& name,
                                      std::string& fields, std::ostream& out, std::string& errorText,
                                      std::string& warning) {
    const auto& hook = EngineHooks().InlineObjectsSheet;
    // A 4.x database is not enough by itself: an unset hook gives the same refusal, so callers
    // cannot tell the two cases apart by the text.
    if (!Is4x() || !hook) {
        errorText = kNotSupported;
        return false;
    }
    return hook(*this, templateStream, params, anchor, subtitle, name, fields, out, errorText, warning);
}

bool TPlatform::Search(std::ostream& out, const std::string& params, std::string& errorText) {
    const auto& hook = EngineHooks().Search;
    if (!Is4x() || !hook) {
        errorText = kNotSupported;
        return false;
    }
    return hook(*this, params, out, errorText);
}

bool TPlatform::GetFilterAvailableColumns(std::ostream& out, std::string& errorText) {
    const auto& hook = EngineHooks().FilterAvailableColumns;
    if (!Is4x() || !hook) {
        errorText = kNotSupported;
        return false;
    }
    return hook(*this, out, errorText);
}

}  // namespace kx
