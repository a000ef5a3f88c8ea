// The items of the security document: the names of the securable kinds,
// users and groups with their given fields, the rights digits, the record
// entries, and the user element of an update document (checked by xmllint).
#include <gtest/gtest.h>

#include <string>

#include "common/files/process_utils.h"
#include "common/logging/errors.h"
#include "common/records/security_items.h"
#include "common/text/base64.h"
#include "common/xml/xml_utils.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using Table = TSecurityTableType;

// The document comes back by value. Callers keep it in a local while they read from its root(), or
// use it as a temporary, which lives to the end of the full expression and so outlasts one
// LoadFromNode call.
XmlDocument Load(const std::string& xml) { return LoadXMLDocumentFromText(xml); }

TEST(SecurityItems, TableNamesAreExactAndOnlyFourKindsHavePlurals) {
    // The singulars of prop and rel are short forms while their plurals are full words, so a
    // plural cannot be formed by adding letters to the singular.
    const std::pair<std::string, Table> known[] = {
        {"class", Table::Class},       {"prop", Table::Prop},           {"rel", Table::Rel},
        {"template", Table::Template}, {"solution", Table::Solution},   {"object", Table::Object},
        {"classes", Table::Class},     {"properties", Table::Prop},     {"relations", Table::Rel},
        {"objects", Table::Object}};
    for (const auto& [name, type] : known) EXPECT_EQ(SecurityTableTypeFromStr(name), type) << name;
    // Case counts: "Classes" and "CLASS" are refused although "classes" and "class" are known.
    for (const std::string name : {"Classes", "templates", "solutions", "", "CLASS"}) {
        try {
            SecurityTableTypeFromStr(name);
            // Reached when no exception came. The failure is not fatal, so the remaining names are
            // still tried.
            ADD_FAILURE() << name;
        } catch (const EKxError& e) {
            EXPECT_EQ(std::string(e.what()), "Unknown security TableType \"" + name + "\".");
        }
    }
}

TEST(SecurityItems, AUserReadsItsGivenFieldsAndMarksTheOthersMissing) {
    struct Case {
        std::string xml;
        bool valid;
        int state;
        std::string name;
        int objectId;
        bool missingObject, missingPassword;
    };
    // Row 1: the name is upper-cased and state 7 becomes 0. Row 2: without a name the load fails,
    // yet the state is still read. Row 3: the OBJECT_ID element (9) wins over the object attribute
    // (5). Row 4: object_id 'x' is not a number and gives 0, but the field still counts as given.
    const Case cases[] = {
        {"<USER name='newu' state='7'/>", true, 0, "NEWU", 0, true, true},
        {"<USER state='2'/>", false, 2, "", 0, true, true},
        {"<USER name='a' object='5' state='1'><OBJECT_ID>9</OBJECT_ID></USER>", true, 1, "A", 9, false, true},
        {"<USER name='a' object_id='x'><PSW>" + EncodeBase64("pw") + "</PSW></USER>", true, 0, "A", 0, false, false},
    };
    for (const Case& c : cases) {
        const XmlDocument doc = Load(c.xml);
        TScUser u;
        // The user starts with a password, so MissingPassword has to come from the element that is
        // loaded and not from a field that was blank anyway.
        u.Password = "old";
        EXPECT_EQ(u.LoadFromNode(doc.root()), c.valid) << c.xml;
        EXPECT_EQ(u.State, c.state) << c.xml;
        EXPECT_EQ(u.UserName, c.name) << c.xml;
        EXPECT_EQ(u.ObjectId, c.objectId) << c.xml;
        EXPECT_EQ(u.MissingObjectId, c.missingObject) << c.xml;
        EXPECT_EQ(u.MissingPassword, c.missingPassword) << c.xml;
        EXPECT_TRUE(u.MissingRole && u.MissingNote && u.MissingUI) << c.xml;
    }
    // The name attribute and the NAME element are different fields: the element fills FullName and
    // keeps its case. The group is upper-cased like the user name.
    const XmlDocument doc = Load(
        "<USER name='x' group='clerks' flag_group='1' UI='2' system_flag='3'><NAME><![CDATA[Xe]]></NAME>"
        "<NOTE>n</NOTE><ROLE>POWER</ROLE><EXISTS>2</EXISTS><PSW>" + EncodeBase64("secret") + "</PSW></USER>");
    TScUser u;
    ASSERT_TRUE(u.LoadFromNode(doc.root()));
    EXPECT_EQ(u.GroupName, "CLERKS");
    EXPECT_EQ(u.IsGroup, 1);
    EXPECT_EQ(u.UI, 2);
    EXPECT_EQ(u.SystemFlag, 3);
    EXPECT_EQ(u.FullName, "Xe");
    EXPECT_EQ(u.Note, "n");
    EXPECT_EQ(u.Role, "POWER");
    EXPECT_EQ(u.Exists, 2);
    EXPECT_EQ(u.Password, "secret");
}

TEST(SecurityItems, RightsDigitsNeedTheKindsLengthAndLettersReadByKind) {
    struct Case {
        Table type;
        std::string xml;
        bool valid;
        std::array<int, 4> rights;
    };
    // A class needs four digits, so "10" is too short and gives no rights, yet the item stays
    // valid. In "1a11" the letter reads as 0 for a class, while the "x" of a template reads as 1.
    // A zero id makes the class invalid although its digits are read. A solution is identified by
    // sol, so giving it an id instead fails.
    const Case cases[] = {
        {Table::Class, "<CLASS sol='1' id='2'>10</CLASS>", true, {0, 0, 0, 0}},
        {Table::Class, "<CLASS sol='1' id='2'>1a11</CLASS>", true, {1, 0, 1, 1}},
        {Table::Class, "<CLASS sol='1' id='0'>1111</CLASS>", false, {1, 1, 1, 1}},
        {Table::Prop, "<PROPERTY id='4'>01</PROPERTY>", true, {0, 1, 0, 0}},
        {Table::Template, "<TEMPLATE sol='0' id='3'>x</TEMPLATE>", true, {1, 0, 0, 0}},
        {Table::Template, "<TEMPLATE sol='0' id='3'></TEMPLATE>", true, {0, 0, 0, 0}},
        {Table::Solution, "<SOLUTION sol='7'>0</SOLUTION>", true, {0, 0, 0, 0}},
        {Table::Solution, "<SOLUTION id='7'>1</SOLUTION>", false, {1, 0, 0, 0}},
        {Table::Object, "<OBJECT id='8' state='3'/>", true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const XmlDocument doc = Load(c.xml);
        // The kind is fixed at construction and decides how the digits are read. A new item per
        // row keeps the rights of one row out of the next.
        TSecRightsItem item(c.type);
        EXPECT_EQ(item.LoadFromNode(doc.root()), c.valid) << c.xml;
        EXPECT_EQ(item.Rights, c.rights) << c.xml;
    }
    TSecObject object;
    EXPECT_EQ(object.RightsCount(), 4);
    EXPECT_EQ(TSecRelation().RightsCount(), 2);
}

TEST(SecurityItems, RecordEntriesAndTheClassOfAnObject) {
    // sol and id name the object itself, csol and cid its class; InitFromObject must therefore
    // take 2 and 30, not 1 and 5.
    const XmlDocument doc = Load("<OBJECT sol='1' id='5' csol='2' cid='30' parent='4'><NAME>a/b</NAME></OBJECT>");
    TScObject object;
    ASSERT_TRUE(object.LoadFromNode(doc.root()));
    EXPECT_EQ(object.Name, "a/b");
    TScClass cls;
    cls.InitFromObject(object);
    EXPECT_EQ(cls.SolId, 2);
    EXPECT_EQ(cls.Id, 30);
    // As with the object id of a user, the element (9) wins over the attribute (2).
    const XmlDocument c = Load("<CLASS sol='1' id='6' icon='2'><NAME>N</NAME><ICON_ID>9</ICON_ID></CLASS>");
    ASSERT_TRUE(cls.LoadFromNode(c.root()));
    EXPECT_EQ(cls.IconId, 9);
    TScSolution solution;
    EXPECT_FALSE(solution.LoadFromNode(Load("<SOLUTION id='3'/>").root()));
}

TEST(SecurityItems, TheUserElementEscapesItsMarkupAndReadsBackAsWritten) {
    TScUser user;
    // The name is already in upper case because reading it back upper-cases it; a lower-case
    // letter would not survive the round trip.
    user.UserName = "A\"B<&";
    user.State = 2;
    // The "]]>" would end a CDATA section early if it were written unchanged.
    user.FullName = "end ]]> of text";
    user.Role = "POWER";
    user.Password = "pw";
    user.UI = 2;
    std::string text;
    WriteUserElement(user, text, false);
    test::TempDir dir;
    test::WriteFile(dir / "user.xml", text);
    // Starts at 1, so the check below cannot pass on a value that the call left untouched.
    uint32_t exitCode = 1;
    ASSERT_EQ(WinExecAndWait32("xmllint --noout \"" + (dir / "user.xml").string() + "\"", -1, exitCode), 0u);
    EXPECT_EQ(exitCode, 0u) << text;
    TScUser back;
    ASSERT_TRUE(back.LoadFromNode(Load(text).root())) << text;
    EXPECT_EQ(back.UserName, "A\"B<&");
    EXPECT_EQ(back.FullName, user.FullName);
    EXPECT_EQ(back.Password, "pw");
    EXPECT_EQ(back.UI, 2);
    EXPECT_EQ(back.State, 2);
    std::string group;
    // With an empty password the element must have no PSW part at all.
    user.Password.clear();
    WriteUserElement(user, group, true);
    EXPECT_NE(group.find("flag_group=\"1\">\r\n"), std::string::npos) << group;
    EXPECT_EQ(group.find("PSW"), std::string::npos);
}

}  // namespace
}  // namespace kx
