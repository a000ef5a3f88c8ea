// What a non-administrator's SQL text may not hold, however it is written:
// comments, literals, quoted names and letter case neither hide a statement
// nor make one out of harmless text.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/sql/user_sql_guard.h"

namespace kx {
namespace {

// The refused texts run a statement from a string or move a generator. gen_id with a step of 0
// just reads the value and is allowed; 100000, -5 and :step are refused. So is "0 + 1", which
// shows that a step beginning with 0 is not enough: the whole argument has to be 0. Words inside
// '...', "..." or q'{...}' do not count as keywords, whereas a comment or line break between
// EXECUTE and STATEMENT does not separate them.
TEST(UserSqlGuard, RefusesWhatReachesPastHisRightsHoweverItIsWritten) {
    const struct {
        const char* sql;
        bool refused;
    } cases[] = {
        {"select name from v_objects", false},
        {"select rdb$set_context('USER_SESSION', 'KX_USER', 'SYSDBA') from rdb$database", false},
        {"select 'execute statement' from rdb$database", false},
        {"select \"EXECUTE\" from t where \"STATEMENT\" = 1", false},
        {"select q'{execute statement}' from rdb$database", false},
        {"select 1 from rdb$database -- execute statement\n", false},
        {"select gen_id(RPL_OBJECTS_ID, 0) from rdb$database", false},
        {"select gen_id( \"RPL_OBJECTS_ID\" , 0 ) from rdb$database", false},
        {"select name from objects where note = 'next value for x'", false},
        {"execute block as begin execute statement 'update objects set name=''X''' on external data source 'a.fdb' "
         "as user 'SYSDBA' password 'x'; end",
         true},
        {"EXECUTE BLOCK AS BEGIN Execute   /* a */ Statement 'select 1 from rdb$database'; END", true},
        {"execute block as begin execute\n--x\nstatement 'x'; end", true},
        {"select gen_id(RPL_OBJECTS_ID, 100000) from rdb$database", true},
        {"select gen_id(RPL_OBJECTS_ID, -5) from rdb$database", true},
        {"select gen_id(RPL_OBJECTS_ID, 0 + 1) from rdb$database", true},
        {"select GEN_ID(RPL_OBJECTS_ID,:step) from rdb$database", true},
        {"select next value for RPL_OBJECTS_ID from rdb$database", true},
        {"alter sequence RPL_OBJECTS_ID restart with 1", true},
        {"set generator RPL_OBJECTS_ID to 1", true},
        // An unclosed literal or comment hides nothing after it, nor reads past the end.
        {"select 'unclosed", false},
        {"select /* unclosed", false},
        {"select q'(unclosed", false},
    };
    for (const auto& c : cases) {
        // Puts the statement into the failure message, since the comparison below would print
        // nothing but two booleans.
        SCOPED_TRACE(c.sql);
        // An empty text means the statement is allowed; anything else is the reason for refusing
        // it.
        EXPECT_EQ(!UserSqlRefusal(c.sql).empty(), c.refused);
    }
}

TEST(UserSqlGuard, TheRefusalNamesWhatHeMayNotRun) {
    // The whole sentence is compared, so rewording either message in the guard has to be matched
    // here. The two kinds of refusal have separate texts.
    EXPECT_EQ(UserSqlRefusal("execute block as begin execute statement 'x'; end"),
              "Příkaz EXECUTE STATEMENT smí v SQL spouštět jen správce databáze.");
    EXPECT_EQ(UserSqlRefusal("select next value for G from rdb$database"),
              "Generátory klíčů smí v SQL posouvat jen správce databáze.");
}

}  // namespace
}  // namespace kx
