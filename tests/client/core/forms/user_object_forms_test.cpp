// The user object form cache: _Forms_.ini written and read back, entries
// matched by class, language, user and database, the server's form list
// taken in with the last choice kept, bad and missing files.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/records/listed_template.h"
#include "client/core/forms/user_object_forms.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The defaults describe one entry that the lookups below match, with the user in upper case and
// the database in lower case. A test overrides only the field it is about.
TUserObjectForm Form(std::string name, std::string location, TRPL_KEY classKey = {1, 10}, std::string lang = "CZ",
                     std::string forUser = "JAN", std::string database = "srv_demo") {
    TUserObjectForm f;
    f.Name = name;
    f.Location = location;
    f.ClassKey = classKey;
    f.LangId = lang;
    f.ForUser = forUser;
    f.Database = database;
    f.UserName = "admin";
    return f;
}

class UserObjectFormsTest : public ::testing::Test {
protected:
    // The list is one shared by the whole process, so it is emptied before and after each test to
    // keep entries from leaking into the next.
    void SetUp() override { UserObjectForms().clear(); }
    void TearDown() override { UserObjectForms().clear(); }
    std::string File() const { return (dir / "_Forms_.ini").string(); }
    TempDir dir;
};

TEST_F(UserObjectFormsTest, SavedWithoutEntriesLackingALocationAndLoadedBackSortedByName) {
    TUserObjectForm second = Form("Zákazník", "zak.ifm");
    second.Descr = "Dva\r\nřádky";  // an INI value is one line
    second.Default = true;
    // The order is deliberately unsorted, and the entry at index 1 has no location, so the file
    // gets sections 0, 2 and 3.
    UserObjectForms() = {second, Form("Bez místa", ""), Form("čtenář", "ctenar.ifm", {0, 11}), Form("Adresa", "adr.ifm")};
    ASSERT_TRUE(SaveUserObjectForms(File()));
    const std::string text = ReadFile(File());
    EXPECT_EQ(text.find("Bez místa"), std::string::npos) << text;
    EXPECT_NE(text.find("[0]"), std::string::npos);
    EXPECT_EQ(text.find("[1]"), std::string::npos);  // entries keep their index
    EXPECT_NE(text.find("[3]"), std::string::npos);

    UserObjectForms().clear();
    ASSERT_TRUE(LoadUserObjectForms(File()));
    const TUserObjectForms& forms = UserObjectForms();
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].Name, "Adresa");
    // Plain byte order would put Z before the two-byte č, so this order shows that the sorting
    // knows the alphabet.
    EXPECT_EQ(forms[1].Name, "čtenář");
    EXPECT_EQ(forms[2].Name, "Zákazník");
    EXPECT_EQ(forms[1].ClassKey, (TRPL_KEY{0, 11}));
    EXPECT_TRUE(forms[2].Default);
    EXPECT_FALSE(forms[0].Default);
    // The carriage return and the line feed each become one space, which gives two.
    EXPECT_EQ(forms[2].Descr, "Dva  řádky");
    EXPECT_EQ(forms[2].UserName, "admin");
    EXPECT_EQ(forms[2].Database, "srv_demo");
}

TEST_F(UserObjectFormsTest, LoadingCutsToTheWidthsAndNormalisesUserAndDatabase) {
    WriteFile(File(),
              "[7]\nlangid=CZECH1\nCKeyDB=4\nCKeyID=x\nlocation=" + std::string(70, 'l') +
                  "\nForUser=Jan Žák\ndatabase=SRV_Čísla\nname=N\n"
                  "broken line without equals\n[8]\nname=Only a name\n");
    // The section numbers 7 and 8 only separate entries; they load as the first and second. The
    // line without an equals sign is skipped and does not end the section.
    ASSERT_TRUE(LoadUserObjectForms(File()));
    const TUserObjectForms& forms = UserObjectForms();
    ASSERT_EQ(forms.size(), 2u);
    // The language is cut to 5 characters, so CZECH1 loses its last one, and the location of 70 is
    // cut to 60.
    EXPECT_EQ(forms[0].LangId, "CZECH");
    // A key part that is no number reads as 0, while the other part keeps its 4.
    EXPECT_EQ(forms[0].ClassKey, (TRPL_KEY{4, 0}));
    EXPECT_EQ(forms[0].Location.str().size(), 60u);
    EXPECT_EQ(forms[0].ForUser, "JAN ŽÁK");
    EXPECT_EQ(forms[0].Database, "srv_čísla");
    // Loading accepts an entry without a location, although saving leaves such entries out.
    EXPECT_EQ(forms[1].Name, "Only a name");
    EXPECT_TRUE(forms[1].Location.empty());
}

TEST_F(UserObjectFormsTest, MissingOrUnreadableFilesGiveAnEmptyCache) {
    UserObjectForms() = {Form("A", "a.ifm")};
    // A file that does not exist counts as success with no entries. The entry put in beforehand
    // shows that the old list is dropped.
    EXPECT_TRUE(LoadUserObjectForms((dir / "none.ini").string()));
    EXPECT_TRUE(UserObjectForms().empty());

    UserObjectForms() = {Form("A", "a.ifm")};
    // A folder under the file's name is something that exists but cannot be read or written as a
    // file. Loading then reports failure, yet still empties the list.
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_FALSE(LoadUserObjectForms((dir / "folder.ini").string()));
    EXPECT_TRUE(UserObjectForms().empty());
    EXPECT_FALSE(SaveUserObjectForms((dir / "folder.ini").string()));

    // The length 12 is needed because the text starts with a zero byte, where a plain literal
    // would end.
    WriteFile(File(), std::string("\x00\xff\xfe[\x01]\n=\n[]\n", 12));  // garbage loads as what it holds
    EXPECT_TRUE(LoadUserObjectForms(File()));
}

TEST_F(UserObjectFormsTest, MatchingByClassLanguageUserAndDatabase) {
    // The first entry matches through its wildcards: 0 in the class key and an empty database. The
    // second matches exactly, and the other four each differ from the query in one field.
    UserObjectForms() = {Form("Any db", "a.ifm", {0, 10}, "CZ", "JAN", ""), Form("This db", "b.ifm"),
                         Form("Other db", "c.ifm", {1, 10}, "CZ", "JAN", "srv_other"),
                         Form("English", "d.ifm", {1, 10}, "EN"), Form("Other user", "e.ifm", {1, 10}, "CZ", "EVA"),
                         Form("Other class", "f.ifm", {1, 11})};
    TUserObjectForms found;
    // The user and the database are given in other letter case than stored and must still match.
    ASSERT_TRUE(GetCachedUserObjectForms("CZ", {1, 10}, "jan", found, "SRV_Demo"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, "Any db");
    EXPECT_EQ(found[1].Name, "This db");
    EXPECT_FALSE(GetCachedUserObjectForms("DE", {1, 10}, "jan", found, "srv_demo"));
    // A lookup without a match also clears what the previous one left in the list.
    EXPECT_TRUE(found.empty());

    EXPECT_FALSE(RemoveCachedUserObjectForms("CZ", {1, 10}, "JAN", "srv_demo"));
    // Both matching entries are gone, the one with wildcards included, although the call returned
    // false.
    EXPECT_EQ(UserObjectForms().size(), 4u);
    EXPECT_FALSE(GetCachedUserObjectForms("CZ", {1, 10}, "JAN", found, "srv_demo"));
}

TEST_F(UserObjectFormsTest, TheServersFormListReplacesTheClassesEntriesAndKeepsTheChoice) {
    TUserObjectForm chosen = Form("Old B", "b.ifm");
    chosen.Default = true;
    UserObjectForms() = {Form("Old A", "a.ifm"), chosen, Form("Other class", "x.ifm", {1, 99})};
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<TEMPLATE_HEADERS>"
        "<FORM name=\"Beta\" langid=\"CZ\" location=\"b.ifm\" user=\"admin\" description=\"second\" sol=\"1\" id=\"5\"/>"
        "<REPORT name=\"A report\" langid=\"CZ\" location=\"r.rpt\"/>"
        "<FORM name=\"alfa\" langid=\"CZ\" location=\"a2.ifm\" user=\"admin\"/>"
        "</TEMPLATE_HEADERS>",
        "forms");
    // The REPORT element is ignored and the two forms replace Old A and Old B. The choice carries
    // over to Beta because its location is b.ifm as before, though its name has changed.
    ASSERT_TRUE(StoreObjectFormsAnswer(doc.root(), "CZ", {1, 10}, "jan", "SRV_DEMO"));
    TUserObjectForms found;
    ASSERT_TRUE(GetCachedUserObjectForms("CZ", {1, 10}, "JAN", found, "srv_demo"));
    ASSERT_EQ(found.size(), 2u);
    // The list is sorted without regard to case; by bytes, Beta would come before alfa.
    EXPECT_EQ(found[0].Name, "alfa");
    EXPECT_FALSE(found[0].Default);
    EXPECT_EQ(found[1].Name, "Beta");
    EXPECT_EQ(found[1].Descr, "second");
    EXPECT_TRUE(found[1].Default);
    // Two new entries and the untouched one of the other class.
    EXPECT_EQ(UserObjectForms().size(), 3u);

    MarkDefaultUserObjectForm("CZ", {1, 10}, "jan", "srv_demo", "a2.ifm", "admin");
    // The found list is filled again, since the mark was set in the shared list. Only one form may
    // be the default, so marking a2.ifm takes the mark from Beta.
    GetCachedUserObjectForms("CZ", {1, 10}, "JAN", found, "srv_demo");
    EXPECT_TRUE(found[0].Default);
    EXPECT_FALSE(found[1].Default);

    // No forms in the answer (or no document at all): the class's entries go.
    const XmlDocument none = XmlDocument::LoadMemory("<TEMPLATE_HEADERS/>", "forms");
    EXPECT_FALSE(StoreObjectFormsAnswer(none.root(), "CZ", {1, 10}, "JAN", "srv_demo"));
    // An empty node stands for an answer without a document. It clears class 99, which the call
    // before left alone, so nothing remains.
    EXPECT_FALSE(StoreObjectFormsAnswer(XmlNode(), "CZ", {1, 99}, "JAN", "srv_demo"));
    EXPECT_TRUE(UserObjectForms().empty());
}

TEST(ListedTemplateTest, HeaderAndStorageFromTheAttributes) {
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<QUERY name=\"Q\" cathegory=\"A\\B\" for=\"KX\" special=\"_VIEW_TREE\" icon=\"12\" langid=\"EN\" "
        "description=\"d\" location=\"q.qry\" user=\"u\" attr=\"x\" sol=\"2\" id=\"30\"/>",
        "h");
    const TListedTemplate t = ReadListedTemplate(doc.root());
    EXPECT_EQ(t.RootElement, "QUERY");
    EXPECT_EQ(t.Cathegory, "A\\B");
    EXPECT_EQ(t.IconId, 12);
    EXPECT_EQ(t.LangID, "EN");
    EXPECT_EQ(t.Location, "q.qry");
    // The attribute "x" is no number and reads as 0 instead of failing.
    EXPECT_EQ(t.Attr, 0);
    // The key is put together from the sol and id attributes.
    EXPECT_EQ(t.Key, (TRPL_KEY{2, 30}));
}

}  // namespace
}  // namespace kx
