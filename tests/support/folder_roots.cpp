/*
 * Saves an environment variable on construction, sets or removes it, and puts the old state back
 * on destruction.
 */
#include "support/folder_roots.h"

#include <stdlib.h>

namespace kx::test {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = ::getenv(name_.c_str())) old_ = old;
    if (value) {
        ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

namespace {

std::string Created(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace

// Members are destroyed in reverse order, so the variables are restored before temp_ goes; temp_
// must stay declared first, as the other initializers use it.
TestFolderRoots::TestFolderRoots()
    : program_("KX_PROGRAM_DIR", Created(temp_ / "Bin")),
      user_("KX_USER_DIR", Created(temp_ / "User")),
      common_("KX_COMMON_DIR", Created(temp_ / "Common")) {}

}  // namespace kx::test
