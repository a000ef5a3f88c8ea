// DATASET documents as the client writes them (checked by xmllint), typed
// access to field elements, the XML helpers and the script functions.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/dataset_fields.h"
#include "common/records/dataset_writer.h"
#include "common/text/format_settings.h"
#include "common/files/process_utils.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"
#include "support/comma_locale.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

// xmllint --noout on the document: true when it is well-formed.
bool XmlLintAccepts(const std::string& document, std::string& output) {
    // The checker needs a file, and the path is quoted in case the temporary directory has a space
    // in its name.
    test::TempDir dir;
    test::WriteFile(dir / "doc.xml", document);
    // Starts as a failure, so a command that could not be run is not taken for a successful check.
    uint32_t exitCode = 1;
    const uint32_t rc = WinExecAndWait32("xmllint --noout \"" + (dir / "doc.xml").string() + "\"", -1, exitCode);
    // Filled on success too; callers print it when the check fails.
    output = "rc " + std::to_string(rc) + " exit " + std::to_string(exitCode);
    return rc == 0 && exitCode == 0;
}

std::string ClientDocument() {
    // The length is given because the value begins with a zero byte, at which a plain C string
    // would end. The closing ]]> would cut a CDATA section short if it were written raw.
    const std::string binary("\x00\x01\xFF]]>", 6);
    // The values are picked to be awkward: markup and quotes, a CDATA end inside text, a float
    // with a trailing zero, a date with a time part, and a null.
    const TDataSetField fields[] = {
        {"NAME", T::String, "Žluťoučký <kůň> & \"spol\"", false},
        {"NOTE", T::Text, "řádek 1\nřádek 2 ]]> konec", false},
        {"PRICE", T::Float, "1234.50", false},
        {"COUNT", T::Integer, "42", false},
        {"DAY", T::Date, "2024-02-29 00:00:00", false},
        {"AT", T::DateTime, "2024-02-29 13:45:10", false},
        {"DATA", T::Binary, binary, false},
        {"EMPTY", T::String, "", true},
    };
    std::string out;
    TDataSetWriter writer(out, ClientDataSetOptions());
    writer.BeginDocument();
    writer.WriteRow(fields);
    writer.EndDocument();
    return out;
}

// The comma locale must not reach the document, where 1234.5 keeps its point, but it must show in
// text meant for the user, where the same field reads 1234,5. The whole check runs once flat and
// once indented, since indentation may change the layout but not the values read back.
TEST(ClientDataSet, WellFormedWindows1250WithWireNumbersUnderACommaLocale) {
    test::CommaLocale locale;
    // A machine without such a locale skips the test, as the checks on the separator would prove
    // nothing there.
    if (!locale.active()) GTEST_SKIP() << locale.error();
    // Comes after the locale switch, so that the settings picked up are those of the comma locale.
    RefreshRegionalSettings();
    for (bool indent : {false, true}) {
        SetXmlIndent(indent);
        const std::string doc = ClientDocument();
        std::string lint;
        EXPECT_TRUE(XmlLintAccepts(doc, lint)) << lint << "\n" << doc;
        EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u) << doc;
        EXPECT_NE(doc.find("<PRICE type=\"float\">1234.5</PRICE>"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<DAY type=\"date\">2024-02-29</DAY>"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<EMPTY type=\"string\" isNull=\"1\"/>"), std::string::npos) << doc;
        // The line break and two blanks before the row must be there exactly when indentation is
        // on.
        EXPECT_EQ(doc.find("\n  <R>") != std::string::npos, indent) << doc;

        const XmlDocument parsed = XmlDocument::LoadMemory(doc);
        const XmlNode row = parsed.root().child("R");
        EXPECT_EQ(GetFieldAsString(row.child("NAME")), "Žluťoučký <kůň> & \"spol\"");
        // The value was given with a bare line feed and comes back with CR LF, while the ]]>
        // inside it survives.
        EXPECT_EQ(GetFieldAsString(row.child("NOTE")), "řádek 1\r\nřádek 2 ]]> konec");
        EXPECT_EQ(GetFieldAsString(row.child("PRICE")), "1234,5");  // shown with the locale's separator
        EXPECT_EQ(GetFieldAsInteger(row.child("PRICE")), 1234);
        EXPECT_EQ(GetFieldAsString(row.child("DATA")), std::string("\x00\x01\xFF]]>", 6));
        EXPECT_EQ(GetFieldAsInteger(row.child("COUNT")), 42);
        EXPECT_DOUBLE_EQ(GetFieldAsDateTime(row.child("AT")), IsoStrToDateTime("2024-02-29 13:45:10"));
        // A date read as an integer is its whole day number, without a time fraction.
        EXPECT_EQ(GetFieldAsInteger(row.child("DAY")), static_cast<int64_t>(IsoStrToDateTime("2024-02-29")));
    }
    // The switch is not tied to one document, so it is turned off again for the tests that follow.
    SetXmlIndent(false);
    RefreshRegionalSettings();
}

// The comment goes into a CDATA section ahead of the row, so its "<" stays unescaped. The second
// field has no name and must leave no trace, which the </R> directly after ID proves.
TEST(ClientDataSet, SingleRowDocumentWithComment) {
    const TDataSetField fields[] = {{"ID", T::Integer, "7", false}, {"", T::String, "skipped", false}};
    std::ostringstream out;
    WriteDataSetSingleRow(out, fields, true, "select * from x where a < 1", ClientDataSetOptions());
    std::string lint;
    EXPECT_TRUE(XmlLintAccepts(out.str(), lint)) << lint;
    EXPECT_NE(out.str().find("<DATASET><![CDATA[select * from x where a < 1]]><R><ID type=\"integer\">7</ID></R>"),
              std::string::npos)
        << out.str();
}

// GoogleTest builds a new fixture for each test, so the tests start with an empty row and cannot
// see one another's fields. The row belongs to the document, which is therefore kept as a member
// beside it.
class FieldTest : public ::testing::Test {
protected:
    FieldTest() : doc(XmlDocument::Create("DATASET")) { row = doc.root().appendChild("R"); }
    // Appends a new element even if one of that name exists. The type attribute matters because
    // the setters choose the stored form by it.
    XmlNode Field(const char* name, T type) {
        XmlNode f = row.appendChild(name);
        f.setAttr("type", DataSetTypeName(type));
        return f;
    }
    XmlDocument doc;
    XmlNode row;
};

// Making a field null sets the flag and also removes the old content; storing a value later has to
// take the flag away again.
TEST_F(FieldTest, NullFields) {
    XmlNode text = Field("T", T::Text);
    SetFieldAsString(text, "abc");
    SetFieldNull(text);
    EXPECT_EQ(text.attr("isNull"), "1");
    EXPECT_FALSE(FindCDATASection(text));
    XmlNode number = Field("N", T::Integer);
    SetFieldAsString(number, "");  // an empty text is null
    EXPECT_TRUE(IsFieldNull(number));
    EXPECT_EQ(number.text(), "");
    // A null reads as 0 for an integer, whereas a boolean read gives back the caller's default,
    // hence the two calls with opposite defaults.
    EXPECT_EQ(GetFieldAsInteger(number), 0);
    EXPECT_TRUE(GetFieldAsBoolean(number, true));
    EXPECT_FALSE(GetFieldAsBoolean(number, false));
    SetFieldAsInteger(number, 5);
    EXPECT_FALSE(HasAttribute(number, "isNull"));
    EXPECT_EQ(number.text(), "5");
}

TEST_F(FieldTest, ValuesAreStoredInTheFormOfTheirType) {
    struct Case {
        T type;
        const char* input;
        const char* stored;  // element text (CDATA content for text and binary)
    };
    // Integers are trimmed, and text that is no number becomes 0 rather than null. Binary input is
    // stored as base64: the two bytes of "ab" give YWI=, with one padding sign. Line feeds stay
    // single in storage; CR LF appears when text is read through GetFieldAsString or
    // ReadCDATAText.
    const Case cases[] = {
        {T::Integer, " 12 ", "12"},          {T::Integer, "x", "0"},
        {T::Float, "1234.5", "1234.5"},      {T::String, "a\nb", "a\nb"},
        {T::Text, "ř\nx", "ř\nx"},           {T::Binary, "ab", "YWI="},
    };
    for (const Case& c : cases) {
        XmlNode f = Field("F", c.type);
        SetFieldAsString(f, c.input);
        EXPECT_EQ(f.text(), c.stored) << c.input;
        // Removed so that the next case starts with a row that has no earlier F in it.
        f.remove();
    }
    XmlNode day = Field("D", T::Date);
    // With T::Unknown passed, the form follows the element's own type attribute: the same moment
    // is cut to its date here and to its time in the next block.
    SetFieldAsDateTime(day, T::Unknown, IsoStrToDateTime("2024-02-29 13:45:10"));
    EXPECT_EQ(day.text(), "2024-02-29");  // a date keeps no time
    XmlNode time = Field("TM", T::Time);
    SetFieldAsDateTime(time, T::Unknown, IsoStrToDateTime("2024-02-29 13:45:10"));
    EXPECT_EQ(time.text(), "13:45:10");
    XmlNode asFloat = Field("FD", T::Float);
    // A float field takes the date-time as its bare number, where .5 is half a day, and gives the
    // same number back.
    SetFieldAsDateTime(asFloat, T::Unknown, 45351.5);
    EXPECT_EQ(asFloat.text(), "45351.5");
    EXPECT_DOUBLE_EQ(GetFieldAsDateTime(asFloat), 45351.5);
    XmlNode flag = Field("B", T::Text);
    SetFieldAsBoolean(flag, true);
    // The "?" stands for a missing section, so that case fails the comparison instead of reading
    // an empty optional.
    EXPECT_EQ(FindCDATASection(flag).value_or("?"), "1");
    EXPECT_TRUE(GetFieldAsBoolean(flag, false));
    XmlNode bytes = Field("S", T::Binary);
    // The explicit length keeps the leading zero byte in the value.
    SetFieldAsStream(bytes, std::string("\x00\xFE", 2));
    std::string back;
    GetFieldAsStream(bytes, back);
    EXPECT_EQ(back, std::string("\x00\xFE", 2));
}

// The setters create a missing child and reuse one that exists, so setting NAME twice leaves a
// single element with the later value. The type attribute of a new child comes from the setter
// and, for date-times, from the value itself.
TEST_F(FieldTest, ChildValuesAndSelections) {
    XmlNode r = row;
    EXPECT_TRUE(SetChildString(r, "NAME", "NAME", "Nový"));
    EXPECT_TRUE(SetChildString(r, "NAME", "NAME", "Starý"));  // found, not made again
    EXPECT_EQ(r.children("NAME").size(), 1u);
    SetChildInteger(r, "ID", "ID", 7);
    SetChildBoolean(r, "ON", "ON", true);
    // No date part, so the child becomes a "time"; the next value has both parts and becomes a
    // "datetime".
    SetChildDateTime(r, "T", "T", IsoStrToDateTime("12:30:00"));
    SetChildDateTime(r, "DT", "DT", IsoStrToDateTime("2024-01-02 03:04:05"));
    SetChildStream(r, "BIN", "BIN", "data");
    // Booleans have no type of their own here: true is stored as the integer 1.
    EXPECT_EQ(r.child("ON").attr("type"), "integer");
    EXPECT_EQ(r.child("ON").text(), "1");
    EXPECT_EQ(r.child("T").attr("type"), "time");
    EXPECT_EQ(r.child("T").text(), "12:30:00");
    EXPECT_EQ(r.child("DT").attr("type"), "datetime");
    EXPECT_EQ(r.child("DT").text(), "2024-01-02 03:04:05");
    EXPECT_EQ(SelectNodeText(r, "NAME"), "Starý");
    EXPECT_EQ(SelectNodeText(r, "MISSING", "def"), "def");
    EXPECT_EQ(SelectNodeInt(r, "ID", -1), 7);
    // The default is for a missing node; a node that exists but holds no number gives 0, not -1.
    EXPECT_EQ(SelectNodeInt(r, "NAME", -1), 0);  // not a number
    // Starts at a value other than the expected 7, so the check shows that the call really wrote
    // it.
    int16_t small = 1;
    EXPECT_TRUE(TrySelectNodeSmallInt(r, "ID", small));
    EXPECT_EQ(small, 7);
    bool on = false;
    EXPECT_TRUE(TrySelectNodeBool(r, "ON", on));
    EXPECT_TRUE(on);
    std::string stream;
    EXPECT_TRUE(TrySelectNodeStream(r, "BIN", stream));
    EXPECT_EQ(stream, "data");
    EXPECT_FALSE(TrySelectNodeStream(r, "NONE", stream));
}

TEST(XmlHelpers, Attributes) {
    XmlDocument doc = XmlDocument::Create("A");
    XmlNode root = doc.root();
    root.setAttr("n", " 12 ");
    // Trailing characters spoil the whole number: the result is the default, not 12. Blanks around
    // a number, as in the attribute above, are accepted.
    root.setAttr("bad", "12x");
    root.setAttr("yes", "yes");
    root.setAttr("odd", "maybe");
    root.setAttr("b64", EncodeBase64Text("ahoj"));
    EXPECT_EQ(GetAttributeInt(root, "n", -1), 12);
    EXPECT_EQ(GetAttributeInt(root, "bad", -1), -1);
    EXPECT_EQ(GetAttributeInt(root, "missing", -1), -1);
    EXPECT_TRUE(GetAttributeBool(root, "yes", false));
    // An unknown word gives the default, so it is asked for with both; with one alone, a fixed
    // answer would pass unnoticed.
    EXPECT_FALSE(GetAttributeBool(root, "odd", false));
    EXPECT_TRUE(GetAttributeBool(root, "odd", true));
    EXPECT_EQ(GetAttributeBase64(root, "b64"), "ahoj");
    root.setAttr("notb64", "@@");
    // Text that is not base64 reads as empty instead of raising an error.
    EXPECT_EQ(GetAttributeBase64(root, "notb64"), "");
    RemoveAttribute(root, "n");
    EXPECT_FALSE(HasAttribute(root, "n"));
    RemoveAllAttributes(root);
    EXPECT_TRUE(root.attributes().empty());
}

TEST(XmlHelpers, DocumentsLoadSaveAndCopy) {
    // Broken XML does not throw here: the result is a document without a root, which callers have
    // to test for.
    EXPECT_FALSE(HasDocumentElement(LoadXMLDocumentFromText("<a><b></a>")));
    std::string error;
    LoadXMLDocumentFromStreamEx("<a>", error);
    EXPECT_FALSE(error.empty());
    // The record carries the failing text along with the code, so a message can quote it.
    const TXMLParseErrorRec parse = ReadXMLParseError("<a>");
    EXPECT_NE(parse.ErrorCode, 0);
    EXPECT_EQ(parse.SrcText, "<a>");

    XmlDocument doc = LoadXMLDocumentFromText("<LIST><I n=\"1\"/><I n=\"2\"/><X/></LIST>");
    ASSERT_TRUE(HasDocumentElement(doc));
    XmlDocument target = XmlDocument::Create("COPY");
    CopySelectedNodes(doc.root(), target.root(), "I");
    EXPECT_EQ(target.root().children("I").size(), 2u);
    EXPECT_EQ(SelectOrCreateElement(doc.root(), "NEW", "NEW").name(), "NEW");
    EXPECT_TRUE(RemoveSelectedNode(doc.root(), "X"));
    EXPECT_FALSE(doc.root().child("X"));
    // An empty path selects nothing, so the call reports false and removes nothing.
    EXPECT_FALSE(TryRemoveSelectedNode(doc.root(), ""));

    // Indentation is switched on just for this save and off straight after, because later tests
    // expect flat output.
    SetXmlIndent(true);
    std::string saved;
    SaveXMLDocumentToStream(target, saved);
    SetXmlIndent(false);
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u) << saved;
    EXPECT_NE(saved.find("\n  <I"), std::string::npos) << saved;
    // A single node is written without an XML declaration but still in windows-1250, where the
    // letter is the one byte D8.
    EXPECT_EQ(WriteNodeXMLToStream(XmlDocument::Create("Ř").root()), "<\xD8/>");
}

TEST(XmlHelpers, CDataSections) {
    XmlDocument doc = XmlDocument::Create("F");
    XmlNode f = doc.root();
    EXPECT_EQ(ReadCDATAText(f), "");
    SetCDATAText(f, "a\nb");
    // Line feeds become CR LF on reading, as with GetFieldAsString.
    EXPECT_EQ(ReadCDATAText(f), "a\r\nb");
    // A second call replaces the section instead of adding one beside it; otherwise "a\nb" would
    // still be found first.
    SetCDATAText(f, "c");
    EXPECT_EQ(FindCDATASection(f).value_or("?"), "c");
    SetCDATAText(f, {}, true);
    EXPECT_FALSE(FindCDATASection(f));
    // The lone line feed gains a CR, while the existing CR LF is not doubled.
    EXPECT_EQ(LFToCRLF("x\ny\r\nz"), "x\r\ny\r\nz");
}

// A good input is transformed to plain text, one value and a semicolon for each V, which gives
// "1;2;". The broken input, where V is left open, must fail with a message that starts with "XML:
// " and quotes the source on a new line, so the user sees what was refused.
TEST(XmlHelpers, Transforms) {
    test::TempDir dir;
    test::WriteFile(dir / "in.xml", "<R><V>1</V><V>2</V></R>");
    test::WriteFile(dir / "t.xsl",
                    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                    "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                    "<xsl:for-each select=\"R/V\"><xsl:value-of select=\".\"/>;</xsl:for-each>"
                    "</xsl:template></xsl:stylesheet>");
    std::string error;
    ASSERT_TRUE(TransformXMLFiles(dir / "in.xml", dir / "t.xsl", dir / "out.txt", error)) << error;
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "1;2;");
    test::WriteFile(dir / "bad.xml", "<R><V></R>");
    EXPECT_FALSE(TransformXMLFiles(dir / "bad.xml", dir / "t.xsl", dir / "out2.txt", error));
    EXPECT_EQ(error.rfind("XML: ", 0), 0u) << error;
    EXPECT_NE(error.find("\r\n<R><V></R>"), std::string::npos) << error;
}

TEST(ScriptFunctions, DatasetValues) {
    const std::string data =
        "<DATASET><R><NAME type=\"string\">Jan</NAME><CITY type=\"string\">Brno</CITY><ZIP>60200</ZIP></R>"
        "<R><NAME>Eva</NAME></R></DATASET>";
    std::string v1, v2;
    // Field names match regardless of case, and a field without a type attribute, such as ZIP, is
    // read too.
    EXPECT_TRUE(StrXmlDatasetValue(data, "name", "zip", v1, v2));
    EXPECT_EQ(v1, "Jan");
    EXPECT_EQ(v2, "60200");
    EXPECT_FALSE(StrXmlDatasetValue(data, "x", "", v1, v2));
    // The failed lookup also clears the result, which still held "Jan" from the call before.
    EXPECT_EQ(v1, "");
    EXPECT_FALSE(StrXmlDatasetValue("not xml", "name", "", v1, v2));

    std::vector<std::string> values;
    // An unknown name is left out without failing the call, and the found one is labelled as the
    // caller spelled it. With an empty list, the next call returns the whole first row under the
    // document's own names.
    EXPECT_TRUE(StrXmlDatasetValues(data, "city,nothing", values));
    EXPECT_EQ(values, std::vector<std::string>{"city=Brno"});
    EXPECT_TRUE(StrXmlDatasetValues(data, "", values));
    EXPECT_EQ(values, (std::vector<std::string>{"NAME=Jan", "CITY=Brno", "ZIP=60200"}));

    std::vector<std::vector<std::string>> rows;
    StrXmlDatasetMultirowsValue(data, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Jan", "Brno", "60200"}));
    // The second row has NAME alone, yet it gets three cells, so columns line up across rows.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Eva", "", ""}));
}

}  // namespace
}  // namespace kx
