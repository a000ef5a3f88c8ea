// The solution library through the real KxSrv4 on a loopback port: the
// description of a library database made by the setup program, the import
// of a selection into a 3.x database, and the import script, run by
// executeDbsScript in a second database.
#include <regex>

#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"
#include "well_formed.h"

namespace kx::test {
namespace {

// Library rows carry keys of a database of their own (900).
const char* const kLibraryRows[] = {
    "INSERT INTO THEMES (RPL_GUID_DB, RPL_GUID_ID, NAME, NOTE, ICON_SMALL) VALUES (900, 1, 'Lib theme', "
    "'Theme note', x'0001FF')",
    "INSERT INTO ICONS (RPL_GUID_DB, RPL_GUID_ID, NAME, ICON_SMALL) VALUES (900, 2, 'Lib icon', x'00FF0D0A5D5D3E')",
    "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (900, 3, 'Lib phone', 0)",
    "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (900, 4, 'Lib unused', 1)",
    "INSERT INTO RELATIONS (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (900, 5, 'Lib relation')",
    "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME, PARENT_CLASSES_DB, PARENT_CLASSES_ID, ICONS_DB, ICONS_ID) "
    "VALUES (900, 7, 'Lib child', 900, 6, 900, 2)",
    "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (900, 6, 'Lib parent')",
    "INSERT INTO CLASS_PROPS (RPL_GUID_DB, RPL_GUID_ID, CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) "
    "VALUES (900, 8, 900, 7, 900, 3, 'ČŘ default')",
    "INSERT INTO CLASS_THEMES (RPL_GUID_DB, RPL_GUID_ID, CLASSES_DB, CLASSES_ID, THEMES_DB, THEMES_ID) "
    "VALUES (900, 9, 900, 7, 900, 1)",
    "INSERT INTO CLASS_RELS (RPL_GUID_DB, RPL_GUID_ID, CLASSES_DB, CLASSES_ID, RELATIONS_DB, RELATIONS_ID) "
    "VALUES (900, 12, 900, 6, 900, 5)",
    "INSERT INTO OBJECTS (RPL_GUID_DB, RPL_GUID_ID, NAME, CLASSES_DB, CLASSES_ID) VALUES (900, 10, 'Lib object', "
    "900, 7)",
    "INSERT INTO OBJECT_PROPS (RPL_GUID_DB, RPL_GUID_ID, OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) "
    "VALUES (900, 11, 900, 10, 900, 3, '123')",
    "INSERT INTO TEMPLATES (RPL_GUID_DB, RPL_GUID_ID, NAME, EXTENSION, TEMPLATE) VALUES (900, 13, 'Lib query', "
    "'qry', '<?xml version=\"1.0\"?><QUERY name=\"Lib query\" description=\"Library query\"/>')",
    "INSERT INTO RELATION_PROPS (RPL_GUID_DB, RPL_GUID_ID, RELATIONS_DB, RELATIONS_ID, PROPERTIES_DB, PROPERTIES_ID, "
    "DATA) VALUES (900, 14, 900, 5, 900, 4, 'since')",
    "INSERT INTO PROPERTY_VALUES (RPL_GUID_DB, RPL_GUID_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, ORDER_ID) "
    "VALUES (900, 15, 900, 3, 'Mobil', 2)",
    "INSERT INTO PROPERTY_VALUES (RPL_GUID_DB, RPL_GUID_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, ORDER_ID) "
    "VALUES (900, 16, 900, 3, 'Pevná', 1)",
};

// The wizard's selection: the child class with its theme and property
// links (its theme listed too), the icon, the data object and the query.
const char* const kSelection =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>"
    "<THEMES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID></R></THEMES>"
    "<ICONS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>2</RPL_GUID_ID></R></ICONS>"
    "<PROPERTIES/><RELATIONS/>"
    "<CLASSES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID>"
    "<CLASS_THEMES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID></R></CLASS_THEMES>"
    "<CLASS_PROPS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>8</RPL_GUID_ID></R></CLASS_PROPS>"
    "<CLASS_RELS/></R></CLASSES>"
    "<OBJECTS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>10</RPL_GUID_ID></R></OBJECTS>"
    "<TEMPLATE_HEADERS><QUERY location=\"Lib query\"/></TEMPLATE_HEADERS>"
    "<ADDONS><ADDON location=\"tool.exe\"/></ADDONS></DATASET>";

// What an import leaves in a database, table by table, as isql-fb shows it.
const char* const kImportedRows =
    "select 'T' || t.name as R from themes t union all select 'I' || i.name from icons i "
    "union all select 'P' || p.name from properties p where p.rpl_guid_db = 900 "
    "union all select 'C' || c.name || ':' || coalesce(c.icons_id, '-') || ':' || "
    "coalesce(c.parent_classes_id, 'top') from classes c "
    "where c.rpl_guid_db = 900 "
    "union all select 'CP' || l.classes_id || '-' || l.properties_id || ':' || l.data from class_props l "
    "where l.rpl_guid_db = 900 "
    "union all select 'CT' || l.classes_id || '-' || l.themes_id from class_themes l "
    "union all select 'O' || o.name || ':' || o.classes_id from objects o where o.rpl_guid_db = 900 "
    "union all select 'OP' || v.objects_id || '-' || v.properties_id || ':' || v.data from object_props v "
    "where v.rpl_guid_db = 900 "
    "union all select 'Q' || q.name || ':' || q.extension from templates q order by 1";
// The pictures, byte for byte (isql-fb shows octets in hex).
const char* const kImportedPictures =
    "select cast(t.icon_small as varchar(10) character set octets) as R from themes t "
    "union all select cast(i.icon_small as varchar(10) character set octets) from icons i order by 1";

// Sets a library database beside the server's own and reads databases back directly, without the
// server, so that a wrong import cannot be hidden by a wrong reply. Tests of one generation go to
// the two derived classes.
class TypeLibCommands : public RecordsServer {
protected:
    void SetUp() override {
        RecordsServer::SetUp();
        // Without a running server from the base class the library would be built for nothing and
        // the tests would fail further on with misleading messages.
        if (HasFatalFailure()) return;
        SchemaDbOptions options;
        // The library is of version 3 for both generations of the server's database, so on 4.x an
        // import also has to translate between the two schemas.
        options.generation = SchemaGeneration::V3;
        // The file is named by the language id: a request with langid=CZ opens CZ.fdb, and one
        // with EN finds nothing.
        library = CreateSchemaDatabase(server.Root() / "Library", options, "CZ.fdb");
        // The rows go in as listed, which stores class 7 before its parent 6. The description
        // tests rely on that to show that the server sorts parents first.
        for (const char* sql : kLibraryRows) DirectSql(library, sql);
    }

    // The payload of the named stream frame, or "!" and the reply line.
    std::string Frame(TLineClient& client, const std::string& reply, const std::string& name) {
        if (!std::regex_match(reply, std::regex("\\d+ stream \\d+ " + name + ".*"))) return "!" + reply;
        return FramePayload(client, reply);
    }

    // Gives what an import left as a flat list: first the components, sorted by their text, then
    // the pictures, sorted separately. Two databases can so be compared with one vector
    // comparison.
    static std::vector<std::string> Rows(const std::string& database) {
        std::vector<std::string> rows;
        for (const char* select : {kImportedRows, kImportedPictures})
            for (const IsqlRow& row : FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + std::string(";")))
                rows.push_back(row.at("R"));
        return rows;
    }

    // The path of the library file, for tests that add to or change its rows while the server
    // runs.
    std::string library;
};

// A database of version 3 takes the library's rows with their keys.
class TypeLibCommands3x : public TypeLibCommands {};

// Checks the description of the whole library: the order of the sections, binary values as Base64,
// and a scheme that was stored just before and must come back in the last section.
TEST_P(TypeLibCommands3x, DescriptionListsTheLibraryAndTheStoredScheme) {
    // The scheme names its components by the library's own keys and its template by location, the
    // same two ways a selection does.
    ASSERT_EQ(AskWithData(admin, "1 uploadTypeLibScheme", "\"name=Mine\",langid=CZ",
                          "<SCHEME name=\"Mine\" note=\"n\" langid=\"CZ\"><CLASS key_db=\"900\" key_id=\"7\"/>"
                          "<TEMPLATE location=\"Lib query\" kind=\"qry\"/></SCHEME>"),
              "1 typeLibSchemeUploaded");
    const std::string doc = Frame(admin, Ask(admin, "2 getTypeLibCompInfo langid=CZ,data=1"), "typeLibCompInfo");
    // Parsing follows only for a well-formed text, so a broken reply is printed instead of ending
    // in a parser error.
    ASSERT_TRUE(WellFormed(doc)) << doc;
    const XmlDocument xml = XmlDocument::LoadMemory(doc);
    // An XPath that selects nodes gives the text of the first one, so a check without an index
    // looks at the first row of its section.
    struct Check {
        const char* xpath;
        const char* value;
    } checks[] = {
        {"name(/DATASET/*[1])", "THEMES"},
        {"/DATASET/THEMES/R/NAME", "Lib theme"},
        {"/DATASET/THEMES/R/NOTE", "VGhlbWUgbm90ZQ=="},  // Base64
        {"/DATASET/THEMES/R/ICON_SMALL", "AAH/"},
        {"/DATASET/ICONS/R/ICON_SMALL", "AP8NCl1dPg=="},
        {"count(/DATASET/PROPERTIES/R)", "2"},
        {"/DATASET/PROPERTIES/R[NAME='Lib unused']/KIND", "1"},
        {"/DATASET/RELATIONS/R/NAME", "Lib relation"},
        // the parent comes first although it was stored later
        {"/DATASET/CLASSES/R[1]/NAME", "Lib parent"},
        {"/DATASET/CLASSES/R[2]/PARENT_CLASSES_ID", "6"},
        {"/DATASET/CLASS_PROPS/R/PROPERTIES_ID", "3"},
        {"/DATASET/CLASS_THEMES/R/THEMES_ID", "1"},
        {"/DATASET/CLASS_RELS/R/RELATIONS_ID", "5"},
        {"/DATASET/OBJECTS/R/CLASS_NAME", "Lib child"},
        {"/DATASET/TEMPLATE_HEADERS/QUERY/@location", "Lib query"},
        {"/DATASET/TEMPLATE_HEADERS/QUERY/@description", "Library query"},
        {"/DATASET/SCHEMES/SCHEME/@name", "Mine"},
        {"/DATASET/SCHEMES/SCHEME/CLASS/@key_id", "7"},
        {"name(/DATASET/*[last()])", "SCHEMES"},
    };
    for (const Check& c : checks) EXPECT_EQ(xml.evalString(c.xpath), c.value) << c.xpath << "\n" << doc;
    // without data objects, and without a language id of the client the server's own
    const std::string plain = Frame(admin, Ask(admin, "3 getTypeLibCompInfo langid=cz,data=0"), "typeLibCompInfo");
    // With data=0 the OBJECTS element itself is gone, not just its rows. The lower case id in this
    // request finds CZ.fdb as well.
    EXPECT_EQ(XmlDocument::LoadMemory(plain).evalString("count(/DATASET/OBJECTS)"), "0") << plain;
}

// The language id becomes part of a file name, so one with dots or slashes must be refused as
// invalid, even where the path it spells leads back to the library. EN has the right form and gets
// as far as the search for its file.
TEST_P(TypeLibCommands, LanguageIdsAreLettersOnly) {
    struct Case {
        std::string params, reply;
    } cases[] = {
        {"langid=../x,data=1", "1 typeLibCompInfoFailed Invalid language id \"../x\""},
        {"langid=CZ/../../Library/CZ", "1 typeLibCompInfoFailed Invalid language id \"CZ/../../Library/CZ\""},
        {"langid=EN", "1 typeLibCompInfoFailed Solution library for language EN not found"},
    };
    for (const Case& c : cases) {
        // the check comes before anything else, on every database
        EXPECT_EQ(Ask(admin, "1 getTypeLibCompInfo " + c.params), c.reply);
    }
    // The import takes the same check, also when a valid selection comes with it.
    EXPECT_EQ(AskWithData(admin, "2 importFromTypeLib", "langid=..,mode=1", kSelection),
              "2 importFromTypeLibFailed Invalid language id \"..\"");
}

// Walks through a refusal, a failure, a repeated import and an extended one on the same database.
// The steps build on each other: the last one changes a class that the earlier ones stored.
TEST_P(TypeLibCommands3x, ImportCopiesTheSelectionForAdministratorsOnly) {
    // Taken before any request, so that both failing imports can be held against the same state.
    const std::vector<std::string> before = Rows(database);
    EXPECT_EQ(AskWithData(clerk, "1 importFromTypeLib", "langid=CZ,mode=1", kSelection),
              "1 importFromTypeLibFailed Access denied");
    EXPECT_EQ(Rows(database), before);
    // a key the library lacks fails the whole import
    std::string wrong = kSelection;
    // Replaces 16 characters, the length of the searched text, and turns object 10 into 99, which
    // the library lacks. Themes, icons and classes precede the objects in the selection, so an
    // unchanged database shows that an import is all or nothing.
    wrong.replace(wrong.find("<RPL_GUID_ID>10<"), 16, "<RPL_GUID_ID>99<");
    EXPECT_EQ(AskWithData(admin, "2 importFromTypeLib", "langid=CZ,mode=1", wrong),
              "2 importFromTypeLibFailed Component OBJECTS 900,99 is not in the solution library");
    EXPECT_EQ(Rows(database), before);

    // Both rounds must give the same reply, and the rows are compared only after the second, so
    // duplicates would show up in the list.
    for (const char* id : {"3", "4"})  // a second import changes nothing
        EXPECT_EQ(AskWithData(admin, std::string(id) + " importFromTypeLib", "langid=CZ,mode=1", kSelection),
                  std::string(id) + " importFromTypeLibDone Add-ons are not installed by the server: tool.exe");
    // The child shows icon 2 but "top", since its parent 6 was not selected and no link to a
    // missing class may be stored. Lib phone is there although the selection's PROPERTIES is
    // empty: the class's property link brings it along.
    const std::vector<std::string> expected = {
        "CLib child:2:top", "CP7-3:ČŘ default", "CT7-1", "ILib icon", "OLib object:7", "OP10-3:123",
        "PLib phone", "QLib query:qry", "TLib theme", "0001FF", "00FF0D0A5D5D3E"};
    EXPECT_EQ(Rows(database), expected);
    // with its parent the class stays under it
    std::string withParent = kSelection;
    // Puts class 6 in front of class 7; the 12 characters replaced are the two opening tags, which
    // the new text repeats around the added row.
    withParent.replace(withParent.find("<CLASSES><R>"), 12,
                       "<CLASSES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID></R><R>");
    // 23 characters are the request number and the reply word; the remark on add-ons after them
    // was compared above.
    EXPECT_EQ(AskWithData(admin, "5 importFromTypeLib", "langid=CZ,mode=1", withParent).substr(0, 23),
              "5 importFromTypeLibDone");
    const std::vector<std::string> rows = Rows(database);
    // The child was already stored with no parent, so this shows that a repeated import updates an
    // existing row. The count of 1 rules out a second copy beside it.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "CLib child:2:6"), 1) << testing::PrintToString(rows);
    // The parent has no icon in the library, hence the dash.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "CLib parent:-:top"), 1) << testing::PrintToString(rows);
    // An import is also written to the journal of the user who ran it.
    EXPECT_NE(ReadFile(JournalFile(server, "SYSDBA")).find("importFromTypeLib"), std::string::npos);
}

// The script and the direct import must agree. The test takes the script, imports into the first
// database, runs the script in an empty second one and compares the two.
TEST_P(TypeLibCommands3x, ScriptRunInASecondDatabaseGivesTheSameRows) {
    // Takes the same selection as the import. The quotes hold parameters whose values contain
    // spaces, and dbsid becomes the name of the script's root element.
    const std::string script =
        Frame(admin,
              AskWithData(admin, "1 getImportFromTypeLibScript", "langid=CZ,mode=1,\"dbsid=Lib import\",\"note=a b\"",
                          kSelection),
              "importFromTypeLibScript");
    ASSERT_TRUE(WellFormed(script)) << script;
    EXPECT_EQ(XmlDocument::LoadMemory(script).evalString("/DBSETUP/@name"), "Lib import");
    // The script wrote nothing; the import does.
    const std::vector<std::string> untouched = Rows(database);
    // The import runs after the script was made, so the script cannot owe its content to rows
    // already present in this database.
    ASSERT_EQ(AskWithData(admin, "2 importFromTypeLib", "langid=CZ,mode=1", kSelection).substr(0, 23),
              "2 importFromTypeLibDone");

    // The second database is of the tested generation, as a script is written for the schema of
    // the database it was asked from.
    SchemaDbOptions options;
    options.generation = GetParam();
    const std::string second = CreateSchemaDatabase(server.Root(), options, "second.fdb");
    // The server is already running; the new name is listed before the login that uses it.
    ListServerDatabase(server, "second", second, kPassword);
    TLineClient other;
    LogIn(other, "second", "sysdba", "");
    // The text given as done comes back after the reply word, so the client can tell which script
    // has finished.
    EXPECT_EQ(AskWithData(other, "3 executeDbsScript", "done=imported", script), "3 sqlTxtDone imported");
    EXPECT_EQ(Rows(second), Rows(database));
    // Two databases in which nothing was imported would be equal too; this rules that out.
    EXPECT_NE(Rows(database), untouched);
}

// A database of version 4: components are matched by name (classes in the
// request's solution) and get ids of its own generators; themes, data
// objects and user templates have no place there and are named in the
// reply. The child class is listed before its parent.
const char* const kSelection4x =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>"
    "<THEMES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID></R></THEMES>"
    "<ICONS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>2</RPL_GUID_ID></R></ICONS>"
    "<PROPERTIES/>"
    "<RELATIONS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID>"
    "<RELATION_PROPS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>14</RPL_GUID_ID></R></RELATION_PROPS>"
    "</R></RELATIONS>"
    "<CLASSES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID>"
    "<CLASS_THEMES><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID></R></CLASS_THEMES>"
    "<CLASS_PROPS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>8</RPL_GUID_ID></R></CLASS_PROPS></R>"
    "<R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID>"
    "<CLASS_RELS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>12</RPL_GUID_ID></R></CLASS_RELS></R></CLASSES>"
    "<OBJECTS><R><RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>10</RPL_GUID_ID></R></OBJECTS>"
    "<TEMPLATE_HEADERS><QUERY location=\"Lib query\"/><QUERY location=\"Lib mine\" user=\"SYSDBA\"/>"
    "</TEMPLATE_HEADERS><ADDONS><ADDON location=\"tool.exe\"/></ADDONS></DATASET>";

// What an import leaves in a version 4 database, by names.
const char* const kImportedRows4x =
    "select 'I' || i.name as R from icons i "
    "union all select 'P' || p.name || ':' || p.kind from properties p where p.name starting 'Lib' "
    "union all select 'R' || r.name from relations r "
    "union all select 'C' || c.name || ':' || coalesce(i.name, '-') || ':' || coalesce(pc.name, 'top') "
    "from classes c left join icons i on i.icon_id = c.icon_id "
    "left join classes pc on pc.sol_id = c.parent_sol_id and pc.class_id = c.parent_id "
    "where c.sol_id = 1 and c.name starting 'Lib' "
    "union all select 'CP' || c.name || '-' || p.name || ':' || l.data from class_props l "
    "join classes c on c.sol_id = l.csol_id and c.class_id = l.class_id "
    "join properties p on p.property_id = l.property_id where p.name starting 'Lib' "
    "union all select 'CR' || c.name || '-' || r.name from class_rels l "
    "join classes c on c.sol_id = l.csol_id and c.class_id = l.class_id join relations r on r.relation_id = l.relation_id "
    "union all select 'RP' || r.name || '-' || p.name || ':' || l.data from relation_props l "
    "join relations r on r.relation_id = l.relation_id join properties p on p.property_id = l.property_id "
    "union all select 'V' || p.name || ':' || v.data || ':' || v.order_id from property_values v "
    "join properties p on p.property_id = v.property_id "
    "union all select 'Q' || t.name || ':' || t.extension || ':' || t.sol_id from templates t where t.name starting 'Lib' "
    "union all select 'Y' || count(*) from objects o where o.name starting 'Lib' order by 1";
// The icons' pictures, byte for byte (isql-fb shows octets in hex).
const char* const kImportedPictures4x =
    "select cast(i.icon_small as varchar(10) character set octets) as R from icons i order by 1";

// Fixture for a server database of version 4, where ids are the database's own and rows can be
// recognised by name alone.
class TypeLibCommands4x : public TypeLibCommands {
protected:
    // The generator is moved past the ids the fixture chose by hand; otherwise the first imported
    // class could get an id that is taken.
    void SetUp() override {
        TypeLibCommands::SetUp();
        if (HasFatalFailure()) return;
        // The fixture wrote its classes with ids of its own choice.
        Sql("ALTER SEQUENCE RPL_CLASSES_ID RESTART WITH 100");
        // Adds a template with an owner. It is kept out of kLibraryRows because the tests on 4.x
        // alone check that such a template is neither described nor imported.
        DirectSql(library,
                  "INSERT INTO TEMPLATES (RPL_GUID_DB, RPL_GUID_ID, NAME, EXTENSION, TEMPLATE, USER_NAME) VALUES (900, 17, "
                  "'Lib mine', 'qry', '<?xml version=\"1.0\"?><QUERY name=\"Lib mine\"/>', 'SYSDBA')");
    }

    // Like Rows, but its selects join the links to names. Generated ids may differ between two
    // databases that hold the same components, so they are left out.
    static std::vector<std::string> Rows4x(const std::string& database) {
        std::vector<std::string> rows;
        for (const char* select : {kImportedRows4x, kImportedPictures4x})
            for (const IsqlRow& row : FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + std::string(";")))
                rows.push_back(row.at("R"));
        return rows;
    }
};

// The description is cut down to what this database can take: data=1 is asked for, yet no data
// objects are listed. THEMES stays as an empty first element, so the order of the sections is the
// same as on 3.x.
TEST_P(TypeLibCommands4x, DescriptionHasNoThemesDataObjectsOrUserTemplates) {
    const std::string doc = Frame(admin, Ask(admin, "1 getTypeLibCompInfo langid=CZ,data=1"), "typeLibCompInfo");
    ASSERT_TRUE(WellFormed(doc)) << doc;
    const XmlDocument xml = XmlDocument::LoadMemory(doc);
    // The keys in these values are still the library's, such as 4 for Lib unused; ids of the
    // server's database play no part before an import.
    struct Check {
        const char* xpath;
        const char* value;
    } checks[] = {
        {"name(/DATASET/*[1])", "THEMES"},
        {"count(/DATASET/THEMES/*)", "0"},
        {"count(/DATASET/CLASS_THEMES/*)", "0"},
        {"count(/DATASET/OBJECTS/*)", "0"},
        // no template of a user
        {"count(/DATASET/TEMPLATE_HEADERS/*)", "1"},
        {"/DATASET/TEMPLATE_HEADERS/QUERY/@location", "Lib query"},
        {"/DATASET/ICONS/R/ICON_SMALL", "AP8NCl1dPg=="},
        {"count(/DATASET/PROPERTIES/R)", "2"},
        {"/DATASET/RELATION_PROPS/R/PROPERTIES_ID", "4"},
        {"/DATASET/CLASSES/R[1]/NAME", "Lib parent"},
        {"/DATASET/CLASS_PROPS/R/PROPERTIES_ID", "3"},
        {"name(/DATASET/*[last()])", "SCHEMES"},
    };
    for (const Check& c : checks) EXPECT_EQ(xml.evalString(c.xpath), c.value) << c.xpath << "\n" << doc;
}

// Refusals come first and must leave the database as it was. Then the same selection is imported
// twice, with a change of the library in between, to show that components found by name are
// updated and not added again.
TEST_P(TypeLibCommands4x, ImportMatchesByNameInTheSolution) {
    const std::vector<std::string> before = Rows4x(database);
    EXPECT_EQ(AskWithData(clerk, "1 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=1", kSelection4x),
              "1 importFromTypeLibFailed Access denied");
    // Classes belong to a solution, so it has to exist: 7 is a valid number without a solution,
    // while x is refused for its form.
    EXPECT_EQ(AskWithData(admin, "2 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=7", kSelection4x),
              "2 importFromTypeLibFailed Solution 7 not found");
    EXPECT_EQ(AskWithData(admin, "3 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=x", kSelection4x),
              "3 importFromTypeLibFailed Invalid solution id \"x\"");
    // One comparison after the three refusals covers them all.
    EXPECT_EQ(Rows4x(database), before);

    // The same text must answer both imports. What cannot be stored is named in the reply and does
    // not make the import fail.
    const std::string done = " importFromTypeLibDone Not imported into a database of version 4: themes, data objects, "
                             "user templates. Add-ons are not installed by the server: tool.exe";
    EXPECT_EQ(AskWithData(admin, "4 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=1", kSelection4x), "4" + done);
    // the child, listed first, is under its parent at once
    const std::vector<std::string> first = Rows4x(database);
    // Checked after the first import, because a second one could mend a parent link the first had
    // left out.
    EXPECT_EQ(std::count(first.begin(), first.end(), "CLib child:Lib icon:Lib parent"), 1)
        << testing::PrintToString(first);
    // the library changed: a second import updates the rows it wrote
    DirectSql(library, "UPDATE CLASS_PROPS SET DATA = 'new default' WHERE RPL_GUID_ID = 8");
    EXPECT_EQ(AskWithData(admin, "5 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=1", kSelection4x), "5" + done);
    // The property default is the changed one and stands there once. Lib phone and Lib unused come
    // with the links of the class and the relation, though PROPERTIES is empty, and the list
    // values of Lib phone come with it. Lib mine is absent, and Y0 counts no data objects.
    const std::vector<std::string> expected = {
        "CLib child:Lib icon:Lib parent", "CLib parent:-:top", "CPLib child-Lib phone:new default",
        "CRLib parent-Lib relation", "ILib icon", "PLib phone:0", "PLib unused:1",
        "QLib query:qry:1", "RLib relation", "RPLib relation-Lib unused:since", "VLib phone:Mobil:2", "VLib phone:Pevná:1",
        "Y0", "00FF0D0A5D5D3E"};
    EXPECT_EQ(Rows4x(database), expected);
    // both classes took ids of the database's generator
    EXPECT_EQ(Value("select count(*) from classes where sol_id = 1 and name starting 'Lib' and class_id >= 100"), "2");
}

// Like the test for 3.x, with one more step: the script is bound to solution 1, so it is first run
// in a database that lacks this solution.
TEST_P(TypeLibCommands4x, ScriptRunInASecondDatabaseGivesTheSameRows) {
    const std::string script = Frame(
        admin, AskWithData(admin, "1 getImportFromTypeLibScript", "langid=CZ,mode=1,SOL_ID=1,\"dbsid=Lib import\"",
                           kSelection4x),
        "importFromTypeLibScript");
    ASSERT_TRUE(WellFormed(script)) << script;
    const std::vector<std::string> untouched = Rows4x(database);
    ASSERT_EQ(AskWithData(admin, "2 importFromTypeLib", "langid=CZ,mode=1,SOL_ID=1", kSelection4x).substr(0, 23),
              "2 importFromTypeLibDone");
    // Shows that the import changed the database; without it the comparison at the end could hold
    // for two databases with nothing imported.
    EXPECT_NE(Rows4x(database), untouched);

    SchemaDbOptions options;
    options.generation = SchemaGeneration::V4;
    const std::string second = CreateSchemaDatabase(server.Root(), options, "second.fdb");
    ListServerDatabase(server, "second", second, kPassword);
    TLineClient other;
    LogIn(other, "second", "sysdba", "");
    // a database without the solution takes nothing
    const std::vector<std::string> empty = Rows4x(second);
    // The 16 characters end with the first letter of the error text; the rest of that text is not
    // compared.
    EXPECT_EQ(AskWithData(other, "3 executeDbsScript", "done=imported", script).substr(0, 16), "3 sqlTxtFailed E");
    EXPECT_EQ(Rows4x(second), empty);
    // The solution is all that was lacking: the same script, unchanged, then runs to its end.
    DirectSql(second, "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
    EXPECT_EQ(AskWithData(other, "4 executeDbsScript", "done=imported", script), "4 sqlTxtDone imported");
    // Equal by names and values, although this database's class generator was not moved to 100 and
    // its ids may differ.
    EXPECT_EQ(Rows4x(second), Rows4x(database));
}

// The derived suites run on one generation each, because their selections and expected rows are
// written for that schema.
INSTANTIATE_TEST_SUITE_P(Generations, TypeLibCommands3x, ::testing::Values(SchemaGeneration::V3), GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, TypeLibCommands4x, ::testing::Values(SchemaGeneration::V4), GenerationName);

// The folder comes from [Server] Library; a request without a language id
// takes the server's language (CZ of czech.xml).
TEST(TypeLibLibraryFolder, SettingAndServerLanguageFindTheLibrary) {
    // Starts a server of its own instead of using the fixture, since the library folder and the
    // languages must be set before the start.
    TServerProcess server;
    SchemaDbOptions options;
    options.generation = SchemaGeneration::V3;
    const std::string database = CreateSchemaDatabase(server.Root(), options);
    // The folder is called Libs, not Library as in the fixture, so the library is found only if
    // the setting is read.
    const std::string library = CreateSchemaDatabase(server.Root() / "Libs", options, "CZ.fdb");
    // The first row, the theme, is enough to recognise the library by.
    DirectSql(library, kLibraryRows[0]);
    // The database is listed before the start, as the login below asks for it by the name main.
    ListServerDatabase(server, "main", database, "pw");
    TServerStart start;
    // The server needs its language files here: without a langid in the request, its own language
    // decides which library file is opened.
    start.CopyLanguages = true;
    start.ServerLines = "Library=" + (server.Root() / "Libs").string() + "\n";
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    // Takes the line the server sends on connecting; left unread, it would be taken for the answer
    // to the login.
    client.ReadLine();
    ASSERT_EQ(Ask(client, "login database=main,username=sysdba,password=pw,GUI=1").substr(0, 6), "logged");
    // Sends no langid at all, so both the folder and the file name have to come from the server's
    // settings.
    const std::string reply = Ask(client, "1 getTypeLibCompInfo data=0");
    ASSERT_TRUE(std::regex_match(reply, std::regex("1 stream \\d+ typeLibCompInfo"))) << reply;
    // The theme's name proves that the right file was opened, beyond the mere form of the reply.
    // Themes are listed because the server's database is of version 3.
    EXPECT_EQ(XmlDocument::LoadMemory(FramePayload(client, reply)).evalString("/DATASET/THEMES/R/NAME"), "Lib theme");
}

// Covers the tests written on the base class itself, which hold for both generations; the derived
// suites have their own lines above.
INSTANTIATE_TEST_SUITE_P(Generations, TypeLibCommands, ::testing::Values(SchemaGeneration::V3, SchemaGeneration::V4),
                         GenerationName);

}  // namespace
}  // namespace kx::test
