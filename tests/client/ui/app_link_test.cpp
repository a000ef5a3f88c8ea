// In-program links split into a command and its parameters.
#include <gtest/gtest.h>

#include "client/ui/app_link.h"

namespace kx {
namespace {

TEST(AppLinks, CommandAndParametersOfALink) {
    struct TCase {
        std::string Link, Command, Params;
    };
    // The scheme is matched without regard to case, while the command keeps the case it was
    // written in. In "tsp?showObject%203,4711" the "%20" is a space, which ends the command, and
    // the "3" after it belongs to the parameters, giving "3,4711". Byte F8 alone is not valid
    // UTF-8, so it is read as windows-1250 "ř", the same letter that C5 99 spells in UTF-8. Text
    // that does not begin with a known scheme gives two empty strings, even with "app:" further
    // on.
    const TCase cases[] = {
        {"app:showObject 7,42", "showObject", "7,42"},
        {"APP:SHOWOBJECT 4711", "SHOWOBJECT", "4711"},
        {"tsp?showObject%203,4711", "showObject", "3,4711"},
        {"APP:script.Unit.Run", "script.Unit.Run", ""},
        {"app:showReport%20location=Reports/Week,opennew=1", "showReport", "location=Reports/Week,opennew=1"},
        {"app:OMSCommand_Execute system.showData server=srv,dbalias=main", "OMSCommand_Execute",
         "system.showData server=srv,dbalias=main"},
        // "%" without two hexadecimal digits stays; "%%" is one "%".
        {"app:showReport info=50%,x=%4", "showReport", "info=50%,x=%4"},
        {"app:showReport info=100%%", "showReport", "info=100%"},
        {"app:showReport info=%zz%2", "showReport", "info=%zz%2"},
        // UTF-8 escapes and windows-1250 escapes both arrive as UTF-8.
        {"app:showReport location=P%C5%99ehled", "showReport", "location=Přehled"},
        {"app:showReport location=P%F8ehled", "showReport", "location=Přehled"},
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

TEST(AppLinks, SemicolonsInValuesBecomeCommasAndSyntaxErrorsAreReported) {
    std::string error;
    EXPECT_EQ(ParseAppLinkParams("location=Reports;Week,user=ja", error),
              (StringList{"location=Reports,Week", "user=ja"}));
    EXPECT_TRUE(error.empty());
    // The comma splits the text into "location=a" and "b", and "b" has no "=", hence the error.
    // The list is still filled, and the value reads back whole as "a,b".
    const StringList broken = ParseAppLinkParams("location=a,b", error);
    EXPECT_EQ(error, kParamsSyntaxError);
    EXPECT_EQ(ParamValue(broken, "location"), "a,b");
}

}  // namespace
}  // namespace kx
