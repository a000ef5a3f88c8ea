#include "server/providers/firebird/fb_security_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "common/protocol/embedded_firebird.h"
#include "server/db/provider_abi.h"
#include "server/providers/firebird/fb_connection.h"
#include "server/providers/firebird/fb_error.h"

namespace kx::fb {

namespace {

void CreateEmptyDatabase(const std::string& path) {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    for (auto [item, value] : {std::pair<char, std::string>{isc_dpb_utf8_filename, ""},
                               {isc_dpb_user_name, "SYSDBA"}}) {
        dpb += item;
        dpb += static_cast<char>(value.size());
        dpb += value;
    }
    // Dialect 3, as the statements of the user manager expect.
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(4);
    dpb += std::string("\x03\0\0\0", 4);
    Status st;
    isc_db_handle db = 0;
    isc_create_database(st.get(), 0, path.c_str(), &db, static_cast<short>(dpb.size()),
                        dpb.data(), 0);
    st.Check("Cannot create the security database");
    Status detach;
    isc_detach_database(detach.get(), &db);
    detach.Check("Cannot create the security database");
}

// Holds an exclusive lock on a file while it lives: processes that start at
// once make and prepare the security database one after the other.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) throw FbError("Cannot lock the security database");
        while (flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) {
                close(fd_);
                throw FbError("Cannot lock the security database");
            }
    }
    ~FileLock() { close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// The engine's user manager makes its tables with the first account; until
// then listing the accounts fails ("Install incomplete"), and two processes
// making the first accounts at once race on those tables. One account made
// and dropped at once leaves the tables behind.
void PrepareAccounts(const std::string& path) {
    Connection connection;
    connection.Attach({{"database_name", path}, {"user_name", "SYSDBA"}});
    const std::string user = "username=KX$PREPARE_" + std::to_string(getpid()) + "\r\n";
    connection.ManageUser(KX_USER_ADD, user + "password=P" + std::to_string(getpid()) + "\r\n");
    connection.ManageUser(KX_USER_DELETE, user);
    connection.Detach();
}

void Ensure() {
    namespace fs = std::filesystem;
    const fs::path target = EmbeddedSecurityDatabase();
    const fs::path ready = target.parent_path() / (target.filename().string() + ".ready");
    std::error_code ec;
    if (fs::exists(ready, ec)) return;
    FileLock lock(target.string() + ".lock");
    if (fs::exists(ready, ec)) return;  // made while we waited
    if (!fs::exists(target, ec)) {
        // Made under a name of its own, so that no process ever opens a half-made file.
        const fs::path tmp = target.parent_path() / (".security-" + std::to_string(getpid()) + ".fdb");
        fs::remove(tmp, ec);
        // An earlier version kept the accounts in its temporary root: they stay.
        const std::string earlier = EarlierEmbeddedSecurityDatabase();
        if (earlier.empty())
            CreateEmptyDatabase(tmp.string());
        else if (!fs::copy_file(earlier, tmp, ec))
            throw FbError("Cannot take over the security database " + earlier);
        if (std::rename(tmp.c_str(), target.c_str()) != 0) {
            fs::remove(tmp, ec);
            throw FbError("Cannot create the security database");
        }
    }
    PrepareAccounts(target.string());
    std::ofstream(ready) << "ready\n";
    if (!fs::exists(ready, ec)) throw FbError("Cannot create the security database");
}

}  // namespace

void EnsureSecurityDatabase() {
    // A prepared root brings its own (an empty setting names none, as for the root).
    if (const char* root = getenv("KX_FIREBIRD_ROOT"); root && *root) return;
    static std::once_flag once;
    std::call_once(once, Ensure);
}

}  // namespace kx::fb
