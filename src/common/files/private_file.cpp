#include "common/files/private_file.h"

#include <sys/stat.h>

namespace kx {

bool RestrictToOwner(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return true;
    if ((st.st_mode & 077) == 0) return true;
    return ::chmod(fileName.c_str(), st.st_mode & 0700 & ~S_IXUSR) == 0;
}

}  // namespace kx
