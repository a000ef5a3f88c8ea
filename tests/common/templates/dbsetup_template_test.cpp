// The setup script's walk over its steps, its variables and header.
#include "common/templates/dbsetup_template.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx {
namespace {

// The header is pasted right behind the element name, so a caller that passes attributes must
// begin with a space.
std::unique_ptr<TDBSetupTemplate> Load(const std::string& body, const std::string& header = "") {
    auto t = std::make_unique<TDBSetupTemplate>();
    t->LoadFromStream("<DBSETUP" + header + ">" + body + "</DBSETUP>");
    return t;
}

std::vector<std::string> Walk(TDBSetupTemplate& t, bool conditions) {
    std::vector<std::string> seen;
    for (t.First(); !t.Eof(); t.Next()) {
        seen.push_back(t.Step().Caption);
        // The condition has to be set before Next runs, because Next uses it to decide whether to
        // enter the branch or pass over it.
        if (t.Step().Kind == dskIf) t.Step().Condition = conditions;
    }
    return seen;
}

TEST(DBSetupTemplate, WalksStepsBranchesAndStopsAtUnknownElements) {
    // The element NOPE ends the walk, so the script behind it is not reached under either
    // condition.
    auto t = Load("<SCRIPT caption=\"a\"/><IF caption=\"if\" expr=\"1\"><SCRIPT caption=\"in\"/></IF>"
                  "<SCRIPT caption=\"b\"/><NOPE caption=\"x\"/><SCRIPT caption=\"never\"/>");
    EXPECT_EQ(Walk(*t, true), (std::vector<std::string>{"a", "if", "in", "b"}));
    EXPECT_EQ(Walk(*t, false), (std::vector<std::string>{"a", "if", "b"}));
}

TEST(DBSetupTemplate, SubstitutesLongerNamesFirstIgnoringCase) {
    TDBSetupTemplate t;
    t.SetVariable("cnt", "5");
    t.SetVariable("CNT2", "7");
    t.SetVariable("Cnt", "6");  // same name: replaced
    EXPECT_EQ(t.Variables().size(), 2u);
    // $CNT is also the start of $cnt2. If the shorter name were replaced first, $cnt2 would become
    // "62" instead of "7". A name without a value stays in the text.
    EXPECT_EQ(t.SubstituteVariables("$CNT/$cnt2/$x"), "6/7/$x");
}

TEST(DBSetupTemplate, ExpressionStepsSetVariablesWhileMoving) {
    auto t = Load("<EXPRESSION name=\"A\" calc=\"number\"><![CDATA[Ano]]></EXPRESSION>"
                  "<EXPRESSION name=\"B\"><![CDATA[x$A]]></EXPRESSION>"
                  "<SELECT name=\"S\" caption=\"s\"><![CDATA[select $B\nfrom T]]></SELECT>");
    t->First();
    ASSERT_FALSE(t->Eof());
    // First has already run both expressions: "Ano" calculated as a number gives 1, so B is "x1".
    // They are not shown as steps, and the bare line feed comes out as CR LF.
    EXPECT_EQ(t->Step().Text, "select x1\r\nfrom T");
    // Next stores this result under the name of the step being left, so it must be set first.
    t->Step().Result = "r";
    t->Next();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->GetVariable("s"), "r");
}

TEST(DBSetupTemplate, HeaderPlatformAndFinallyScript) {
    // An empty or unlisted name gives 0. The match ignores case and accepts a version behind the
    // name, as in "InterBase 6".
    struct Case {
        std::string special;
        int platform;
    } cases[] = {{"", 0}, {"InterBase 6", 1}, {"Firebird", 2}, {"MS SQL", 3}, {"mySQL", 4}, {"Oracle", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Load("", " special=\"" + c.special + "\"")->GetPlatform(), c.platform) << c.special;
    EXPECT_EQ(Load("<FINALLY_SCRIPT><![CDATA[  drop x;\n ]]></FINALLY_SCRIPT>")->GetFinallyScript(), "drop x;");
    EXPECT_EQ(Load("")->GetFinallyScript(), "");
    EXPECT_TRUE(Load("")->IsValid());
}

}  // namespace
}  // namespace kx
