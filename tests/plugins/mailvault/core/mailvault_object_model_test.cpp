// The settings' object model (key texts, rows, mapping lines written and
// read back) and the command documents as an outside reader sees them.
#include <gtest/gtest.h>

#include <sstream>

#include "common/xml/xml_cdata.h"
#include "plugins/mailvault/core/command_document.h"
#include "plugins/mailvault/core/object_model.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace mailvault {
namespace {

// A text without a separator fills the second number, so 12 gives 0 and 12. The text is cut at the
// first separator only: in 1,2,3 the second part is 2,3, which is not a number and gives 0.
TEST(MailvaultObjectModel, ParseKeyPair) {
    struct Case {
        const char* text;
        int32_t a, b;
    } cases[] = {{"12", 0, 12}, {"3,x", 3, 0}, {",5", 0, 5}, {"488,-340", 488, -340}, {"", 0, 0}, {"1,2,3", 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseKeyPair(c.text, ","), std::make_pair(c.a, c.b)) << c.text;
    EXPECT_EQ(FormatKeyPair(488, ",", -340), "488,-340");
    // A null reference is written as 0,0, so an unmapped property still gets its line.
    EXPECT_EQ(FormatPropertyRef(nullptr), "0,0");
    TPropertyDB p(-454);
    EXPECT_EQ(FormatPropertyRef(&p), "0,-454");
    EXPECT_EQ(ParsePropertyRef("0,-454")->PropertyID, -454);
}

TEST(MailvaultObjectModel, RowsAndShortLines) {
    kx::XmlDocument doc = kx::XmlDocument::LoadMemory(
        "<DATASET><R><SOL_ID>488</SOL_ID><CLASS_ID>-340</CLASS_ID><NAME>Schránky</NAME>"
        "<CLASS_NAME>Datová schránka</CLASS_NAME></R></DATASET>");
    kx::XmlNode row = doc.root().child("R");
    // Starts with the key 1, 2 so that the zero checked below shows the load resetting the old
    // number rather than leaving it.
    TObjectDB object(1, 2);
    // A false result does not mean an untouched object: the class name is filled from the same
    // row, and the missing image index becomes -1.
    EXPECT_FALSE(object.LoadFromRow(row));  // no OBJECT_ID
    EXPECT_EQ(object.ObjectID, 0);
    EXPECT_EQ(object.ImageIndex, -1);
    EXPECT_EQ(object.ClassName, "Datová schránka");
    TClassDB cls;
    // The same row is enough for a class, since it has a CLASS_ID.
    EXPECT_TRUE(cls.LoadFromRow(row));
    EXPECT_EQ(cls.ClassID, -340);
    EXPECT_TRUE(cls.AcceptsRow(row));

    TObjectMessageIn folder;
    // The short form gives the key as two separate lines instead of one number pair.
    EXPECT_TRUE(folder.LoadFromStrings(SplitLines("Object_Key_DB=488\r\nObject_Key_ID=17\r\nObject_Name=Došlé")));
    EXPECT_EQ(folder.Name, "Došlé");
}

TEST(MailvaultObjectModel, MessageMappingLinesWrittenAndRead) {
    TClassMessageIn cls;
    cls.SolID = 488;
    cls.ClassID = -12;
    cls.SendAs = std::make_unique<TPropertyDB>(-7);
    // Each slot gets a number of its own, for instance -105 for slot 5, so two swapped lines would
    // be noticed. Slots 0 to 2 stay null to show how unmapped ones are written.
    for (size_t i = 3; i < TClassMessage::kSlotCount; ++i)
        cls.Slots[i] = std::make_unique<TPropertyDB>(-100 - static_cast<int32_t>(i));
    std::ostringstream out;
    EXPECT_TRUE(WriteClassMessage(cls, out));
    const std::string text = out.str();
    // rfind with position 0 matches at the very start only, so this is a prefix check that also
    // fixes the order of the lines and their CRLF ends.
    EXPECT_EQ(text.rfind("ClassKey=488,-12\r\nSendAs=0,-7\r\ndmID=0,0\r\ndbIDSender=0,0\r\ndmSender=0,0\r\n", 0), 0u)
        << text;
    std::istringstream in(text);
    TClassMessage back;
    EXPECT_TRUE(back.LoadFromStream(in));
    EXPECT_EQ(back.SolID, 488);
    EXPECT_EQ(back.SendAs->PropertyID, -7);
    for (size_t i = 0; i < TClassMessage::kSlotCount; ++i) {
        // After reading, unmapped slots are objects with the number 0, not null pointers as they
        // were in the source. Code that asks whether a slot is mapped has to allow for both.
        ASSERT_TRUE(back.Slots[i]);
        EXPECT_EQ(back.Slots[i]->PropertyID, i < 3 ? 0 : -100 - static_cast<int32_t>(i)) << i;
    }
    // The short form wins and carries the class only.
    TClassMessage shortForm;
    // The full text follows the short line, yet its ClassKey and slot lines are not taken: ClassID
    // is 7 and slot 5 stays null.
    EXPECT_TRUE(shortForm.LoadFromStrings(SplitLines("Class_Key_ID=7\n" + text)));
    EXPECT_EQ(shortForm.ClassID, 7);
    EXPECT_FALSE(shortForm.Slots[5]);
}

TEST(MailvaultObjectModel, ContactMappingKeepsIsCompanyAndIgnoresIsSearch) {
    TClassContact cls;
    cls.SolID = 488;
    cls.ClassID = -20;
    cls.IsCompany = 1;
    cls.Slots[0] = std::make_unique<TPropertyDB>(-454);
    std::ostringstream out;
    WriteClassContact(cls, out);
    // IsSearch is written as an unmapped pair, while IsCompany is a plain number and not a
    // property reference. Both stand before the slots.
    EXPECT_NE(out.str().find("IsSearch=0,0\r\nIsCompany=1\r\ndbID=0,-454\r\n"), std::string::npos) << out.str();
    TClassContact back;
    EXPECT_TRUE(back.LoadFromStrings(SplitLines(out.str())));
    EXPECT_EQ(back.IsCompany, 1);
    EXPECT_EQ(back.Slots[0]->PropertyID, -454);
    EXPECT_EQ(back.Slots[25]->PropertyID, 0);
    TClassContact noClass;
    // These lines make the load return false, and an IsCompany that is not a number reads as 0.
    EXPECT_FALSE(noClass.LoadFromStrings(SplitLines("ClassKey=0,5\nIsCompany=x")));
    EXPECT_EQ(noClass.IsCompany, 0);
}

// Builds one element of each kind, saves the document and lets a separate XML reader judge it, so
// an error shared by the project's own writer and reader cannot hide.
TEST(MailvaultObjectModel, CommandDocumentAsXmllintReadsIt) {
    kx::XmlDocument doc = kx::XmlDocument::Create("DBSETUP");
    kx::XmlNode root = doc.root();
    AddSelectElement(root, "ODB", "SELECT ODB, OID FROM NEW_OBJECT(488, -340)");
    AddExpressionElement(root, "OID", "12", false);
    AddExpressionElement(root, "TXT", "a < b", true);
    kx::XmlNode update = AddUpdateElement(root, "UPDATE P SET V = :VALUE WHERE OID = $OID");
    // The value contains the mark that ends a CDATA section, twice, so it cannot stand in a single
    // section. With both flags false no attribute but the name is written, which the count of 1
    // below checks.
    AddDataElement(update, "VALUE", false, false, "x]]>y]]>", true);
    AddDataElement(update, "BIN", true, true, "AAEC", true);
    kx::XmlNode ifStep = AddIfElement(root, "'$REL_ID'='NULL'");
    // Added under the IF step and not under the root, so the count of SELECT elements directly
    // below DBSETUP stays 1.
    kx::XmlNode select = AddSelectElement(ifStep, "REL_ID", "");
    AddForSelectElement(root, "SELECT 1 FROM RDB$DATABASE");
    AddInsertElement(root, "INSERT INTO T VALUES (1)");
    EXPECT_EQ(select.parent(), ifStep);

    kx::test::TempDir dir;
    // The file is written in windows-1250 rather than UTF-8, so both readers have to follow the
    // encoding it declares.
    doc.saveFile(dir / "dbs.xml", {.encoding = "windows-1250"});
    const auto file = dir / "dbs.xml";
    struct Case {
        const char* xpath;
        const char* value;
    } cases[] = {
        {"string(/DBSETUP/SELECT[1]/@name)", "ODB"},
        {"string(/DBSETUP/EXPRESSION[1])", "12"},
        {"count(/DBSETUP/EXPRESSION[1]/node())", "1"},
        {"string(/DBSETUP/EXPRESSION[2])", "a < b"},
        {"string(/DBSETUP/UPDATE/DATA[1])", "x]]>y]]>"},
        {"count(/DBSETUP/UPDATE/DATA[1]/@*)", "1"},
        {"string(/DBSETUP/UPDATE/DATA[2]/@encoded)", "1"},
        {"string(/DBSETUP/UPDATE/DATA[2]/@expression)", "1"},
        {"string(/DBSETUP/IF/@expr)", "'$REL_ID'='NULL'"},
        {"string(/DBSETUP/IF/SELECT/@name)", "REL_ID"},
        {"count(/DBSETUP/SELECT)", "1"},
        {"name(/DBSETUP/*[last()])", "INSERT"},
        {"string(/DBSETUP/FOR_SELECT)", "SELECT 1 FROM RDB$DATABASE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::test::XmllintXPath(file, c.xpath), c.value) << c.xpath;

    // The value split across CDATA sections reads back unchanged.
    kx::XmlDocument reread = kx::XmlDocument::LoadFile(file);
    std::string value;
    ASSERT_TRUE(kx::GetCDataText(reread.selectOne("/DBSETUP/UPDATE/DATA[1]"), value));
    EXPECT_EQ(value, "x]]>y]]>");
    // An empty command text still counts as present: the call returns true and clears value, which
    // held the text of the previous check.
    ASSERT_TRUE(kx::GetCDataText(reread.selectOne("/DBSETUP/IF/SELECT"), value));
    EXPECT_EQ(value, "");
}

}  // namespace
}  // namespace mailvault
