// The one rights question of older databases: administrators pass at once,
// others get what user_has_access says, and the table name is a value,
// never part of the statement.
#include <gtest/gtest.h>

#include "server/platform/objects/linked_objects_fixture.h"

namespace kx::test {
namespace {

using HasAccess3 = LinkedObjectsDb;

TEST_P(HasAccess3, AdministratorGroupsAndBoundTableName) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    EXPECT_TRUE(p.HasAccess("objects", &a, 0)) << "SYSDBA is the administrator";
    Sql("insert into security_groups(name) values('Clerks')");
    const std::string group = Value("select max(rpl_guid_id) from security_groups");
    Sql("insert into security_members(user_name, security_groups_db, security_groups_id) values('CLERK', 1, " + group +
        ")");
    Sql("insert into security_objects(security_groups_db, security_groups_id, objects_db, objects_id, r_select) "
        "values(1, " + group + ", 1, " + Id(a) + ", 0)");
    Sql("grant design to clerk");
    TPlatform clerk;
    ASSERT_TRUE(Login(clerk, "CLERK", "DESIGN")) << error;
    EXPECT_FALSE(clerk.HasAccess("OBJECTS", &a, 0)) << "the group may not read A";
    EXPECT_TRUE(clerk.HasAccess("objects", &b, 0));
    // A quote in the name is a value like any other: answered as for a table
    // without rights rows, not as SQL.
    EXPECT_EQ(clerk.HasAccess("objects' or 1=1 --", &a, 0), clerk.HasAccess("notable", &a, 0));
    clerk.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(OldGeneration, HasAccess3, ::testing::Values(SchemaGeneration::V3),
                         [](const auto&) { return std::string("V3"); });

}  // namespace
}  // namespace kx::test
