#pragma once
// Moves the product's folder roots into a temporary folder for one test, by
// the environment variables that the foundation honours:
//   KX_PROGRAM_DIR = <temp>/Bin     (program folder; the installation root is <temp>)
//   KX_USER_DIR    = <temp>/User    (per-user data)
//   KX_COMMON_DIR  = <temp>/Common  (all-users data)
// The three folders are created; the previous environment comes back at the end.
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace kx::test {

// Sets (or, with nullopt, removes) one environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class TestFolderRoots {
public:
    TestFolderRoots();

    const std::filesystem::path& root() const { return temp_.path(); }
    std::filesystem::path program() const { return temp_ / "Bin"; }
    std::filesystem::path user() const { return temp_ / "User"; }
    std::filesystem::path common() const { return temp_ / "Common"; }

private:
    TempDir temp_;
    ScopedEnv program_;
    ScopedEnv user_;
    ScopedEnv common_;
};

}  // namespace kx::test
