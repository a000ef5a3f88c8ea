// The expression and condition evaluation of a platform logged in to an
// installer-made database, with values the database gives.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

class PlatformExpressions : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string db = CreateSchemaDatabase(dir.path());
        std::string error, version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
    }

    TempDir dir;
    TPlatform p;
};

TEST_F(PlatformExpressions, ConditionAnswersAsTheEvaluators) {
    // A value the database gives, put in as the command handlers put in
    // their "$" names.
    const std::string one = p.SelectValue("select count(*) from rdb$database");
    ASSERT_EQ(one, "1");
    struct Case {
        std::string text;
        bool want;
    } cases[] = {
        {"1", true}, {"'True'", true}, {"'Yes'", true}, {"'Ano'", true}, {"'ano'", false}, {"2", false},
        {"'X'<>'NULL'", true}, {"'NULL'<>'NULL'", false}, {"5>0 and 2>1", true},
        {"copy('ab',1,1)='a'", true}, {"sqrt(-1)", false}, {"no such thing", false},
        {one + ">0", true}, {one + "=0", false}, {"'" + one + "'='1'", true},
    };
    for (const Case& c : cases) EXPECT_EQ(p.EvaluateCondition(c.text), c.want) << c.text;
}

TEST_F(PlatformExpressions, ExpressionUsesTheGivenParsersOrItsOwn) {
    EXPECT_EQ(p.EvaluateExpression("12.5*3", false), "37.5");
    EXPECT_EQ(p.EvaluateExpression("copy('abcdef',2,3)", false), "bcd");
    EXPECT_EQ(p.EvaluateExpression("sqrt(-1)", true), "sqrt(-1)");
    EXPECT_EQ(p.EvaluateExpression("sqrt(-1)", false), "");

    TExprEvaluator comma = TExprEvaluator::Number(",");
    EXPECT_EQ(p.EvaluateExpression("12,5*3", false, &comma), "37,5");
    EXPECT_EQ(p.EvaluateExpression("12,5*3", false), "");  // the platform's own reads "."
    EXPECT_TRUE(p.EvaluateCondition("1,5>1", &comma));
}

}  // namespace
}  // namespace kx::test
