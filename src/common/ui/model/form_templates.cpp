/*
 * Loads the text of a form template from the Forms folder under the application root, reading the
 * file again at each call. PlainName checks the name before it becomes part of a path.
 */
#include "common/ui/model/form_templates.h"

#include <algorithm>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/logging/errors.h"

namespace kx {
namespace {

// Dots and slashes fail, so a name cannot lead out of the folder.
bool PlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::string FormTemplatesFolder() {
    return (std::filesystem::path(GetAppRootFolder()) / "Forms").string() + "/";
}

std::string FormTemplateText(std::string_view name) {
    if (!PlainName(name)) throw EKxError("Form template name \"" + std::string(name) + "\" is not valid.");
    const std::string fileName = FormTemplatesFolder() + std::string(name) + ".dfm";
    std::string text;
    if (!LoadFileToString(text, fileName)) throw EKxError("Form template \"" + fileName + "\" not found.");
    return text;
}

}  // namespace kx
