/*
 * Switches the process to a Czech locale for the lifetime of an object, first with what the system
 * offers and otherwise with a copy compiled into the build tree.
 */
#include "support/comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kx::test {
namespace {

constexpr const char* kLocale = "cs_CZ.UTF-8";

bool Use() { return std::setlocale(LC_ALL, kLocale) != nullptr; }

// Compiles the locale into <build>/test_locales once; parallel tests each
// compile into a folder of their own and the first rename wins.
bool CompileIntoBuildTree(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(KX_BINARY_DIR) / "test_locales";
    const fs::path target = root / kLocale;
    std::error_code ec;
    if (!fs::exists(target / "LC_NUMERIC")) {
        const fs::path scratch = root / ("tmp." + std::to_string(getpid()));
        fs::create_directories(scratch, ec);
        const std::string cmd = "localedef -i cs_CZ -f UTF-8 '" + (scratch / kLocale).string() + "' >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        // If another test was first, this rename fails on its filled folder and the error is
        // ignored; what counts is whether the target exists afterwards.
        if (fs::exists(scratch / kLocale / "LC_NUMERIC")) fs::rename(scratch / kLocale, target, ec);
        fs::remove_all(scratch, ec);
        if (!fs::exists(target / "LC_NUMERIC")) {
            error = "localedef failed (" + std::to_string(rc) + "); install the package 'locales'";
            return false;
        }
    }
    // Must be set before the second Use(), which finds the compiled locale through it.
    setenv("LOCPATH", root.c_str(), 1);
    return true;
}

}  // namespace

CommaLocale::CommaLocale() {
    active_ = Use() || (CompileIntoBuildTree(error_) && Use());
    if (!active_ && error_.empty()) error_ = std::string("setlocale failed for ") + kLocale;
}

// Goes back to "C", not to whatever locale was set before.
CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace kx::test
