/*
 * Builds the version texts from the program's version data and from the provider libraries found
 * on disk.
 */
#include "server/app/window/server_versions.h"

#include <filesystem>

#include "server/db/db_library.h"

namespace kx {

std::string ServerVersionText(const TVersionInfo& program) {
    return program.GetProductName() + " " + program.GetFileVersion();
}

std::string DriverVersionsText(const std::string& programFolder) {
    std::string text;
    for (const char* name : {"sqlgate_firebird.dll", "sqlgate_mssql.dll"}) {
        const std::filesystem::path file = std::filesystem::path(programFolder) / NativeLibraryName(name);
        std::error_code ec;
        // A missing library is left out of the text, and the error code overload makes a failed
        // lookup count as missing instead of throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        text += std::string(name) + " - " + TVersionInfo(file.string()).GetFileVersion() + "\n";
    }
    return text;
}

}  // namespace kx
