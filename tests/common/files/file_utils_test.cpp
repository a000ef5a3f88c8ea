#include "common/files/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::TestFolderRoots;
using test::WriteFile;

std::vector<std::string> Names(const TFileList& list, const fs::path& base) {
    std::vector<std::string> names;
    for (const std::string& f : list) names.push_back(fs::path(f).lexically_relative(base).string());
    return names;
}

TEST(FileUtils, MatchesFileMask) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"a.xml", "*.xml", true},    {"A.XML", "*.xml", true},     {"a.xml", "*.XML", true},
        {"a.xmlx", "*.xml", false},  {"noext", "*.*", true},       {"noext", "", true},
        {"KxSched_12.log", "KxSched_*.log", true},                 {"KxTxt_1.log", "KxSched_*.log", false},
        {"ab", "a?", true},          {"a", "a?", false},           {"abc", "a*c*", true},
        {"aXbXc", "a*b*c", true},    {"aXbX", "a*b*c", false},     {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileUtils, TreeSearchListsDeepestFilesFirst) {
    TempDir t;
    for (const char* f : {"top.txt", "b/mid.txt", "b/c/deep.txt", "a/first.txt", "a/skip.bin"}) WriteFile(t / f, "x");
    fs::create_directories(t / "link-target");
    WriteFile(t / "link-target/outside.txt", "x");
    fs::create_directory_symlink(t / "link-target", t / "b/c/loop");

    TFileList list;
    GetFilesByMaskTree(t.str(), list, "*.txt");
    EXPECT_EQ(Names(list, t.path()),
              (std::vector<std::string>{"a/first.txt", "b/c/deep.txt", "b/mid.txt", "link-target/outside.txt",
                                        "top.txt"}));
    list.clear();
    GetFilesByMask(t.str() + "/", list, "*.*");
    EXPECT_EQ(Names(list, t.path()), std::vector<std::string>{"top.txt"});
    list.clear();
    GetSubDirsByMask(t.str(), list, "*");
    EXPECT_EQ(Names(list, t.path()), (std::vector<std::string>{"a", "b", "link-target"}));

    EXPECT_EQ(FindFileInTree(t.str(), "deep.*", false), "");
    EXPECT_EQ(FindFileInTree(t.str(), "deep.*", true), (t / "b/c/deep.txt").string());
    EXPECT_EQ(FindFileInTree(t.str(), "TOP.TXT", false), (t / "top.txt").string());
    EXPECT_TRUE(FileExistsEx((t / "a/*.bin").string()));
    EXPECT_FALSE(FileExistsEx((t / "a").string()));  // a folder is not a file
    EXPECT_TRUE(DirectoryExistsEx((t / "a").string()));
    EXPECT_FALSE(DirectoryExistsEx((t / "nothing").string()));
}

TEST(FileUtils, DeleteTreeStopsAtAReadOnlyFile) {
    TempDir t;
    WriteFile(t / "d/a.txt", "x");
    WriteFile(t / "d/z.txt", "x");
    fs::permissions(t / "d/a.txt", fs::perms::owner_read);
    EXPECT_FALSE(DeleteTree((t / "d").string()));
    EXPECT_TRUE(fs::exists(t / "d/a.txt"));
    EXPECT_TRUE(fs::exists(t / "d/z.txt"));  // stopped at the first entry

    fs::permissions(t / "d/a.txt", fs::perms::owner_all);
    WriteFile(t / "d/sub/deeper/f", "x");
    fs::create_directories(t / "d/empty");
    WriteFile(t / "d/.hidden", "x");
    EXPECT_TRUE(DeleteTree((t / "d").string()));
    EXPECT_TRUE(fs::is_directory(t / "d"));
    EXPECT_TRUE(fs::is_empty(t / "d"));
    EXPECT_TRUE(DeleteTree(""));
    EXPECT_TRUE(DeleteTree((t / "missing").string()));
}

TEST(FileUtils, DeleteDirectoryKeepsDotEntriesAndReportsIt) {
    TempDir t;
    WriteFile(t / "d/a.txt", "x");
    WriteFile(t / "d/sub/b.txt", "x");
    WriteFile(t / "d/.keep", "x");
    EXPECT_FALSE(DeleteDirectory((t / "d").string(), true));  // .keep stays, so the folder does too
    EXPECT_TRUE(fs::exists(t / "d/.keep"));
    EXPECT_FALSE(fs::exists(t / "d/a.txt"));
    EXPECT_FALSE(fs::exists(t / "d/sub"));

    fs::remove(t / "d/.keep");
    EXPECT_TRUE(DeleteDirectory((t / "d").string(), true));
    EXPECT_FALSE(fs::exists(t / "d"));
    EXPECT_FALSE(DeleteDirectory((t / "d").string(), true));  // no longer there
    EXPECT_FALSE(DeleteDirectory("  ", true));
}

TEST(FileUtils, DeletionNeverLeavesItsFolder) {
    TempDir t;
    WriteFile(t / "precious/data.txt", "keep me");
    WriteFile(t / "d/file.txt", "x");
    fs::create_directory_symlink(t / "precious", t / "d/link");
    EXPECT_TRUE(DeleteDirectory((t / "d").string(), true));
    EXPECT_EQ(ReadFile(t / "precious/data.txt"), "keep me");

    WriteFile(t / "e/file.txt", "x");
    fs::create_directory_symlink(t / "precious", t / "e/link");
    EXPECT_TRUE(DeleteTree((t / "e").string()));
    EXPECT_EQ(ReadFile(t / "precious/data.txt"), "keep me");

    // A link given as the folder itself is refused, not followed.
    fs::create_directory_symlink(t / "precious", t / "alias");
    EXPECT_FALSE(DeleteTree((t / "alias").string()));
    EXPECT_FALSE(DeleteDirectory((t / "alias").string(), true));
    EXPECT_EQ(ReadFile(t / "precious/data.txt"), "keep me");
}

TEST(FileUtils, DeletionRefusesRootHomeAndProductRoots) {
    TestFolderRoots roots;
    TempDir home;
    ScopedEnv h("HOME", home.str());
    WriteFile(home / "notes.txt", "x");
    WriteFile(roots.user() / "Bin/Product.ini", "x");
    WriteFile(roots.program() / "ProductSrv.ini", "x");
    const fs::path refused[] = {home.path(), roots.user(), roots.program(), roots.root(), roots.common(),
                                home.path() / "sub/../"};
    for (const fs::path& p : refused) {
        EXPECT_FALSE(DeleteTree(p.string())) << p;
        EXPECT_FALSE(DeleteDirectory(p.string(), true)) << p;
        EXPECT_FALSE(DeleteDirectory(p.string(), false)) << p;
    }
    EXPECT_FALSE(DeleteTree("/"));
    EXPECT_FALSE(DeleteDirectory("/", false));
    EXPECT_TRUE(fs::exists(home / "notes.txt"));
    EXPECT_TRUE(fs::exists(roots.user() / "Bin/Product.ini"));
    EXPECT_TRUE(fs::exists(roots.program() / "ProductSrv.ini"));

    // Inside the roots deletion works as usual.
    WriteFile(roots.user() / "Cache/c.bin", "x");
    EXPECT_TRUE(DeleteDirectory((roots.user() / "Cache").string(), true));
}

TEST(FileUtils, DeleteFilesByMask) {
    TempDir t;
    WriteFile(t / "a.tmp", "x");
    WriteFile(t / "b.TMP", "x");
    WriteFile(t / "c.txt", "x");
    EXPECT_TRUE(DeleteFilesByMask(t.str(), "*.tmp"));
    EXPECT_FALSE(fs::exists(t / "a.tmp"));
    EXPECT_FALSE(fs::exists(t / "b.TMP"));
    EXPECT_TRUE(fs::exists(t / "c.txt"));
    EXPECT_FALSE(DeleteFilesByMask((t / "missing").string(), "*"));
}

TEST(FileUtils, NumberedAndUniqueNames) {
    TempDir t;
    std::string name;
    ASSERT_TRUE(GetNextFileName((t / "out/report.txt").string(), "_", name));
    EXPECT_EQ(name, (t / "out/report_1.txt").string());
    WriteFile(t / "out/report_1.txt", "");
    WriteFile(t / "out/report_4.txt", "");
    WriteFile(t / "out/report_x.txt", "");
    ASSERT_TRUE(GetNextFileName((t / "out/report.txt").string(), "_", name));
    EXPECT_EQ(name, (t / "out/report_5.txt").string());

    const std::string dir = (t / "u").string();
    EXPECT_EQ(GetUniqueFileName(dir, "doc", ".pdf"), dir + "/doc.pdf");
    WriteFile(t / "u/doc.pdf", "");
    WriteFile(t / "u/doc1.pdf", "");
    EXPECT_EQ(GetUniqueFileName(dir + "/", "doc", ".pdf"), dir + "/doc2.pdf");
    EXPECT_EQ(GetNumberedFileName(dir, "scan", ".png", 4), dir + "/scan0001.png");
    WriteFile(t / "u/scan0001.png", "");
    EXPECT_EQ(GetNumberedFileName(dir, "scan", ".png", 4), dir + "/scan0002.png");
    fs::create_directories(t / "u/Desk1.d");
    EXPECT_EQ(GetNumberedFolderName(dir, "Desk", ".d"), dir + "/Desk2.d");

    WriteFile(t / "file", "x");
    EXPECT_EQ(GetUniqueFileName((t / "file/sub").string(), "a", ".b"), "");
    EXPECT_FALSE(GetNextFileName((t / "file/sub/r.txt").string(), "_", name));
    EXPECT_EQ(name, "");
}

TEST(FileUtils, FileTimesRoundIntoTheNextDay) {
    TempDir t;
    WriteFile(t / "f", "x");
    const TDateTime day = 45056;  // 2023-05-10
    const TDateTime lateNight = day + (23 * 3600 + 59 * 60 + 59.6) / 86400.0;
    ASSERT_TRUE(SetFileTime((t / "f").string(), lateNight));

    TDateTime creation = -1, access = -1, write = -1;
    ASSERT_TRUE(GetFileTimes((t / "f").string(), nullptr, &access, &write, true));
    EXPECT_DOUBLE_EQ(write, day + 1);
    EXPECT_DOUBLE_EQ(access, day + 1);
    ASSERT_TRUE(GetFileTimes((t / "f").string(), &creation, nullptr, &write, false));
    EXPECT_NEAR(write, lateNight, 0.5 / 86400000);
    EXPECT_GT(creation, 0);
    EXPECT_NEAR(GetFileDateTime((t / "f").string()), lateNight, 0.5 / 86400000);

    // Missing files and folders leave the outputs 0.
    EXPECT_FALSE(GetFileTimes((t / "none").string(), &creation, &access, &write, true));
    EXPECT_EQ(creation + access + write, 0);
    EXPECT_FALSE(GetFileTimes(t.str(), nullptr, nullptr, &write, true));
    EXPECT_EQ(write, 0);
    EXPECT_EQ(GetFileDateTime((t / "none").string()), 0);

    // The two-second stamp of the time filter.
    TFileList list;
    GetFilesByMaskAndTime(t.str(), list, "*", day + (23 * 3600 + 59 * 60 + 58) / 86400.0, day + 1);
    EXPECT_EQ(list.size(), 1u);
    list.clear();
    GetFilesByMaskAndTime(t.str(), list, "*", day + (23 * 3600 + 59 * 60 + 59) / 86400.0, day + 1);
    EXPECT_TRUE(list.empty());
}

TEST(FileUtils, CopyKeepsTimesAndSkipsNewerTargets) {
    TempDir t;
    WriteFile(t / "src/a.txt", "new a");
    WriteFile(t / "src/sub/b.txt", "new b");
    ASSERT_TRUE(SetFileTime((t / "src/a.txt").string(), 45000));
    ASSERT_TRUE(SetFileTime((t / "src/sub/b.txt").string(), 45000));
    WriteFile(t / "dst/a.txt", "kept a");
    ASSERT_TRUE(SetFileTime((t / "dst/a.txt").string(), 45001));

    CopyFilesTreeNewer((t / "src").string(), "*.txt", (t / "dst").string(), false);
    EXPECT_EQ(ReadFile(t / "dst/a.txt"), "kept a");
    EXPECT_EQ(ReadFile(t / "dst/sub/b.txt"), "new b");
    EXPECT_NEAR(GetFileDateTime((t / "dst/sub/b.txt").string()), 45000, 1e-9);

    EXPECT_FALSE(CopyFileAs((t / "src/a.txt").string(), (t / "dst/a.txt").string(), true));
    EXPECT_TRUE(CopyFileAs((t / "src/a.txt").string(), (t / "dst/a.txt").string(), false));
    EXPECT_EQ(ReadFile(t / "dst/a.txt"), "new a");
    EXPECT_FALSE(CopyFileAs((t / "src/a.txt").string(), (t / "src/a.txt").string(), false));
    EXPECT_EQ(ReadFile(t / "src/a.txt"), "new a");

    // A list entry outside the source root is not copied anywhere.
    WriteFile(t / "elsewhere.txt", "x");
    CopyFilesList((t / "src").string(), (t / "dst2").string(),
                  {(t / "src/sub/b.txt").string(), (t / "elsewhere.txt").string()}, false);
    EXPECT_TRUE(fs::exists(t / "dst2/sub/b.txt"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(t / "dst2"), {}), 2);
}

TEST(FileUtils, TextHelpers) {
    struct Case {
        double size;
        const char* text;
    } sizes[] = {{-1, "0 b"}, {0, "0 b"}, {1023, "1023 b"}, {1024, "1.0 KB"}, {1048575, "1024.0 KB"},
                 {1048576, "1.00 MB"}};
    for (const Case& c : sizes) EXPECT_EQ(FileSizeToStr(c.size), c.text) << c.size;
    EXPECT_EQ(ExtractFileNameNoExt("/a/b.c/report.tar.gz"), "report.tar");
    EXPECT_EQ(ExtractFileNameNoExt("/a/b.c/noext"), "noext");
    EXPECT_EQ(RemoveInvalidFileNameChars("a\\b/c:d*e?f\"g<h>i|j;k,l"), "abcdefghijkl");
    EXPECT_EQ(UnescapeSpaces("My%20Doc%2"), "My Doc%2");
    EXPECT_EQ(SlashToBackslash("a/b/c"), "a\\b\\c");
    EXPECT_EQ(BackslashToSlash("a\\b\\c"), "a/b/c");
}

TEST(FileUtils, WholeFileReads) {
    TempDir t;
    WriteFile(t / "w", std::string("A\0B\0C", 5));
    std::u16string wide;
    ASSERT_TRUE(LoadFileToWideString(wide, (t / "w").string(), false));
    EXPECT_EQ(wide, u"AB");
    ASSERT_TRUE(LoadFileToWideString(wide, (t / "w").string(), true));
    EXPECT_EQ(wide, std::u16string({char16_t(0x4100), char16_t(0x4200)}));
    EXPECT_EQ(GetFileSize((t / "w").string()), 5);
    EXPECT_EQ(GetFileSize((t / "none").string()), -1);
    EXPECT_EQ(GetFileSize(t.str()), -1);

    std::string text = "stale";
    EXPECT_FALSE(LoadFileToString(text, (t / "none").string()));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(SaveStringToFile(std::string("x\0y", 3), (t / "s").string()));
    ASSERT_TRUE(LoadFileToString(text, (t / "s").string()));
    EXPECT_EQ(text, std::string("x\0y", 3));
    EXPECT_FALSE(SaveStringToFile("x", (t / "missing/s").string()));
    EXPECT_TRUE(IsFolderEmpty((t / "missing").string()));
    EXPECT_FALSE(IsFolderEmpty(t.str()));
}

}  // namespace
}  // namespace kx
