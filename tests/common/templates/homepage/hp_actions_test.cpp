// Home page actions split into their command, sub-command and parameters
// and built back, and the rows of users and home page templates with the
// requests they make.
#include <gtest/gtest.h>

#include "common/templates/homepage/hp_admin_rows.h"
#include "common/templates/homepage/hp_commands.h"
#include "common/xml/xml_document.h"

namespace kx::test {
namespace {

// Stands in for the lookup of a sub-command's parameter names that ParseAction calls: it fills
// params with a comma-separated list and returns true for showData only. This is why "server=srv"
// alone comes back as four pairs, with dbalias, sol and opennew empty, while "click.btnX" gets
// none.
bool SystemParams(std::string_view name, std::string& params) {
    if (name != "showData") return false;
    params = "server,dbalias,sol,opennew";
    return true;
}

using Pairs = std::vector<THEParam>;

// Parses each text and builds it back from the parsed action. The built text may be shorter than
// the input, because whatever ParseAction did not keep cannot return: "1,2,3,4" for showObject
// keeps db=1 and id=2 and is built as "1,2".
TEST(HomePageActions, ActionsParseAndBuildBack) {
    struct Case {
        const char* text;
        const char* command;
        const char* kind;
        const char* name;
        Pairs params;
        const char* built;
    };
    // Two forms of parameters are covered: showObject takes its values by place, the reports and
    // system commands take name=value pairs in which a missing name still yields an empty pair. An
    // unknown command such as frobnicate keeps its name but loses its values, and a text without a
    // colon gives an empty action.
    const Case cases[] = {
        {"app:showObject 7,42", "showObject", "", "", {{"db", "7"}, {"id", "42"}}, "app:showObject 7,42"},
        {"app:showReport location=Reports/Week,opennew=1", "showReport", "", "",
         {{"location", "Reports/Week"}, {"user", ""}, {"info", ""}, {"wparams", ""}, {"opennew", "1"}},
         "app:showReport location=Reports/Week,opennew=1"},
        {"app:OMSCommand_Execute system.showData server=srv,dbalias=main", "OMSCommand_Execute", "system", "showData",
         {{"server", "srv"}, {"dbalias", "main"}, {"sol", ""}, {"opennew", ""}},
         "app:OMSCommand_Execute system.showData server=srv,dbalias=main"},
        {"app:OMSCommand_Execute system.showData server=srv", "OMSCommand_Execute", "system", "showData",
         {{"server", "srv"}, {"dbalias", ""}, {"sol", ""}, {"opennew", ""}},
         "app:OMSCommand_Execute system.showData server=srv"},
        // An empty piece stops the reading: no values.
        {"app:showObject ,42", "showObject", "", "", {{"db", ""}, {"id", ""}}, "app:showObject"},
        // Values beyond the names are dropped, the others kept.
        {"app:showObject 1,2,3,4", "showObject", "", "", {{"db", "1"}, {"id", "2"}}, "app:showObject 1,2"},
        // A named pair of an unknown name is added at the end.
        {"app:showTimeSheet location=T,extra=5", "showTimeSheet", "", "",
         {{"location", "T"}, {"user", ""}, {"extra", "5"}}, "app:showTimeSheet location=T,extra=5"},
        {"app:frobnicate 1,2", "frobnicate", "", "", {}, "app:frobnicate"},
        {"app:ClientRequest click.btnX", "ClientRequest", "click", "btnX", {}, "app:ClientRequest click.btnX"},
        {"app:showRecycleBin", "showRecycleBin", "", "", {}, "app:showRecycleBin"},
        {"no colon", "", "", "", {}, "app:"},
    };
    for (const Case& c : cases) {
        // A new action for each case, so that nothing left by the previous text can satisfy the
        // checks.
        THEAction action;
        ParseAction(c.text, action, SystemParams);
        EXPECT_EQ(action.Command, c.command) << c.text;
        EXPECT_EQ(action.Kind, c.kind) << c.text;
        EXPECT_EQ(action.Name, c.name) << c.text;
        EXPECT_EQ(action.Params, c.params) << c.text;
        EXPECT_EQ(BuildAction(action), c.built) << c.text;
    }
}

// Actions filled by hand rather than parsed, so BuildAction is checked alone. In the named form a
// pair with an empty value is left out: user="" and dbalias="" do not appear in the built text.
TEST(HomePageActions, RecordsBuildAsTheExamplesShow) {
    EXPECT_EQ(BuildAction({"showObject", "", "", {{"db", "1"}, {"id", "25"}}}), "app:showObject 1,25");
    EXPECT_EQ(BuildAction({"showReport", "", "", {{"location", "Prehled"}, {"user", ""}}}),
              "app:showReport location=Prehled");
    EXPECT_EQ(BuildAction({"OMSCommand_Execute", "system", "showData", {{"server", "srv"}, {"dbalias", ""}}}),
              "app:OMSCommand_Execute system.showData server=srv");
    // An empty text leaves the action as it was: the db pair set here is still there after
    // parsing.
    THEAction kept{"showObject", "", "", {{"db", "1"}}};
    ParseAction("", kept);
    EXPECT_EQ(kept.Params.size(), 1u);
    // The lookup ignores case and returns the command's number, or -1 for an unknown name.
    EXPECT_EQ(FindHomeExCommand("SHOWREPORT"), 12);
    EXPECT_EQ(FindHomeExCommand("nothing"), -1);
    // CutToken shortens the text passed to it: from "a b c" it returns "a" and leaves "b c",
    // without the separator. When no separator is left it returns the whole text and leaves an
    // empty string, which is what ends a loop over the pieces.
    std::string text = "a b c";
    EXPECT_EQ(CutToken(text, " "), "a");
    EXPECT_EQ(text, "b c");
    text = "abc";
    EXPECT_EQ(CutToken(text, " "), "abc");
    EXPECT_EQ(text, "");
}

TEST(HomePageActions, RowsOfUsersAndTemplates) {
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET><R><USER_NAME>JAN</USER_NAME><GROUP_NAME>OBCHOD</GROUP_NAME><FLAG_GROUP>0</FLAG_GROUP>"
        "<SYSTEM_FLAG>x</SYSTEM_FLAG></R><R><GROUP_NAME>G</GROUP_NAME><FLAG_GROUP>1</FLAG_GROUP></R>"
        "<R><NAME>Home</NAME><EXTENSION>rpt</EXTENSION><CAPTION>Domů</CAPTION><DESCRIPTION>US1tYQ==</DESCRIPTION>"
        "<SPECIAL>HOMEX_CZ</SPECIAL></R><R><NAME>NoCaption</NAME></R></DATASET>");
    const auto rows = doc.root().children();
    TUserObject user;
    EXPECT_TRUE(user.ReadRow(rows[0]));
    EXPECT_EQ(user.GroupName, "OBCHOD");
    // A flag that is not a number, here "x", reads as 0 and does not make the row fail.
    EXPECT_EQ(user.SystemFlag, 0);
    TUserObject group;
    // A false result does not mean untouched fields: this row has no USER_NAME and is refused, yet
    // IsGroup has been set from it.
    EXPECT_FALSE(group.ReadRow(rows[1]));
    EXPECT_EQ(group.IsGroup, 1);
    TTemplateParams entry;
    EXPECT_TRUE(entry.ReadRow(rows[2]));
    // DESCRIPTION is held encoded in the row and is decoded by ReadRow.
    EXPECT_EQ(entry.Description, "Q-ma");
    EXPECT_EQ(entry.Special, "HOMEX_CZ");
    TTemplateParams noCaption;
    EXPECT_FALSE(noCaption.ReadRow(rows[3]));
    EXPECT_EQ(user.Clone()->UserName, "JAN");
}

// Kinds 1 and 2 are fetched as templates by location and extension, kinds 3 to 5 as configuration
// entries by section and name. Only kinds 3 and 5 send the user name, and kind 4 reads cfg=sol in
// place of user_sol.
TEST(HomePageActions, EntriesMakeTheirRequests) {
    struct Case {
        uint8_t kind;
        const char* ext;
        const char* command;
        const char* fetch;
        const char* store;
    };
    // The location "Loc, 1" has a comma in it on purpose. The whole pair must be quoted, as in
    // "location=Loc, 1", or the comma list would break it into two items.
    const Case cases[] = {
        {1, "rpt", "getTemplate", "SOL_ID=3,\"location=Loc, 1\",extension=rpt,langid=CZ",
         "SOL_ID=3,\"location=Loc, 1\",extension=rpt,langid=CZ"},
        {2, "hpb", "getTemplate", "SOL_ID=3,\"location=Loc, 1\",extension=hpb,langid=CZ",
         "SOL_ID=3,\"location=Loc, 1\",extension=hpb,langid=CZ"},
        {3, "hpu", "getConf",
         "SOL_ID=3,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Loc, 1\",username=JAN,bin=1,dataset=0",
         "SOL_ID=3,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Loc, 1\",username=JAN"},
        {4, "hpb", "getConf", "SOL_ID=3,cfg=sol,section=BTN_HOMEPAGE,\"name=Loc, 1\",bin=1,dataset=0",
         "SOL_ID=3,cfg=sol,section=BTN_HOMEPAGE,\"name=Loc, 1\""},
        {5, "hpu", "getConf",
         "SOL_ID=3,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Loc, 1\",username=JAN,bin=1,dataset=0",
         "SOL_ID=3,cfg=user_sol,section=BTN_HOMEPAGE,\"name=Loc, 1\",username=JAN"},
    };
    for (const Case& c : cases) {
        const TTemplateParams entry("Loc, 1", c.kind, "", "JAN", c.ext);
        EXPECT_EQ(entry.RequestCommand(), c.command) << int(c.kind);
        // The flag selects between fetching and storing. For kinds 3 to 5 the fetch adds bin=1 and
        // dataset=0, which the store leaves out; for the templates both requests are the same.
        EXPECT_EQ(entry.RequestParams(3, false, "CZ"), c.fetch) << int(c.kind);
        EXPECT_EQ(entry.RequestParams(3, true, "CZ"), c.store) << int(c.kind);
    }
}

}  // namespace
}  // namespace kx::test
