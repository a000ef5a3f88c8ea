/*
 * Writes single result files below a report folder and empties that folder before a new run. Names
 * are checked before a path is built from them, and failures come back as false rather than as
 * exceptions.
 */
#include "common/templates/reports/report_files.h"

#include <algorithm>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/templates/reports/report_template.h"

namespace kx {

namespace fs = std::filesystem;

bool WriteEntryFile(const std::string& folder, std::string_view name, std::string_view data) {
    if (name.empty() || !IsContainedEntryName(name)) return false;
    std::string relative(name);
    // Outside Windows a backslash is an ordinary file name character and would not separate
    // folders.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path file = fs::path(folder) / relative;
    std::error_code ec;
    // The error is not examined here: if the folder is missing, saving the file fails and gives
    // false.
    fs::create_directories(file.parent_path(), ec);
    return SaveStreamToFile(data, file.string());
}

bool ClearFolder(const std::string& folder) {
    if (IsProtectedFolder(folder)) return false;
    std::error_code ec;
    // Read-only entries would stop the deletion: give the owner write access
    // first (links are not followed).
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    return DeleteTree(folder);
}

}  // namespace kx
