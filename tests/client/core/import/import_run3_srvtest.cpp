// The import run's row statements on a database of the older generation:
// kximport run against KxSrv4 over a 3.x database, checked with isql-fb.
#include <gtest/gtest.h>

#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "common/files/ini_file.h"
#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx {
namespace {

// Builds a column that takes its value from a cell of the source row. The option says what the
// cell is used for. The test that imports twice passes ident 1 for Name and expects the second run
// to find the objects of the first.
TImportColumn Item(const std::string& name, uint8_t option, uint8_t ident = 0) {
    TImportColumn item;
    item.Name = name;
    item.Option = option;
    item.Ident = ident;
    return item;
}

class ImportRunOlderGeneration : public ::testing::Test {
protected:
    // The server is started last, once the database holds its rows and the entry "old" is listed.
    // A failed start is a fatal failure here, so gtest skips the test body.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // Keys in this generation are pairs. The tests repeat these as literals: class 1,100,
        // property 1,5 and relation 1,9, so a key changed here must be changed there as well.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 100, 'Contact');\n"
                 "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (1, 5, 'Count', 1);\n"
                 "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 1, 5);\n"
                 "INSERT INTO RELATIONS (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 9, 'Colleague');\n"
                 "COMMIT;\n");
        test::ListServerDatabase(server, "old", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
    }
    // Writes the rows as a CSV and a scheme that points to it, then returns the scheme's path.
    // Both files take their names from name, so a second call with the same name replaces them.
    std::string Scheme(const std::string& name, const TImportColumns& items, const std::vector<std::string>& lines,
                       int rowKind = rkObjects) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        const std::filesystem::path source = dir.path() / (name + ".csv");
        test::WriteFile(source, text);
        TImportScheme scheme;
        scheme.source = source.string();
        scheme.columns = items;
        SaveImportSchemeFile(dir.path(), name, import_kind::Csv, 3, scheme);
        const std::string file = ImportSchemeFile(dir.path(), name).string();
        TIniDocument ini = TIniDocument::Load(file);
        // The row kind goes into the saved scheme by a load, a change and a save. Without the
        // save, the import would read the file as it was first written.
        ini.WriteInteger("Mapping", "RowKind", rowKind);
        ini.Save(file);
        return file;
    }
    test::ProcessResult Import(const std::string& scheme) {
        return test::RunProcess({KX_KXIMPORT, "run", "--port", std::to_string(server.Port()), "--alias", "old",
                                 "--user", "SYSDBA", "--password", test::kListedPassword, "--gen", "3", "--lang",
                                 std::string(KX_SOURCE_DIR) + "/data/lang/", scheme});
    }
    // Takes a select without its semicolon and gives the first column of the first row. No row
    // gives an empty string, which differs from a count of "0".
    std::string Value(const std::string& select) {
        auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query(select + ";");
        return rows.empty() ? std::string() : rows[0].begin()->second;
    }

    test::TServerProcess server;
    std::string database;
    test::TempDir dir;
};

TEST_F(ImportRunOlderGeneration, ObjectsWithValuesAreCreatedThenFoundAndUpdated) {
    TImportColumn count = Item("Count", ioPropValue);
    // The key of the seeded property Count, whose KIND is the 1 given on the next line.
    count.OptKey = {1, 5};
    count.OptPropKind = 1;
    count.UpdOpt = iuOverwrite;
    TImportColumn type;
    // A constant has no cell in the file, so the rows below have two parts for three items.
    type.Kind = ikConstant;
    type.Option = ioClass;
    type.ConstVal = "Contact";
    type.ConstKey = {1, 100};
    // Bert's cell has a blank before the 2, and the stored value is expected to be "2" without it.
    const std::string scheme = Scheme("people", {Item("Name", ioName, 1), count, type}, {"Anna;1", "Bert; 2", "Cyril;3"});
    test::ProcessResult first = Import(scheme);
    ASSERT_EQ(first.exitCode, 0) << first.output << server.ReadLog();
    EXPECT_NE(first.output.find("Rows: 3, added: 3, updated: 0, errors: 0"), std::string::npos) << first.output;
    EXPECT_EQ(Value("select count(*) from objects where classes_db=1 and classes_id=100"), "3");
    const std::string bert = "select p.data from object_props p join objects o on o.rpl_guid_db=p.objects_db and "
                             "o.rpl_guid_id=p.objects_id where o.name='Bert' and p.properties_id=5 and p.state_flag=0";
    EXPECT_EQ(Value(bert), "2");  // stored as an integer

    // Only Bert's value differs from the first file. The items are the same, so the three names
    // should be found and Bert's 2 overwritten by 20.
    const std::string again = Scheme("again", {Item("Name", ioName, 1), count, type}, {"Anna;1", "Bert;20", "Cyril;3"});
    test::ProcessResult second = Import(again);
    ASSERT_EQ(second.exitCode, 0) << second.output << server.ReadLog();
    EXPECT_NE(second.output.find("Rows: 3, added: 0, updated: 3, errors: 0"), std::string::npos) << second.output;
    // Still three objects: the second run updated rows and made no duplicates.
    EXPECT_EQ(Value("select count(*) from objects where classes_db=1 and classes_id=100"), "3");
    EXPECT_EQ(Value(bert), "20");
}

TEST_F(ImportRunOlderGeneration, RelationRowsFindTheirEndsAndClassRowsTakeTheirParent) {
    TImportColumn type;
    type.Kind = ikConstant;
    type.Option = ioClass;
    type.ConstVal = "Contact";
    type.ConstKey = {1, 100};
    // The people must be there first, since the relation row below finds its two ends by name.
    ASSERT_EQ(Import(Scheme("people", {Item("Name", ioName, 1), type}, {"Anna", "Bert"})).exitCode, 0);
    TImportColumn relation = Item("Relation", ioRelation);
    // Both ends are given by name, so RelOpt is what tells the from side from the to side.
    TImportColumn from = Item("From", ioName);
    from.RelOpt = irFrom;
    TImportColumn to = Item("To", ioName);
    to.RelOpt = irTo;
    test::ProcessResult linked =
        Import(Scheme("colleagues", {relation, from, to}, {"Colleague;Anna;Bert"}, rkRelations));
    ASSERT_EQ(linked.exitCode, 0) << linked.output << server.ReadLog();
    // The query fixes the direction as well: Anna must be the from end and Bert the to end.
    EXPECT_EQ(Value("select count(*) from object_rels r join objects f on f.rpl_guid_id=r.objects_id_from "
                    "join objects t on t.rpl_guid_id=r.objects_id_to where r.relations_id=9 and f.name='Anna' and "
                    "t.name='Bert'"),
              "1");

    // The parent cell is read as a class path. "Contact" is a path of one step, and it leads to
    // the seeded class with the id 100.
    TImportColumn parent = Item("Parent", ioParent);
    parent.AddOpt = iaPathBackslash;
    test::ProcessResult classes = Import(Scheme("classes", {Item("Name", ioName), parent}, {"Customer;Contact"}, rkClasses));
    ASSERT_EQ(classes.exitCode, 0) << classes.output << server.ReadLog();
    EXPECT_EQ(Value("select parent_classes_id from classes where name='Customer'"), "100");
    // The new class inherits the parent's property.
    EXPECT_EQ(Value("select count(*) from class_props cp join classes c on c.rpl_guid_db=cp.classes_db and "
                    "c.rpl_guid_id=cp.classes_id where c.name='Customer' and cp.properties_id=5"),
              "1");
}

}  // namespace
}  // namespace kx
