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

#include "common/logging/errors.h"
#include "common/protocol/firebird_root.h"

namespace fs = std::filesystem;

namespace kx {

namespace {

const char kReadyMarker[] = "kx-ready";
const char kSecurityDatabase[] = "security3.fdb";

// The system's settings with ours in front.
std::string OurConfig(const fs::path& systemRoot) {
    return FirebirdConfigWith(
        systemRoot,
        "# Firebird settings of Kartex processes: the system's settings with\n"
        "# ServerMode = SuperClassic, so that several processes share a database.\n"
        "ServerMode = SuperClassic\n"
        "# Every attachment has a page cache of its own in SuperClassic, and the\n"
        "# server holds hundreds of them (sessions and pool connections); the\n"
        "# file system cache below them is shared.\n"
        "DefaultDbCachePages = " + std::to_string(kAttachmentCachePages) + "\n"
        "# Accounts of the embedded engine live in a security database of ours.\n"
        "SecurityDatabase = $(root)/" + std::string(kSecurityDatabase) + "\n",
        {"ServerMode", "DefaultDbCachePages", "SecurityDatabase"});
}

// Our folder must not be writable by anyone else: it names the engine's plugins.
bool IsSafeOwnFolder(const fs::path& dir) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

fs::path BaseFolder() {
    if (const char* run = getenv("XDG_RUNTIME_DIR"); run && *run && fs::is_directory(run))
        return run;
    return fs::temp_directory_path();
}

std::string Prepare() {
    if (const char* root = getenv("KX_FIREBIRD_ROOT"); root && *root) {
        setenv("FIREBIRD", root, 1);
        return root;
    }
    fs::path systemRoot = FindFirebirdSystemRoot();
    std::string config = OurConfig(systemRoot);
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx",
                  std::hash<std::string>{}(config + systemRoot.string()));
    fs::path base = BaseFolder();
    fs::path root = base / ("kx-firebird-" + std::to_string(geteuid()) + "-" + hash);
    std::error_code ec;
    if (!(IsSafeOwnFolder(root) && fs::exists(root / kReadyMarker, ec))) {
        if (fs::exists(fs::symlink_status(root, ec)) && !IsSafeOwnFolder(root))
            throw EKxError("Unsafe Firebird root folder " + root.string());
        std::string tmpl = (base / "kx-firebird-tmp-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw EKxError("Cannot create folder in " + base.string());
        fs::path tmp = tmpl;
        try {
            BuildFirebirdRoot(tmp, systemRoot, config);
            std::ofstream(tmp / kReadyMarker) << "ready\n";
            fs::permissions(tmp, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        } catch (const std::exception& e) {
            fs::remove_all(tmp, ec);
            throw EKxError(std::string("Cannot prepare the Firebird root folder: ") + e.what());
        }
        // Another process may have won the race; its folder is as good as ours.
        if (rename(tmp.c_str(), root.c_str()) != 0) fs::remove_all(tmp, ec);
        if (!IsSafeOwnFolder(root) || !fs::exists(root / kReadyMarker, ec))
            throw EKxError("Cannot prepare the Firebird root folder " + root.string());
    }
    setenv("FIREBIRD", root.c_str(), 1);
    return root.string();
}

}  // namespace

std::string EmbeddedSecurityDatabase() {
    return (fs::path(PrepareEmbeddedFirebird()) / kSecurityDatabase).string();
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

}  // namespace kx
