// Who may ask the real server's scheduler for an extra run of which
// database: an administrator any, everybody else only his session's own.
#include <gtest/gtest.h>

#include "common/text/code_pages.h"
#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace {

class ScheduleRights : public RecordsServer {};

TEST_P(ScheduleRights, OnlyTheSessionsOwnDatabaseForAPlainUser) {
    const std::string starting = "schedForceFailed " + Utf8ToCp1250("Plánovač se inicializuje");
    EXPECT_EQ(Ask(clerk, "1 schedForceCheck database=main"), "1 schedForceFailed Access denied");
    EXPECT_EQ(Ask(clerk, "2 schedForceCheck database=/elsewhere.fdb"), "2 schedForceFailed Access denied");
    EXPECT_EQ(Ask(clerk, "3 schedForceCheck database=clerk"), "3 " + starting);
    EXPECT_EQ(Ask(clerk, "4 schedForceCheck"), "4 " + starting);
    EXPECT_EQ(Ask(clerk, "5 schedForceCheck activeonly=1"), "5 " + starting);
    EXPECT_EQ(Ask(admin, "6 schedForceCheck database=clerk"), "6 " + starting);
}

INSTANTIATE_TEST_SUITE_P(Generations, ScheduleRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
