// "app:" links of the pages split into a command and its parameters.
#include <gtest/gtest.h>

#include "client/ui/main/app_link.h"

namespace kx {
namespace {

// Runs ParseAppLink over a table of links and compares the command and the parameters it returns.
// The first space ends the command, also when written as %20, and outer spaces are dropped.
TEST(CrossRoadAppLink, CommandAndParametersOfALink) {
    struct TCase {
        std::string Link, Command, Params;
    };
    // OMSCommand_Execute is itself dropped and the word after it becomes the command. Text that
    // does not begin with the scheme, in either letter case, gives two empty strings.
    const TCase cases[] = {
        {"app:showObject 7,42", "showObject", "7,42"},
        {"APP:script.Unit.Run", "script.Unit.Run", ""},
        {"app:showReport%20location=Reports/Week,opennew=1", "showReport", "location=Reports/Week,opennew=1"},
        {"app:OMSCommand_Execute system.showData server=srv,dbalias=main", "system.showData",
         "server=srv,dbalias=main"},
        {"app:click.system.0_common", "click.system.0_common", ""},
        {"app:  showObject   1,2 ", "showObject", "1,2"},
        {"app:", "", ""},
        {"http://example.com/app:x", "", ""},
        {"ap", "", ""},
    };
    for (const TCase& c : cases) {
        const TAppLink link = ParseAppLink(c.Link);
        EXPECT_EQ(link.Command, c.Command) << c.Link;
        EXPECT_EQ(link.Params, c.Params) << c.Link;
    }
}

}  // namespace
}  // namespace kx
