// Request macros never become SQL text: each occurrence is a parameter,
// split out of a quoted literal, matched as a whole name.
#include <gtest/gtest.h>

#include "server/engines/filter_macros.h"

namespace kx {
namespace {

// Puts statements with macros through ReplaceFilterMacros and compares the new text and the list
// of values. Each occurrence becomes :MACRO_n, numbered from 1 in the order of the text, and its
// value goes to the same place in the list. $SOL_ID is the exception and is written as a number.
// Inside a literal the quote is closed, the value joined on with a cast, and the quote opened
// again.
TEST(FilterMacros, OccurrencesBecomeParameters) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> values;
    };
    // $A is the beginning of $AB, so a match on the prefix alone would leave a stray B. $ABC is
    // neither of them and stays as it is.
    const StringList macros = {"$A=1", "$AB=O'Brien", "$N=12"};
    const Case cases[] = {
        {"o.name = $AB", "o.name = :MACRO_1", {"O'Brien"}},
        {"x = $A and y = $AB", "x = :MACRO_1 and y = :MACRO_2", {"1", "O'Brien"}},
        {"o.name like 'Mr $AB%'", "o.name like 'Mr ' || cast(:MACRO_1 as varchar(4096)) || '%'", {"O'Brien"}},
        {"ot.SOL_ID=$SOL_ID and $N > 3", "ot.SOL_ID=7 and :MACRO_1 > 3", {"12"}},
        {"'it''s $A'", "'it''s ' || cast(:MACRO_1 as varchar(4096)) || ''", {"1"}},
        {"$ABC $X", "$ABC $X", {}},
    };
    for (const Case& c : cases) {
        std::vector<TMacroParam> params;
        EXPECT_EQ(ReplaceFilterMacros(c.sql, 7, macros, params), c.expected) << c.sql;
        ASSERT_EQ(params.size(), c.values.size()) << c.sql;
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i].Value, c.values[i]);
            EXPECT_EQ(params[i].Name, "MACRO_" + std::to_string(i + 1));
        }
    }
}

TEST(FilterMacros, Numbers) {
    for (const char* yes : {"12", "-3", "0.5", "-10.25"}) EXPECT_TRUE(IsMacroNumber(yes)) << yes;
    // A point needs digits on both sides, and exponents, commas and spaces are refused.
    for (const char* no : {"", "-", "1.", ".5", "1e3", "12a", "1,5", " 1"}) EXPECT_FALSE(IsMacroNumber(no)) << no;
}

}  // namespace
}  // namespace kx
