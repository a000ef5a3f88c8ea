// Reads and copies of objects on installer-made databases: the property read
// of every column names each column once, a copy with its children copies
// the whole subtree, and the error text of a procedure's exception starts
// and ends at the message.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "linked_objects_fixture.h"
#include "server/platform/platform.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;
using ObjectCopiesReads = LinkedObjectsDb;

// The answer joins a value row with its property, and both sides may have columns of the same
// name. The test parses the document and counts the column names in each record, which a plain
// text search could not do.
TEST_P(ObjectCopiesReads, EveryColumnReadNamesEachColumnOnce) {
    const TRPL_KEY a = NewObject("A");
    // One value row of the object.
    Sql(v4 ? "delete from object_props where object_id=" + Id(a)
           : "delete from object_props where objects_db=1 and objects_id=" + Id(a));
    Sql(v4 ? "insert into object_props(object_id, property_id, data) values(" + Id(a) + ", -1, '555')"
           : "insert into object_props(objects_db, objects_id, properties_db, properties_id, data) values(1, " + Id(a) +
                 ", 1, " + Id(phone) + ", '555')");
    // An offered value of the property, added on 4.x only; the check for 777 at the end is
    // therefore made for that generation alone.
    if (v4) Sql("insert into property_values(property_id, order_id, data) values(-1, 1, '777')");
    std::ostringstream out;
    ASSERT_TRUE(p.GetObjectPropertiesByThemes(1, a, error, &out, nullptr, 0)) << error;
    EXPECT_EQ(error, "");
    const XmlDocument doc = XmlDocument::LoadMemory(out.str(), "read");
    int rows = 0;
    for (const XmlNode& row : doc.root().children()) {
        // Records are the R elements directly under the root; anything else there is passed over.
        if (row.name() != "R") continue;
        ++rows;
        std::map<std::string, int> names;
        // A name seen first starts at 0 and becomes 1. If the read gave PROPERTY_ID from the value
        // row and again from the property, it would reach 2 and fail below.
        for (const XmlNode& column : row.children()) ++names[column.name()];
        for (const auto& [name, n] : names) EXPECT_EQ(n, 1) << name << "\n" << out.str();
        // every column of the value row, and the property's own columns
        const std::vector<std::string> expected =
            v4 ? std::vector<std::string>{"OPROP_ID", "OBJECT_ID", "PROPERTY_ID", "DATA", "DATA_BINARY", "LAST_UPDATE",
                                          "NAME", "KIND", "R_UPDATE", "SOL_ID"}
               : std::vector<std::string>{"RPL_GUID_DB", "OBJECTS_ID", "PROPERTIES_ID", "DATA", "DATA_BINARY", "NAME",
                                          "KIND"};
        // The loop above catches repeated columns, this one catches lost ones: removing duplicates
        // must not drop a column altogether.
        for (const std::string& column : expected)
            EXPECT_EQ(names.count(column), 1u) << column << "\n" << out.str();
    }
    // Without this check an answer with no records would pass, since the loop body would never
    // run.
    EXPECT_EQ(rows, 1) << out.str();
    // The angle brackets make the search match a whole element text, so 555 inside a longer value
    // or number does not count.
    EXPECT_NE(out.str().find(">555<"), std::string::npos) << out.str();
    if (v4) {
        EXPECT_NE(out.str().find(">777<"), std::string::npos) << out.str();
    }
}

// The source tree has three levels: Company holds Jan and Petr, and Jan holds Eva and Ida. Five
// names must each exist twice afterwards, and the copies must hang together in the same shape.
TEST_P(ObjectCopiesReads, ACopyWithChildrenCopiesTheWholeSubtree) {
    const TRPL_KEY company = NewObject("Company");
    const TRPL_KEY jan = NewObject("Jan", company);
    NewObject("Eva", jan);
    NewObject("Ida", jan);
    NewObject("Petr", company);
    TPlatform::TCopyChoices choices;
    choices.Children = true;
    bool hasChildren = false;
    TRPL_KEY copy;
    ASSERT_TRUE(p.DuplicateObject(1, company, nullptr, error, hasChildren, copy, choices, -1, {})) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(hasChildren);
    for (const char* name : {"Company", "Jan", "Eva", "Ida", "Petr"})
        EXPECT_EQ(Value(std::string("select count(*) from objects where name='") + name + "'"), "2") << name;
    // The copies hang under the copy, each level under its own copy.
    const std::string children =
        v4 ? "select list(o.name, ',') from (select name from objects o join object_tree t on t.object_id=o.object_id "
             "where t.parent_id=" + Id(copy) + " order by name) o"
           : "select list(o.name, ',') from (select name from objects where parent_objects_db=1 and "
             "parent_objects_id=" + Id(copy) + " order by name) o";
    // The inner select sorts by name before list() joins the names, so the text does not depend on
    // the order in which the rows were stored.
    EXPECT_EQ(Value(children), "Jan,Petr");
    const std::string janCopy =
        v4 ? Value("select o.object_id from objects o join object_tree t on t.object_id=o.object_id "
                   "where t.parent_id=" + Id(copy) + " and o.name='Jan'")
           : Value("select rpl_guid_id from objects where parent_objects_id=" + Id(copy) + " and name='Jan'");
    // The number is put into the next statement as text, so the test stops here if the copy of Jan
    // was not found.
    ASSERT_FALSE(janCopy.empty());
    // Eva and Ida under Jan's copy. Had the copied grandchildren been attached to the original
    // Jan, the counts by name would still be right and only this check would fail.
    EXPECT_EQ(Value(v4 ? "select count(*) from object_tree where parent_id=" + janCopy
                       : "select count(*) from objects where parent_objects_id=" + janCopy),
              "2");

    // Without children only the object is copied, and hasChildren stays off.
    TRPL_KEY alone;
    choices.Children = false;
    // hasChildren is still true from the first copy, so the next check shows that the call sets it
    // back. Jan stays at two rows, the original and the earlier copy.
    ASSERT_TRUE(p.DuplicateObject(1, company, nullptr, error, hasChildren, alone, choices, -1, {})) << error;
    EXPECT_FALSE(hasChildren);
    EXPECT_EQ(Value("select count(*) from objects where name='Jan'"), "2");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectCopiesReads, ::testing::Values(Gen::V4, Gen::V3), GenerationName);

using ProcedureErrors = LinkedObjectsDb;

TEST_P(ProcedureErrors, TheErrorTextOfAnExceptionStartsAndEndsAtTheMessage) {
    std::ostringstream out;
    // No object has this number, so the procedure raises its exception. Line breaks in such a text
    // arrive as the two characters backslash and n, which is what the checks below look for at
    // both ends.
    EXPECT_FALSE(p.SqlSelect("select * from MAKE_COPY_OBJECT(1, 999999, null, null, null, 0, 0, 0, 0)", out, error,
                             false));
    EXPECT_NE(error.find("Unknown object 999999"), std::string::npos) << error;
    EXPECT_EQ(error.rfind("\\n", 0), std::string::npos) << error;
    EXPECT_NE(error.substr(error.size() - 2), "\\n") << error;
    // Real line breaks may not appear anywhere in the text, not only at its ends.
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    // A copy reports it as its quoted entry.
    TPlatform::TCopyChoices choices;
    bool hasChildren = false;
    TRPL_KEY copy;
    // The same failure through DuplicateObject, where the message stands inside a quoted "err="
    // entry. The ends to check are therefore just after the equals sign and just before the
    // closing quote.
    EXPECT_FALSE(p.DuplicateObject(1, {1, 999999}, nullptr, error, hasChildren, copy, choices, -1, {}));
    EXPECT_EQ(error.rfind("\"err=", 0), 0u) << error;
    EXPECT_EQ(error.find("\"err=\\n"), std::string::npos) << error;
    EXPECT_EQ(error.find("\\n\""), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, ProcedureErrors, ::testing::Values(Gen::V4), GenerationName);

}  // namespace
}  // namespace kx::test
