// KxSrv4 opens databases whose paths hold Czech letters and blanks, also when
// its environment gives it no locale (the test servers run with LC_ALL=C).
#include <gtest/gtest.h>

#include <filesystem>

#include "common/protocol/server_db_list.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::TLineClient;
using test::TServerProcess;

TEST(DatabasePaths, TheServerLogsInToDatabasesWhosePathsHoldCzechLettersOrBlanks) {
    struct Case {
        std::string folder, file;
    };
    // The plain ASCII case is the baseline: if it fails too, the cause is not the letters or
    // blanks in the path.
    const Case cases[] = {
        {"ascii", "plain.fdb"},
        {"čeština", "databáze.fdb"},
        {"with blanks", "my data.fdb"},
        {"složka s mezerou", "žluťoučký kůň.fdb"},
    };
    for (const Case& c : cases) {
        TServerProcess server;
        // On POSIX a path takes the bytes of a narrow string as they are, so the test's own locale
        // does not alter the folder's name.
        const std::filesystem::path folder = server.Root() / c.folder;
        std::filesystem::create_directories(folder);
        const std::string database = test::CreateSchemaDatabase(folder, {}, c.file);
        // The entry's name and password must match those in the login line below.
        test::ListDatabase(server, test::FirebirdEntry("main", database, "s3cret!"));
        // A failed ASSERT leaves the whole test, so later cases are not tried; the EXPECT on the
        // login reply lets them run.
        ASSERT_TRUE(server.Start()) << server.Error();

        TLineClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());  // greeting
        ASSERT_TRUE(client.SendLine("login database=main,username=sysdba,password=s3cret!"));
        // A missing reply compares as "<nothing>", so it fails with the path and the server's log
        // shown.
        EXPECT_EQ(client.ReadLine().value_or("<nothing>"), "loggedIn") << database << "\n" << server.ReadLog();
    }
}

}  // namespace
}  // namespace kx
