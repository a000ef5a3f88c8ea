#include "server/providers/firebird/fb_sql_text.h"

#include <gtest/gtest.h>

namespace kx::fb {
namespace {

// A changed role ends no definition change: the commit after it need not
// run alone, and the other connections keep their prepared statements.
TEST(FirebirdSqlText, OnlyTheStatementsThatChangeDefinitionsCountAsSuch) {
    const struct {
        const char* sql;
        bool changes, setsRole;
    } cases[] = {
        {"SET ROLE NONE", false, true},
        {"  /* a */ set\n role DESIGN_SQL", false, true},
        {"SET STATISTICS INDEX I1", false, false},
        {"select * from rdb$database", false, false},
        {"CREATE TABLE T (A INTEGER)", true, false},
        {"grant select on T to PUBLIC", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangesDefinitions(c.sql), c.changes) << c.sql;
        EXPECT_EQ(SetsRole(c.sql), c.setsRole) << c.sql;
    }
}

}  // namespace
}  // namespace kx::fb
