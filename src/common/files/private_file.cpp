#include "common/files/private_file.h"

#include <sys/stat.h>

namespace kx {
namespace {

// Keeps the bits of keep (and drops execution of a settings file).
bool KeepPermissions(const std::string& fileName, mode_t keep) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return true;
    if ((st.st_mode & 0777 & ~keep) == 0) return true;
    return ::chmod(fileName.c_str(), st.st_mode & keep & ~(S_IXUSR | S_IXGRP)) == 0;
}

}  // namespace

bool RestrictToOwner(const std::string& fileName) { return KeepPermissions(fileName, 0700); }

bool RestrictToOwnerAndGroup(const std::string& fileName) { return KeepPermissions(fileName, 0770); }

}  // namespace kx
