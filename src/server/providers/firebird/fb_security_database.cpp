#include "server/providers/firebird/fb_security_database.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "common/protocol/embedded_firebird.h"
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

void Ensure() {
    namespace fs = std::filesystem;
    const fs::path target = EmbeddedSecurityDatabase();
    std::error_code ec;
    if (fs::exists(target, ec)) return;
    // Made under a name of its own and renamed, so that a process racing us
    // never opens a half-made file.
    const fs::path tmp =
        target.parent_path() / (".security-" + std::to_string(getpid()) + ".fdb");
    fs::remove(tmp, ec);
    CreateEmptyDatabase(tmp.string());
    if (fs::exists(target, ec) || std::rename(tmp.c_str(), target.c_str()) != 0)
        fs::remove(tmp, ec);
    if (!fs::exists(target, ec)) throw FbError("Cannot create the security database");
}

}  // namespace

void EnsureSecurityDatabase() {
    if (getenv("KX_FIREBIRD_ROOT")) return;  // a prepared root brings its own
    static std::once_flag once;
    std::call_once(once, Ensure);
}

}  // namespace kx::fb
