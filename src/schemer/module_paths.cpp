#include "schemer/module_paths.h"

#include <cstdlib>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/install_layout.h"
#include "schemer/setup_params.h"

namespace kx::schemer {

namespace fs = std::filesystem;

std::string LibraryFileName() { return GetModulePath(); }

std::string LibraryFolder() {
    std::string file = LibraryFileName();
    if (file.empty()) return "";
    // The command line links the setup code itself and lies among the
    // programs: the providers are in the installed libraries' folder.
    if (const auto layout = InstallLayoutOf(file)) return layout->Libraries;
    return IncludeTrailingSeparator(fs::path(file).parent_path().string());
}

std::string ProgramFileName() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ProgramFolder() {
    if (const char* dir = std::getenv("KX_PROGRAM_DIR"); dir && *dir) return IncludeTrailingSeparator(dir);
    // An installed program keeps its files with the settings, not among the programs.
    if (InstallLayoutOf(ProgramFileName())) return GetModuleFolder();
    std::string exe = ProgramFileName();
    if (exe.empty()) return "";
    return IncludeTrailingSeparator(fs::path(exe).parent_path().string());
}

std::string LogBackupFolder() {
    const char* dir = std::getenv("KX_PROGRAM_DIR");
    if (!dir || !*dir) {
        if (const auto layout = InstallLayoutOf(ProgramFileName())) return layout->Logs;
    }
    return ProgramFolder();
}

}  // namespace kx::schemer
