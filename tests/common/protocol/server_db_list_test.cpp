#include "common/protocol/server_db_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "server_files.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class ServerDbListTest : public testing::Test {
protected:
    void SetUp() override { test::WriteFile(file_, test::ReadFile(test::kServerFiles / "conn_srv.xml")); }
    std::string file() const { return file_.string(); }
    std::string text() const { return test::ReadFile(file_); }
    std::vector<TSrvDatabaseEntry> read() const { return ReadServerDbListFile(file()); }

    test::TempDir temp_;
    fs::path file_ = temp_ / "conn_srv.xml";
};

TEST_F(ServerDbListTest, ReadsTheLocalEntriesWithTheirDefaults) {
    const auto list = read();
    ASSERT_EQ(list.size(), 2u) << "the other host's entries are not ours";
    const TSrvDatabaseEntry& first = list[0];
    EXPECT_EQ(first.Alias, "Účetnictví");
    EXPECT_EQ(first.Database, "/srv/data/UCTO.FDB");
    EXPECT_EQ(first.Platform, "Firebird");
    EXPECT_EQ(first.Description, "Účetní data & mzdy");
    EXPECT_EQ(first.Password, "2680BE05409EEF1EAB") << "kept in the stored form";
    EXPECT_EQ(first.PlainPassword(), "masterkey");
    EXPECT_EQ(first.CheckTasks, "0");
    EXPECT_EQ(first.DbType, "DATA");
    const TSrvDatabaseEntry& second = list[1];
    EXPECT_EQ(second.Role, "KX_USER");
    EXPECT_TRUE(second.IsCommonDb());
    EXPECT_EQ(second.CheckTasks, "1") << "a missing checktasks reads as 1";
    EXPECT_EQ(second.Public, "1") << "a missing public reads as 1";
    EXPECT_EQ(second.Description, "");
    EXPECT_FALSE(second.DbType.has_value());
    EXPECT_EQ(FindServerDatabase(list, "Společná")->Database, "server/3051:/srv/data/SPOL.FDB");
    EXPECT_FALSE(FindServerDatabase(list, "společná").has_value()) << "aliases compare exactly";
}

TEST_F(ServerDbListTest, SavingAnUnchangedEntryLeavesTheFileAsItWas) {
    const std::string golden = text();
    SaveServerDatabaseToFile(file(), read()[0], "", "4050");
    EXPECT_EQ(text(), golden);
}

TEST_F(ServerDbListTest, RenamingAnAliasRewritesItsElementInPlace) {
    TSrvDatabaseEntry entry = read()[0];
    entry.Alias = "Účetnictví 2024";
    SaveServerDatabaseToFile(file(), entry, "Účetnictví", "4050");
    EXPECT_EQ(text(), test::ReadFile(test::kServerFiles / "conn_srv_renamed.xml"));
}

TEST_F(ServerDbListTest, AnEntryWithoutFlagsIsWrittenWithThemOnItsNextSave) {
    SaveServerDatabaseToFile(file(), read()[1], "", "4050");
    const std::string saved = text();
    EXPECT_NE(saved.find("alias=\"Spole\xE8n\xE1\" platform=\"Firebird 2\" user_name=\"KARTEX\" password=\"3F6B987E5C\" "
                         "role=\"KX_USER\" charset=\"WIN1250\" iscommon=\"1\" loginonstart=\"0\" utility=\"\" "
                         "checktasks=\"1\" public=\"1\""),
              std::string::npos)
        << saved;
}

TEST_F(ServerDbListTest, AliasesAreComparedAsTextNeverAsExpressions) {
    const std::string before = text();
    for (const char* alias : {"x\" or \"1\"=\"1", "') or ('1'='1", "*", "Účetnictví']|//DATABASE[@alias='"}) {
        EXPECT_FALSE(RemoveServerDatabaseFromFile(file(), "/srv/data/UCTO.FDB", alias)) << alias;
        EXPECT_EQ(text(), before) << alias;
    }
    TSrvDatabaseEntry odd;
    odd.Alias = "a\"b' or 1=1";
    odd.Database = "/tmp/odd.fdb";
    SaveServerDatabaseToFile(file(), odd, "", "4050");
    auto list = read();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].Alias, odd.Alias);
    EXPECT_EQ(list[0].Alias, "Účetnictví") << "no other entry was touched";
    EXPECT_TRUE(RemoveServerDatabaseFromFile(file(), "/tmp/odd.fdb", odd.Alias));
    EXPECT_EQ(read().size(), 2u);
}

TEST_F(ServerDbListTest, RemoveNeedsNameAndAlias) {
    EXPECT_FALSE(RemoveServerDatabaseFromFile(file(), "/other.fdb", "Společná"));
    EXPECT_TRUE(RemoveServerDatabaseFromFile(file(), "server/3051:/srv/data/SPOL.FDB", "Společná"));
    const auto list = read();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Alias, "Účetnictví");
}

TEST(ServerDbList, SavingIntoAMissingFileCreatesTheWholeTreeForItsOwnerOnly) {
    test::TempDir temp;
    const fs::path file = temp / "Bin" / "conn_srv.xml";
    TSrvDatabaseEntry entry;
    entry.Alias = "Nová";
    entry.Database = "/srv/NOVA.FDB";
    entry.Platform = "Firebird";
    entry.CharSet = "WIN1250";
    entry.Description = "Nová databáze";
    entry.SetPassword("masterkey");
    SaveServerDatabaseToFile(file.string(), entry, "", "4077");
    const std::string text = test::ReadFile(file);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<CONNECTION server=\"localhost\" port=\"4077\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<DESCRIPTION>Nov\xE1 datab\xE1ze</DESCRIPTION>"), std::string::npos) << text;
    EXPECT_EQ(text.find("masterkey"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    const auto list = ReadServerDbListFile(file.string());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].PlainPassword(), "masterkey");
}

TEST(ServerDbList, OnlyAnExactLocalhostTakesNewEntries) {
    XmlDocument doc = XmlDocument::LoadMemory(
        "<CONNECTIONS><CONNECTION server=\"LOCALHOST\"><DATABASE alias=\"a\" name=\"/a\"/></CONNECTION>"
        "<CONNECTION server=\"other\"><DATABASE alias=\"b\" name=\"/b\"/></CONNECTION></CONNECTIONS>");
    ASSERT_EQ(ReadServerDbList(doc).size(), 1u) << "reading ignores the letter case of localhost";
    TSrvDatabaseEntry entry;
    entry.Alias = "c";
    SaveServerDatabase(doc, entry, "", "4050");
    const auto connections = doc.root().children("CONNECTION");
    ASSERT_EQ(connections.size(), 3u);
    EXPECT_EQ(connections[2].attr("server"), "localhost");
    EXPECT_EQ(connections[2].attr("port"), "4050");
    EXPECT_EQ(ReadServerDbList(doc).size(), 2u);
}

TEST(ServerDbList, OtherRootsAndBrokenFilesGiveAnEmptyList) {
    test::TempDir temp;
    EXPECT_TRUE(ReadServerDbListFile((temp / "none.xml").string()).empty());
    test::WriteFile(temp / "broken.xml", "<CONNECTIONS><CONNECTION server=\"localhost\">");
    EXPECT_TRUE(ReadServerDbListFile((temp / "broken.xml").string()).empty());
    EXPECT_TRUE(ReadServerDbList(XmlDocument::LoadMemory("<LIST><CONNECTION server=\"localhost\">"
                                                         "<DATABASE alias=\"a\"/></CONNECTION></LIST>"))
                    .empty());
}

TEST(ServerDbList, AListThatCannotBeReadSaysWhichFileAndWhy) {
    test::TempDir temp;
    test::WriteFile(temp / "broken.xml", "<CONNECTIONS><CONNECTION server=\"localhost\">");
    fs::create_directory(temp / "folder.xml");
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case& c : {Case{"none.xml", false}, Case{"broken.xml", true}, Case{"folder.xml", true}}) {
        const std::string file = (temp / c.name).string();
        std::string error = "left from before";
        EXPECT_TRUE(ReadServerDbListFile(file, error).empty()) << c.name;
        EXPECT_EQ(!error.empty(), c.refused) << c.name << ": " << error;
        if (!c.refused) continue;
        EXPECT_EQ(error.rfind(std::string(kUnreadableDbListText) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}

TEST_F(ServerDbListTest, FingerprintFollowsTheFileContent) {
    const auto before = ServerDbListFingerprint(file());
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->size(), 8u);
    EXPECT_EQ(ServerDbListFingerprint(file()), before);
    test::WriteFile(file_, text() + " ");
    EXPECT_NE(ServerDbListFingerprint(file()), before);
    EXPECT_FALSE(ServerDbListFingerprint((temp_ / "none.xml").string()).has_value());
}

}  // namespace
}  // namespace kx
