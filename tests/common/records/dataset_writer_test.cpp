/*
 * Writes small DATASET documents with TDataSetWriter and checks them, mostly by parsing the bytes
 * with libxml2 and comparing the values read back. OneRow produces a document with one row, Parse
 * turns it into a tree, and the small element helpers walk that tree while stepping over white
 * space. Where the exact layout matters, the raw text is compared instead. Output is inspected
 * after EndDocument, apart from one check that shows data reaching the stream earlier.
 */
#include "common/records/dataset_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <sstream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

// The document parsed by libxml2 (as every reader of ours does); null when it
// is not well-formed.
struct DocDeleter {
    // unique_ptr does not call its deleter for a null pointer, so a failed parse needs no special
    // case.
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

// No encoding is passed, so the parser takes it from the document's own declaration, and a wrong
// declaration would show up as wrong text. Messages are silenced because failure is reported by
// the null result, and network access is off.
Doc Parse(const std::string& bytes) {
    return Doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// Starts with the given node itself and skips text and CDATA nodes, such as the white space of an
// indented document. A null start, as from an element without children, gives null.
xmlNode* FirstElement(xmlNode* node) {
    for (; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE) return node;
    return nullptr;
}
// The node must not be null, as its sibling link is read before the search begins.
xmlNode* NextElement(xmlNode* node) { return FirstElement(node->next); }

std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Element text in UTF-8, adjacent CDATA sections joined.
std::string Content(xmlNode* node) {
    // libxml2 hands over an allocated string, so it is copied and then released here.
    xmlChar* text = xmlNodeGetContent(node);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    // A missing attribute gives a marker, which keeps it apart from one that is present but empty.
    std::string out = value ? reinterpret_cast<const char*>(value) : "<none>";
    xmlFree(value);
    return out;
}

// Writes one row of fields and returns the bytes.
std::string OneRow(std::initializer_list<TDataSetField> fields, TDataSetWriterOptions options = {}) {
    std::ostringstream out;
    TDataSetWriter writer(out, options);
    writer.BeginDocument();
    writer.WriteRow(std::vector<TDataSetField>(fields));
    // The writer may still hold output back, so the document is ended before the stream's text is
    // taken.
    writer.EndDocument();
    return out.str();
}

// First field element of the first row.
xmlNode* FirstField(const Doc& doc) {
    // Nothing is checked on the way, so the document must have parsed and must contain a row.
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* row = FirstElement(root->children);
    return FirstElement(row->children);
}

TEST(DataSetTypes, NamesByIndexAndBack) {
    // The order is that of the enum's numeric values, 0 to 8, since the loop compares index and
    // name in both directions. Reordering the enum breaks this.
    const char* names[] = {"string", "text", "integer", "float", "date", "time", "datetime", "binary", "unknown"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(DataSetTypeName(DataSetTypeFromIndex(i)), names[i]);
        EXPECT_EQ(static_cast<int>(DataSetTypeFromName(names[i])), i);
    }
    EXPECT_EQ(DataSetTypeFromName("Integer"), T::String);  // names are case sensitive
    EXPECT_EQ(DataSetTypeFromName(""), T::String);
    // An index out of range falls back to string, just as an unknown name does.
    EXPECT_EQ(DataSetTypeFromIndex(42), T::String);
}

TEST(DataSetTypes, BooleansHaveOneWrittenFormAndTolerantReading) {
    EXPECT_EQ(DataSetBoolText(true), "true");
    EXPECT_EQ(DataSetBoolText(false), "false");
    // 1 means read as true, 0 as false, and -1 not recognised, in which case the default comes
    // back. Thus "ano" gives true with default true and false with default false, which is what
    // the two checks in the loop express.
    const std::pair<const char*, int> cases[] = {
        {"true", 1}, {"TRUE", 1}, {"1", 1}, {" yes ", 1}, {"false", 0}, {"0", 0}, {"No", 0}, {"ano", -1}, {"", -1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseDataSetBool(text, true), expected != 0) << text;
        EXPECT_EQ(ParseDataSetBool(text, false), expected == 1) << text;
    }
}

TEST(DataSetWriter, CzechTextIsWrittenInWindows1250AndReadsBack) {
    const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy – €";
    const std::string bytes = OneRow({{"NAZEV", T::String, czech}, {"POZN", T::Text, czech}});
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u);
    EXPECT_NE(bytes.find(Utf8ToCp1250(czech)), std::string::npos);  // one byte per letter, no references
    Doc doc = Parse(bytes);
    ASSERT_TRUE(doc);
    xmlNode* field = FirstField(doc);
    EXPECT_EQ(Name(field), "NAZEV");
    EXPECT_EQ(Attribute(field, "type"), "string");
    // A field with a value carries no isNull attribute at all, not one set to 0.
    EXPECT_EQ(Attribute(field, "isNull"), "<none>");
    EXPECT_EQ(Content(field), czech);
    xmlNode* text = NextElement(field);
    EXPECT_EQ(Attribute(text, "type"), "text");
    ASSERT_NE(text->children, nullptr);
    // Text fields go into CDATA, while the string field before it is escaped element text; both
    // must give the same value.
    EXPECT_EQ(text->children->type, XML_CDATA_SECTION_NODE);
    EXPECT_EQ(Content(text), czech);
}

TEST(DataSetWriter, CharactersOutsideTheCodePage) {
    // In element text they become character references and survive; CDATA
    // cannot hold references, so there the code page's "?" stands in.
    const std::string greek = "\xCE\xB1\xCE\xB2 \xE6\x97\xA5";  // "αβ 日"
    const std::string bytes = OneRow({{"S", T::String, greek}, {"T", T::Text, greek}});
    Doc doc = Parse(bytes);
    ASSERT_TRUE(doc);
    xmlNode* field = FirstField(doc);
    EXPECT_EQ(Content(field), greek);
    // One "?" for each character, not for each byte: the eight bytes of input hold two Greek
    // letters, a space and one Japanese character, and the space is kept.
    EXPECT_EQ(Content(NextElement(field)), "?? ?");
    // The same text in a UTF-8 document keeps every character.
    Doc utf8 = Parse(OneRow({{"T", T::Text, greek}}, {TDataSetLayout::Compact, "UTF-8"}));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(Content(FirstField(utf8)), greek);
}

TEST(DataSetWriter, ControlCharactersAndMarkup) {
    struct Case {
        const char* what;
        T type;
        std::string value;
        std::string readBack;
    };
    // The control characters need an explicit length of 7 because a zero byte sits among them, and
    // that literal is split since "b" would otherwise be read as part of the hex escape. A CDATA
    // section cannot contain ]]>, so that value relies on Content joining neighbouring sections.
    // In the last case C3 announces a two-byte character but "(" cannot continue it, so C3 alone
    // turns into U+FFFD and "(" stays.
    const Case cases[] = {
        {"markup escaped", T::String, "a<b & c>d \"q\" 'a'", "a<b & c>d \"q\" 'a'"},
        {"line feed and tab kept", T::String, "one\ntwo\tthree", "one\ntwo\tthree"},
        {"CR LF read as LF", T::String, "one\r\ntwo", "one\ntwo"},
        {"other controls dropped", T::String, std::string("a\x01\x02" "b\x1F\x00z", 7), "abz"},
        {"CDATA keeps markup", T::Text, "<b>&amp;</b>", "<b>&amp;</b>"},
        {"CDATA end inside value", T::Text, "x]]>y]]", "x]]>y]]"},
        {"controls dropped in CDATA", T::Text, "a\x07\nb", "a\nb"},
        {"broken UTF-8 replaced", T::String, "a\xC3(b", "a\xEF\xBF\xBD(b"},
    };
    for (const auto& c : cases) {
        const std::string bytes = OneRow({{"F", c.type, c.value}});
        Doc doc = Parse(bytes);
        // The raw bytes are printed on failure, as there is no tree to look at when parsing fails.
        ASSERT_TRUE(doc) << c.what << ": " << bytes;
        EXPECT_EQ(Content(FirstField(doc)), c.readBack) << c.what;
    }
}

TEST(DataSetWriter, BinaryValuesKeepTheirExactBytes) {
    std::string bytes;
    // Covers each possible byte value once; with the five added below, the field holds 261 bytes.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    bytes += std::string(" \0\t\n ", 5);  // trailing blanks and controls are data too
    const std::string doc = OneRow({{"DATA", T::Binary, bytes}, {"EMPTY", T::Binary, ""}});
    Doc parsed = Parse(doc);
    ASSERT_TRUE(parsed);
    xmlNode* field = FirstField(parsed);
    EXPECT_EQ(Attribute(field, "type"), "binary");
    EXPECT_EQ(DecodeBase64(Content(field)), bytes);
    EXPECT_EQ(Content(NextElement(field)), "");
}

// The null flag wins over the value: "17" and "x" are passed but must not appear in the document.
TEST(DataSetWriter, NullFieldsCarryTheFlagAndNoContent) {
    const std::string doc = OneRow({{"I", T::Integer, "17", true}, {"B", T::Binary, "x", true}});
    EXPECT_NE(doc.find("<I type=\"integer\" isNull=\"1\"/><B type=\"binary\" isNull=\"1\"/>"), std::string::npos);
    Doc parsed = Parse(doc);
    ASSERT_TRUE(parsed);
    xmlNode* field = FirstField(parsed);
    EXPECT_EQ(Attribute(field, "isNull"), "1");
    EXPECT_EQ(field->children, nullptr);
}

TEST(DataSetWriter, ColumnNamesThatAreNoXmlNamesAreMadeInto) {
    struct Case {
        std::string column, element;
    };
    // Characters not allowed in a name are replaced one for one, so "(*)" becomes three
    // underscores. A leading digit is kept behind an added underscore, while a leading "-" is
    // itself replaced. The colon goes as well, because a parser would take "ns" for a namespace
    // prefix. Accented letters are valid in names and stay.
    const Case cases[] = {
        {"ID", "ID"},          {"lower_case", "lower_case"}, {"0", "_0"},
        {"A B", "A_B"},        {"COUNT(*)", "COUNT___"},     {"ns:x", "ns_x"},
        {"NÁZEV", "NÁZEV"},    {"-X", "_X"},
    };
    for (const auto& c : cases) {
        Doc doc = Parse(OneRow({{c.column, T::Integer, "1"}}));
        ASSERT_TRUE(doc) << c.column;
        EXPECT_EQ(Name(FirstField(doc)), c.element);
    }
    // A field without a name is not written.
    Doc doc = Parse(OneRow({{"", T::Integer, "1"}, {"X", T::Integer, "2"}}));
    EXPECT_EQ(Name(FirstField(doc)), "X");
}

TEST(DataSetWriter, PlainLayoutIsTheTextOfTheSelectReply) {
    std::string out;
    // Just the layout is given, so the encoding stays at its default, as the declaration below
    // shows.
    TDataSetWriter writer(out, {TDataSetLayout::Plain});
    writer.BeginDocument();
    const TDataSetField row[] = {
        {"ID", T::Integer, "1"},           {"Name", T::String, "a<b&c"}, {"N", T::Integer, "", true},
        {"B", T::Binary, "\x01\x02\x03"}, {"D", T::Date, "2024-02-29"},
    };
    writer.WriteRow(row);
    writer.EndDocument();
    // The line breaks are uneven and part of the format: a field with ordinary content is followed
    // by CR LF, the null and the binary one are not. The null element has a blank before "/>",
    // unlike in the compact layout. Binary content is base64 inside CDATA: bytes 1, 2, 3 give
    // AQID.
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>\r\n"
              "<R><ID type=\"integer\">1</ID>\r\n"
              "<Name type=\"string\">a&lt;b&amp;c</Name>\r\n"
              "<N type=\"integer\" isNull=\"1\" />"
              "<B type=\"binary\"><![CDATA[AQID]]></B>"
              "<D type=\"date\">2024-02-29</D>\r\n"
              "</R>\r\n"
              "</DATASET>");
}

TEST(DataSetWriter, EmptyResultAndIndentedLayout) {
    std::string empty;
    {
        // The inner scope ends the writer's life before the string is read.
        TDataSetWriter writer(empty);
        writer.BeginDocument();
        writer.EndDocument();
    }
    Doc doc = Parse(empty);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Name(xmlDocGetRootElement(doc.get())), "DATASET");
    EXPECT_EQ(FirstElement(xmlDocGetRootElement(doc.get())->children), nullptr);

    const std::string indented = OneRow({{"A", T::Integer, "1"}, {"B", T::String, "x"}}, {TDataSetLayout::Indented});
    // Two blanks for each level: the row at two, its fields at four, and a line feed after the
    // closing root tag.
    EXPECT_NE(indented.find("<DATASET>\n  <R>\n    <A type=\"integer\">1</A>\n    <B type=\"string\">x</B>\n  </R>\n</DATASET>\n"),
              std::string::npos)
        << indented;
}

// Leaves a row open to nest an element in it, then checks that elements can be closed only from
// the inside out. The refused EndElement must not disturb the writer: EndRow and EndDocument still
// work afterwards and the depth returns to 0.
TEST(DataSetWriter, RootAttributesCDataAndOpenRows) {
    std::ostringstream out;
    TDataSetWriter writer(out);
    writer.BeginDocument("DATASET", {{"sql", "select \"x\" <1>"}, {"multi", "a\nb"}});
    writer.WriteCData("select * from T where A = :A");
    const TDataSetField fields[] = {{"A", T::Integer, "5"}};
    writer.WriteRow(fields, /*closeRow=*/false);
    writer.BeginElement("CHILD");
    writer.WriteStringField("S", "");  // empty text: NULL
    writer.WriteBooleanField("OK", false);
    writer.EndElement("CHILD");
    EXPECT_THROW(writer.EndElement("DATASET"), EDataSetError);  // R is open
    writer.EndRow();
    writer.EndDocument();
    EXPECT_EQ(writer.Depth(), 0u);

    Doc doc = Parse(out.str());
    ASSERT_TRUE(doc) << out.str();
    xmlNode* root = xmlDocGetRootElement(doc.get());
    EXPECT_EQ(Attribute(root, "sql"), "select \"x\" <1>");
    // A parser turns a raw line feed in an attribute into a blank, so this holds only if the
    // writer stored it as a character reference.
    EXPECT_EQ(Attribute(root, "multi"), "a\nb");
    EXPECT_EQ(root->children->type, XML_CDATA_SECTION_NODE);
    // Goes from the root's first element, the row, to its first field A, and from there to the
    // next element, which is CHILD.
    xmlNode* child = NextElement(FirstElement(FirstElement(root->children)->children));
    EXPECT_EQ(Name(child), "CHILD");
    EXPECT_EQ(Attribute(FirstElement(child->children), "isNull"), "1");
    // This writer spells a boolean out as "false" instead of using a digit.
    EXPECT_EQ(Content(NextElement(FirstElement(child->children))), "false");
}

TEST(DataSetWriter, SingleRowDocumentAndUnknownEncoding) {
    std::ostringstream out;
    const TDataSetField fields[] = {{"KEY", T::Integer, "12"}, {"NOTE", T::Text, "řádek"}};
    WriteDataSetSingleRow(out, fields, true, "comment");
    Doc doc = Parse(out.str());
    ASSERT_TRUE(doc);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The comment is the root's first child, ahead of the row.
    EXPECT_EQ(Content(root->children), "comment");
    EXPECT_EQ(Content(NextElement(FirstField(doc))), "řádek");

    std::string sink;
    // The constructor itself refuses an unsupported encoding, before a byte is written.
    EXPECT_THROW(TDataSetWriter(sink, {TDataSetLayout::Compact, "ISO-8859-2"}), EDataSetError);
}

TEST(DataSetWriter, LargeDocumentsGoThroughTheStreamInBlocks) {
    std::ostringstream out;
    TDataSetWriter writer(out);
    writer.BeginDocument();
    // A row takes at least 66 bytes, so the document grows beyond 1.3 million bytes, which makes
    // the writer pass on blocks long before the end.
    for (int i = 0; i < 20000; ++i) {
        const std::string id = std::to_string(i);
        const TDataSetField fields[] = {{"ID", T::Integer, id}, {"NAME", T::String, "název " + id}};
        writer.WriteRow(fields);
    }
    EXPECT_GT(out.str().size(), 0u);  // flushed before the end
    writer.EndDocument();
    Doc doc = Parse(out.str());
    ASSERT_TRUE(doc);
    int rows = 0;
    // Counting the parsed rows shows that none was lost or cut where one block ends and the next
    // begins.
    for (xmlNode* r = FirstElement(xmlDocGetRootElement(doc.get())->children); r; r = NextElement(r)) ++rows;
    EXPECT_EQ(rows, 20000);
}

}  // namespace
}  // namespace kx
