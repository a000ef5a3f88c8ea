#include "manager/about_components.h"

#include <algorithm>
#include <filesystem>

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

bool IsLibrary(const fs::path& file) { return file.extension() == ".so"; }

bool IsProgram(const fs::directory_entry& entry) {
    std::error_code ec;
    const fs::perms perms = entry.status(ec).permissions();
    return !ec && (perms & fs::perms::owner_exec) != fs::perms::none;
}

bool Skipped(const fs::path& file, const std::vector<std::string>& skip) {
    std::error_code ec;
    for (const std::string& other : skip)
        if (fs::equivalent(file, other, ec)) return true;
    return false;
}

}  // namespace

std::vector<std::string> ComponentFiles(const std::string& programFolder, const std::vector<std::string>& skip) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(programFolder, ec)) {
        if (!entry.is_regular_file(ec) || !(IsLibrary(entry.path()) || IsProgram(entry))) continue;
        if (!Skipped(entry.path(), skip)) files.push_back(entry.path().string());
    }
    std::vector<std::string> platforms;
    for (auto it = fs::recursive_directory_iterator(fs::path(programFolder) / "Platforms", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && IsLibrary(it->path())) platforms.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    std::sort(platforms.begin(), platforms.end());
    files.insert(files.end(), platforms.begin(), platforms.end());
    return files;
}

}  // namespace kx::mngr
