// The user's shortcut list file and the update files merged into it at start:
// real files in a temporary folder, their owner and modes as the system has them.
#include "client/ui/shortcuts/shortcut_list_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "client/core/caches/shortcut_list.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// One call of the import's warning callback, with its two arguments kept apart so that tests can
// check the message and the cause separately.
struct Warning {
    std::string text, detail;
};

class ShortcutBarFiles : public ::testing::Test {
protected:
    // The folder's mode is set by hand because the one it is created with depends on the umask:
    // 0002 would leave it at 0775, writable by the group. The import looks at modes, so the
    // outcome must not hang on who runs the test.
    void SetUp() override {
        fs::create_directories(updates);
        ::chmod(updates.c_str(), 0755);
    }
    // An update file holding one group with one shortcut.
    std::string WriteUpdate(const std::string& name, const std::string& group, mode_t mode = 0644) {
        TKX_ShortCutList update;
        TKX_ShortCutGroup* g = update.AddGroup(false);
        g->SetCaption(group);
        g->AddShortCut(false)->SetCaption("Přehled");
        update.Modified = true;
        const std::string file = (fs::path(updates) / name).string();
        EXPECT_TRUE(update.SaveToFile(file));
        ::chmod(file.c_str(), mode);
        return file;
    }
    // The text stops inside a tag, so it cannot be parsed. Its mode is 0644 like that of a good
    // update, which leaves the content as the one reason to refuse it.
    std::string WriteBroken(const std::string& name) {
        const std::string file = (fs::path(updates) / name).string();
        std::ofstream(file) << "<SHORTCUTS><GROUP";
        ::chmod(file.c_str(), 0644);
        return file;
    }
    // Returns the number of updates merged. Warnings are added to those already there, so a test
    // that imports repeatedly clears them itself.
    int Import() {
        return ImportShortCutUpdates(list, updates, listFile,
                                     [this](const std::string& t, const std::string& d) { warnings.push_back({t, d}); });
    }
    // Reads the file into a fresh list, so the answer tells what was written to disk and not what
    // the list in memory holds.
    bool SavedListHasGroup(const std::string& caption) const {
        TKX_ShortCutList saved;
        std::string error;
        return saved.LoadFromFile(listFile, error) && saved.IndexOfGroup(caption) >= 0;
    }

    // Has to stay the first member: the two paths below are built from it in their initialisers.
    test::TempDir root;
    std::string updates = (fs::path(root.str()) / "Common" / "Updates" / "Client").string();
    std::string listFile = ShortCutsFileName((fs::path(root.str()) / "Desktops").string(), "CZ");
    TKX_ShortCutList list;
    std::vector<Warning> warnings;
};

TEST_F(ShortcutBarFiles, TheListOfALanguageIsNamedByItsId) {
    EXPECT_EQ(ShortCutsFileName("/home/u/Desktops", "EN"), "/home/u/Desktops/Shortcuts_EN.sml");
}

TEST_F(ShortcutBarFiles, AnUpdateMergesIsWrittenWithTheListAndDeleted) {
    const std::string file = WriteUpdate("new.sml", "Aktualizace");
    // The update file may go only once its content is in the saved list, which is why the list,
    // the file and the saved copy are all checked.
    EXPECT_EQ(Import(), 1);
    EXPECT_GE(list.IndexOfGroup("Aktualizace"), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(SavedListHasGroup("Aktualizace"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ShortcutBarFiles, AnUpdateThatDoesNotLoadStaysAndIsReported) {
    const std::string broken = WriteBroken("broken.sml");
    const std::string good = WriteUpdate("good.sml", "Dobrá");
    // The count covers merged files alone, and one that fails does not stop the other.
    EXPECT_EQ(Import(), 1);
    EXPECT_TRUE(fs::exists(broken));
    EXPECT_FALSE(fs::exists(good));
    ASSERT_EQ(warnings.size(), 1u);
    // The doubled backslash makes this a backslash followed by the letter n in the message, not a
    // line break.
    EXPECT_EQ(warnings[0].text, "Chyba načtení zástupců\\n \"" + broken + "\".");
    EXPECT_FALSE(warnings[0].detail.empty());
}

// Files others may change are not taken: they stay, and the user is told.
TEST_F(ShortcutBarFiles, UpdatesOthersMayWriteAreRefused) {
    struct Case {
        mode_t file, folder;
    };
    // Writable by everyone, writable by the group, and a file in order by itself inside a folder
    // where others could replace it. Each is enough to refuse the update.
    for (const Case c : {Case{0666, 0755}, Case{0664, 0755}, Case{0644, 0777}}) {
        // The mode is printed in decimal when a check fails: 0666 shows as 438, 0664 as 436 and
        // 0644 as 420.
        SCOPED_TRACE(c.file);
        warnings.clear();
        const std::string file = WriteUpdate("other.sml", "Cizí");
        ::chmod(file.c_str(), c.file);
        ::chmod(updates.c_str(), c.folder);
        EXPECT_EQ(Import(), 0);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_LT(list.IndexOfGroup("Cizí"), 0);
        EXPECT_FALSE(warnings.empty());
        ::chmod(updates.c_str(), 0755);
        // Import left the file in place, so it is removed here and the next case starts from a
        // folder without updates.
        fs::remove(file);
    }
}

// A missing folder is an ordinary state, not an error: nothing is reported, and the list file is
// not even created.
TEST_F(ShortcutBarFiles, NoUpdateFolderChangesNothing) {
    fs::remove_all(updates);
    EXPECT_EQ(Import(), 0);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(listFile));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// Start shows its progress text only when there is a shortcut file to merge.
TEST_F(ShortcutBarFiles, OnlyAShortcutFileCountsAsAnUpdate) {
    EXPECT_FALSE(HasShortCutUpdates((fs::path(root.str()) / "missing").string()));
    EXPECT_FALSE(HasShortCutUpdates(updates));
    // Two near misses: a file with another extension, and a folder whose name ends like a shortcut
    // file.
    std::ofstream((fs::path(updates) / "notes.txt").string()) << "x";
    fs::create_directories(fs::path(updates) / "folder.sml");
    EXPECT_FALSE(HasShortCutUpdates(updates));
    // Written in capitals to show that the extension is matched without regard to case.
    WriteUpdate("NEW.SML", "Aktualizace");
    EXPECT_TRUE(HasShortCutUpdates(updates));
}

}  // namespace
}  // namespace kx
