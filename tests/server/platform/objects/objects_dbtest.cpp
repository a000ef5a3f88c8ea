// Object operations of the data platform on installer-made databases of both
// generations: creation and reads, deletes into the recycle bin and for
// good, binary values with their checksum text, update documents with their
// change lists, sibling places and the cached property read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/platform_sql.h"
#include "common/protocol/embedded_firebird.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/stream_crc.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// One value read with isql-fb, outside the platform's connection.
std::string IsqlValue(const TempDir& dir, const std::string& db, const std::string& select) {
    PrepareEmbeddedFirebird();
    const std::string file = (dir.path() / "check.sql").string();
    FILE* f = std::fopen(file.c_str(), "w");
    // With "set list on" isql prints each column on a line of its own as name, spaces and value,
    // which is the form the loop below takes apart.
    std::fprintf(f, "set list on;\n%s;\n", select.c_str());
    std::fclose(f);
    ProcessResult r = RunProcess({"isql-fb", "-q", "-ch", "UTF8", "-u", "SYSDBA", "-p", "masterkey", db, "-i", file});
    std::istringstream in(r.output);
    // Takes the first line that contains a space. "COUNT    0" is cut at the first space after the
    // name, then trimmed to "0"; lines without a space are skipped.
    for (std::string line; std::getline(in, line);) {
        const size_t gap = line.find(' ');
        if (gap == std::string::npos) continue;
        std::string value = line.substr(gap);
        // For a value of spaces only, find_first_not_of returns npos and erase clears the whole
        // string, so a blank value comes back as empty text.
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
        return value;
    }
    // A text of its own, so that a select without a row cannot be mistaken for an empty value.
    return "<no row>";
}

// Gives each test a database of its own in a temporary directory, with a class "Person" that
// carries the property "Phone". The helpers hide the different key columns of the two generations,
// so that most tests are written once and run on both.
class ObjectsDb : public ::testing::TestWithParam<Gen> {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        db = CreateSchemaDatabase(dir.path(), options);
        ASSERT_TRUE(Login(p)) << error;
        // The branch is taken from what the connected platform reports, not from the test
        // parameter; every later choice between the two schemas rests on this flag.
        v4 = p.Is4x();
        if (v4) {
            // On 4.x the rows are inserted with keys chosen here, so tests can name the property
            // and the relation as -1. The rows that others refer to come first: solution and class
            // before the class's property and relation.
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Phone', 0, 'tel')",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')",
                  "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
                  "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 1, -1)"})
                Sql(sql);
            classKey = {1, 1};
            propertyID = "-1";
        } else {
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
            Sql("INSERT INTO PROPERTIES (NAME, KIND, EXTENSION) VALUES ('Phone', 0, 'tel')");
            // On 3.x the inserts name no key, so class and property are read back as the highest
            // number. No relation is made in this branch; a test that needs one adds it itself.
            classKey = {1, std::stoll(Value("select max(rpl_guid_id) from classes"))};
            propertyID = Value("select max(rpl_guid_id) from properties");
            Sql("INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) VALUES (1, " +
                std::to_string(classKey.ID) + ", 1, " + propertyID + ", 'none')");
        }
    }

    // Takes the platform as a parameter so that a test can open a second connection to the same
    // database. A failure text goes to the shared error member; version and type are not kept.
    bool Login(TPlatform& platform) {
        std::string version, type;
        return platform.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type);
    }
    // Runs on the fixture's own connection, as does Value. IsqlValue is the one to use when a
    // check has to see the database from outside.
    void Sql(const std::string& sql) { RunPlatformSql(p, sql); }
    std::string Value(const std::string& sql) { return PlatformSqlValue(p, sql); }
    // Keeps its failure text in a local string, so making an object does not overwrite the error
    // member a test is about to look at. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; after a failure the test goes on with whatever key it got.
    TRPL_KEY NewObject(const std::string& name, const TRPL_KEY& parent = {}, int64_t place = -1) {
        TRPL_KEY key;
        std::string e;
        EXPECT_TRUE(p.NewObject(v4 ? 1 : 0, parent, &name, e, place, key, classKey)) << e;
        return key;
    }
    // Key of a value row of the object for the test's property (made when missing).
    TRPL_KEY ValueRow(const TRPL_KEY& object) {
        // A new object may already have a row for the property, as its class carries one. An
        // existing row is therefore used first, and one is inserted only when the select finds
        // none.
        const std::string owner = v4 ? "object_id=" + std::to_string(object.ID)
                                     : "objects_db=1 and objects_id=" + std::to_string(object.ID);
        const std::string prop = v4 ? "property_id=" + propertyID : "properties_db=1 and properties_id=" + propertyID;
        std::string id = Value(std::string("select max(") + (v4 ? "oprop_id" : "rpl_guid_id") +
                               ") from object_props where " + owner + " and " + prop);
        // max() over no rows is null, which arrives here as empty text; that is the sign that the
        // row is missing.
        if (id.empty()) {
            Sql(v4 ? "insert into object_props(object_id, property_id, data) values(" + std::to_string(object.ID) +
                         "," + propertyID + ",'x')"
                   : "insert into object_props(objects_db, objects_id, properties_db, properties_id, data) values(1," +
                         std::to_string(object.ID) + ",1," + propertyID + ",'x')");
            id = Value(std::string("select max(") + (v4 ? "oprop_id" : "rpl_guid_id") + ") from object_props where " +
                       owner + " and " + prop);
        }
        return {1, std::stoll(id)};
    }
    // Condition for one row of the objects table. 4.x finds it by a single number, 3.x needs both
    // the database and the number part.
    std::string ObjectWhere(const TRPL_KEY& k) const {
        return v4 ? "object_id=" + std::to_string(k.ID)
                  : "rpl_guid_db=" + std::to_string(k.DbID) + " and rpl_guid_id=" + std::to_string(k.ID);
    }

    // Members are destroyed in reverse order, so the platform goes before the directory that holds
    // its database. Keep dir declared first.
    TempDir dir;
    std::string db, error, propertyID;
    TPlatform p;
    bool v4 = false;
    TRPL_KEY classKey;
};

// The name has a letter outside ASCII, and the checks look only for "Nov", so they hold in
// whatever encoding the rest of the name is written.
TEST_P(ObjectsDb, NewObjectThenGetObjectReturnsIt) {
    const TRPL_KEY key = NewObject("Novák");
    ASSERT_FALSE(key.IsEmpty());
    std::ostringstream out;
    ASSERT_TRUE(p.GetObject(1, key, out, false, error)) << error;
    EXPECT_NE(out.str().find("Nov"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(">" + std::to_string(key.ID) + "<"), std::string::npos) << out.str();
    std::ostringstream missing;
    // Reading a missing object is not a failure: the call returns true and the answer simply
    // contains no record.
    ASSERT_TRUE(p.GetObject(1, {key.DbID, 999999}, missing, false, error));
    EXPECT_EQ(missing.str().find("<R"), std::string::npos);
    std::string name;
    ASSERT_TRUE(p.GetObjectFullName(1, key, TPlatform::TObjectKeyKind::Object, error, name)) << error;
    EXPECT_NE(name.find("Nov"), std::string::npos);
}

// The flag of DeleteObject chooses between marking and removing. The results are read with isql,
// which sees committed data only, so the checks also prove that each call committed its work.
TEST_P(ObjectsDb, DeleteMarksTheRowAndRemoveDeletesIt) {
    const TRPL_KEY key = NewObject("Doomed");
    ASSERT_TRUE(p.DeleteObject(0, key, false, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(IsqlValue(dir, db, "select state_flag from objects where " + ObjectWhere(key)), "1");
    // The object is already marked as deleted at this point, so this also shows that a marked row
    // can still be found and removed.
    ASSERT_TRUE(p.DeleteObject(0, key, true, error)) << error;
    EXPECT_EQ(IsqlValue(dir, db, "select count(*) from objects where " + ObjectWhere(key)), "0");
    // A key that matches nothing is reported, not passed over.
    EXPECT_TRUE(p.DeleteObject(0, key, true, error));
    EXPECT_EQ(error, "No matching record found.");
}

TEST_P(ObjectsDb, BinaryValueKeepsItsExactBytesAndChecksum) {
    const TRPL_KEY row = ValueRow(NewObject("Doc"));
    std::string crc;
    // The new row has no binary value yet. Its checksum text is the fixed "FFFFFFFF", not an empty
    // string and not a failure.
    ASSERT_TRUE(p.GetDataBinaryCrc(row, false, error, crc, false)) << error;
    EXPECT_EQ(crc, "FFFFFFFF");
    // The length has to be given because the data contains zero bytes: built from the literal
    // alone, the string would end after the first nine bytes. The bytes test that neither zeros
    // nor 0xFF are altered on the way.
    const std::string bytes("%PDF-1.4\n\x00\xff binary\x00 ", 20);
    ASSERT_TRUE(p.UpdateDataBinary(row, bytes, error, false)) << error;
    EXPECT_EQ(error, "");
    // Stored in capitals on purpose: the read below must return the extension in lower case.
    Sql(std::string("update object_props set extension='PDF' where ") + (v4 ? "oprop_id=" : "rpl_guid_id=") +
        std::to_string(row.ID));
    std::ostringstream out;
    std::string extension;
    ASSERT_TRUE(p.GetPropBinary(row, out, error, extension, false, false)) << error;
    EXPECT_EQ(out.str(), bytes);
    EXPECT_EQ(extension, "pdf");
    ASSERT_TRUE(p.GetDataBinaryCrc(row, false, error, crc, false)) << error;
    const uLong z = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    char expected[9];
    // The checksum text lists the CRC-32 with its lowest byte first. A value of 0x12345678 would
    // be written as "78563412". The buffer holds these eight digits and the closing zero.
    std::snprintf(expected, sizeof expected, "%02lX%02lX%02lX%02lX", z & 0xFF, (z >> 8) & 0xFF, (z >> 16) & 0xFF,
                  (z >> 24) & 0xFF);
    EXPECT_EQ(crc, expected);
    // Missing rows.
    std::ostringstream none;
    EXPECT_FALSE(p.GetPropBinary({1, 999999}, none, error, extension, false, false));
    EXPECT_EQ(error, "No matching record found.");
    // A missing row gives the same "FFFFFFFF" as a row without data. Only the false result tells
    // the two apart.
    EXPECT_FALSE(p.GetDataBinaryCrc({1, 999999}, false, error, crc, false));
    EXPECT_EQ(crc, "FFFFFFFF");
}

// One document changes the object and, in the nested PROPS_UPDATED list, one of its value rows.
// Both changes have to arrive, while columns that are not open to this call are ignored without an
// error.
TEST_P(ObjectsDb, UpdateDocumentWritesObjectAndPropertyRows) {
    const TRPL_KEY a = NewObject("Before");
    const TRPL_KEY row = ValueRow(a);
    const std::string keys =
        v4 ? "<OBJECT_ID type=\"integer\">" + std::to_string(a.ID) + "</OBJECT_ID>"
           : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + std::to_string(a.ID) +
                 "</RPL_GUID_ID>";
    // On 3.x the value row has the same key column names as the object. Which table is meant
    // follows only from where the record stands in the document.
    const std::string valueKey =
        v4 ? "<OPROP_ID type=\"integer\">" + std::to_string(row.ID) + "</OPROP_ID>"
           : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + std::to_string(row.ID) +
                 "</RPL_GUID_ID>";
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R>" + keys +
        "<NAME type=\"string\">After</NAME><NOTE type=\"text\">n</NOTE>" +
        (v4 ? "<LOCKED_UN type=\"string\">MALLORY</LOCKED_UN><R_SECURED type=\"integer\">1</R_SECURED>" : "") +
        "<PROPS_UPDATED><R>" + valueKey + "<DATA type=\"string\">555</DATA></R></PROPS_UPDATED></R></DATASET>";
    TRPL_KEYS written;
    ASSERT_TRUE(p.UpdateObjects(document, written, error)) << error;
    EXPECT_EQ(error, "");
    // The list holds the updated object alone; the value row changed along with it adds no key.
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].ID, a.ID);
    EXPECT_EQ(Value("select name from objects where " + ObjectWhere(a)), "After");
    EXPECT_EQ(Value(std::string("select data from object_props where ") + (v4 ? "oprop_id=" : "rpl_guid_id=") +
                    std::to_string(row.ID)),
              "555");
    if (v4) {
        // Locks and security columns are not the update document's to write.
        EXPECT_EQ(Value("select coalesce(locked_un, '-') from objects where " + ObjectWhere(a)), "-");
        EXPECT_EQ(Value("select coalesce(r_secured, 0) from objects where " + ObjectWhere(a)), "0");
    }
}

// One good and one unknown key in the same document. The good row is written and kept, the result
// is true, and the shortfall is told only by the text.
TEST_P(ObjectsDb, UpdateDocumentWithAMissingKeyAnswersRowsAffected) {
    const TRPL_KEY a = NewObject("One");
    auto objectRow = [&](int64_t id, const char* name) {
        return (v4 ? "<R><OBJECT_ID type=\"integer\">" + std::to_string(id) + "</OBJECT_ID>"
                   : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" +
                         std::to_string(id) + "</RPL_GUID_ID>") +
               "<NAME type=\"string\">" + name + "</NAME><NOTE type=\"text\">x</NOTE></R>";
    };
    const std::string document = "<DATASET>" + objectRow(a.ID, "Renamed") + objectRow(999999, "Ghost") + "</DATASET>";
    TRPL_KEYS written;
    ASSERT_TRUE(p.UpdateObjects(document, written, error));
    EXPECT_EQ(error, "rowsAffected 1/2, No matching record found.");
    // Only the object that was found is listed, so callers can compare this list with what they
    // sent.
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(Value("select name from objects where " + ObjectWhere(a)), "Renamed");
    // A document that cannot be parsed is a real failure, and it gets the same text as an empty
    // list.
    EXPECT_FALSE(p.UpdateObjects("not xml", written, error));
    EXPECT_EQ(error, "Invalid or empty record list");
}

// First a link is added through the RELS_INSERTED list of an update document. On 3.x that link
// then serves as the material for a copy with relations.
TEST_P(ObjectsDb, UpdateDocumentInsertsLinksAndADuplicateCopiesThem) {
    const TRPL_KEY a = NewObject("From"), b = NewObject("To");
    const std::string ida = std::to_string(a.ID), idb = std::to_string(b.ID);
    auto integer = [](const char* name, const std::string& value) {
        return std::string("<") + name + " type=\"integer\">" + value + "</" + name + ">";
    };
    // On 4.x the relation already exists from SetUp; the 3.x branch has to create its own and read
    // back the number.
    std::string relation = "-1";
    if (!v4) {
        Sql("INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Colleague', 1)");
        relation = Value("select max(rpl_guid_id) from relations");
    }
    const std::string link =
        v4 ? integer("OBJECT_ID_FROM", ida) + integer("OBJECT_ID_TO", idb) + integer("RELATION_ID", relation) +
                 integer("BIDIRECTIONAL", "1")
           : integer("OBJECTS_DB_FROM", "1") + integer("OBJECTS_ID_FROM", ida) + integer("OBJECTS_DB_TO", "1") +
                 integer("OBJECTS_ID_TO", idb) + integer("RELATIONS_DB", "1") + integer("RELATIONS_ID", relation) +
                 integer("BIDIRECTIONAL", "1");
    const std::string keys = v4 ? integer("OBJECT_ID", ida) : integer("RPL_GUID_DB", "1") + integer("RPL_GUID_ID", ida);
    TRPL_KEYS written;
    // The object's record carries only its key and the nested list. It still counts as written,
    // although none of its own columns change.
    ASSERT_TRUE(p.UpdateObjects("<DATASET><R>" + keys + "<RELS_INSERTED><R>" + link + "</R></RELS_INSERTED></R></DATASET>",
                                written, error))
        << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(written.size(), 1u);
    // Counts the links from the given object to B. The target is fixed, so the same function later
    // shows that the copy's link points to the original B.
    auto linksFrom = [&](const TRPL_KEY& k) {
        return Value("select count(*) from object_rels where " +
                     (v4 ? "object_id_from=" + std::to_string(k.ID) + " and object_id_to=" + idb
                         : "objects_db_from=1 and objects_id_from=" + std::to_string(k.ID) +
                               " and objects_id_to=" + idb));
    };
    EXPECT_EQ(linksFrom(a), "1");
    if (v4) return;
    // The older generation copies statement by statement, each link with a key of its own.
    TPlatform::TCopyChoices choices;
    choices.Relations = true;
    bool hasChildren = false;
    TRPL_KEY copy;
    ASSERT_TRUE(p.DuplicateObject(0, a, nullptr, error, hasChildren, copy, choices, -1, {})) << error;
    EXPECT_EQ(linksFrom(copy), "1");
    // Two different numbers: the copied link did not take over the key of the link it was made
    // from.
    EXPECT_EQ(Value("select count(distinct rpl_guid_id) from object_rels"), "2");
}

TEST_P(ObjectsDb, PartialRemoveCommitsAndAnswersWhatItDid) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    auto keyRow = [&](int64_t id) {
        return v4 ? "<R><OBJECT_ID type=\"integer\">" + std::to_string(id) + "</OBJECT_ID></R>"
                  : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" +
                        std::to_string(id) + "</RPL_GUID_ID></R>";
    };
    std::ostringstream out;
    int count = 0;
    TRPL_KEY first;
    // The missing key stands in the middle, so B is deleted only if the batch goes on after a
    // failure. Two of three deleted gives a true result with the text "2/3" and the reason.
    ASSERT_TRUE(p.DeleteObjects("<DATASET>" + keyRow(a.ID) + keyRow(999999) + keyRow(b.ID) + "</DATASET>", &out,
                                &first, true, count, error));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(error, "rowsAffected 2/3, No matching record found.");
    // Two different answers are checked here: first receives the key of the first deleted object,
    // and the output document must also name B, which came after the failed key.
    EXPECT_EQ(first.ID, a.ID);
    EXPECT_NE(out.str().find(">" + std::to_string(b.ID) + "<"), std::string::npos) << out.str();
    EXPECT_EQ(IsqlValue(dir, db, "select count(*) from objects where " + ObjectWhere(a)), "0");
}

// Both records carry the key of the same value row. If the second were written too, the value
// would end as "second".
TEST_P(ObjectsDb, UpdateObjPropertyWritesOnlyTheFirstRow) {
    const TRPL_KEY row = ValueRow(NewObject("V"));
    const std::string key = v4 ? "<OPROP_ID type=\"integer\">" + std::to_string(row.ID) + "</OPROP_ID>"
                               : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" +
                                     std::to_string(row.ID) + "</RPL_GUID_ID>";
    ASSERT_TRUE(p.UpdateObjProperty("<DATASET><R>" + key + "<DATA type=\"string\">first</DATA></R><R>" + key +
                                        "<DATA type=\"string\">second</DATA></R></DATASET>",
                                    error))
        << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(Value(std::string("select data from object_props where ") + (v4 ? "oprop_id=" : "rpl_guid_id=") +
                    std::to_string(row.ID)),
              "first");
    const std::string missing = v4 ? "<OPROP_ID type=\"integer\">999999</OPROP_ID>"
                                   : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">999999</RPL_GUID_ID>";
    // As with DeleteObject, a key without a row gives true together with an error text, so the
    // result alone is not enough to know that something was written.
    EXPECT_TRUE(p.UpdateObjProperty("<DATASET><R>" + missing + "<DATA type=\"string\">z</DATA></R></DATASET>", error));
    EXPECT_EQ(error, "No matching record found.");
    std::ostringstream out;
    ASSERT_TRUE(p.GetObjectProperty(row, true, false, error, out)) << error;
    EXPECT_NE(out.str().find("first"), std::string::npos) << out.str();
}

// Offered values belong to the property and not to the object. They are inserted into
// property_values and must appear in the read inside a VALUES element, beside the object's own
// value row.
TEST_P(ObjectsDb, StandardPropertyReadNestsOfferedValues) {
    const TRPL_KEY a = NewObject("P");
    ValueRow(a);
    Sql(v4 ? "insert into property_values(property_id, order_id, data) values(-1, 1, 'offered')"
           : "insert into property_values(properties_db, properties_id, order_id, data) values(1," + propertyID +
                 ",1,'offered')");
    std::ostringstream out;
    ASSERT_TRUE(p.GetObjectPropertiesByThemes(1, a, error, &out, nullptr, 1)) << error;
    EXPECT_NE(out.str().find("<VALUES"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("offered"), std::string::npos) << out.str();
    // Without an output stream for the properties the call is refused before it can be of use,
    // with the text for bad parameters.
    EXPECT_FALSE(p.GetObjectPropertiesByThemes(1, a, error, nullptr, nullptr, 1));
    EXPECT_EQ(error, "Invalid parameter list");
    std::ostringstream rels;
    // Only the success of the relation read is checked here, not what it writes.
    EXPECT_TRUE(p.GetObjectRelationsByThemes(1, a, error, &rels, nullptr, 1)) << error;
}

TEST_P(ObjectsDb, PropertyDefinitionComesWithTheClassDefaultOrAlone) {
    const TRPL_KEY a = NewObject("D");
    // The property's key has a database part of 0 on 4.x and 1 on 3.x, while propertyID holds just
    // the number.
    const TRPL_KEY property{v4 ? 0 : 1, std::stoll(propertyID)};
    std::ostringstream withDefault;
    // "none" is the default that SetUp stored for the class, "Phone" the name of the property
    // itself. Finding both shows that the definition was joined with the class's row.
    ASSERT_TRUE(p.GetPropertyDef(&withDefault, a, false, error, property)) << error;
    EXPECT_NE(withDefault.str().find("none"), std::string::npos) << withDefault.str();
    EXPECT_NE(withDefault.str().find("Phone"), std::string::npos);
    // A class that does not carry the property: the definition alone.
    Sql(v4 ? "delete from class_props where property_id=-1" : "delete from class_props");
    std::ostringstream alone;
    // With the class's row deleted the property must still be found. Only the default disappears,
    // so the class's row has to be optional for this read.
    ASSERT_TRUE(p.GetPropertyDef(&alone, a, false, error, property)) << error;
    EXPECT_NE(alone.str().find("Phone"), std::string::npos) << alone.str();
    EXPECT_EQ(alone.str().find("none"), std::string::npos);
    std::ostringstream relation;
    EXPECT_TRUE(p.GetRelationDefForObject(&relation, a, error, {0, -1})) << error;
    EXPECT_FALSE(p.GetRelationDefForObject(nullptr, a, error, {0, -1}));
    EXPECT_EQ(error, "Invalid parameter list");
}

// The child is asked for from both directions: downwards in the list of the parent's children, and
// upwards in the path, which must name the parent as well as the object itself.
TEST_P(ObjectsDb, ChildrenAndPathOfAnObject) {
    const TRPL_KEY parent = NewObject("Top");
    const TRPL_KEY child = NewObject("Leaf", parent);
    std::ostringstream children;
    ASSERT_TRUE(p.GetObjectChildrenByThemes(1, &parent, false, error, children, nullptr)) << error;
    EXPECT_NE(children.str().find("Leaf"), std::string::npos) << children.str();
    std::string path;
    ASSERT_TRUE(p.GetObjectPath(1, child, error, path)) << error;
    EXPECT_NE(path.find("Top"), std::string::npos) << path;
    EXPECT_NE(path.find("Leaf"), std::string::npos) << path;
    const std::string badThemes = "not a document";
    std::ostringstream none;
    // The refusal of an unreadable themes document is checked on 3.x only; nothing is claimed here
    // about 4.x.
    if (!v4) {
        EXPECT_FALSE(p.GetObjectChildrenByThemes(1, &parent, false, error, none, &badThemes));
        EXPECT_EQ(error, "Invalid or empty record list");
    }
}

// The lambda gives the runs the endings V4 and V3, so a failure shows at once which generation it
// concerns.
INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectsDb, ::testing::Values(Gen::V4, Gen::V3),
                         [](const auto& info) { return info.param == Gen::V4 ? "V4" : "V3"; });

// ---- 4.x only: places among siblings and the cached read.

class Objects4 : public ObjectsDb {};

// Putting an object on a taken place pushes the sibling there one further, which may push the
// next, and so on until a free number is reached. Siblings beyond that gap keep their places.
TEST_P(Objects4, MoveToAPlaceShiftsTheSiblingChainUpToTheFirstGap) {
    const TRPL_KEY parent = NewObject("Parent");
    std::vector<TRPL_KEY> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(NewObject("Kid" + std::to_string(i), parent));
    // Places 1, 2, 4 and one outside.
    const int64_t places[] = {1, 2, 4, 100};
    for (int i = 0; i < 4; ++i)
        Sql("update object_tree set order_id=" + std::to_string(places[i]) + " where object_id=" +
            std::to_string(kids[i].ID));
    const TRPL_KEY mover = NewObject("Mover");
    int64_t place = -1;
    // place goes in as -1 and comes back as the place that was given. Here that is 1, in front of
    // all siblings.
    ASSERT_TRUE(p.MoveObject(1, mover, parent, place, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(place, 1);
    auto orderOf = [&](const TRPL_KEY& k) {
        return Value("select order_id from object_tree where object_id=" + std::to_string(k.ID));
    };
    EXPECT_EQ(orderOf(mover), "1");
    // The chain in numbers: the mover takes 1, so Kid0 goes from 1 to 2 and Kid1 from 2 to 3. As 3
    // was free, Kid2 stays at 4.
    EXPECT_EQ(orderOf(kids[0]), "2");
    EXPECT_EQ(orderOf(kids[1]), "3");
    EXPECT_EQ(orderOf(kids[2]), "4");  // the gap at 3 stopped the chain
    EXPECT_EQ(orderOf(kids[3]), "100");
    // An object placed where it already is moves nothing.
    place = 1;
    ASSERT_TRUE(p.ChangeObjectIndex(1, mover, place, error)) << error;
    EXPECT_EQ(orderOf(mover), "1");
    EXPECT_EQ(orderOf(kids[0]), "2");
    // At the end: a fresh number beyond every shifted place.
    place = 0;
    // A place of 0 asks for the end. The exact number is left open; it only has to lie behind 4,
    // the highest place in the unbroken run.
    ASSERT_TRUE(p.ChangeObjectIndex(1, kids[0], place, error)) << error;
    EXPECT_GT(place, 4);
}

// Two connections put different objects on place 1 of the same parent. The second may wait,
// succeed or be refused, but two siblings with one place must never result.
TEST_P(Objects4, TwoClientsReorderingTheSameSiblingsNeverShareAPlace) {
    const TRPL_KEY parent = NewObject("Parent");
    for (int i = 0; i < 3; ++i) {
        const TRPL_KEY kid = NewObject("Kid", parent);
        Sql("update object_tree set order_id=" + std::to_string(i + 1) + " where object_id=" + std::to_string(kid.ID));
    }
    const TRPL_KEY m1 = NewObject("M1"), m2 = NewObject("M2");
    TPlatform other;
    ASSERT_TRUE(Login(other)) << error;
    // Keeps the first move uncommitted while the second client starts, so the two moves can really
    // meet.
    ASSERT_TRUE(p.StartTransaction());
    int64_t place1 = 1;
    ASSERT_TRUE(p.MoveObject(1, m1, parent, place1, error)) << error;
    bool ok2 = false;
    std::string error2;
    // Runs in a thread of its own because the move may have to wait for the open transaction,
    // which this thread ends with the commit below. It writes to error2 and not to the shared
    // error, which the main thread uses.
    std::thread second([&] {
        int64_t place2 = 1;
        ok2 = other.MoveObject(1, m2, parent, place2, error2);
    });
    std::string commitError;
    ASSERT_TRUE(p.Commit(commitError)) << commitError;
    // ok2 and error2 are written by the other thread, so they may be read only after this join.
    second.join();
    // Either outcome is allowed, as it depends on timing; a refused move must at least say why.
    if (!ok2) {
        EXPECT_NE(error2, "");
    }
    // Groups the siblings by place and counts the places held more than once; 0 means every place
    // is unique.
    EXPECT_EQ(Value("select count(*) from (select order_id from object_tree where parent_id=" +
                    std::to_string(parent.ID) + " group by order_id having count(*) > 1)"),
              "0");
}

// The client sends the time up to which it knows a property's offered values. The answer then
// carries what is newer and the keys of deleted values, so that the client can bring its copy up
// to date.
TEST_P(Objects4, CachedReadSendsNewerAndDeletedValuesOnly) {
    const TRPL_KEY a = NewObject("C");
    ValueRow(a);
    Sql("insert into property_values(pvalue_id, property_id, order_id, data, last_update) values(-11, -1, 1, 'old', "
        "'2020-01-01 00:00:00')");
    Sql("insert into property_values(pvalue_id, property_id, order_id, data, last_update) values(-12, -1, 2, 'new', "
        "'2024-01-01 00:00:00')");
    Sql("insert into property_values(pvalue_id, property_id, order_id, data, last_update) values(-13, -1, 3, 'gone', "
        "'2020-01-01 00:00:00')");
    Sql("delete from property_values where pvalue_id=-13");
    // One line per property, its number and the time. With 2022 for property -1, the value of 2020
    // counts as known and the one of 2024 as new.
    const std::string cache = "-1=2022-01-01 00:00:00\r\n";
    std::ostringstream out;
    ASSERT_TRUE(p.GetObjectPropertiesByThemes(1, a, error, &out, &cache, 3)) << error;
    const std::string text = out.str();
    EXPECT_NE(text.find("cache=\"data\""), std::string::npos) << text;
    EXPECT_NE(text.find("state=\"deleted\""), std::string::npos) << text;
    // The deleted value is named by its key, as its row no longer exists in property_values.
    EXPECT_NE(text.find(">-13<"), std::string::npos) << text;
    EXPECT_NE(text.find("new"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos) << text;
    // Deletions stand before the new values in the answer.
    EXPECT_LT(text.find("state=\"deleted\""), text.find("new"));

    const std::string empty;
    std::ostringstream all;
    // An empty cache text is passed, not a null pointer. The client knows nothing yet, so every
    // existing value is sent, and deletions are left out because there is nothing to remove.
    ASSERT_TRUE(p.GetObjectPropertiesByThemes(1, a, error, &all, &empty, 3)) << error;
    EXPECT_NE(all.str().find("old"), std::string::npos) << all.str();
    EXPECT_NE(all.str().find("new"), std::string::npos);
    EXPECT_EQ(all.str().find("state=\"deleted\""), std::string::npos);
}

TEST_P(Objects4, DuplicateAndChangeClass) {
    const TRPL_KEY a = NewObject("Orig");
    TPlatform::TCopyChoices choices;
    choices.Properties = true;
    // Starts as true so that the check below proves the call wrote false for an object without
    // children.
    bool hasChildren = true;
    TRPL_KEY copy;
    ASSERT_TRUE(p.DuplicateObject(1, a, nullptr, error, hasChildren, copy, choices, -1, {})) << error;
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_NE(copy.ID, a.ID);
    EXPECT_FALSE(hasChildren);
    // An empty class key is refused as a bad parameter.
    EXPECT_FALSE(p.ChangeObjectClass(1, a, error, {}));
    EXPECT_EQ(error, "Invalid parameter list");
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, Objects4, ::testing::Values(Gen::V4),
                         [](const auto&) { return "V4"; });

// ---- 3.x only: duplicates statement by statement, no moves.

class Objects3 : public ::testing::Test {
protected:
    // A smaller fixture than ObjectsDb, for 3.x only and without parameters. It logs in but
    // creates no class, so a test that makes objects has to add one first.
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = Gen::V3;
        const std::string db = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
    }

    // The directory is declared before the platform and so outlives it when the members are
    // destroyed.
    TempDir dir;
    TPlatform p;
    std::string error;
};

TEST_F(Objects3, DuplicatesTakeThePlacesAfterTheLastSibling) {
    {
        // The block limits the transaction to the one insert; it is finished before the next block
        // opens its own to read the new number.
        TOwnTransaction tr(p);
        ExecCount(p, "INSERT INTO CLASSES (NAME) VALUES ('Thing')");
        ASSERT_TRUE(tr.Finish(true, error)) << error;
    }
    std::string classID;
    {
        TOwnTransaction tr(p);
        classID = SelectText(p, "select max(rpl_guid_id) from classes");
        tr.Finish(true, error);
    }
    const TRPL_KEY classKey{1, std::stoll(classID)};
    TRPL_KEY parent, source;
    int64_t place = -1;
    const std::string parentName = "Parent";
    ASSERT_TRUE(p.NewObject(0, {}, &parentName, error, place, parent, classKey)) << error;
    // Creates S0 to S4 on places 0 to 4. source is overwritten in each pass and ends as the key of
    // S4, the last sibling.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "S" + std::to_string(i);
        place = i;
        ASSERT_TRUE(p.NewObject(0, parent, &name, error, place, source, classKey)) << error;
    }
    TPlatform::TCopyChoices choices;
    choices.Properties = true;
    choices.Copies = 3;
    bool hasChildren = false;
    TRPL_KEY first;
    // Three copies of S4 under the same parent in one call. They must take the next places one
    // after another and not share one.
    ASSERT_TRUE(p.DuplicateObject(0, source, nullptr, error, hasChildren, first, choices, -1, parent)) << error;
    TOwnTransaction tr(p);
    // The copies keep the name, so the select finds S4 on 4 and its copies on 5, 6 and 7. The
    // inner order by makes the joined text steady.
    const std::string places = SelectText(
        p, "select list(level_index, ',') from (select level_index from objects where parent_objects_id=" +
               std::to_string(parent.ID) + " and name='S4' order by level_index)");
    tr.Finish(true, error);
    EXPECT_EQ(places, "4,5,6,7");
}

// The 3.x generation has no moves. The call returns false and leaves the text empty, so a caller
// has to look at the result and cannot rely on an error text.
TEST_F(Objects3, MovesAreRefusedWithoutText) {
    int64_t place = -1;
    EXPECT_FALSE(p.MoveObject(0, {1, 1}, {1, 2}, place, error));
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace kx::test
