// The import mapping: the item list over a source table, the ready check's
// findings, and the identification queries of both generations.
#include <gtest/gtest.h>

#include <QProcess>

#include "client/core/import/import_ident.h"
#include "client/core/import/import_mapping.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Ident 0 keeps an item out of the identification levels; a test that wants it in a query passes 1
// to 3.
TImportColumn Column(uint8_t option, uint8_t ident = 0, uint8_t addOpt = 0) {
    TImportColumn item;
    item.Option = option;
    item.Ident = ident;
    item.AddOpt = addOpt;
    return item;
}

TImportColumn Constant(uint8_t option, TRPL_KEY key, uint8_t ident = 0, uint8_t side = 0) {
    TImportColumn item = Column(option, ident);
    item.Kind = ikConstant;
    item.ConstKey = key;
    item.RelOpt = side;
    return item;
}

TImportColumn Property(uint8_t option, int64_t id, uint8_t ident = 1) {
    TImportColumn item = Column(option, ident);
    item.OptKey = {0, id};
    return item;
}

TImportColumn Side(TImportColumn item, uint8_t side) {
    item.RelOpt = side;
    return item;
}

TEST(ImportMapping, RebuildKeepsColumnItemsThenConstants) {
    TImportColumns current = {Column(ioName), Constant(ioClass, {0, 5}), Column(ioNote)};
    current[0].Name = "old";
    // Column items are matched to the table's columns by their order among themselves: ioName goes
    // to A, ioNote closes up over the constant to B, and C, which has no item left, gets a new one
    // with ioNone. The constant moves behind them.
    TImportColumns rebuilt = RebuildImportMapping(current, {"A", "B", "C"});
    ASSERT_EQ(rebuilt.size(), 4u);
    EXPECT_EQ(rebuilt[0].Name, "A");
    EXPECT_EQ(rebuilt[1].Option, ioNote);
    EXPECT_EQ(rebuilt[2].Name, "C");
    EXPECT_EQ(rebuilt[2].Option, ioNone);
    EXPECT_TRUE(rebuilt[3].isConstant());
    // Items past the table's columns keep their names.
    TImportColumns wide = {Column(ioName), Column(ioName)};
    wide[1].Name = "gone";
    // The table has one column, so the second item has no new name to take. It is kept rather than
    // dropped, and the ready check can then report it as finding 5.
    EXPECT_EQ(RebuildImportMapping(wide, {"A"})[1].Name, "gone");
}

TEST(ImportMapping, ReadyFindings) {
    TImportColumn unnamedClass = Constant(ioClass, {});
    TImportColumn pathClass = unnamedClass;
    pathClass.AddOpt = iaPathBackslash;
    // A named item is reported by its name; without one the label is its position counted from 1
    // with a dot, as "2." for the second.
    TImportColumn named = Column(ioClass);
    named.Name = "Třída";
    struct Case {
        const char* what;
        TImportColumns items;
        int rowKind;
        int columns;
        int finding;
        std::string label;
    } cases[] = {
        {"nothing imported", {Column(ioNone), Column(ioNone)}, rkObjects, 2, 1, ""},
        {"class constant without path or key", {Column(ioName), unnamedClass}, rkObjects, 1, 2, "2."},
        {"class constant with a path", {Column(ioName), pathClass}, rkObjects, 1, 0, ""},
        {"class column without separator", {Column(ioName), named}, rkObjects, 2, 2, "Třída"},
        {"property without property", {Column(ioPropValue)}, rkObjects, 1, 2, "1."},
        {"class parent without path", {Column(ioParent)}, rkClasses, 1, 2, "1."},
        {"from side by name only", {Column(ioRelation), Side(Column(ioName), irFrom)}, rkRelations, 2, 3, ""},
        {"from side by name and class",
         {Column(ioRelation), Side(Column(ioName), irFrom), Side(Column(ioClass, 0, iaPathBackslash), irFrom)},
         rkRelations, 3, 4, ""},
        {"both sides by keys",
         {Column(ioRelation), Side(Column(ioSysAttr, 0, iaSolId), irFrom), Side(Column(ioSysAttr, 0, iaId), irFrom),
          Constant(ioEndObject, {0, 7}, 1, irTo)},
         rkRelations, 3, 0, ""},
        {"item past the columns", {Column(ioName), Column(ioName)}, rkObjects, 1, 5, ""},
    };
    // Finding 0 means ready. 1 is a mapping that imports nothing, 2 an item that lacks something,
    // named by the label, 3 and 4 a relation whose from or to side is not determined, and 5 an
    // item beyond the table's columns. A side is determined by name plus class, by the two id
    // parts together, or by a constant end object.
    for (const Case& c : cases) {
        TImportReadiness ready = CheckImportReady(c.items, c.rowKind, c.columns, false, 11, 1);
        EXPECT_EQ(ready.finding, c.finding) << c.what;
        EXPECT_EQ(ready.label, c.label) << c.what;
        if (!c.finding) EXPECT_EQ(ready.rowCount, 10) << c.what;
    }
    // With the flag set, a mapping that imports nothing is ready too. Starting at row 3 leaves 11
    // - 3 = 8 rows.
    EXPECT_EQ(CheckImportReady({Column(ioNone)}, rkObjects, 1, true, 11, 3).finding, 0);
    EXPECT_EQ(CheckImportReady({Column(ioNone)}, rkObjects, 1, true, 11, 3).rowCount, 8);
}

// The items come by value because planning writes into them, closing level gaps and clearing
// resolved keys; the caller's list stays as it was and can be used for the other generation. level
// counts from 1, and 5 is the number seen in the queries as SOL_ID.
std::string Level(TImportColumns items, int rowKind, int generation, int level = 1) {
    TImportIdentPlan plan = BuildImportIdentPlan(items, rowKind, generation, 5);
    return plan.levels[level - 1].query;
}

// 4.x reads go through the views of what the user's rights let him read.
TEST(ImportMapping, ObjectQueriesOfBothGenerations) {
    // The two unused items in front push the name to position 2, which gives :C_2: the number is
    // the item's place in the mapping, not a count of parameters.
    TImportColumns name = {Column(ioNone), Column(ioNone), Column(ioName, 1)};
    EXPECT_EQ(Level(name, rkObjects, 4),
              "select 5 as SOL_ID, O.OBJECT_ID from\r\nv_objects o\r\nwhere o.state_flag=0\r\n and o.name=:C_2 /*param name*/\r\n");
    EXPECT_EQ(Level(name, rkObjects, 3),
              "select O.RPL_GUID_DB, O.RPL_GUID_ID from\r\nobjects o\r\nwhere o.state_flag=0\r\n and o.name=:C_2\r\n");

    // Three items of one property share the join op1 and fill its fields in order: data, then
    // data_to, then extension.
    TImportColumns range = {Property(ioPropValue, 9), Property(ioPropValue, 9), Property(ioPropValue, 9)};
    EXPECT_EQ(Level(range, rkObjects, 4),
              "select 5 as SOL_ID, O.OBJECT_ID from\r\nv_objects o\r\nleft join v_object_props op1 on op1.object_id=o.object_id"
              " and op1.property_id=9 and op1.state_flag=0\r\nwhere o.state_flag=0\r\n and op1.data=:C_0\r\n"
              " and op1.data_to=:C_1\r\n and op1.extension=:C_2\r\n");

    // The items alternate between properties 3 and 4, so the fields must be counted per property:
    // items 0 and 2 are data and data_to of op1, items 1 and 3 those of op2.
    TImportColumns two = {Property(ioPropText, 3), Property(ioPropText, 4), Property(ioPropText, 3),
                          Property(ioPropText, 4)};
    two[0].OptKey.DbID = 2;
    two[2].OptKey.DbID = 2;
    EXPECT_EQ(Level(two, rkObjects, 3),
              "select O.RPL_GUID_DB, O.RPL_GUID_ID from\r\nobjects o"
              "\r\nleft join object_props op1 on op1.objects_db=o.rpl_guid_db and op1.objects_id=o.rpl_guid_id and "
              "op1.properties_db=2 and op1.properties_id=3 and op1.state_flag=0"
              "\r\nleft join object_props op2 on op2.objects_db=o.rpl_guid_db and op2.objects_id=o.rpl_guid_id and "
              "op2.properties_db=0 and op2.properties_id=4 and op2.state_flag=0"
              "\r\nwhere o.state_flag=0\r\n and op1.data=:C_0\r\n and op2.data=:C_1\r\n and op1.data_to=:C_2\r\n"
              " and op2.data_to=:C_3\r\n");

    // A solution condition without a parent joins the object's tree row.
    TImportColumns solution = {Column(ioName, 1), Column(ioSysAttr, 1, iaSolId)};
    EXPECT_EQ(Level(solution, rkObjects, 4),
              "select 5 as SOL_ID, O.OBJECT_ID from\r\nv_objects o\r\njoin v_OBJECT_TREE ot on ot.SOL_ID=5 and "
              "ot.OBJECT_ID=o.OBJECT_ID\r\nwhere o.state_flag=0\r\n and o.name=:C_0 /*param name*/\r\n and ot.sol_id=:C_1\r\n");

    // A class path without a parent: objects below the class of that name,
    // or of exactly that path.
    TImportColumns classed = {Column(ioClass, 1, iaPathBackslash), Column(ioName, 1)};
    // Both halves of the union use :C_0, once against the class name and once against the full
    // path, so one value serves either spelling. The name condition is repeated in the second
    // half, which would otherwise return objects of the class under any name.
    EXPECT_EQ(Level(classed, rkObjects, 4),
              "select 5 as SOL_ID, O.OBJECT_ID from\r\nclasses c \r\nleft join classes_tree_ex(c.sol_id,c.class_id,0) ct on 1=1"
              "\r\nleft join v_objects o on o.csol_id=ct.sol_id and o.class_id=ct.class_id\r\nwhere o.state_flag=0\r\n"
              " and c.state_flag=0 and c.name=:C_0\r\n and o.name=:C_1 /*param name*/\r\n"
              "\r\nunion\r\nselect 5 as SOL_ID, O.OBJECT_ID from\r\nclasses c \r\n"
              "left join class_path_full(c.sol_id,c.class_id,'\\') cp on 1=1 \r\n"
              "left join v_objects o on o.csol_id=c.sol_id and o.class_id=c.class_id \r\n"
              "\r\nwhere o.state_flag=0\r\n and c.state_flag=0 and cp.path=:C_0\r\n and o.state_flag=0\r\n"
              " and c.state_flag=0  and o.name=:C_1 /*param name*/\r\n");
}

TEST(ImportMapping, ReadsOfTheKeptTablesGoThroughTheirViews) {
    const struct {
        const char* sql;
        const char* read;
    } cases[] = {
        {"select o.object_id from objects o join OBJECT_TREE t on 1=1", "select o.object_id from v_objects o join v_OBJECT_TREE t on 1=1"},
        {"from object_props p, object_props_txt x, object_rels r, obj_rel_props rp",
         "from v_object_props p, v_object_props_txt x, v_object_rels r, v_obj_rel_props rp"},
        // Procedures, columns and catalogue tables stay.
        {"objects_tree(5,o.object_id,0) left join classes c on c.class_id=o.objects_id",
         "objects_tree(5,o.object_id,0) left join classes c on c.class_id=o.objects_id"},
        {"from v_objects o", "from v_objects o"},
    };
    // Table names are replaced as whole words: objects becomes v_objects, but objects_tree( and
    // objects_id stay, and v_objects gets no second prefix, so text already rewritten passes
    // through unchanged.
    for (const auto& c : cases) EXPECT_EQ(ImportReadsThroughViews(c.sql), c.read) << c.sql;
}

TEST(ImportMapping, ParentsClassesAndLookups) {
    // A constant parent given as a path has no key yet, just the text in ConstVal. ResolvedKey is
    // filled beforehand to show that planning clears it, so a key from an earlier run is not taken
    // over.
    TImportColumn parent = Constant(ioParent, {}, 1);
    parent.AddOpt = iaPathBackslash;
    parent.ConstVal = "A\\B";
    parent.ResolvedKey = {1, 1};
    TImportColumns items = {Column(ioClass, 1, iaPathBlank), Column(ioName, 1), parent};
    TImportIdentPlan plan = BuildImportIdentPlan(items, rkObjects, 4, 5);
    // The list holds the position of the parent whose path must first become a key; the query
    // takes that key as :CID_2.
    EXPECT_EQ(plan.constLookups, (std::vector<int>{2}));
    EXPECT_TRUE(items[2].ResolvedKey.IsEmpty());
    EXPECT_EQ(plan.levels[0].query,
              "select 5 as SOL_ID, O.OBJECT_ID from\r\nobjects_tree(5,:CID_2,0) ot\r\nleft join v_objects o on "
              "o.object_id=ot.object_id left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=ot.SOL_ID\r\n"
              "            and cm.DEST_SOL_ID=o.CSOL_ID and cm.DEST_ID=o.CLASS_ID\r\n"
              "            left outer join CLASSES oc\r\n"
              "              on oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,o.CSOL_ID) and oc.CLASS_ID=COALESCE(cm.SOURCE_ID,o.CLASS_ID)\r\n"
              " left join class_path_full(oc.sol_id,oc.class_id,' ') cp on 1=1\r\n"
              "\r\nwhere o.state_flag=0\r\n and cp.path=:C_0 /*param class_path*/\r\n and o.name=:C_1 /*param name*/\r\n");
    EXPECT_EQ(Level(items, rkObjects, 3),
              "select O.RPL_GUID_DB, O.RPL_GUID_ID from\r\nobjects_tree(:CDB_2,:CID_2,0) ot\r\nleft join objects o on "
              "o.rpl_guid_db=ot.rpl_guid_db and o.rpl_guid_id=ot.rpl_guid_id\r\nleft join classes cl on 1=1 left join "
              "class_path(cl.rpl_guid_db,cl.rpl_guid_id,' ') cp on 1=1\r\nleft join class_is_of_class(o.classes_db,"
              "o.classes_id,cl.rpl_guid_db,cl.rpl_guid_id) c on cp.path=:C_0\r\nwhere o.state_flag=0\r\n"
              " and c.is_of_class=1\r\n and o.name=:C_1\r\n");

    TImportColumns noSeparator = {Column(ioClass, 1), Column(ioParent, 1, iaPathBackslash)};
    // A class column without a path separator cannot be turned into a condition. Planning throws
    // instead of leaving the condition out, which would match too many objects.
    EXPECT_THROW(BuildImportIdentPlan(noSeparator, rkObjects, 4, 5), EImportIdentError);

    TImportColumns classes = {Column(ioName, 1), Column(ioParent, 1, iaPathBackslash)};
    // :C_1 stands before :C_0 and appears twice, so values have to be bound by name, not by
    // position.
    EXPECT_EQ(Level(classes, rkClasses, 4),
              "select c.SOL_ID, c.CLASS_ID from\r\n classes cc  left join class_path_full(cc.sol_id,cc.class_id,'\\') cp "
              "on 1=1 \r\n left join classes_tree_ex(cc.sol_id,cc.class_id,0) ct on cp.path=:C_1\r\n left join classes c "
              "on c.sol_id=ct.sol_id and c.class_id=ct.class_id \r\n\r\nwhere c.state_flag=0\r\n and cp.path=:C_1\r\n"
              " and c.name=:C_0\r\n");
}

TEST(ImportMapping, LevelsCloseUp) {
    TImportColumns items = {Column(ioName, 1), Column(ioNote), Property(ioPropText, 8, 3)};
    TImportIdentPlan plan = BuildImportIdentPlan(items, rkObjects, 4, 5);
    // Idents 1, 0 and 3 leave level 2 unused, so the 3 is moved down to 2, in the caller's own
    // item.
    EXPECT_EQ(items[2].Ident, 2);
    EXPECT_TRUE(plan.identMode);
    EXPECT_EQ(plan.levels[0].items, (std::vector<int>{0}));
    // Levels add up: level 2 asks for the items of level 1 as well as its own. Item 1 has Ident 0
    // and appears in neither.
    EXPECT_EQ(plan.levels[1].items, (std::vector<int>{0, 2}));
    EXPECT_TRUE(plan.levels[2].items.empty());
    TImportColumns onlyThree = {Column(ioName, 3)};
    EXPECT_FALSE(BuildImportIdentPlan(onlyThree, rkObjects, 4, 5).levels[1].items.empty() == false &&
                 onlyThree[0].Ident != 1);
    EXPECT_EQ(onlyThree[0].Ident, 1);
}

TEST(ImportMapping, RelationQueries) {
    TImportColumns fixed = {Constant(ioRelation, {0, 33}, 1), Constant(ioEndObject, {0, 100}, 1, irFrom),
                            Constant(ioEndObject, {0, 200}, 1, irTo)};
    // Constants enter the text as numbers, so the query has no parameters. A fixed end is looked
    // for on both sides of the relation, so 100 and 200 match whichever way round they are stored.
    EXPECT_EQ(Level(fixed, rkRelations, 4),
              "select ro.orel_id from relations r \r\nleft join v_object_rels ro \r\n   on r.state_flag=0 and "
              "ro.relation_id=r.relation_id \r\n\r\nwhere ro.state_flag=0\r\n and r.relation_id=33\r\n"
              "\r\n and (\r\n     (ro.object_id_from=100) \r\n  or (ro.object_id_to=100)\r\n  )\r\n"
              "\r\n and (\r\n     (ro.object_id_from=200) \r\n  or (ro.object_id_to=200)\r\n  )\r\n");
    EXPECT_EQ(Level(fixed, rkRelations, 3),
              "select ro.rpl_guid_db,ro.rpl_guid_id from relations r \r\nleft join object_rels ro on r.state_flag=0 and "
              "ro.relations_db=r.rpl_guid_db and ro.relations_id=r.rpl_guid_id\r\nwhere ro.state_flag=0\r\n"
              " and r.rpl_guid_db=0 and r.rpl_guid_id=33\r\n"
              "\r\nand ((ro.objects_db_from=0 and ro.objects_id_from=100) or (ro.objects_db_to=0 and ro.objects_id_to=100))"
              "\r\nand ((ro.objects_db_from=0 and ro.objects_id_from=200) or (ro.objects_db_to=0 and ro.objects_id_to=200))");

    TImportColumns sides = {Column(ioRelation, 1), Side(Column(ioName, 1), irFrom), Property(ioRelPropText, 6),
                            Constant(ioEndObject, {0, 200}, 1, irTo)};
    // Conditions on the object of one side become a whole object query inside exists, tied to
    // ro.object_id_from. Its :C_1 still counts from the mapping, so inner and outer parameters do
    // not collide.
    EXPECT_EQ(Level(sides, rkRelations, 4),
              "select ro.orel_id from relations r \r\nleft join v_object_rels ro \r\n   on r.state_flag=0 and "
              "ro.relation_id=r.relation_id \r\n\r\n left join v_obj_rel_props rp1 \r\non rp1.orel_id=ro.orel_id and "
              "rp1.property_id=6 and rp1.state_flag=0\r\nwhere ro.state_flag=0\r\n and r.name=:C_0\r\n and rp1.data=:C_2\r\n"
              "\r\n and (\r\n     (ro.object_id_from=200) \r\n  or (ro.object_id_to=200)\r\n  )\r\n"
              "\r\nand exists(select 5 as SOL_ID, O.OBJECT_ID from\r\nv_objects o\r\nwhere o.state_flag=0\r\n"
              " and o.name=:C_1 /*param name*/\r\n and o.object_id=ro.object_id_from)");
}

TEST(ImportMapping, KximportReadyAndIdent) {
    test::TempDir dir;
    std::string rows;  // ten lines: a table of 11 rows with its row 0
    for (int i = 1; i <= 10; ++i) rows += "n" + std::to_string(i) + ";x\r\n";
    test::WriteFile(dir / "rows.csv", rows);
    test::WriteFile(dir / "s.imp", "[Records]\nFirstRec=1\n[Mapping]\nColumns=2\n[MapCol_1]\nOption=2\nIdent=1\n");
    // args is a copy, so the two file names are appended without touching the caller's list. The
    // wait has no time limit, which means a tool that does not end holds up the test; standard
    // output alone is returned.
    auto run = [&](QStringList args) {
        QProcess process;
        process.start(KX_KXIMPORT, args << QString::fromStdString((dir / "s.imp").string())
                                        << QString::fromStdString((dir / "rows.csv").string()));
        process.waitForFinished(-1);
        return process.readAllStandardOutput().toStdString();
    };
    EXPECT_EQ(run({"ready"}), "ready 10\n");
    // Option=2 in MapCol_1 becomes the name condition on :C_0, as sections count from 1 and
    // parameters from 0. Lines inside the query end in CR LF, while those around it end in a plain
    // LF.
    EXPECT_EQ(run({"ident", "--sol", "5"}),
              "-- level 1\nselect 5 as SOL_ID, O.OBJECT_ID from\r\nv_objects o\r\nwhere o.state_flag=0\r\n"
              " and o.name=:C_0 /*param name*/\r\n\n");
    test::WriteFile(dir / "s.imp", "[Mapping]\nColumns=3\n[MapCol_1]\nOption=2\n");
    // Three mapped columns meet a file of two. The label is empty for finding 5, which leaves the
    // blank before the line end.
    EXPECT_EQ(run({"ready"}), "warning 5 \n");
}

}  // namespace
}  // namespace kx
