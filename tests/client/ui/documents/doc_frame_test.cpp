/*
 * Checks the path of a document value from its key and extension to a file on disk and the frame
 * that shows it. DocCacheName builds the bare name, DocWorkingFileName adds the folder and a
 * filtered extension, and the cache-step functions then decide between showing the file, asking
 * for a checksum and downloading. StrCRC32Hex ties the last two together: StepAfterCrc accepts a
 * cached file when its checksum text equals the given one. Tests that touch the disk work in a
 * temporary folder of their own, so none depends on files left by another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "client/ui/documents/doc_cache_files.h"
#include "client/ui/documents/doc_cache_steps.h"
#include "client/ui/documents/doc_frame_classes.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky: a
// regular file whose st_mode is 0100600 gives 0600. When stat fails the zeroed struct gives 0, so
// a missing file cannot pass for 0700 or 0600.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(DocFrame, ServerExtensionGoesIntoAFileNameOnlyWhenSafe) {
    // A bad character empties the whole result instead of being cut out: "tar.gz" gives "", not
    // "targz". Sixteen characters are still accepted and seventeen are not, while capitals are
    // folded, so "JPG" gives "jpg".
    const std::pair<const char*, const char*> cases[] = {
        {"pdf", "pdf"}, {"JPG", "jpg"}, {"mp3", "mp3"}, {"0123456789abcdef", "0123456789abcdef"},
        {"0123456789abcdefg", ""}, {"../x", ""}, {"", ""}, {"tar.gz", ""}, {"p df", ""}, {"p/d", ""},
        {"\xC5\xBE", ""}, {".pdf", ""},
    };
    for (const auto& [ext, safe] : cases) EXPECT_EQ(SafeFileExtension(ext), safe) << ext;
}

TEST(DocFrame, WorkingFileNamesStayInTheCacheFolder) {
    const std::filesystem::path folder = "/cache";
    EXPECT_EQ(DocWorkingFileName(folder, DocCacheName({0, 1234}, false, false), "pdf"), "/cache/objprop_0_1234.pdf");
    EXPECT_EQ(DocWorkingFileName(folder, DocCacheName({3, 4}, false, true), ""), "/cache/objprophist_3_4");
    // The rejected extension takes its dot with it, so the name ends at the key.
    EXPECT_EQ(DocWorkingFileName(folder, DocCacheName({3, 4}, true, false), "../x"), "/cache/objrelprop_3_4");
    EXPECT_EQ(DocCacheName({3, 4}, true, true), "objrelprophist_3_4");
    // The key {0, 0} has no cache name, and an empty name in turn gives an empty path, not the
    // folder itself. Callers can therefore test the path for emptiness; NextCacheStep gets such an
    // empty path further down.
    EXPECT_EQ(DocCacheName({0, 0}, false, false), "");
    EXPECT_EQ(DocWorkingFileName(folder, "", "pdf"), "");
}

TEST(DocFrame, CacheFolderAndWorkingFilesAreForTheOwnerOnly) {
    test::TempDir dir;
    const auto folder = dir / "cache";
    ASSERT_TRUE(PrepareDocCacheFolder(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
    ::chmod(folder.c_str(), 0755);
    // The folder now exists with mode 0755, so this call has to narrow an existing folder.
    // Creating it with the right mode only when it is absent would leave 0755 in place.
    ASSERT_TRUE(PrepareDocCacheFolder(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);

    const auto file = folder / "objprop_0_1.sh";
    test::WriteFile(file, "old");
    ::chmod(file.c_str(), 0777);
    // The file already exists with 0777, and a mode passed when opening a file counts only on
    // creation. The writer must set the mode itself, which also takes the execute bit off a cached
    // script.
    WriteDocWorkingFile(file, "#!/bin/sh\n");
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(DocFrame, StrCRC32HexWritesTheBytesLeastSignificantFirst) {
    test::TempDir dir;
    test::WriteFile(dir / "check", "123456789");
    // The CRC-32 of "123456789" is CBF43926 as a number. Written from its lowest byte up it reads
    // 26 39 F4 CB, the form expected here.
    EXPECT_EQ(StrCRC32Hex(dir / "check"), "2639F4CB");
    test::WriteFile(dir / "empty", "");
    EXPECT_EQ(StrCRC32Hex(dir / "empty"), "00000000");
    // A file that cannot be read gives FFFFFFFF, which keeps it apart from an empty file with its
    // 00000000.
    EXPECT_EQ(StrCRC32Hex(dir / "missing"), "FFFFFFFF");
}

TEST(DocFrame, ProgramsDesktopEntriesAndScriptsAreRefused) {
    test::TempDir dir;
    test::WriteFile(dir / "script.txt", "#!/bin/sh\nrm -rf ~\n");
    // The literal is split after \x7F because a hex escape takes every hex digit that follows, and
    // the E of ELF is one.
    test::WriteFile(dir / "program.dat", "\x7F" "ELF\x02\x01");
    test::WriteFile(dir / "letter.txt", "Dear Sir");
    // None of these files is created, so the name alone must be enough to refuse them, in either
    // case of letters.
    for (const char* name : {"a.exe", "a.dll", "a.desktop", "a.sh", "a.py", "a.DESKTOP", "a.hta"})
        EXPECT_TRUE(IsRefusedDocumentFile(dir / name)) << name;
    // Here the extension is harmless and the first bytes decide: "#!" marks a script and 7F "ELF"
    // a Linux program. The letter below has the same txt extension and passes.
    EXPECT_TRUE(IsRefusedDocumentFile(dir / "script.txt"));
    EXPECT_TRUE(IsRefusedDocumentFile(dir / "program.dat"));
    for (const char* name : {"letter.txt", "a.pdf", "a.png", "a"}) EXPECT_FALSE(IsRefusedDocumentFile(dir / name)) << name;
}

TEST(DocFrame, FrameClassByKind) {
    // The argument may be a bare extension or a whole path, as the last entry shows. An unknown
    // extension and a program both end at None.
    const std::pair<const char*, TDocFrameClass> cases[] = {
        {"mht", TDocFrameClass::Html},  {"eml", TDocFrameClass::Ole},    {"msg", TDocFrameClass::Ole},
        {"ps", TDocFrameClass::Cmm},    {"exe", TDocFrameClass::None},   {"png", TDocFrameClass::Image},
        {"jpg", TDocFrameClass::Image}, {"mp3", TDocFrameClass::Media},  {"rtf", TDocFrameClass::Rtf},
        {"txt", TDocFrameClass::Text},  {"pdf", TDocFrameClass::Ole},    {"zzz", TDocFrameClass::None},
        {"/cache/objprop_0_1.htm", TDocFrameClass::Html},
    };
    for (const auto& [name, frameClass] : cases) EXPECT_EQ(GetDocumentFrameClass(name, false), frameClass) << name;
    // With the second argument true, the same htm extension moves from Html to Cmm.
    EXPECT_EQ(GetDocumentFrameClass("page.htm", true), TDocFrameClass::Cmm);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(DocFrame, KindsWithoutTheirFrameShowAsUnknown) {
    for (const char* ext : {"png", "txt", "rtf", "mp3", "ps", "pdf", "doc", "xlsx"})
        EXPECT_TRUE(IsDocFrameClassAvailable(GetDocumentFrameClass(ext, false)));
    // The two fail for different reasons: htm maps to the Html class, which is reported as not
    // available, while exe maps to None.
    for (const char* ext : {"htm", "exe"})
        EXPECT_FALSE(IsDocFrameClassAvailable(GetDocumentFrameClass(ext, false))) << ext;
}

}  // namespace
}  // namespace kx


namespace kx {
namespace {

TEST(DocFrame, CachedWorkingFileIsCheckedBeforeDownloading) {
    test::TempDir dir;
    const auto file = dir / "objprop_0_5.pdf";
    // Without a file on disk the first argument makes no difference: there is nothing to show or
    // compare, so both calls lead to a download.
    EXPECT_EQ(NextCacheStep(false, file, {0, 5}), TDocCacheStep::Download);
    EXPECT_EQ(NextCacheStep(true, file, {0, 5}), TDocCacheStep::Download);
    EXPECT_EQ(NextCacheStep(false, {}, {0, 0}), TDocCacheStep::ShowEmpty);
    test::WriteFile(file, "123456789");
    // With a file present, true shows it at once and false asks for the checksum first.
    EXPECT_EQ(NextCacheStep(true, file, {0, 5}), TDocCacheStep::Show);
    EXPECT_EQ(NextCacheStep(false, file, {0, 5}), TDocCacheStep::AskCrc);
    EXPECT_EQ(StepAfterCrc(file, "2639F4CB"), TDocCacheStep::Show);
    EXPECT_EQ(StepAfterCrc(file, "2639f4cb"), TDocCacheStep::Download);  // the text must match exactly
    // This is the same checksum with its bytes in the usual order. The comparison is on text, so
    // it counts as a mismatch and leads to a download.
    EXPECT_EQ(StepAfterCrc(file, "CBF43926"), TDocCacheStep::Download);
    EXPECT_EQ(StepAfterCrc(dir / "missing.pdf", "2639F4CB"), TDocCacheStep::Download);
}

TEST(DocFrame, DownloadedValueStaysInTheCacheFolder) {
    test::TempDir dir;
    const auto folder = dir / "cache";
    ASSERT_TRUE(PrepareDocCacheFolder(folder));
    const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

    // The last argument is the working file of the previous value, empty on the first store. Later
    // calls pass on the path returned before, which is how a replaced file can be found and
    // removed.
    const auto first = StoreDownloadedValue(folder, "objprop_0_9", "pdf", pdf, {});
    EXPECT_EQ(first.File, folder / "objprop_0_9.pdf");
    EXPECT_EQ(first.Extension, "pdf");

    // A hostile extension: the content decides, nothing lands outside.
    const auto second = StoreDownloadedValue(folder, "objprop_0_9", "../x", pdf, first.File);
    EXPECT_EQ(second.File, folder / "objprop_0_9.pdf");
    EXPECT_EQ(second.Extension, "pdf");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));

    // A changed kind: the old working file goes.
    const auto third = StoreDownloadedValue(folder, "objprop_0_9", "", "plain words\n", second.File);
    EXPECT_NE(third.File, second.File);
    EXPECT_FALSE(std::filesystem::exists(second.File));
    size_t files = 0;
    // The walk starts at the temporary folder, one level above the cache, so a file written beside
    // the cache folder would be counted too. Each regular file adds 1 and each folder 0.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(ModeOf(third.File), 0600u);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(DocFrame, OutsideChangesToTheWorkingFileAreNoticed) {
    test::TempDir dir;
    const auto file = dir / "objprop_0_3.txt";
    const TWorkingFileStamp none = TWorkingFileStamp::Of(file);
    // A missing file has a stamp of its own, with size -1. It compares as unchanged while the file
    // stays missing, and as changed once the file appears.
    EXPECT_EQ(none.Size, -1);
    EXPECT_FALSE(none.ChangedIn(file));

    test::WriteFile(file, "abc");
    EXPECT_TRUE(none.ChangedIn(file));
    const TWorkingFileStamp stamp = TWorkingFileStamp::Of(file);
    EXPECT_FALSE(stamp.ChangedIn(file));
    // Both texts are three bytes long, so a stamp that compared sizes alone would miss this write.
    test::WriteFile(file, "abd");  // same size, other content
    EXPECT_TRUE(stamp.ChangedIn(file));
    std::filesystem::remove(file);
    EXPECT_TRUE(stamp.ChangedIn(file));
}

}  // namespace
}  // namespace kx
