// Bookmarks: categories and their order, the bookmark file through an
// outside XML tool, and a session that never loaded or changed them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "catalog_test_files.h"
#include "client/core/caches/bookmark_list.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

// Name stays empty, so the caption is what a bookmark shows. The icon's -500 is turned into image
// index 500 by the lookup in the round trip test.
TObjectData Record(int64_t id, const std::string& caption) {
    TObjectData r;
    r.Key = {3, id};
    r.ClassKey = {3, 40};
    r.IconKey = {0, -500};
    r.Caption = caption;
    return r;
}

// The file does not exist at loading, which is no error. Saving an unchanged list must not create
// it either.
TEST(BookmarksTest, ANewListHasTheOthersCategoryAndWritesNothing) {
    test::TempDir dir;
    TBookmarkList list;
    const std::string file = (dir / "b.bml").string();
    list.LoadFromFile(file);
    ASSERT_EQ(list.Categories().size(), 1u);
    EXPECT_EQ(list.Categories()[0].id, 0);
    EXPECT_FALSE(list.Categories()[0].caption.empty());
    EXPECT_TRUE(list.Bookmarks().empty());
    list.SaveToFile(file);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// With an empty Caption the bookmark takes Name, not ClassName, and the file has to bring it back
// the same.
TEST(BookmarksTest, ABookmarkTakesTheObjectsNameAsItsCaption) {
    test::TempDir dir;
    const std::string file = (dir / "b.bml").string();
    TBookmarkList list;
    list.LoadFromFile(file);
    TObjectData horse = Record(7, "");
    horse.Name = "Hnědák";
    horse.ClassName = "Kůň";
    list.Add(horse, -1);
    ASSERT_EQ(list.Bookmarks().size(), 1u);
    EXPECT_EQ(list.Bookmarks()[0].Caption, "Hnědák");
    list.SaveToFile(file);
    TBookmarkList again;
    again.LoadFromFile(file);
    ASSERT_EQ(again.Bookmarks().size(), 1u);
    EXPECT_EQ(again.Bookmarks()[0].Caption, "Hnědák");
}

// AddCategory returns an id, while Add takes a position in the sorted list, where category 0 stays
// last. "beta" has both id 1 and position 1 here; "Alpha" has id 2 but position 0.
TEST(BookmarksTest, CategoriesAndBookmarks) {
    TBookmarkList list;
    list.LoadFromFile("");
    EXPECT_EQ(list.AddCategory("beta"), 1);
    EXPECT_EQ(list.AddCategory("Alpha"), 2);
    ASSERT_EQ(list.Categories().size(), 3u);
    EXPECT_EQ(list.Categories()[0].caption, "Alpha");
    EXPECT_EQ(list.Categories()[1].caption, "beta");
    EXPECT_EQ(list.Categories()[2].id, 0);

    EXPECT_EQ(list.Add(Record(1, "one"), 1), 0);  // into "beta"
    // The second Add returns the position of the existing bookmark, which stays in "beta".
    EXPECT_EQ(list.Add(Record(1, "again"), 0), 0);  // the same record once
    EXPECT_EQ(list.Add(Record(2, "two"), 9), 1);  // no such index: category 0
    EXPECT_EQ(list.Bookmarks()[0].Cathegory, 1);
    EXPECT_EQ(list.Bookmarks()[1].Cathegory, 0);
    EXPECT_EQ(list.IndexOf({0, 2}), 1);  // database part 0 matches any
    EXPECT_EQ(list.IndexOf({4, 2}), -1);
    list.DeleteCategory(1);  // "beta" goes with its bookmark
    ASSERT_EQ(list.Bookmarks().size(), 1u);
    EXPECT_EQ(list.Bookmarks()[0].Caption, "two");
    // False, because the bookmark already went with its category.
    EXPECT_FALSE(list.Remove({3, 1}));
    EXPECT_TRUE(list.Modified());
}

TEST(BookmarksTest, FileRoundTripThroughXmllint) {
    test::TempDir dir;
    const std::string file = (dir / "b.bml").string();
    TBookmarkList list;
    list.LoadFromFile(file);
    // "Práce" sorts before category 0, so position 0 below means the new category and position 1
    // category 0.
    const int32_t work = list.AddCategory("Práce");
    list.Add(Record(1, "Smlouva \"A\""), 0);
    list.Add(Record(2, "Bez kategorie"), 1);
    ASSERT_TRUE(list.SetNote({3, 1}, "první řádek\r\ndruhý řádek"));
    list.SaveToFile(file);
    ASSERT_FALSE(list.Modified());
    const std::string saved = test::ReadFile(file);
    EXPECT_NE(saved.find("encoding=\"windows-1250\""), std::string::npos);
    EXPECT_EQ(saved.find("cat=\"0\""), std::string::npos);  // category 0 is left out

    const std::string linted = (dir / "linted.bml").string();
    // xmllint parses the file and writes it anew, so the list has to read XML that it did not lay
    // out itself; quotes and the note's line break must survive that.
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--output", linted, file});
    ASSERT_EQ(lint.exitCode, 0) << lint.output;
    TBookmarkList back;
    // The function given here maps an icon key to an image index: {0, -500} gives 500.
    back.LoadFromFile(linted, [&](const TRPL_KEY& key) { return static_cast<int>(-key.ID); });
    ASSERT_EQ(back.Categories().size(), 2u);
    EXPECT_EQ(back.Categories()[0].id, work);
    EXPECT_EQ(back.Categories()[0].caption, "Práce");
    ASSERT_EQ(back.Bookmarks().size(), 2u);
    const TBookmark& b = back.Bookmarks()[0];
    EXPECT_EQ(b.Key, (TRPL_KEY{3, 1}));
    EXPECT_EQ(b.ClassKey, (TRPL_KEY{3, 40}));
    EXPECT_EQ(b.Caption, "Smlouva \"A\"");
    EXPECT_EQ(b.Cathegory, work);
    EXPECT_EQ(b.Note, "první řádek\r\ndruhý řádek");
    EXPECT_EQ(b.ImageIndex, 500);
    // The file holds no category for this bookmark, and loading puts it back into 0.
    EXPECT_EQ(back.Bookmarks()[1].Cathegory, 0);
    EXPECT_FALSE(back.Modified());
}

// SaveToFile hands a failure to OnError and does not throw, so the test goes on after each failed
// save.
TEST(BookmarksTest, AFailedWriteIsReportedAndKeepsTheGoodFile) {
    test::TempDir dir;
    const std::string file = (dir / "b.bml").string();
    TBookmarkList list;
    list.LoadFromFile(file);
    list.Add(Record(1, "one"), 0);
    list.SaveToFile(file);
    const std::string good = test::ReadFile(file);
    std::string reported;
    list.OnError = [&](const std::string& text, const std::exception&) { reported = text; };

    // A folder that is a file: no user can write there.
    test::WriteFile(dir / "plain", "x");
    const std::string blocked = (dir / "plain" / "b.bml").string();
    // The list needs a change before each save, since an unchanged list writes nothing and could
    // not fail.
    list.Add(Record(2, "two"), 0);
    list.SaveToFile(blocked);
    EXPECT_NE(reported.find(blocked), std::string::npos) << reported;

    // A folder without write permission: the old file stays whole.
    if (getuid() == 0) return;  // root writes anyway
    // Only the folder loses its write permission. A save that wrote straight into b.bml could
    // still damage it, and the comparison at the end would show that.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    list.Add(Record(3, "three"), 0);
    list.SaveToFile(file);
    // Given back before the check, so that the temporary folder can be removed even if the check
    // fails.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(test::ReadFile(file), good);
}

TEST(BookmarksTest, FileNameLiesInTheDesktopFolder) {
    const auto rec = test::Connection("a.b", "4051", "x y", 4);
    // The dot and the blank become underscores, and the number 7 ends the name; the 4 given to the
    // connection does not appear in it.
    EXPECT_EQ(TBookmarkList::GetFileName(*rec, 7, "/desk/"), "/desk/a_b_4051_x_y_7.bml");
}

}  // namespace
}  // namespace kx
