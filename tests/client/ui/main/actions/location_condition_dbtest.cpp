// The place condition of a new object inside the select the object picker
// wraps it in, run by isql-fb on an installer-made database: it prepares, and
// it offers a place by the rights of the connection's user and his group.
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

TEST(MainNavigationDb, LocationConditionPreparesInThePickersSelect) {
    test::TempDir dir;
    const std::string file = test::CreateSchemaDatabase(dir.path());
    const test::FbTestDb db(test::FbTestDb::ExistingFile{}, file);
    EXPECT_NO_THROW(db.Run("set planonly on;\n" + PickerSelect(LocationCondition(7, 12))));
}

// A place whose class allows the new object's class is offered while no row
// of the user or of his group takes the insert right on that class away.
TEST(MainNavigationDb, LocationConditionFollowsTheRightsOfTheUserAndHisGroup) {
    test::TempDir dir;
    const std::string file = test::CreateSchemaDatabase(dir.path());
    const test::FbTestDb db(test::FbTestDb::ExistingFile{}, file);
    db.Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Cabinet', 2);\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Drawer', 2);\ncommit;\n");
    // The cabinet (1,1) holds drawers (1,2).
    db.Run("INSERT INTO CLASS_CN_CHILDREN (SOL_ID, CLASS_ID, CHILD_ID) VALUES (1, 1, 2);\n"
           "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks');\n"
           "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
           "VALUES ('SYSDBA', 'CLERKS', 0, 'Admin') MATCHING (USER_NAME);\ncommit;\n");
    const auto offered = [&] {
        const std::vector<test::IsqlRow> rows =
            db.Query("select count(*) as N from CLASSES oc where oc.SOL_ID=1 and oc.CLASS_ID=1 and " +
                     LocationCondition(1, 2) + ";");
        return rows.size() == 1 && rows[0].at("N") == "1";
    };
    const auto rights = [&](const char* holder, int insdel) {
        db.Run("UPDATE OR INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('" +
               std::string(holder) + "', 1, 2, " + std::to_string(insdel) +
               ") MATCHING (USER_NAME, SOL_ID, CLASS_ID);\ncommit;\n");
    };
    EXPECT_TRUE(offered()) << "no rights rows";
    rights("CLERKS", 0);
    EXPECT_FALSE(offered()) << "the group may not insert";
    rights("CLERKS", 1);
    rights("SYSDBA", 0);
    EXPECT_FALSE(offered()) << "the user may not insert";
    rights("SYSDBA", 1);
    EXPECT_TRUE(offered()) << "both allow";
}

TEST(MainNavigationDb, LocationConditionFiltersByAllowedChildren) {
    test::TempDir dir;
    const std::string file = test::CreateSchemaDatabase(dir.path());
    const test::FbTestDb db(test::FbTestDb::ExistingFile{}, file);
    // Classes that exist in the schema's own data are left alone: the test
    // reads only what the condition says about the rows of CLASSES.
    const std::string count =
        "select count(*) as N from CLASSES oc where " + LocationCondition(7, 12) + ";";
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
