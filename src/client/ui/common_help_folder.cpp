#include "client/ui/common_help_folder.h"

#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/text/str_utils.h"

namespace kx {

std::string CommonHelpFolder() {
    namespace fs = std::filesystem;
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData);
    if (common.empty()) return {};
    std::error_code ec;
    const fs::path full = fs::absolute(ExpandEnvStr(common), ec);
    return IncludeTrailingSlash((ec ? fs::path(common) : full).lexically_normal().string()) + "Help/";
}

}  // namespace kx
