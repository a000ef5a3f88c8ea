// Writes of property definitions through the real KxSrv4: values and
// code-list entries with temporary ids in one transaction, value moves,
// the full-text setting and the rows of older databases.
#include <gtest/gtest.h>

#include "support/schema_defs_session.h"

namespace kx::test {
namespace {

using PropertyWrites = SchemaDefsSession;

// The value goes in as it stands, with no escaping, so it must hold no ampersand or angle bracket.
// The type is fixed to string, which is why the integer fields are spelled out by the callers.
std::string Text(const char* name, const std::string& value) {
    return std::string("<") + name + " type=\"string\">" + value + "</" + name + ">";
}

// An empty parent leaves LIST_PARENT_ID out instead of sending an empty one. Ids travel as text
// because a new entry has a temporary one such as N1, which a later entry may name as its parent.
std::string Entry(const std::string& id, const std::string& parent, const std::string& name) {
    return "<R>" + Text("LIST_ID", id) + (parent.empty() ? "" : Text("LIST_PARENT_ID", parent)) +
           "<TYPE_ID type=\"integer\">3</TYPE_ID>" + Text("NAME", name) + "</R>";
}

// The name is fixed to Weight, and the failure test below counts by that name: changed here alone,
// its count would be 0 whatever the server did. Both list elements are written even when their
// content is empty.
std::string Property(const std::string& values, const std::string& entries) {
    return "<DATASET><R>" + Text("NAME", "Weight") + "<KIND type=\"integer\">1</KIND><VALUES_INSERTED>" + values +
           "</VALUES_INSERTED><REG_LIST_INSERTED>" + entries + "</REG_LIST_INSERTED></R></DATASET>";
}

// The order is typed integer but taken as text, so that a case can put "x" where a number belongs.
std::string Value(const std::string& order, const std::string& data) {
    return "<R><ORDER_ID type=\"integer\">" + order + "</ORDER_ID>" + Text("DATA", data) + "</R>";
}

TEST_P(PropertyWrites, InsertWithValuesAndCodeListEntriesAtOnce) {
    const std::string reply = AskWithData(
        "1", "insertProperties",
        Property(Value("1", "light") + Value("2", "heavy"), Entry("N1", "", "Kilo") + Entry("N2", "N1", "Gram")));
    const XmlDocument doc = Frame(reply, "1", "properties");
    ASSERT_EQ(doc.root().children("R").size(), 1u);
    // The server gives out the property's id, so it is read from the reply before the values can
    // be looked up.
    const std::string id = doc.root().child("R").child("PROPERTY_ID").text();
    EXPECT_EQ(IsqlValues("select data from property_values where property_id=" + id + " order by order_id"),
              (std::vector<std::string>{"light", "heavy"}));
    // The join finds a row only if Gram's stored parent is Kilo's stored id. A count of 1 thus
    // shows that N1 became the same real id in both entries; left unreplaced in the child, it
    // would give 0.
    EXPECT_EQ(IsqlValue("select count(*) from reg_list r join reg_list p on p.list_id=r.list_parent_id "
                        "where r.name='Gram' and p.name='Kilo'"),
              "1");
}

// Each document starts with a valid part and breaks later: at the second N1, or at the order "x"
// after a good first value. The property, the entries and the values must then all be absent, not
// just the part that failed.
TEST_P(PropertyWrites, AFailingPartLeavesNothing) {
    struct Case {
        const char* what;
        std::string document;
    };
    for (const Case& c :
         {Case{"repeated temporary id", Property(Value("1", "a"), Entry("N1", "", "x") + Entry("N1", "", "y"))},
          Case{"failing second value", Property(Value("1", "a") + Value("x", "b"), "")}}) {
        const std::string reply = AskWithData("1", "insertProperties", c.document);
        EXPECT_EQ(reply.rfind("1 commandFail ", 0), 0u) << c.what << ": " << reply;
        EXPECT_EQ(IsqlValue("select count(*) from properties where name='Weight'"), "0") << c.what;
        // The whole table is counted, so this holds only while the seeded database has no
        // code-list entries of its own.
        EXPECT_EQ(IsqlValue("select count(*) from reg_list"), "0") << c.what;
        EXPECT_EQ(IsqlValue("select count(*) from property_values where data in ('a', 'b')"), "0") << c.what;
    }
}

// Property -1 is seeded with A, B and C in that order. A asks for place 3, which C holds, so C
// takes A's place and B stays: C, B, A. Shifting the others down would give B, C, A.
TEST_P(PropertyWrites, MovingAValueSwapsItWithTheHolder) {
    const std::string a = IsqlValue("select pvalue_id from property_values where data='A'");
    const std::string row = "<DATASET><R><SOL_ID type=\"integer\">0</SOL_ID><PROPERTY_ID type=\"integer\">-1"
                            "</PROPERTY_ID><VALUES_UPDATED><R><PVALUE_ID type=\"integer\">" +
                            a + "</PVALUE_ID><ORDER_ID type=\"integer\">3</ORDER_ID></R></VALUES_UPDATED></R></DATASET>";
    const XmlDocument doc = Frame(AskWithData("1", "updateProperties", row), "1", "properties");
    // The request sent no NAME, so Phone can only come from the stored row.
    EXPECT_EQ(doc.root().child("R").child("NAME").text(), "Phone") << "the key of a row with lists only";
    EXPECT_EQ(IsqlValues("select data from property_values where property_id=-1 order by order_id"),
              (std::vector<std::string>{"C", "B", "A"}));
}

// The same row is sent twice: the second update meets the setting the first one stored and must
// leave one row, not add another.
TEST_P(PropertyWrites, FullTextSettingIsOneRow) {
    const std::string row = "<DATASET><R><SOL_ID type=\"integer\">0</SOL_ID><PROPERTY_ID type=\"integer\">-2"
                            "</PROPERTY_ID>" + Text("NAME", "Mail") + "<FULLTEXT type=\"integer\">1</FULLTEXT></R></DATASET>";
    Frame(AskWithData("1", "updateProperties", row), "1", "properties");
    const XmlDocument doc = Frame(AskWithData("2", "updateProperties", row), "2", "properties");
    EXPECT_EQ(doc.root().child("R").child("FULLTEXT").text(), "1");
    EXPECT_EQ(IsqlValue("select count(*) from conf_op_txt where property_id=-2"), "1");
}

INSTANTIATE_TEST_SUITE_P(Newer, PropertyWrites, ::testing::Values(SchemaGeneration::V4), GenerationName);

using PropertyWrites3 = SchemaDefsSession;

TEST_P(PropertyWrites3, UpdateOfOlderRowsAndNoInsert) {
    const std::string refused = AskWithData("1", "insertProperties", "<DATASET><R>" + Text("NAME", "x") + "</R></DATASET>");
    EXPECT_EQ(refused.rfind("1 commandFail", 0), 0u) << refused;
    // The first row matches a property and the second, with id 99999, matches none. The failure
    // covers the whole document, so the renaming done for the first row must not remain.
    const std::string row = "<DATASET>" + IntRow({{"RPL_GUID_DB", db3}, {"RPL_GUID_ID", mail}}, Text("NAME", "E-mail")) +
                            IntRow({{"RPL_GUID_DB", db3}, {"RPL_GUID_ID", 99999}}, Text("NAME", "none")) + "</DATASET>";
    EXPECT_EQ(AskWithData("2", "updateProperties", row), "2 commandFail No matching record found.");
    EXPECT_EQ(IsqlValue("select count(*) from properties where name='E-mail'"), "0") << "the stop undid the first row";
    // The first row alone goes through, which shows that the refusal above came from the second
    // one.
    const std::string one = "<DATASET>" + IntRow({{"RPL_GUID_DB", db3}, {"RPL_GUID_ID", mail}}, Text("NAME", "E-mail")) +
                            "</DATASET>";
    const XmlDocument doc = Frame(AskWithData("3", "updateProperties", one), "3", "properties");
    EXPECT_EQ(doc.root().child("R").child("NAME").text(), "E-mail");
}

INSTANTIATE_TEST_SUITE_P(Older, PropertyWrites3, ::testing::Values(SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
