#include "client/core/caches/solutions_db_link.h"
#include "client/core/caches/solutions_file.h"

#include <gtest/gtest.h>

#include "common/files/atomic_file.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::DbLink;

TEST(SolutionsFileTest, WrittenAndReadBack) {
    test::TempDir dir;
    const auto cache = dir.path() / "cache";
    std::string stream = LoadSolutionsStream(cache);
    EXPECT_EQ(stream, DefaultSolutionsDocument());

    TSolutionsDbLink demo = DbLink("srv1", "4050", "DEMO", "jan");
    demo.DbType = "DATA";
    demo.Solutions = {{1, "Základ", "ZAK", "2024-05-01 10:00:00", ""}, {7, "Sklad", "SKL", "", "skl"}};
    WriteDbLink(stream, demo);
    TSolutionsDbLink other = DbLink("srv2", "4051", "TEST", "eva");
    other.DbType = "TEST";
    WriteDbLink(stream, other);
    // Rewriting the same link replaces its solutions instead of adding a link.
    demo.Solutions.pop_back();
    WriteDbLink(stream, demo);
    ASSERT_TRUE(SaveSolutionsStream(cache, stream));

    const std::string bytes = ReadFileBytes(cache / "solutions.xml");
    EXPECT_NE(bytes.find("encoding=\"windows-1250\""), std::string::npos);
    EXPECT_EQ(bytes.find("port=\"4050\""), std::string::npos);  // the default port is left out
    EXPECT_NE(bytes.find("port=\"4051\""), std::string::npos);

    const std::string loaded = LoadSolutionsStream(cache);
    TSolutionsDbLink back = DbLink("srv1", "4050", "DEMO", "jan");
    ASSERT_TRUE(ReadDbLink(loaded, back));
    EXPECT_EQ(back.DbType, "DATA");
    ASSERT_EQ(back.Solutions.size(), 1u);
    EXPECT_EQ(back.Solutions[0].SolId, 1);
    EXPECT_EQ(back.Solutions[0].Name, "Základ");
    EXPECT_EQ(back.Solutions[0].LastUpdate, "2024-05-01 10:00:00");
    TSolutionsDbLink otherUser = DbLink("srv1", "4050", "DEMO", "eva");
    EXPECT_FALSE(ReadDbLink(loaded, otherUser));
}

TEST(SolutionsFileTest, PruningKeepsLinksOfExistingDatabasesWhateverTheUser) {
    std::string stream = DefaultSolutionsDocument();
    WriteDbLink(stream, DbLink("srv1", "4050", "DEMO", "jan"));
    WriteDbLink(stream, DbLink("srv1", "4050", "DEMO", "eva"));
    WriteDbLink(stream, DbLink("srv1", "4050", "GONE", "jan"));
    const auto exists = [](const std::string& s, const std::string& p, const std::string& a) {
        return s == "srv1" && p == "4050" && a == "DEMO";
    };
    EXPECT_TRUE(PruneDbLinks(stream, exists));
    TSolutionsDbLink gone = DbLink("srv1", "4050", "GONE", "jan");
    EXPECT_FALSE(ReadDbLink(stream, gone));
    TSolutionsDbLink eva = DbLink("srv1", "4050", "DEMO", "eva");
    EXPECT_TRUE(ReadDbLink(stream, eva));
    EXPECT_FALSE(PruneDbLinks(stream, exists));
}

TEST(SolutionsFileTest, BadFilesNeverBreakTheList) {
    test::TempDir dir;
    WriteFileAtomic(dir / "solutions.xml", "");
    EXPECT_EQ(LoadSolutionsStream(dir.path()), DefaultSolutionsDocument());

    std::string broken = "<SOLUTIONS><DB_LINK srv=";
    TSolutionsDbLink link = DbLink("s", "4050", "D", "u");
    EXPECT_FALSE(ReadDbLink(broken, link));
    WriteDbLink(broken, link);  // starts over from an empty document
    EXPECT_TRUE(ReadDbLink(broken, link));

    std::string foreign = "<SOLUTIONS><OTHER/></SOLUTIONS>";
    EXPECT_THROW(WriteDbLink(foreign, link), ESolutionsFileError);
    EXPECT_EQ(foreign, "<SOLUTIONS><OTHER/></SOLUTIONS>");
}

}  // namespace
}  // namespace kx
