// The number of a session's journal in a month's folder that already holds
// thousands of journals, through the real KxSrv4: the login takes the next
// free number without reading the folder's listing (watched with inotify),
// and no entry of that name, whatever it is, is written through or reused.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files/file_utils.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Ask;
using test::TLineClient;
using test::TServerProcess;

// Watches a folder for reads of the folder itself: opening it to list it
// and reading its entries come as events without a name.
class TFolderListingWatch {
public:
    explicit TFolderListingWatch(const fs::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~TFolderListingWatch() { ::close(fd_); }
    bool Valid() const { return fd_ >= 0; }

    // How many times the folder was opened or read since the watch began.
    int Listings() {
        int count = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if ((event->mask & IN_ISDIR) != 0 && event->len == 0) ++count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int fd_ = -1;
};

TEST(JournalNumbers, ALoginInAFullFolderTakesTheNextFreeNumberWithoutListingIt) {
    TServerProcess server;
    test::ListServerDatabase(server, "main", test::CreateSchemaDatabase(server.Root()), test::kListedPassword);
    ASSERT_TRUE(server.Start()) << server.Error();

    // A month of an office: the administrator's journals, other users', and
    // at the next numbers a folder and a link that points out of the folder.
    constexpr int kOwn = 3000;
    const fs::path folder = test::JournalFile(server, "SYSDBA").parent_path();
    fs::create_directories(folder);
    for (int n = 1; n <= kOwn; ++n) test::WriteFile(test::JournalFile(server, "SYSDBA", n), "old");
    for (int n = 1; n <= 5000; ++n) test::WriteFile(folder / ("CLERK" + std::to_string(n % 50) + "_" + std::to_string(n) + ".log"), "");
    fs::create_directory(test::JournalFile(server, "SYSDBA", kOwn + 1));
    const fs::path outside = server.Root() / "outside.log";
    fs::create_symlink(outside, test::JournalFile(server, "SYSDBA", kOwn + 2));

    TFolderListingWatch watch(folder);
    ASSERT_TRUE(watch.Valid());
    const std::string login = "login database=main,username=SYSDBA,password=" + test::kListedPassword;
    for (int session = 0; session < 2; ++session) {
        TLineClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, login).substr(0, 8), "loggedIn");
        EXPECT_EQ(Ask(client, "logout"), "loggedOut");
    }
    EXPECT_EQ(watch.Listings(), 0) << "the folder was listed";

    for (int n : {kOwn + 3, kOwn + 4}) {
        std::string journal;
        EXPECT_TRUE(LoadFileToString(journal, test::JournalFile(server, "SYSDBA", n).string())) << n;
        EXPECT_NE(journal.find(";3;1;Uživatel přihlášen [Database:"), std::string::npos) << n << "\n" << journal;
    }
    std::string old;
    EXPECT_TRUE(LoadFileToString(old, test::JournalFile(server, "SYSDBA", kOwn).string()));
    EXPECT_EQ(old, "old");
    EXPECT_TRUE(fs::is_directory(test::JournalFile(server, "SYSDBA", kOwn + 1)));
    EXPECT_FALSE(fs::exists(outside)) << "a journal was written through the link";
    EXPECT_FALSE(fs::exists(test::JournalFile(server, "SYSDBA", kOwn + 5)));
}

}  // namespace
}  // namespace kx
