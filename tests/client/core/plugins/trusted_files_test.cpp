// Shared code is loaded only from folders and files that belong to the user
// (or root) and that no one else may write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "client/core/plugins/trusted_files.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The ASSERT leaves only this helper, not the calling test. The mode is set with chmod after
// creation because the umask would take bits away from a mode given to a new file.
void Touch(const std::filesystem::path& file, mode_t mode) {
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    chmod(file.c_str(), mode);
}

TEST(TrustedFiles, OnlyOwnFilesThatNoOneElseMayWrite) {
    test::TempDir dir;
    const auto folder = dir.path() / "plugins";
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0755);
    Touch(folder / "a.so", 0644);
    // 0666 lets everyone write and 0664 lets the group write. Both count as writable by others,
    // although only the first grants it to all users.
    Touch(folder / "b.so", 0666);
    Touch(folder / "c.so", 0664);
    Touch(folder / "d.so", 0644);
    bool foreign = false;
    // Giving a file to another owner needs root, so it is tried only then, and foreign stays false
    // where chown fails.
    if (geteuid() == 0) foreign = chown((folder / "d.so").c_str(), 65534, 65534) == 0;
    std::vector<std::string> refused;
    const auto files = TrustedFolderFiles(folder.string(), refused);
    ASSERT_EQ(files, std::vector<std::string>{(folder / "a.so").string()} ) << refused.size();
    ASSERT_EQ(refused.size(), foreign ? 3u : 2u);
    EXPECT_NE(refused[0].find("writable by other users"), std::string::npos);
    if (foreign) EXPECT_NE(refused[2].find("owned by another user"), std::string::npos);
}

TEST(TrustedFiles, AFolderOthersMayWriteGivesNothing) {
    test::TempDir dir;
    const auto folder = dir.path() / "scripts";
    std::filesystem::create_directory(folder);
    Touch(folder / "s.pas", 0644);
    // The script itself has a good mode, yet the open folder alone rules it out. The single
    // refusal names the folder and not the file.
    chmod(folder.c_str(), 0777);
    std::vector<std::string> refused;
    EXPECT_TRUE(TrustedFolderFiles(folder.string(), refused).empty());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], folder.string() + ": writable by other users");
    // Emptied so that the next check sees the second call alone: a missing folder yields no files
    // and is not reported as a refusal either.
    refused.clear();
    EXPECT_TRUE(TrustedFolderFiles((dir.path() / "missing").string(), refused).empty());
    EXPECT_TRUE(refused.empty());
}

}  // namespace
}  // namespace kx
