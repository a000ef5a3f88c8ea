/*
 * Decides by owner and write permission which files of a folder may be loaded. The folder is
 * judged first and then each regular file in it, by the same test.
 */
#include "common/files/trusted_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace kx {

std::string UntrustedReason(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "cannot be read";
    if (S_ISLNK(st.st_mode)) {
        // A link counts as what it points at, and the link itself must be ours too.
        if (st.st_uid != 0 && st.st_uid != geteuid()) return "owned by another user";
        // Replaces the link's data with its target's, so the owner and mode checks below judge the
        // target. The link's own mode is not tested.
        if (stat(path.c_str(), &st) != 0) return "cannot be read";
    }
    if (st.st_uid != 0 && st.st_uid != geteuid()) return "owned by another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by other users";
    return {};
}

std::vector<std::string> TrustedFolderFiles(const std::string& folder, std::vector<std::string>& refused) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    if (std::string why = UntrustedReason(folder); !why.empty()) {
        refused.push_back(folder + ": " + why);
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // This follows links, so a link to a regular file reaches the check too.
        if (!entry.is_regular_file(ec)) continue;
        const std::string path = entry.path().string();
        if (std::string why = UntrustedReason(path); !why.empty())
            refused.push_back(path + ": " + why);
        else
            files.push_back(path);
    }
    // Directory order is unspecified; sorting makes the load order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace kx
