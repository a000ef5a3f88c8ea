#include "common/files/folders.h"

#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/files/file_utils.h"
#include "common/files/ini_file.h"
#include "common/files/install_layout.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

// The maker's folder and the product word of the per-product data folders
// (a build of the second product edition uses "Pavora").
constexpr std::string_view kMakerFolder = "Nordwell systems";
constexpr std::string_view kProductFolder = "Brandel4";

// An absolute, normalised folder text with a trailing '/'; empty for empty.
std::string NormalFolder(std::string_view path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(std::string(path)), ec);
    if (ec) return {};
    return IncludeTrailingSlash(p.lexically_normal().string());
}

std::string EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    return value ? NormalFolder(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path (the XDG
// rules ignore relative ones), else $HOME + fallback.
std::string XdgFolder(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return NormalFolder(value);
    std::string home = GetSpecialFolderPath(TSpecialFolder::Personal);
    return home.empty() ? std::string() : NormalFolder(home + std::string(fallback));
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return NormalFolder(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return NormalFolder(pw->pw_dir);
    return {};
}

// The all-users product folder that an installation names in Folders.ini.
std::string ConfiguredCommonFolder() {
    std::string file = GetModuleRelativeFileName("Folders.ini");
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    try {
        return NormalFolder(ExpandEnvStr(IniReadString(file, "Folders", "CommonData", "")));
    } catch (const EKxError&) {
        return {};
    }
}

std::string OverrideFor(TSpecialFolder kind) {
    switch (kind) {
        case TSpecialFolder::AppData:
        case TSpecialFolder::LocalAppData: return EnvFolder("KX_USER_DIR");
        case TSpecialFolder::CommonAppData: return EnvFolder("KX_COMMON_DIR");
        default: return {};
    }
}

// Whether addr lies in a loaded segment of the main program (the first
// object that dl_iterate_phdr reports).
bool InMainProgram(const void* addr) {
    struct Query {
        uintptr_t addr;
        bool found = false;
    } query{reinterpret_cast<uintptr_t>(addr)};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* q = static_cast<Query*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD) continue;
                uintptr_t start = info->dlpi_addr + ph.p_vaddr;
                if (q->addr >= start && q->addr < start + ph.p_memsz) q->found = true;
            }
            return 1;  // only the main program
        },
        &query);
    return query.found;
}

std::string ProgramFile() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

TClientFolders g_clientFolders;

}  // namespace

std::string ExcludeTrailingSlash(std::string_view path) {
    std::string out(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string GetSpecialFolderPath(TSpecialFolder kind) {
    if (std::string over = OverrideFor(kind); !over.empty()) return over;
    switch (kind) {
        case TSpecialFolder::AppData: return XdgFolder("XDG_CONFIG_HOME", ".config");
        case TSpecialFolder::LocalAppData: return XdgFolder("XDG_DATA_HOME", ".local/share");
        case TSpecialFolder::CommonAppData: return "/var/lib/";
        case TSpecialFolder::Personal: return HomeFolder();
        case TSpecialFolder::Desktop: {
            std::string home = HomeFolder();
            return home.empty() ? home : home + "Desktop/";
        }
    }
    return {};
}

std::string GetUserDataFolder(TSpecialFolder kind) {
    if (std::string over = OverrideFor(kind); !over.empty()) return over;
    if (kind == TSpecialFolder::CommonAppData) {
        if (std::string configured = ConfiguredCommonFolder(); !configured.empty()) return configured;
        if (const auto& layout = InstalledLayout()) return layout->State;
    }
    std::string special = GetSpecialFolderPath(kind);
    if (special.empty()) return {};
    return special + std::string(kMakerFolder) + "/" + std::string(kProductFolder) + "/";
}

std::string GetAppDataFolder() { return GetSpecialFolderPath(TSpecialFolder::AppData); }

std::string GetModulePath() {
    static const std::string path = [] {
        const void* self = reinterpret_cast<const void*>(&GetModulePath);
        if (!InMainProgram(self)) {
            Dl_info info{};
            if (::dladdr(self, &info) && info.dli_fname && info.dli_fname[0]) {
                std::error_code ec;
                fs::path lib = fs::canonical(info.dli_fname, ec);
                if (!ec) return lib.string();
            }
        }
        return ProgramFile();
    }();
    return path;
}

std::string GetModuleFolder() {
    if (std::string over = EnvFolder("KX_PROGRAM_DIR"); !over.empty()) return over;
    if (const auto& layout = InstalledLayout()) return layout->Settings;
    return NormalFolder(fs::path(GetModulePath()).parent_path().string());
}

std::string GetAppRootFolder() {
    if (EnvFolder("KX_PROGRAM_DIR").empty()) {
        if (const auto& layout = InstalledLayout()) return layout->Data;
    }
    fs::path folder(ExcludeTrailingSlash(GetModuleFolder()));
    return IncludeTrailingSlash(folder.parent_path().string());
}

std::string GetProgramsFolder() {
    if (const auto& layout = InstalledLayout()) return layout->Programs;
    return GetModuleFolder();
}

std::string GetLibraryFolder() {
    if (const auto& layout = InstalledLayout()) return layout->Libraries;
    return NormalFolder(fs::path(GetModulePath()).parent_path().string());
}

std::string GetInstallPlugInsFolder() {
    if (const auto& layout = InstalledLayout()) return layout->PlugIns;
    return GetAppRootFolder() + "PlugIns/";
}

std::string GetDefaultLogBaseFolder() {
    if (EnvFolder("KX_COMMON_DIR").empty()) {
        if (const auto& layout = InstalledLayout()) return layout->Logs;
    }
    return ExpandEnvStr(GetUserDataFolder(TSpecialFolder::CommonAppData));
}

std::string GetRuntimeFolder() {
    if (EnvFolder("KX_PROGRAM_DIR").empty()) {
        if (const auto& layout = InstalledLayout()) return layout->Runtime;
    }
    return GetModuleFolder();
}

std::string GetModuleRelativeFileName(std::string_view name) { return GetModuleFolder() + std::string(name); }

std::string GetServerIniFileName() { return GetModuleRelativeFileName("ProductSrv.ini"); }

std::string GetProductIniFileName() {
    const std::string relative = "Bin/Product.ini";
    std::string path = GetUserDataFolder(TSpecialFolder::AppData) + relative;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData) + relative;
        if (fs::is_regular_file(common, ec)) {
            // The all-users copy holds the installation's defaults; without
            // the folder the copy could never succeed for a new user.
            fs::create_directories(fs::path(path).parent_path(), ec);
            CopyFileAs(common, path, true);
        }
    }
    return path;
}

int32_t HashPathText(std::string_view text) {
    uint32_t h = 0;
    for (unsigned char b : text) h = h * 31u + b;
    return static_cast<int32_t>(h);
}

namespace {

TClientFolders ComputeClientFolders() {
    TClientFolders f;
    std::string program = GetModuleFolder() + fs::path(GetModulePath()).filename().string();
    f.InstallKey = std::to_string(HashPathText(AsciiLowerCase(program))) + "/";
    const std::string local = ExpandEnvStr(GetUserDataFolder(TSpecialFolder::LocalAppData));
    const std::string roam = ExpandEnvStr(GetUserDataFolder(TSpecialFolder::AppData));
    const std::string common = ExpandEnvStr(GetUserDataFolder(TSpecialFolder::CommonAppData));

    f.DesktopsFolder = roam + f.InstallKey + "Desktops/";
    f.CacheFolder = local + f.InstallKey + "Cache/";
    f.ReportsFolder = local + f.InstallKey + "Reports/";
    f.TemplatesFolder = local + f.InstallKey + "Templates/";
    f.LogsFolder = local + f.InstallKey + "Logs/";
    f.InstallTemplatesFolder = GetAppRootFolder() + "Templates/";
    f.TempFolder = local + f.InstallKey + "Temp/";
    f.UserPlugInsFolder = roam + "PlugIns/";
    f.CommonPlugInsFolder = common + "PlugIns/";
    f.UserScriptsFolder = roam + f.InstallKey + "Scripts/";
    f.CommonScriptsFolder = common + f.InstallKey + "Scripts/";
    return f;
}

}  // namespace

void InitClientFolders() {
    TClientFolders f = ComputeClientFolders();
    for (const std::string* folder : {&f.DesktopsFolder, &f.CacheFolder, &f.ReportsFolder, &f.TemplatesFolder,
                                      &f.LogsFolder}) {
        ForceFolder(*folder);
    }
    ForceFolder(ExpandEnvStr(GetUserDataFolder(TSpecialFolder::CommonAppData)) + "Temp/");
    for (const std::string* folder : {&f.TempFolder, &f.UserPlugInsFolder, &f.CommonPlugInsFolder,
                                      &f.UserScriptsFolder, &f.CommonScriptsFolder}) {
        ForceFolder(*folder);
    }
    g_clientFolders = std::move(f);
}

void NameClientFolders() { g_clientFolders = ComputeClientFolders(); }

const TClientFolders& ClientFolders() { return g_clientFolders; }

bool ForceFolder(std::string_view folder) {
    std::string path = ExcludeTrailingSlash(ExpandEnvStr(folder));
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::string GetTempFolder() {
    std::error_code ec;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && tmp[0] == '/') ? NormalFolder(tmp) : std::string("/tmp/");
    if (fs::is_directory(folder, ec)) return folder;
    if (!ClientFolders().TempFolder.empty()) return ClientFolders().TempFolder;
    return "/tmp/";
}

std::string ExpandEnvStr(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        size_t close = std::string_view::npos;
        size_t nameStart = 0;
        if (c == '%') {
            close = text.find('%', i + 1);
            nameStart = i + 1;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
            close = text.find('}', i + 2);
            nameStart = i + 2;
        }
        if (close != std::string_view::npos && close > nameStart) {
            std::string name(text.substr(nameStart, close - nameStart));
            if (const char* value = std::getenv(name.c_str())) {
                out += value;
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

bool GetLogFileName(bool newFile, std::string_view prefix, std::string& fileName) {
    fileName.clear();
    try {
        std::string logDir = IniReadString(GetServerIniFileName(), "Server", "LogPath", "");
        if (logDir.empty()) logDir = GetDefaultLogBaseFolder();
        if (logDir.empty()) return false;
        logDir = IncludeTrailingSlash(logDir) + "Logs/";
        if (!ForceFolder(logDir)) return false;

        std::vector<std::string> files;
        GetFilesByMask(logDir, files, std::string(prefix) + "*.log");
        auto numberOf = [](const std::string& file) {
            std::string name = ExtractFileNameNoExt(file);
            size_t bar = name.find('_');
            return WholeNumberOr(bar == std::string::npos ? name : name.substr(bar + 1), 0);
        };
        std::stable_sort(files.begin(), files.end(),
                         [&](const std::string& a, const std::string& b) { return numberOf(a) < numberOf(b); });
        const std::string head = logDir + std::string(prefix);
        if (files.empty()) {
            fileName = head + "1.log";
            return true;
        }
        int n = std::max(numberOf(files.back()), 1);
        std::error_code ec;
        while (fs::exists(head + std::to_string(n) + ".log", ec)) ++n;
        if (!newFile && n > 1) --n;
        fileName = head + std::to_string(n) + ".log";
        return true;
    } catch (const std::exception&) {
        fileName.clear();
        return false;
    }
}

bool IsProtectedFolder(std::string_view folder) {
    std::error_code ec;
    auto canonical = [&](const std::string& path) {
        fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
        return ExcludeTrailingSlash(p.lexically_normal().string());
    };
    const std::string candidate = canonical(std::string(folder));
    if (candidate.empty() || candidate == "/") return true;
    const std::string roots[] = {
        HomeFolder(),
        GetModuleFolder(),
        GetAppRootFolder(),
        GetUserDataFolder(TSpecialFolder::AppData),
        GetUserDataFolder(TSpecialFolder::LocalAppData),
        GetUserDataFolder(TSpecialFolder::CommonAppData),
    };
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        const std::string r = canonical(root);
        if (r == candidate) return true;
        if (r.size() > candidate.size() && r.compare(0, candidate.size(), candidate) == 0 &&
            r[candidate.size()] == '/') {
            return true;  // candidate contains the root
        }
    }
    return false;
}

}  // namespace kx
