/*
 * Checks how RTF frames load, share, call and release an optional add-in library. LexorraFolder
 * copies a test library into a temporary program folder and points the environment at it, which
 * has to happen before the first frame is created. The library logs its calls to a file, so the
 * tests can compare the exact text handed over.
 */
#include "client/ui/documents/rtf/lexorra_link.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTextCursor>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/ui/documents/rtf/doc_rtf.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The program folder of these tests holds the stand-in add-in.
class LexorraFolder {
public:
    LexorraFolder() {
        // Folder and library are limited to their owner, because an add-in that others may write
        // is not loaded.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(KX_LEXORRA_TEST_ADDIN, dir / kLexorraAddInName);
        fs::permissions(dir / kLexorraAddInName, fs::perms::owner_all, fs::perm_options::replace);
        setenv("KX_PROGRAM_DIR", dir.str().c_str(), 1);
        setenv("LEXORRA_TEST_OUT", (dir / "calls.txt").c_str(), 1);
    }
    ~LexorraFolder() {
        unsetenv("KX_PROGRAM_DIR");
        unsetenv("LEXORRA_TEST_OUT");
    }
    bool Loaded() const {
        // RTLD_NOLOAD returns a handle only if the library is already in the process. That handle
        // counts as a reference, so it is closed again; otherwise this check would itself keep the
        // library loaded.
        void* handle = ::dlopen((dir / kLexorraAddInName).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) ::dlclose(handle);
        return handle != nullptr;
    }
    test::TempDir dir;
};

TEST(DocRtf, TheAddInGetsTheSelectionAndGoesWithTheLastFrame) {
    LexorraFolder folder;
    auto first = std::make_unique<TfrmDocRtf>();
    auto second = std::make_unique<TfrmDocRtf>();
    EXPECT_TRUE(LexorraAddInAvailable());
    // Both frames share the library, with one reference each.
    EXPECT_EQ(LexorraAddInReferences(), 2);
    EXPECT_TRUE(first->acLexorraLink->isVisible());
    EXPECT_TRUE(first->acLexorraLink->isEnabled());
    first->reDocument->setPlainText(QString::fromUtf8("zákon č. 89/2012 Sb."));
    first->reDocument->selectAll();
    first->acLexorraLink->trigger();
    std::string expected;
    char unit[8];
    // Builds the expected log line: four hex digits per UTF-16 unit, so "z" becomes 007a.
    for (char16_t c : std::u16string(u"zákon č. 89/2012 Sb.")) {
        std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
        expected += unit;
    }
    EXPECT_EQ(test::ReadFile(folder.dir / "calls.txt"), expected + " WORD\n");
    // The library has to survive the first frame, since the second still holds its reference; only
    // the release below unloads it.
    first.reset();
    EXPECT_TRUE(folder.Loaded());
    second.reset();
    EXPECT_FALSE(LexorraAddInAvailable());
    EXPECT_EQ(LexorraAddInReferences(), 0);
    EXPECT_FALSE(folder.Loaded());
    // A new frame loads it again.
    TfrmDocRtf again;
    EXPECT_TRUE(LexorraAddInAvailable());
}

TEST(DocRtf, WithoutTheAddInTheActionIsVisibleAndDisabled) {
    // An empty program folder makes the library's absence certain, wherever the tests run.
    test::TempDir empty;
    setenv("KX_PROGRAM_DIR", empty.str().c_str(), 1);
    {
        TfrmDocRtf frame;
        EXPECT_FALSE(LexorraAddInAvailable());
        EXPECT_TRUE(frame.acLexorraLink->isVisible());
        EXPECT_FALSE(frame.acLexorraLink->isEnabled());
        frame.acLexorraLink->trigger();  // nothing happens
    }
    unsetenv("KX_PROGRAM_DIR");
}

TEST(DocRtf, AnAddInOthersMayWriteIsNotLoaded) {
    LexorraFolder folder;
    // Only this added permission differs from the folder with which the first test loads the
    // library, so it alone explains the refusal.
    fs::permissions(folder.dir / kLexorraAddInName, fs::perms::others_write, fs::perm_options::add);
    TfrmDocRtf frame;
    EXPECT_FALSE(LexorraAddInAvailable());
    EXPECT_FALSE(folder.Loaded());
}

}  // namespace
}  // namespace kx
