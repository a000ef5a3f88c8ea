// The watch that spares a connection the look at its database file's path
// at every transaction: each change of the file's place is counted before
// the next check, a change elsewhere in the folder is not, and the identity
// check answers as a look at the path would.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "server/db/db_file_identity.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

TEST(DbFileWatch, CountsEveryChangeOfTheFilesPlaceAndNothingElse) {
    const struct {
        const char* name;
        std::function<void(const TempDir&)> change;
        bool counted;
        bool replaced;
    } cases[] = {
        {"another file renamed over it",
         [](const TempDir& d) {
             WriteFile(d / "new.fdb", "new");
             fs::rename(d / "new.fdb", d / "db.fdb");
         },
         true, true},
        {"removed", [](const TempDir& d) { fs::remove(d / "db.fdb"); }, true, true},
        {"renamed away", [](const TempDir& d) { fs::rename(d / "db.fdb", d / "old.fdb"); }, true, true},
        {"renamed away and another put in its place",
         [](const TempDir& d) {
             fs::rename(d / "db.fdb", d / "old.fdb");
             WriteFile(d / "db.fdb", "copy");
         },
         true, true},
        {"its rights changed", [](const TempDir& d) { ::chmod((d / "db.fdb").c_str(), 0600); }, true, false},
        {"another file of the folder written and removed",
         [](const TempDir& d) {
             WriteFile(d / "other.fdb", "x");
             fs::remove(d / "other.fdb");
         },
         false, false},
        {"nothing", [](const TempDir&) {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "db.fdb", "db");
        TDbFileIdentity opened = LocalDatabaseFileIdentity((dir / "db.fdb").string(), true);
        ASSERT_TRUE(opened.Known);
        ASSERT_NE(opened.Watch, nullptr);
        const uint64_t before = opened.Watch->Events();
        c.change(dir);
        EXPECT_EQ(opened.Watch->Events() > before, c.counted);
        EXPECT_EQ(IsDatabaseFileReplaced(opened, (dir / "db.fdb").string()), c.replaced);
    }
}

TEST(DbFileWatch, ConnectionsOfOneFileShareItsWatchAndOneGoingLeavesTheOthersWatched) {
    TempDir dir;
    WriteFile(dir / "db.fdb", "db");
    const std::string path = (dir / "db.fdb").string();
    TDbFileIdentity first = LocalDatabaseFileIdentity(path, true);
    TDbFileIdentity second = LocalDatabaseFileIdentity(path, true);
    ASSERT_NE(first.Watch, nullptr);
    EXPECT_EQ(first.Watch, second.Watch);
    first = {};
    TDbFileIdentity third = LocalDatabaseFileIdentity(path, true);
    const uint64_t before = second.Watch->Events();
    WriteFile(dir / "new.fdb", "new");
    fs::rename(dir / "new.fdb", path);
    EXPECT_GT(second.Watch->Events(), before);
    EXPECT_TRUE(IsDatabaseFileReplaced(second, path));
    EXPECT_TRUE(IsDatabaseFileReplaced(third, path));
}

// A folder above the file renamed sends the file no event: the path is
// looked up again once the interval has passed.
TEST(DbFileWatch, APathChangedAboveTheFileIsFoundWhenTheIntervalHasPassed) {
    TempDir dir;
    WriteFile(dir / "data" / "db.fdb", "db");
    const std::string path = (dir / "data" / "db.fdb").string();
    TDbFileIdentity opened = LocalDatabaseFileIdentity(path, true);
    fs::rename(dir / "data", dir / "data.old");
    WriteFile(dir / "data" / "db.fdb", "restored");
    EXPECT_TRUE(IsDatabaseFileReplaced(opened, path, opened.Looked + kDbFileLookInterval));
}

TEST(DbFileWatch, OnlyLocalPathsAreKnown) {
    EXPECT_FALSE(LocalDatabaseFileIdentity("server:/data/db.fdb", true).Known);
    EXPECT_FALSE(LocalDatabaseFileIdentity("", true).Known);
    EXPECT_FALSE(LocalDatabaseFileIdentity("/no/such/folder/db.fdb", true).Known);
}

}  // namespace
}  // namespace kx::test
