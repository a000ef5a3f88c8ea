// The server's list and settings as the administrator set them up: a save by
// root (kxdblist, the server manager, the setup library) keeps the file's
// owner, group and their permissions, so the service still reads it.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "common/protocol/server_db_list.h"
#include "common/protocol/server_ini.h"
#include "server_files.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

struct TOwner {
    uid_t Uid;
    gid_t Gid;
};

// An owner other than our own where we may hand files over (root: the
// service's user stands in as nobody; others: a group of ours that is not
// our first), else our own.
TOwner OtherOwner() {
    if (::geteuid() == 0) return {65534, 65534};
    std::vector<gid_t> groups(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
    groups.resize(static_cast<size_t>(std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
    for (gid_t g : groups)
        if (g != ::getegid()) return {::geteuid(), g};
    return {::geteuid(), ::getegid()};
}

struct stat StatOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

TSrvDatabaseEntry SecondDatabase() {
    TSrvDatabaseEntry entry;
    entry.Alias = "second";
    entry.Database = "/var/lib/kartex4/second.fdb";
    entry.Platform = "Firebird";
    entry.UserName = "SYSDBA";
    entry.SetPassword("masterkey");
    return entry;
}

TEST(ServerFileAccess, ASaveKeepsOwnerGroupAndTheirPermissionsOthersLoseTheirs) {
    struct Save {
        const char* name;
        const char* source;  // the file as the tests' server files hold it
        std::function<void(const std::string&)> save;
    };
    const Save saves[] = {
        {"conn_srv.xml", "conn_srv.xml",
         [](const std::string& f) { SaveServerDatabaseToFile(f, SecondDatabase(), "", "4050"); }},
        {"conn_srv.xml", "conn_srv.xml",
         [](const std::string& f) { EXPECT_TRUE(RemoveServerDatabaseFromFile(f, "/srv/data/UCTO.FDB", "Účetnictví")); }},
        {"ProductSrv.ini", "ProductSrv.ini",
         [](const std::string& f) { WriteServerIniValue(f, "Server", "Port", "4077"); }},
        {"ProductSrv.ini", "ProductSrv.ini",
         [](const std::string& f) {
             TServerIniSettings settings = ReadServerIniFile(f);
             settings.Port = "4078";
             WriteServerIniFile(f, settings);
         }},
    };
    struct Mode {
        mode_t before, after;
    };
    const Mode modes[] = {{0640, 0640}, {0600, 0600}, {0660, 0660}, {0644, 0640}};
    const TOwner owner = OtherOwner();
    for (const Save& save : saves) {
        for (const Mode& mode : modes) {
            test::TempDir temp;
            const fs::path file = temp / save.name;
            fs::copy_file(test::kServerFiles / save.source, file);
            ASSERT_EQ(::chown(file.c_str(), owner.Uid, owner.Gid), 0);
            ASSERT_EQ(::chmod(file.c_str(), mode.before), 0);
            const ino_t old = StatOf(file).st_ino;
            save.save(file.string());
            const struct stat st = StatOf(file);
            const std::string what = std::string(save.name) + " " + std::to_string(mode.before);
            EXPECT_NE(st.st_ino, old) << what << ": written beside the old file and renamed over it";
            EXPECT_EQ(st.st_mode & 07777, mode.after) << what;
            EXPECT_EQ(st.st_uid, owner.Uid) << what;
            EXPECT_EQ(st.st_gid, owner.Gid) << what;
        }
    }
}

}  // namespace
}  // namespace kx
