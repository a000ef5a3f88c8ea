#include "client/core/net/system_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kx {
namespace {

struct SplitCase {
    const char* identifier;
    const char* kind;
    const char* module;
    const char* name;
};

class SystemCommandsSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SystemCommandsSplit, GivesKindModuleAndName) {
    const SplitCase& c = GetParam();
    std::string kind = "x", module = "x", name = "x";
    SplitCommandName(c.identifier, kind, module, name);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(module, c.module);
    EXPECT_EQ(name, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, SystemCommandsSplit,
    ::testing::Values(SplitCase{"showReports", "system", "", "showReports"},
                      SplitCase{"system.showReports", "system", "", "showReports"},
                      SplitCase{"SYSTEM.SHOWREPORTS", "system", "", "SHOWREPORTS"},
                      SplitCase{"plugin.Orders.Sales.New", "plugin", "orders", "Sales.New"},
                      SplitCase{"action.acEditHomePage", "action", "", "acEditHomePage"},
                      SplitCase{"Click.frmObjects4.btnNew", "click", "frmobjects4", "btnNew"},
                      SplitCase{"script.ŽLUŤOUČKÝ.Run", "script", "žluťoučký", "Run"},
                      SplitCase{"system.", "system", "", ""},
                      SplitCase{"", "system", "", ""}));

TEST(SystemCommands, TableHasFortyThreeUniqueEntriesInDispatchOrder) {
    std::set<std::string> names;
    for (int i = 0; i < kSystemCommandCount; ++i) {
        const auto& command = SystemCommand(i);
        EXPECT_TRUE(names.insert(std::string(command.Name)).second) << command.Name;
        EXPECT_EQ(FindSystemCommand(command.Name), i) << command.Name;
    }
    EXPECT_EQ(kSystemCommandCount, 43);
    EXPECT_EQ(SystemCommand(0).Name, "loginDatabase");
    EXPECT_EQ(SystemCommand(42).Name, "inlineReport");
    EXPECT_THROW(SystemCommand(43), std::out_of_range);
}

TEST(SystemCommands, LookupIgnoresCaseOfTheSplitName) {
    for (const char* id : {"showReports", "system.showReports", "SYSTEM.SHOWREPORTS"}) {
        std::string kind, module, name;
        SplitCommandName(id, kind, module, name);
        EXPECT_EQ(FindSystemCommand(name), 22) << id;
    }
}

TEST(SystemCommands, KnownEntriesAndMisses) {
    const int relation = FindSystemCommand("securityRelation");
    ASSERT_EQ(relation, 29);
    EXPECT_EQ(SystemCommand(relation).ParamNames, "server,dbalias,rkey");
    EXPECT_TRUE(RunsOnConnection(SystemCommand(relation)));
    EXPECT_EQ(FindSystemCommand("inlineReport"), 42);
    EXPECT_EQ(FindSystemCommand("showReminders"), -1);
    EXPECT_EQ(FindSystemCommand(""), -1);
    EXPECT_EQ(SystemCommand(FindSystemCommand("showDatabases")).ParamNames, "");
    EXPECT_FALSE(RunsOnConnection(SystemCommand(FindSystemCommand("linkRelationTo"))));
}

}  // namespace
}  // namespace kx
