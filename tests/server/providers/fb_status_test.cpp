/*
 * Checks that a Firebird status vector is searched entry by entry according to its tags, not as a
 * plain row of numbers. Vector builds a status from a list, the table pairs such vectors with the
 * expected answer, and the loop asks each of them for the same code.
 */
#include "server/providers/firebird/fb_error.h"

#include <gtest/gtest.h>
#include <iberror.h>

#include <initializer_list>

namespace kx::fb {
namespace {

// Fills the vector from the front. The list must fit into it and bring its own isc_arg_end, which
// one case places in the middle on purpose.
Status Vector(std::initializer_list<ISC_STATUS> items) {
    Status st;
    size_t i = 0;
    for (ISC_STATUS item : items) st.v[i++] = item;
    return st;
}

TEST(FirebirdStatus, HoldsFindsACodeAnywhereInTheVector) {
    // A status vector carries strings as addresses in its number entries, hence the cast.
    static char text[] = "PLG$SRP";
    const auto ptr = reinterpret_cast<ISC_STATUS>(text);
    struct Case {
        const char* what;
        Status st;
        bool holds;
    } cases[] = {
        {"first", Vector({isc_arg_gds, isc_att_shutdown, isc_arg_end}), true},
        {"behind another error",
         Vector({isc_arg_gds, isc_no_delete, isc_arg_gds, isc_att_shutdown, isc_arg_end}), true},
        {"behind a string and a number",
         Vector({isc_arg_gds, isc_no_delete, isc_arg_string, ptr, isc_arg_number, 7, isc_arg_gds,
                 isc_att_shutdown, isc_arg_end}),
         true},
        // a counted string takes three entries: its length is no code
        {"behind a counted string",
         Vector({isc_arg_gds, isc_no_delete, isc_arg_cstring, 7, ptr, isc_arg_gds, isc_att_shutdown,
                 isc_arg_end}),
         true},
        {"a number equal to the code is no code",
         Vector({isc_arg_gds, isc_no_delete, isc_arg_number, isc_att_shutdown, isc_arg_end}), false},
        {"absent", Vector({isc_arg_gds, isc_no_delete, isc_arg_end}), false},
        {"after the end", Vector({isc_arg_gds, isc_no_delete, isc_arg_end, isc_arg_gds, isc_att_shutdown}),
         false},
        {"empty", Status{}, false},
    };
    // A string or number takes two entries, tag and value, and the search ends at isc_arg_end.
    for (const Case& c : cases) EXPECT_EQ(c.st.Holds(isc_att_shutdown), c.holds) << c.what;
}

}  // namespace
}  // namespace kx::fb
