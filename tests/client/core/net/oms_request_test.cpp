#include "client/core/net/oms_request.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(CommandRequest, NameIsRebuiltFromTheSplit) {
    EXPECT_EQ(TOMS_Request("showReports").GetName(), "system.showReports");
    EXPECT_EQ(TOMS_Request("Action.frmHome.acEdit").GetName(), "action.frmhome.acEdit");
    const TOMS_Request empty("");
    EXPECT_EQ(empty.Kind, TOMS_Kind::System);
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(TOMS_Request("click.frmX.btn").Kind, TOMS_Kind::Click);
}

TEST(CommandRequest, UnknownKindRaisesWithTheKind) {
    for (const char* kind : {"shortcut", "desktop", "pluginevent", "sytem"}) {
        try {
            TOMS_Request request(std::string(kind) + ".x");
            ADD_FAILURE() << kind;
        } catch (const EOMSError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("OMS: unknown kind ") + kind);
        }
    }
    TOMS_Request request("system.a");
    EXPECT_THROW(request.SetName("shortcut.m.n"), EOMSError);
    EXPECT_EQ(request.Kind, TOMS_Kind::System);
    EXPECT_EQ(request.Module, "m");
    EXPECT_EQ(request.Name, "n");
}

TEST(CommandRequest, EmptyValueDeletesTheLine) {
    TOMS_Request request("showReports");
    request.SetParam("title", "Monthly");
    request.SetParam("mode", "2");
    request.SetParam("TITLE", "Weekly");
    ASSERT_EQ(request.GetParamCount(), 2);
    EXPECT_EQ(request.GetParam("Title"), "Weekly");
    request.SetParam("title", "");
    EXPECT_EQ(request.GetParamCount(), 1);
    EXPECT_EQ(request.GetParamName(0), "mode");
    request.SetParamValue(0, "");
    EXPECT_EQ(request.GetParamCount(), 0);
}

struct SolutionCase {
    const char* name;
    const char* value;
    bool matches;
};

class CommandRequestSolution : public ::testing::TestWithParam<SolutionCase> {};

TEST_P(CommandRequestSolution, MatchesSeven) {
    TOMS_Request request("showData");
    if (*GetParam().name) request.SetParam(GetParam().name, GetParam().value);
    EXPECT_EQ(request.MatchesSolution(7), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Values, CommandRequestSolution,
                         ::testing::Values(SolutionCase{"", "", true}, SolutionCase{"sol", "3;7;12", true},
                                           SolutionCase{"sol", "17", false}, SolutionCase{"sol", "3;77", false},
                                           SolutionCase{"SOL", "17", true}, SolutionCase{"sol", "7", true}));

TEST(CommandRequest, AssignCopiesOnlyWhenSomethingDiffers) {
    TOMS_Request source("plugin.Orders.New");
    source.SetParam("key", "12,345");
    source.SetResult("done", "1");
    source.Extra = "select 1";
    TOMS_Request dest("plugin.Orders.New");
    dest.SetParam("key", "12,345");
    dest.SetResult("done", "1");
    EXPECT_TRUE(AssignRequest(source, dest));
    EXPECT_EQ(dest.Extra, "select 1");
    EXPECT_FALSE(AssignRequest(source, dest));

    TOMS_Request other("system.showReports");
    EXPECT_TRUE(AssignRequest(source, other));
    EXPECT_EQ(other.GetName(), "plugin.orders.New");
    EXPECT_EQ(other.GetParam("key"), "12,345");
    EXPECT_EQ(other.GetResultsText(), "done=1");
}

TEST(CommandRequest, ValuesWithCommasAndBlanksSurviveTheParamsText) {
    TOMS_Request source("showObject");
    source.SetParam("key", "12,345");
    source.SetParam("title", "Roční \"výkaz\", 2026");
    source.SetParam("mode", "2");
    TOMS_Request dest("showObject");
    dest.SetParamsText(source.GetParamsText());
    EXPECT_EQ(dest.Params, source.Params);
    EXPECT_EQ(dest.GetParam("title"), "Roční \"výkaz\", 2026");
}

TEST(CommandRequest, ResultsTravelAsLines) {
    TOMS_Request request("showObject");
    request.SetResultsText("a=1\r\nb=x,y\r\n");
    EXPECT_EQ(request.GetResult("B"), "x,y");
    EXPECT_EQ(request.GetResultsText(), "a=1\r\nb=x,y");
}

}  // namespace
}  // namespace kx
