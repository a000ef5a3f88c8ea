/*
 * Runs the background INI save against real files in a temporary folder. It checks that a save
 * replaces the whole file, that an unwritable path ends in false, and that bad constructor
 * arguments raise an assertion.
 */
#include "client/core/options/ini_saver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/ini_file.h"
#include "common/logging/kx_assert.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(IniSave, WritesTheFileAndTellsTheCaller) {
    test::TempDir dir;
    const std::string file = (dir / "Product.ini").string();
    test::WriteFile(file, "[Old]\r\nx=1\r\n");
    TIniDocument doc;
    doc.WriteString("Form", "Left", "120");
    EXPECT_TRUE(SaveIniInBackground(doc, file));
    const TIniDocument read = TIniDocument::Load(file);
    EXPECT_EQ(read.ReadString("Form", "Left", ""), "120");
    // The old section has to be gone: the save replaces the content and merges nothing.
    EXPECT_EQ(read.ReadString("Old", "x", ""), "");
}

TEST(IniSave, AFileThatCannotBeWrittenGivesFalseAfterEveryTry) {
    test::TempDir dir;
    test::WriteFile(dir / "blocker", "not a folder");
    TIniDocument doc;
    doc.WriteString("Form", "Left", "1");
    // A plain file stands where the folder should be, so the path fails on each of the 3 tries.
    TThrSaveINI save(doc, (dir / "blocker" / "Product.ini").string(), 3, 16);
    EXPECT_FALSE(save.WaitFor());
    EXPECT_EQ(test::ReadFile(dir / "blocker"), "not a folder");
}

TEST(IniSave, RetriesAndPauseOutsideTheirRangeAreRefused) {
    TIniDocument doc;
    EXPECT_THROW(TThrSaveINI(doc, "x.ini", 0, 100), EAssertionFailed);
    EXPECT_THROW(TThrSaveINI(doc, "x.ini", 10, 15), EAssertionFailed);
}

}  // namespace
}  // namespace kx
