// kxdblist run as a program in a temporary installation: the port of a new
// CONNECTION comes from ProductSrv.ini, and an entry without a user is
// refused without touching the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/files/atomic_file.h"
#include "common/files/process_utils.h"
#include "common/protocol/server_db_list.h"
#include "common/xml/xml_document.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

fs::path Program() { return fs::path(KX_BINARY_DIR) / "bin" / "kxdblist"; }

uint32_t RunKxdblist(const std::vector<std::string>& args) {
    std::vector<std::string> argv{Program().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    TChildProcess child;
    if (child.Start({argv, {}, -1}) != 0) return 255;
    child.Wait();
    return child.ExitCode();
}

std::string ConnectionPort(const fs::path& list) {
    const XmlDocument doc = XmlDocument::LoadFile(list.string());
    for (XmlNode connection : doc.root().children("CONNECTION"))
        if (connection.attr("server") == "localhost") return connection.attr("port");
    return "<none>";
}

TEST(Kxdblist, WritesTheConfiguredPortAndRefusesAnEntryWithoutAUser) {
    struct Case {
        const char* name;
        std::optional<std::string> settings;  // ProductSrv.ini
        std::optional<std::string> list;      // conn_srv.xml before the run
        std::vector<std::string> args;
        uint32_t exitCode;
        std::string port;  // of the localhost CONNECTION afterwards ("" : no list)
        std::string user;  // of the entry "main" afterwards
    };
    const std::string other =
        "<CONNECTIONS><CONNECTION server=\"localhost\" port=\"5000\">"
        "<DATABASE alias=\"old\" name=\"/db/old.fdb\" user_name=\"SYSDBA\"/></CONNECTION></CONNECTIONS>";
    const Case cases[] = {
        {"port of the settings", "[Server]\r\nPort=4123\r\n", {}, {"main", "/db/a.fdb"}, 0, "4123", "SYSDBA"},
        {"no settings: the default port", {}, {}, {"main", "/db/a.fdb", "BOB"}, 0, "4050", "BOB"},
        {"an existing CONNECTION keeps its port", "[Server]\r\nPort=4123\r\n", other, {"main", "/db/a.fdb"}, 0,
         "5000", "SYSDBA"},
        {"empty user", "[Server]\r\nPort=4123\r\n", {}, {"main", "/db/a.fdb", ""}, 2, "", ""},
        {"blank user", {}, other, {"main", "/db/a.fdb", "  ", "Records"}, 2, "5000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolderRoots roots;
        test::ScopedEnv password("KX_DB_PASSWORD", std::string("s3cret!"));
        const fs::path list = roots.program() / "conn_srv.xml";
        if (c.settings) WriteFileAtomic(roots.program() / "ProductSrv.ini", *c.settings);
        if (c.list) WriteFileAtomic(list, *c.list);

        EXPECT_EQ(RunKxdblist(c.args), c.exitCode);
        if (c.port.empty()) {
            EXPECT_FALSE(fs::exists(list));
            continue;
        }
        EXPECT_EQ(ConnectionPort(list), c.port);
        const auto entry = FindServerDatabase(ReadServerDbListFile(list.string()), "main");
        if (c.user.empty()) {
            EXPECT_FALSE(entry);
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->UserName, c.user);
        EXPECT_EQ(entry->PlainPassword(), "s3cret!");
    }
}

}  // namespace
}  // namespace kx
