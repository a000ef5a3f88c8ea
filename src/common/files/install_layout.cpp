#include "common/files/install_layout.h"

#include <filesystem>
#include <system_error>

#include "common/files/folders.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackage = "kartex4";

std::string Slashed(const fs::path& folder) {
    std::string text = folder.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// The prefix whose bin, lib/kartex4 or lib/kartex4/PlugIns folder holds the file.
std::optional<fs::path> PrefixOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.filename() == "PlugIns") folder = folder.parent_path();
    if (folder.filename() == "bin") return folder.parent_path();
    if (folder.filename() == kPackage && folder.parent_path().filename() == "lib")
        return folder.parent_path().parent_path();
    return std::nullopt;
}

fs::path SystemRootOf(const fs::path& prefix) {
    return prefix.filename() == "usr" ? prefix.parent_path() : prefix;
}

}  // namespace

std::optional<TInstallLayout> InstallLayoutOf(const std::string& moduleFile) {
    if (moduleFile.empty()) return std::nullopt;
    const std::optional<fs::path> prefix = PrefixOf(fs::path(moduleFile).lexically_normal());
    if (!prefix || prefix->empty()) return std::nullopt;
    std::error_code ec;
    const fs::path data = *prefix / "share" / kPackage;
    if (!fs::is_directory(data, ec)) return std::nullopt;
    const fs::path system = SystemRootOf(*prefix);
    TInstallLayout layout;
    layout.Programs = Slashed(*prefix / "bin");
    layout.Libraries = Slashed(*prefix / "lib" / kPackage);
    layout.PlugIns = layout.Libraries + "PlugIns/";
    layout.Data = Slashed(data);
    layout.Settings = Slashed(system / "etc" / kPackage);
    layout.State = Slashed(system / "var" / "lib" / kPackage);
    layout.Logs = Slashed(system / "var" / "log" / kPackage);
    layout.Runtime = Slashed(system / "run" / kPackage);
    return layout;
}

const std::optional<TInstallLayout>& InstalledLayout() {
    static const std::optional<TInstallLayout> layout = InstallLayoutOf(GetModulePath());
    return layout;
}

}  // namespace kx
