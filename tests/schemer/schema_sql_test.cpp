/*
 * Checks, without a database, the names and SQL texts derived from schema definitions. A
 * definition may leave parts empty: CompleteIndex and CompleteForeignKey fill in what they can,
 * and IndexSql and ForeignKeySql turn the result into a statement or throw EBadSchemaItem. Names
 * and expressions go into the text unquoted, so the refusals matter as much as the exact strings.
 * SameComputedIndex works the other way round and compares a definition with a stored index.
 */
#include "schemer/schema_sql.h"

#include <gtest/gtest.h>

#include "schemer/schema_names.h"
#include "schemer/schemer_errors.h"

namespace kx::schemer {
namespace {

// A table name of several words shrinks to its initials, OBJECT_TREE to OT, while the single word
// OBJECTS stays whole. Blanks around the commas of the column list do not count: "SOL_ID
// ,CLASS_ID,NAME" gives S_C_NAME.
TEST(SchemaNames, IndexNames) {
    struct Case {
        const char* table;
        const char* columns;
        const char* name;
    };
    const Case cases[] = {
        {"OBJECT_TREE", "OBJECT_ID, PARENT_ID", "IDX_OT_O_P"},
        {"OBJECTS", "STATE_FLAG", "IDX_OBJECTS_STATE"},
        {"OBJECTS", "NAME", "IDX_OBJECTS_NAME"},
        {"CLASS_PROPS", "SOL_ID ,CLASS_ID,NAME", "IDX_CP_S_C_NAME"},
        {"ICONS", "LAST_UPDATE", "IDX_ICONS_LAST_UPDATE"},
    };
    for (const auto& c : cases) EXPECT_EQ(IndexName(c.table, c.columns), c.name) << c.table << c.columns;
}

TEST(SchemaNames, ForeignKeyNamesTakeTheInitialsFormWhenTooLong) {
    EXPECT_EQ(ForeignKeyName("OBJECT_TREE", "OBJECTS"), "FK_OBJECT_TREE_OBJECTS");
    // The long form, FK_OBJECT_RELS_HIST_OBJ_REL_PROPS_HIST, would take 38 characters, so both
    // tables shrink to initials; the blanks around the first name are dropped. CLASS_PROPS with
    // PROPERTIES needs only 25 and keeps its words.
    EXPECT_EQ(ForeignKeyName(" OBJECT_RELS_HIST ", "OBJ_REL_PROPS_HIST"), "FK_ORH_ORPH");
    EXPECT_EQ(ForeignKeyName("CLASS_PROPS", "PROPERTIES"), "FK_CLASS_PROPS_PROPERTIES");
    EXPECT_LE(ForeignKeyName("PROPERTY_VALUES_HISTORY", "PROPERTY_VALUES").size(), kMaxIdentifier);
}

TEST(SchemaSql, ForeignKeyDefaultsAndStatement) {
    // One column list and the delete rule are given: the list serves both sides of the key, and
    // the empty update rule becomes CASCADE.
    TForeignKeyDef fk = CompleteForeignKey({"", "OBJECT_RELS_HIST", "", "OBJ_REL_PROPS_HIST", "OREL_ID", "", "SET NULL"});
    EXPECT_EQ(ForeignKeySql(fk),
              "ALTER TABLE OBJECT_RELS_HIST ADD CONSTRAINT FK_ORH_ORPH FOREIGN KEY (OREL_ID) REFERENCES "
              "OBJ_REL_PROPS_HIST (OREL_ID) ON UPDATE CASCADE ON DELETE SET NULL");
    fk.deleteRule = "CASCADE; DROP TABLE X";
    EXPECT_THROW(ForeignKeySql(fk), EBadSchemaItem);
}

TEST(SchemaSql, IndexStatements) {
    EXPECT_EQ(IndexSql(CompleteIndex({"", "OBJECT_TREE", "OBJECT_ID, PARENT_ID", false, false})),
              "CREATE INDEX IDX_OT_O_P ON OBJECT_TREE (OBJECT_ID, PARENT_ID)");
    EXPECT_EQ(IndexSql({"IDX_X", "T", "A", false, true}), "CREATE DESCENDING INDEX IDX_X ON T (A)");
    // A unique index is added as a table constraint, not with CREATE INDEX.
    EXPECT_EQ(IndexSql({"UQ_X", "T", "A,B", true, false}), "alter table T add constraint UQ_X unique (A,B)");
    EXPECT_THROW(IndexSql({"IDX'X", "T", "A", false, false}), EBadSchemaItem);
    EXPECT_THROW(IndexSql({"IDX_X", "T", "A) ; --", false, false}), EBadSchemaItem);
}

TEST(SchemaSql, ComputedIndexStatements) {
    EXPECT_EQ(IndexSql(CompleteIndex({"IDX_T_L", "T", "", false, false, "LOWER(NAME)"})),
              "CREATE INDEX IDX_T_L ON T COMPUTED BY (LOWER(NAME))");
    EXPECT_EQ(IndexSql({"IDX_T_L", "T", "", false, true, "UPPER(A)"}),
              "CREATE DESCENDING INDEX IDX_T_L ON T COMPUTED BY (UPPER(A))");
    // There are no columns to build a name from, so the name stays empty and IndexSql refuses such
    // a definition, the first one below.
    EXPECT_EQ(CompleteIndex({"", "T", "", false, false, "LOWER(NAME)"}).name, "") << "no name is made up";
    const TIndexDef bad[] = {
        {"", "T", "", false, false, "LOWER(NAME)"},             // unnamed
        {"IDX_T_L", "T", "NAME", false, false, "LOWER(NAME)"},  // columns too
        {"IDX_T_L", "T", "", true, false, "LOWER(NAME)"},       // unique
        {"IDX_T_L", "T", "", false, false, "LOWER(NAME))"},     // closes the statement's bracket
        {"IDX_T_L", "T", "", false, false, ")LOWER(NAME"},
        {"IDX_T_L", "T", "", false, false, "LOWER(NAME); DROP TABLE T"},
        {"IDX_T_L", "T", "", false, false, "LOWER(NAME) || 'x'"},
    };
    // Equal numbers of brackets are not enough: in )LOWER(NAME the first one already closes the
    // bracket that COMPUTED BY opens.
    for (const TIndexDef& idx : bad) EXPECT_THROW(IndexSql(idx), EBadSchemaItem) << idx.name << " " << idx.computed;
}

TEST(SchemaSql, ComputedIndexThatStandsAsDescribed) {
    const TIndexDef idx{"IDX_T_L", "T", "", false, false, "LOWER(NAME)"};
    struct Case {
        TStoredIndex stored;
        bool same;
    };
    // Letter case, blanks between tokens and the outer brackets do not matter, but a blank inside
    // a word does: na me is not NAME. One set flag, or a first field that is not empty, is enough
    // to make the stored index a different one.
    const Case cases[] = {
        {{"", "(lower(name))"}, true},
        {{"", "( LOWER( NAME ) )"}, true},
        {{"", "lower(name)"}, true},
        {{"", "(upper(name))"}, false},
        {{"", "(lower(note))"}, false},
        {{"", "(lower(na me))"}, false},
        {{"", ""}, false},  // a column index of that name
        {{"", "(lower(name))", true}, false},
        {{"", "(lower(name))", false, true}, false},
        {{"", "(lower(name))", false, false, true}, false},
        {{"UQ_T", "(lower(name))"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameComputedIndex(idx, c.stored), c.same) << c.stored.expression;
    EXPECT_FALSE(SameComputedIndex({"IDX_T_L", "T", "NAME"}, {"", "(lower(name))"})) << "a column definition";
}

TEST(SchemaSql, ItemStatements) {
    EXPECT_EQ(GrantSql("OBJECTS", "DBADMIN", "ALL"), "GRANT ALL ON OBJECTS TO DBADMIN WITH GRANT OPTION");
    EXPECT_EQ(GrantSql("PROCEDURE DBVERSION", "PUBLIC", "EXECUTE"), "GRANT EXECUTE ON PROCEDURE DBVERSION TO PUBLIC");
    EXPECT_THROW(GrantSql("OBJECTS", "PUBLIC';", "ALL"), EBadSchemaItem);
    // The message becomes an SQL literal, so its apostrophes are doubled.
    EXPECT_EQ(CreateExceptionSql("EXCEPT_X", "Objekt 'x' nelze"), "CREATE EXCEPTION EXCEPT_X 'Objekt ''x'' nelze'");
    EXPECT_EQ(SetGeneratorSql("RPL_OBJECTS_ID", 1), "SET GENERATOR RPL_OBJECTS_ID TO 1");
    EXPECT_EQ(GrantExecuteToPublicSql("DBVERSION"), "GRANT EXECUTE ON PROCEDURE DBVERSION TO  PUBLIC");
    EXPECT_THROW(CreateRoleSql("1ROLE"), EBadSchemaItem);
    // The name has 34 characters; the one above fails because it starts with a digit.
    EXPECT_THROW(CreateGeneratorSql("A_VERY_LONG_GENERATOR_NAME_OVER_31"), EBadSchemaItem);
}

TEST(SchemaSql, GeneratorValues) {
    // Text that is not a number as a whole gives 1, even with leading digits as in 12x; a written
    // 0 stays 0.
    EXPECT_EQ(GeneratorValue(""), 1);
    EXPECT_EQ(GeneratorValue("x"), 1);
    EXPECT_EQ(GeneratorValue("12x"), 1);
    EXPECT_EQ(GeneratorValue("0"), 0);
    EXPECT_EQ(GeneratorValue("-10099"), -10099);
    // This value does not fit into 32 bits, so the result has to be a 64-bit number.
    EXPECT_EQ(GeneratorValue("5000000000"), 5000000000);
}

TEST(SchemaSql, StatementTexts) {
    // Blank lines and the indentation of each line go, but the line breaks between the remaining
    // lines stay.
    EXPECT_EQ(ElementStatement("\n   create table T (\n\t  A integer\n\n   )  \n"), "create table T (\nA integer\n)");
    // The SET TERM lines leave only line breaks behind and end^ becomes END, while the same words
    // inside a quoted string are kept.
    EXPECT_EQ(FileStatement("SET TERM ^ ;\r\ncreate procedure P as\nbegin\n  x = 'set term';\nend^\nset term ; ^\n"),
              "\ncreate procedure P as\nbegin\n  x = 'set term';\nEND\n\n\n");
}

}  // namespace
}  // namespace kx::schemer
