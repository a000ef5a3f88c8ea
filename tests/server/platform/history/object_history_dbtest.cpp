// The history document of an object and the class keys of object lists on
// installer-made databases of both generations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/xml/xml_document.h"
#include "server/platform/platform.h"
#include "server/platform/objects/linked_objects_fixture.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;
using HistoryDb = LinkedObjectsDb;

std::string Text(const XmlNode& row, const char* name) {
    const XmlNode n = row.child(name);
    return n ? n.text() : "<none>";
}

// Changes the place, the value and the link of one object, then reads its history document back.
// What the document may hold differs by generation, so several expected texts are built from v4.
TEST_P(HistoryDb, ListsPlacesValuesAndLinksPastAndPresent) {
    const TRPL_KEY a = NewObject("Alpha"), parent = NewObject("Parent"), b = NewObject("Beta"), c = NewObject("Gamma");
    // The move is plain SQL: 4.x keeps the parent in a row of object_tree for the solution, 3.x in
    // the object's own row.
    Sql(v4 ? "update object_tree set parent_id=" + Id(parent) + " where sol_id=1 and object_id=" + Id(a)
           : "update objects set parent_objects_db=1, parent_objects_id=" + Id(parent) + " where rpl_guid_id=" + Id(a));
    // On 4.x the new object has its value row with the class default already.
    Sql(v4 ? "update object_props set data='111' where object_id=" + Id(a)
           : "insert into object_props(objects_db, objects_id, properties_db, properties_id, data) values(1, " + Id(a) +
                 ", 1, " + Id(phone) + ", '111')");
    // The second change turns 111 into a past value on both generations. The object id alone is
    // enough as a condition because the object has a single value row, that of Phone.
    Sql(std::string("update object_props set data='222' where ") + (v4 ? "object_id=" : "objects_id=") + Id(a));
    // Receives the key of the Beta link, which the unlinking needs; the second linking then
    // overwrites it with the key of the Gamma link.
    TRPL_KEY link;
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, link, colleague)) << error;
    ASSERT_TRUE(p.UnlinkObjectsRelation(link, error)) << error;
    ASSERT_TRUE(p.LinkObjectsRelation(a, c, error, link, colleague)) << error;

    std::ostringstream out;
    // The first argument follows the generation, 1 on 4.x and 0 on 3.x, as in the fixture's
    // NewObject.
    ASSERT_TRUE(p.GetHistoryForObject(v4 ? 1 : 0, a, error, out)) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(out.str(), "history");
    // Joining the names into one string checks the order of the sections together with their
    // presence.
    std::string sections;
    for (const XmlNode& s : doc.root().children()) sections += s.name() + " ";
    EXPECT_EQ(sections, "LOCATION CONTENT OBJECT_CONTENT PROPERTIES RELATIONS REL_PROPS ");

    const std::vector<XmlNode> places = doc.root().child("LOCATION").children("R");
    // Has to be an ASSERT, because the lines below index both rows; the document is printed to
    // show what came instead.
    ASSERT_EQ(places.size(), 2u) << out.str();
    const char* parentColumn = v4 ? "PARENT_ID" : "PARENT_OBJECTS_ID";
    EXPECT_EQ(Text(places[1], parentColumn), Id(parent));  // the present place comes last, without a key
    EXPECT_EQ(Text(places[1], "NAME"), "Parent");
    EXPECT_FALSE(places[1].child("RPL_GUID_ID"));
    EXPECT_TRUE(places[0].child("RPL_GUID_ID"));           // the place left, as a stored record

    const std::vector<XmlNode> content = doc.root().child("CONTENT").children("R");
    // Calling back() on an empty vector is undefined, so the test must stop here when there are no
    // rows.
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(Text(content.back(), "NAME"), "Alpha");
    EXPECT_EQ(Text(content.back(), "INFO"), "Person");

    // Rows are joined in document order, so the string also proves that past values come before
    // the present one.
    std::string values;
    for (const XmlNode& r : doc.root().child("PROPERTIES").children("R"))
        values += Text(r, "NAME") + "=" + Text(r, "DATA") + (r.child("RPL_GUID_ID") ? "(stored) " : " ");
    // On 4.x the value went from the default none to 111 and then 222, which gives two stored rows
    // and a present one. On 3.x the row was inserted as 111, so there is no earlier value.
    EXPECT_EQ(values, std::string(v4 ? "Phone=none(stored) " : "") + "Phone=111(stored) Phone=222 ");

    // On 4.x the removed link to Beta stays as a row with flag 2, ahead of the present link to
    // Gamma with flag 0.
    std::string links;
    for (const XmlNode& r : doc.root().child("RELATIONS").children("R"))
        links += Text(r, "TARGET_ID") + "/" + Text(r, "STATE_FLAG") + " ";
    // 3.x databases keep no history of links: only the present one.
    EXPECT_EQ(links, v4 ? Id(b) + "/2 " + Id(c) + "/0 " : Id(c) + "/0 ");

    // The link's value, present, named by relation, target and property.
    const XmlNode relValue = doc.root().child("REL_PROPS").child("R");
    ASSERT_TRUE(relValue) << out.str();
    // The test never sets "since": it is the value the fixture gives the relation's property, so
    // the new link must have taken it over.
    EXPECT_EQ(Text(relValue, "NAME") + "/" + Text(relValue, "TARGET_NAME") + "/" + Text(relValue, "PROPERTY_NAME") +
                  "/" + Text(relValue, "DATA"),
              "Colleague/Gamma/Phone/since");
}

TEST_P(HistoryDb, MissingOrHiddenObjectsHaveNoHistory) {
    // Both refused calls below share this stream, so one check afterwards shows that neither wrote
    // a partial document.
    std::ostringstream out;
    EXPECT_FALSE(p.GetHistoryForObject(1, {1, 999999}, error, out));
    EXPECT_EQ(error, "No matching record found.");
    // A default key is refused as a bad parameter, with another error than a well-formed key that
    // finds no record.
    EXPECT_FALSE(p.GetHistoryForObject(1, {}, error, out));
    EXPECT_EQ(error, "Invalid parameter list");
    EXPECT_EQ(out.str(), "");
    if (v4) {
        // The object exists, but the row below takes every listed right from SYSDBA, the user the
        // fixture logs in with.
        const TRPL_KEY a = NewObject("Secret");
        Sql("insert into security_objects(user_name, object_id, r_select, r_update, r_insdel, r_move) values('SYSDBA', " +
            Id(a) + ", 0, 0, 0, 0)");
        EXPECT_FALSE(p.GetHistoryForObject(1, a, error, out));
        EXPECT_EQ(error, "Access denied");
    }
    // A refused request must not leave its transaction open, or later work would join it instead
    // of starting its own.
    EXPECT_FALSE(p.InTransaction());
}

TEST_P(HistoryDb, DetailsFillTheClassKeysOverSeveralChunks) {
    std::string rows;
    std::vector<TRPL_KEY> objects;
    for (int i = 0; i < 103; ++i) objects.push_back(NewObject("O" + std::to_string(i)));
    // Builds one request row with the key columns of the generation. The first key part is written
    // as 1 and not taken from the key, which fits the keys used here.
    auto row = [&](const TRPL_KEY& key, const std::string& extra = {}) {
        return v4 ? "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + Id(key) + "</OBJECT_ID>" +
                        extra + "</R>"
                  : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + Id(key) +
                        "</RPL_GUID_ID>" + extra + "</R>";
    };
    for (const TRPL_KEY& key : objects) rows += row(key);
    // The unknown key brings its own name and a class id of 77, to show which columns are kept and
    // which are replaced.
    rows += row({1, 999999}, "<NAME type=\"string\">Ghost</NAME><CLASSES_ID>77</CLASSES_ID>");
    std::ostringstream out;
    ASSERT_TRUE(p.GetObjectsDetails("<DATASET>" + rows + "</DATASET>", out, error)) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(out.str(), "details");
    const std::vector<XmlNode> result = doc.root().children("R");
    ASSERT_EQ(result.size(), objects.size() + 1);
    for (size_t i = 0; i < objects.size(); ++i) {
        // Comparing result[i] with objects[i] also checks that rows come back in the order of the
        // request, across chunk borders too.
        ASSERT_EQ(Text(result[i], "CLASSES_DB") + "," + Text(result[i], "CLASSES_ID"),
                  std::to_string(classKey.DbID) + "," + Id(classKey))
            << i;
        // With the name as stored, so that a rename's answer shows the new names.
        ASSERT_EQ(Text(result[i], "NAME"), "O" + std::to_string(i));
    }
    // A key that names no object keeps its columns and gets null class keys.
    EXPECT_EQ(Text(result.back(), "NAME"), "Ghost");
    // The incoming 77 must be replaced in its place; a second CLASSES_ID beside it would make the
    // count 2.
    EXPECT_EQ(result.back().children("CLASSES_ID").size(), 1u);
    EXPECT_EQ(result.back().child("CLASSES_ID").attr("isNull"), "1");
    if (v4) {
        // So does an object the user may not see.
        Sql("insert into security_objects(user_name, object_id, r_select, r_update, r_insdel, r_move) values('SYSDBA', " +
            Id(objects[0]) + ", 0, 0, 0, 0)");
        // Uses a new stream because out still holds the first document, and two documents in one
        // text would not parse.
        std::ostringstream hidden;
        ASSERT_TRUE(p.GetObjectsDetails("<DATASET>" + row(objects[0]) + row(objects[1]) + "</DATASET>", hidden, error))
            << error;
        const XmlDocument again = XmlDocument::LoadMemory(hidden.str(), "details");
        EXPECT_EQ(again.root().child("R").child("CLASSES_ID").attr("isNull"), "1") << hidden.str();
        // One hidden object does not fail the request: the row after it still gets its class key.
        EXPECT_EQ(Text(again.root().children("R")[1], "CLASSES_ID"), Id(classKey));
    }

    EXPECT_FALSE(p.GetObjectsDetails("no xml", out, error));
    EXPECT_EQ(error, "Invalid XML");
    EXPECT_FALSE(p.GetObjectsDetails("<DATASET/>", out, error));
    EXPECT_EQ(error, "Invalid XML");
}

// Runs each test of the suite once per generation, with V4 or V3 at the end of its name.
INSTANTIATE_TEST_SUITE_P(BothGenerations, HistoryDb, ::testing::Values(Gen::V4, Gen::V3), GenerationName);

}  // namespace
}  // namespace kx::test
