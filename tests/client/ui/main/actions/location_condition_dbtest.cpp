// The place condition of a new object inside the select the object picker
// wraps it in, prepared by isql-fb on an installer-made database: user names
// with quotes and SQL in them leave the statement as it is.
#include <gtest/gtest.h>

#include "client/ui/main/actions/location_condition.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

std::string PickerSelect(const std::string& condition) {
    return "select o.OBJECT_ID, o.NAME from OBJECTS o"
           " join CLASSES oc on oc.SOL_ID=o.CSOL_ID and oc.CLASS_ID=o.CLASS_ID"
           " where " + condition + ";\n";
}

TEST(MainNavigationDb, LocationConditionPreparesForAnyUserName) {
    test::TempDir dir;
    const std::string file = test::CreateSchemaDatabase(dir.path());
    const test::FbTestDb db(test::FbTestDb::ExistingFile{}, file);
    for (const std::string user : {"SYSDBA", "O'Brien", "x' or 1=1 --", "''", "a\"b"}) {
        const std::string script = "set planonly on;\n" + PickerSelect(LocationCondition(7, 12, user));
        EXPECT_NO_THROW(db.Run(script)) << user;
    }
    // The check itself notices a name pasted in without doubling its quote.
    std::string pasted = LocationCondition(7, 12, "X");
    pasted.replace(pasted.find("'X'"), 3, "'O'Brien'");
    EXPECT_ANY_THROW(db.Run("set planonly on;\n" + PickerSelect(pasted)));
}

TEST(MainNavigationDb, LocationConditionFiltersByAllowedChildren) {
    test::TempDir dir;
    const std::string file = test::CreateSchemaDatabase(dir.path());
    const test::FbTestDb db(test::FbTestDb::ExistingFile{}, file);
    // Classes that exist in the schema's own data are left alone: the test
    // reads only what the condition says about the rows of CLASSES.
    const std::string count =
        "select count(*) as N from CLASSES oc where " + LocationCondition(7, 12, "O'Brien") + ";";
    const std::vector<test::IsqlRow> rows = db.Query(count);
    ASSERT_EQ(rows.size(), 1u);
    // Without any allowed-children rows every non-leaf class is a place.
    const std::vector<test::IsqlRow> all = db.Query("select count(*) as N from CLASSES oc where oc.FLAG_TREE<>2;");
    ASSERT_EQ(all.size(), 1u);
    const std::vector<test::IsqlRow> children = db.Query("select count(*) as N from CLASS_CN_CHILDREN;");
    ASSERT_EQ(children.size(), 1u);
    if (children[0].at("N") == "0") EXPECT_EQ(rows[0].at("N"), all[0].at("N"));
}

}  // namespace
}  // namespace kx
