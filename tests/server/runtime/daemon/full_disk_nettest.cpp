// The real KxSrv4 on a database in a small file system that a filler file
// fills while four sessions write: every write is answered (stored, or
// refused with the reason), the server answers logins and writes again once
// the filler is gone, and nothing it said it stored is lost. The file system
// is filled many times in a row: the engine's attachments used to wait on
// each other for ever in some runs only. On a disk too small for the room a
// database keeps past its end, the refusal names the room wanted and the
// room there is; and the engine's small security database keeps no room of
// a data file's size, so a small disk does not stop every login for good.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "common/text/code_pages.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::full_disk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::FbTestDb;
using test::TLineClient;
using test::TServerProcess;

constexpr int kWriters = 4;
constexpr int kFills = 20;
constexpr auto kReplyWait = 30s;
constexpr auto kLoginWait = 45s;

// A tmpfs of its own, gone with the test.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& at, const char* size) : path_(at) {
        fs::create_directories(path_);
        const std::string options = std::string("size=") + size + ",mode=0777";
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    bool mounted_ = false;
};

// Writes until the file system has no room left.
void Fill(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        disk.emplace(server.Root() / "small", "96m");
        if (!disk->Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN)";
        const std::string made = test::CreateSchemaDatabase(server.Root(), {}, "full.fdb");
        FbTestDb(FbTestDb::ExistingFile{}, made)
            .Run("create table FILLER (ID integer, WRITER integer, TXT varchar(2000));\ncommit;\n");
        database = (disk->Path() / "full.fdb").string();
        fs::copy_file(made, database);
        fs::remove(made);
        test::ListServerDatabase(server, "full", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    void TearDown() override {
        if (server.Running()) server.Stop();
    }

    bool Login(TLineClient& c, std::chrono::milliseconds wait) {
        if (!c.Connect(server.Port()) || !c.ReadLine()) return false;
        if (!c.SendLine("login password=" + test::kListedPassword + ",database=full,username=SYSDBA")) return false;
        const auto reply = c.ReadLine(wait);
        return reply && *reply == "loggedIn";
    }

    // One writer's session: inserts rows until told to stop; every insert
    // gets its reply in time. The rows it was told were stored are counted.
    void Write(int writer, std::atomic<bool>& stop, std::atomic<int>& late, std::atomic<int>& stored,
               std::atomic<int>& refused) {
        TLineClient c;
        if (!Login(c, kLoginWait)) {
            ++late;
            return;
        }
        const std::string text(1500, 'a' + writer);
        for (int id = 1; !stop; ++id) {
            c.SendLine(std::to_string(id) + " sqlExec insert into FILLER values (" + std::to_string(id) + ", " +
                       std::to_string(writer) + ", '" + text + "')");
            const auto reply = c.ReadLine(kReplyWait);
            if (!reply) {
                ++late;
                return;
            }
            if (reply->find(" rowsAffected") != std::string::npos)
                ++stored;
            else
                ++refused;
        }
    }

    int StoredRows() const {
        return std::stoi(FbTestDb(FbTestDb::ExistingFile{}, database)
                             .Query("select count(*) as N from FILLER;")
                             .at(0)
                             .at("N"));
    }

    TServerProcess server;
    std::optional<SmallFileSystem> disk;
    std::string database;
};

TEST_F(FullDisk, EveryWriteIsAnsweredAndWritingResumesOnceThereIsRoom) {
    const fs::path filler = disk->Path() / "filler";
    int answeredStored = 0;
    for (int fill = 1; fill <= kFills; ++fill) {
        std::atomic<bool> stop{false};
        std::atomic<int> late{0}, stored{0}, refused{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] { Write(w, stop, late, stored, refused); });
        // The disk fills while every writer writes; they write on until the
        // database needs room it no longer has.
        for (int i = 0; i < 200 && stored < kWriters; ++i) std::this_thread::sleep_for(50ms);
        Fill(filler);
        for (int i = 0; i < 300 && refused == 0 && late == 0; ++i) std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(500ms);
        stop = true;
        for (auto& t : writers) t.join();
        ASSERT_EQ(late, 0) << "a write got no reply within 30 s on a full disk (fill " << fill << ")";
        EXPECT_GT(refused, 0) << "the disk was not full for the writers (fill " << fill << ")";
        fs::remove(filler);

        // Every write answered as stored is there, and writing goes on.
        answeredStored += stored + 1;
        TLineClient after;
        ASSERT_TRUE(Login(after, kLoginWait)) << "no login once there was room again (fill " << fill << ")";
        EXPECT_EQ(test::Ask(after, "1 sqlExec insert into FILLER values (0, 9, 'after')").rfind("1 rowsAffected", 0),
                  0u)
            << "fill " << fill;
        ASSERT_EQ(StoredRows(), answeredStored) << "fill " << fill;
    }
}

// A disk the server meets full from its first attachment on.
class SmallDisk : public ::testing::Test {
protected:
    bool Login(TLineClient& c) {
        if (!c.Connect(server.Port()) || !c.ReadLine()) return false;
        return test::Ask(c, "login password=" + test::kListedPassword + ",database=small,username=SYSDBA") ==
               "loggedIn";
    }

    TServerProcess server;
};

// Bytes a file holds on its disk past its end.
int64_t HeldPastTheEnd(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_blocks) * 512 - static_cast<int64_t>(st.st_size);
}

TEST_F(SmallDisk, TheRefusalNamesTheRoomWantedAndTheRoomThere) {
    SmallFileSystem disk(server.Root() / "small", "40m");
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN)";
    const std::string made = test::CreateSchemaDatabase(server.Root(), {}, "small.fdb");
    FbTestDb(FbTestDb::ExistingFile{}, made).Run("create table FILLER (ID integer);\ncommit;\n");
    const std::string database = (disk.Path() / "small.fdb").string();
    fs::copy_file(made, database);
    fs::remove(made);
    const fs::path filler = disk.Path() / "filler";
    Fill(filler);
    test::ListServerDatabase(server, "small", database, test::kListedPassword);
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient c;
    ASSERT_TRUE(Login(c));
    const std::regex refused("1 commandFail .*Disk databáze je plný: databáze si drží za svým koncem 16 MB volného "
                             "místa a potřebuje z disku ještě ([0-9]+(,[0-9])?) MB, volných je ([0-9]+(,[0-9])?) MB\\. "
                             "Nic se nezapíše, dokud na disku nebude dost místa\\..*");
    std::smatch m;
    const std::string fullText = Cp1250ToUtf8(test::Ask(c, "1 sqlExec insert into FILLER (ID) values (1)"));
    ASSERT_TRUE(std::regex_match(fullText, m, refused)) << fullText;
    EXPECT_NE(m[1], "0") << fullText;
    EXPECT_EQ(m[3], "0") << fullText;
    // A part of the room freed: the refusal says how much is there now.
    fs::resize_file(filler, fs::file_size(filler) - 6 * 1024 * 1024);
    const std::string part = Cp1250ToUtf8(test::Ask(c, "1 sqlExec insert into FILLER (ID) values (1)"));
    ASSERT_TRUE(std::regex_match(part, m, refused)) << part;
    EXPECT_TRUE(m[3] == "6" || m[3].str().rfind("5,", 0) == 0 || m[3].str().rfind("6,", 0) == 0) << part;
    // Room enough: the write goes in.
    fs::remove(filler);
    EXPECT_EQ(test::Ask(c, "2 sqlExec insert into FILLER (ID) values (2)"), "2 rowsAffected 1");
}

TEST_F(SmallDisk, TheSecurityDatabaseKeepsNoRoomOfADataFilesSize) {
    // The engine's accounts on a disk with less room than a data file keeps.
    SmallFileSystem disk(server.CommonDir() / "Firebird", "10m");
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN)";
    const std::string database = test::CreateSchemaDatabase(server.Root(), {}, "small.fdb");
    test::ListServerDatabase(server, "small", database, test::kListedPassword);
    test::TServerStart start;
    start.NewAccounts = true;
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient c;
    ASSERT_TRUE(Login(c)) << server.ReadLog();
    EXPECT_EQ(test::Ask(c, "1 getDateTime").rfind("1 dateTime ", 0), 0u);
    const fs::path security = disk.Path() / "security3.fdb";
    ASSERT_TRUE(fs::exists(security));
    EXPECT_LT(HeldPastTheEnd(security), 2 * 1024 * 1024);
}

}  // namespace
}  // namespace kx::full_disk
