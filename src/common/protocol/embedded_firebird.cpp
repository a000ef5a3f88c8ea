#include "common/protocol/embedded_firebird.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/files/folders.h"
#include "common/logging/errors.h"
#include "common/protocol/firebird_root.h"

namespace fs = std::filesystem;

namespace kx {

namespace {

const char kReadyMarker[] = "kx-ready";
const char kSecurityDatabase[] = "security3.fdb";
const char kRootPrefix[] = "kx-firebird-";

// The accounts outlive the engine's root: they are kept with the data of
// all users, or of this user where that folder is not ours to write.
fs::path SecurityFolder() {
    std::string tried;
    for (TSpecialFolder kind : {TSpecialFolder::CommonAppData, TSpecialFolder::LocalAppData}) {
        const std::string data = ExpandEnvStr(GetUserDataFolder(kind));
        if (data.empty()) continue;
        const fs::path folder = fs::path(data) / "Firebird";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (fs::is_directory(folder, ec) && access(folder.c_str(), W_OK) == 0) {
            // The accounts' password hashes are no one else's business.
            fs::permissions(folder, fs::perms::owner_all, ec);
            return folder;
        }
        tried += " " + folder.string();
    }
    throw EKxError("Cannot create the folder of the Firebird accounts:" + tried);
}

// The system's settings with ours in front.
std::string OurConfig(const fs::path& systemRoot, const fs::path& securityDatabase) {
    return FirebirdConfigWith(
        systemRoot,
        "# Firebird settings of Kartex processes: the system's settings with\n"
        "# ServerMode = SuperClassic, so that several processes share a database.\n"
        "ServerMode = SuperClassic\n"
        "# Every attachment has a page cache of its own in SuperClassic, and the\n"
        "# server holds hundreds of them (sessions and pool connections); the\n"
        "# file system cache below them is shared.\n"
        "DefaultDbCachePages = " + std::to_string(kAttachmentCachePages) + "\n"
        "# Accounts of the embedded engine live in a security database of ours,\n"
        "# kept with the data of the programs.\n"
        "SecurityDatabase = " + securityDatabase.string() + "\n",
        {"ServerMode", "DefaultDbCachePages", "SecurityDatabase"});
}

// A folder only we can write, named by no one else: it names the engine's plugins.
bool IsSafeOwnFolder(const fs::path& dir) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

std::string UserTag() { return kRootPrefix + std::to_string(geteuid()); }

// Where the root may go: the session's runtime folder, else the temporary
// folder when it is ours alone, else a folder of ours inside the shared
// one. Another user may have made that folder first; then one of an
// unpredictable name serves this process.
fs::path BaseFolder() {
    if (const char* run = getenv("XDG_RUNTIME_DIR"); run && *run && IsSafeOwnFolder(run)) return run;
    const fs::path temp = fs::temp_directory_path();
    if (IsSafeOwnFolder(temp)) return temp;
    const fs::path own = temp / UserTag();
    mkdir(own.c_str(), 0700);  // or made before, by us or by someone else
    if (IsSafeOwnFolder(own)) return own;
    std::string tmpl = (temp / (UserTag() + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw EKxError("Cannot create folder in " + temp.string());
    return tmpl;
}

// Builds the root in a new folder beside the final one and moves it there
// in one step; the folder that ends up under the final name is the root.
void BuildRoot(const fs::path& base, const fs::path& root, const fs::path& systemRoot,
               const std::string& config) {
    std::string tmpl = (base / (std::string(kRootPrefix) + "tmp-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw EKxError("Cannot create folder in " + base.string());
    const fs::path tmp = tmpl;
    std::error_code ec;
    try {
        BuildFirebirdRoot(tmp, systemRoot, config);
        std::ofstream(tmp / kReadyMarker) << "ready\n";
        fs::permissions(tmp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    } catch (const std::exception& e) {
        fs::remove_all(tmp, ec);
        throw EKxError(std::string("Cannot prepare the Firebird root folder: ") + e.what());
    }
    // Another process may have won the race; its folder is as good as ours.
    if (rename(tmp.c_str(), root.c_str()) != 0) fs::remove_all(tmp, ec);
}

bool IsReadyRoot(const fs::path& root) {
    std::error_code ec;
    return IsSafeOwnFolder(root) && fs::exists(root / kReadyMarker, ec);
}

std::string Prepare() {
    if (const char* root = getenv("KX_FIREBIRD_ROOT"); root && *root) {
        setenv("FIREBIRD", root, 1);
        return root;
    }
    fs::path systemRoot = FindFirebirdSystemRoot();
    std::string config = OurConfig(systemRoot, SecurityFolder() / kSecurityDatabase);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx",
                  std::hash<std::string>{}(config + systemRoot.string()));
    fs::path base = BaseFolder();
    fs::path root = base / (UserTag() + "-" + hash);
    if (!IsReadyRoot(root)) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(root, ec)) && !IsSafeOwnFolder(root))
            throw EKxError("Unsafe Firebird root folder " + root.string());
        BuildRoot(base, root, systemRoot, config);
        if (!IsReadyRoot(root)) throw EKxError("Cannot prepare the Firebird root folder " + root.string());
    }
    setenv("FIREBIRD", root.c_str(), 1);
    return root.string();
}

// Security databases that earlier versions kept in their roots, whose
// names named the user, in the runtime folder (the temporary one without).
std::vector<fs::path> EarlierSecurityDatabases() {
    std::vector<fs::path> found;
    fs::path base = fs::temp_directory_path();
    if (const char* run = getenv("XDG_RUNTIME_DIR"); run && *run && fs::is_directory(run)) base = run;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        if (!entry.path().filename().string().starts_with(UserTag() + "-") || !IsSafeOwnFolder(entry.path()))
            continue;
        const fs::path file = entry.path() / kSecurityDatabase;
        struct stat st;
        if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) found.push_back(file);
    }
    return found;
}

}  // namespace

std::string EmbeddedSecurityDatabase() {
    PrepareEmbeddedFirebird();
    static const std::string file = (SecurityFolder() / kSecurityDatabase).string();
    return file;
}

std::string EarlierEmbeddedSecurityDatabase() {
    std::string newest;
    fs::file_time_type newestTime;
    for (const fs::path& file : EarlierSecurityDatabases()) {
        std::error_code ec;
        const auto time = fs::last_write_time(file, ec);
        if (!ec && (newest.empty() || time > newestTime)) {
            newest = file.string();
            newestTime = time;
        }
    }
    return newest;
}

std::string PrepareEmbeddedFirebird() {
    static std::once_flag once;
    static std::string root;
    static std::string error;
    std::call_once(once, [] {
        try {
            root = Prepare();
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    if (!error.empty()) throw EKxError(error);
    return root;
}

bool IsEmbeddedDatabase(std::string_view database) {
    if (database.find(':') == std::string_view::npos) return true;
    return database.size() > 2 && database[1] == ':' && (database[2] == '\\' || database[2] == '/');
}

}  // namespace kx
