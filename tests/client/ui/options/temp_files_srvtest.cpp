// The client program clears the old temporary files when SIGTERM closes it,
// as the options dialog's limit says.
#include <gtest/gtest.h>

#include "client/ui/common_help_folder.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "support/folder_roots.h"
#include "support/qt/client_program.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/session_watch.h"
#include "support/temp_dir.h"
#include "temp_tree.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(OptionsDialogProgram, Kartex4ClearsOldTemporaryFilesWhenItCloses) {
    test::TestFolderRoots roots;  // the program gets the same folders under its home
    InitClientFolders();
    test::TServerProcess server;
    test::ListDatabase(server, test::FirebirdEntry("A", test::CreateSchemaDatabase(server.Root(), {}, "a.fdb")));
    ASSERT_TRUE(server.Start()) << server.Error();
    test::WriteFile(roots.user() / "Bin/Connections.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" "
                    "port=\"" + std::to_string(server.Port()) +
                        "\"><DATABASE alias=\"A\" name=\"A\" user_name=\"SYSDBA\" password=\"" +
                        ScrambleText("masterkey") + "\" loginonstart=\"1\"/></CONNECTION></CONNECTIONS>");
    test::TClientProgram program(roots.root());
    QProcess& client = program.Start();
    test::TSessionWatch watch(server.Port(), "database=A,username=sysdba,password=masterkey");
    int sessions = 0;
    test::WaitUntil([&] { return (sessions = watch.Count()) >= 2; }, 30000);
    ASSERT_EQ(sessions, 2);  // the client's and ours: it has read its options

    // The program's folders of this installation: under the key of its own
    // path, a number that may be negative (beside Bin, Langs and the like).
    std::string key;
    for (const auto& entry : fs::directory_iterator(roots.user())) {
        const std::string name = entry.path().filename().string() + "/";
        const size_t digits = name.rfind('-', 0) == 0 ? 1 : 0;
        const bool number = name.size() > digits + 1 && name.find_first_not_of("0123456789", digits) == name.size() - 1;
        if (entry.is_directory() && number && name != ClientFolders().InstallKey) key = name;
    }
    ASSERT_FALSE(key.empty());
    const std::string& ownKey = ClientFolders().InstallKey;
    const auto ofProgram = [&](std::string folder) { return folder.replace(folder.find(ownKey), ownKey.size(), key); };
    const std::string cache = ofProgram(ClientFolders().CacheFolder), reports = ofProgram(ClientFolders().ReportsFolder);
    const std::vector<test::TTempTreeFile> files = test::TempTreeFiles(cache, reports, CommonHelpFolder());
    test::WriteTempTree(files, "/");
    EXPECT_EQ(program.Terminate(client), 0);

    for (const test::TTempTreeFile& f : files) EXPECT_EQ(fs::exists(f.Path), f.Stays) << f.Path;
    EXPECT_FALSE(fs::exists(fs::path(cache) / "old"));
    EXPECT_FALSE(fs::exists(fs::path(reports) / "r1"));
}

}  // namespace
}  // namespace kx
