// The condition view as HTML: rows and their classes, the "and" prefix of
// consecutive conditions, links of operators, inputs, ranges and lists, and
// that nothing written into the page is markup.
#include <gtest/gtest.h>

#include "client/ui/filters/filter_condition_edit.h"
#include "client/ui/filters/filter_condition_view.h"
#include "filters_lang.h"

namespace kx {
namespace {

using test::Connective;
using test::NameCondition;

// Holds an empty filter with its root and the list of extension texts; a test adds conditions and
// compares the page made from them.
class FilterConditionView : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadCzechTexts();
        filter.ForceRoot(tkFilter);
    }
    std::string Render(int selected = -1) {
        // Conditions are added between calls, so the cache is dropped first and the page shows the
        // filter as it is now.
        filter.ClearCache();
        return RenderConditions(filter, extensions, DefaultLangLookup(), selected);
    }
    TFilterTemplate filter;
    // One entry per extension in the form name=text, where the name is FEI_ followed by the
    // condition's tag.
    StringList extensions;
};

TEST_F(FilterConditionView, RowsCarryTheClassesOfTheirItemsAndConsecutiveConditionsTheAndPrefix) {
    filter.AddCondition(Connective(cikUnion));
    filter.AddCondition(NameCondition("EQUAL", {"a"}));
    filter.AddCondition(Connective(cikAnd));
    filter.AddCondition(NameCondition("EQUAL", {"b"}));
    // An empty operator is shown as the default one, obsahuje.
    filter.AddCondition(NameCondition("", {"c"}));
    const std::string html = Render();
    const std::string anditem = LangConst("FLO_ANDITEM");
    // A link holds the condition's index and the field's index. Connectives take an index as well
    // but the root does not: the union is 0, so the first condition is 1, and the ones after the
    // and connective are 3 and 4. The prefix appears on the last row alone, as the other
    // conditions directly follow a connective.
    const std::string expected =
        "<table id=\"conditions\" width=\"100%\" cellspacing=\"0\">"
        "<tr><td class=\"union\">" + LangConst("FLO_ROOT") + "</td></tr>"
        "<tr><td class=\"union\">" + LangConst("FLO_UNION") + "</td></tr>"
        "<tr><td>název <a class=\"operator\" href=\"FILTER:1,0\">je rovno</a> <a class=\"input\" href=\"FILTER:1,1\">a</a></td></tr>"
        "<tr><td class=\"and\">" + LangConst("FLO_AND") + "</td></tr>"
        "<tr><td>název <a class=\"operator\" href=\"FILTER:3,0\">je rovno</a> <a class=\"input\" href=\"FILTER:3,1\">b</a></td></tr>"
        "<tr><td>" + anditem + " název <a class=\"operator\" href=\"FILTER:4,0\">obsahuje</a> <a class=\"input\" href=\"FILTER:4,1\">c</a></td></tr>"
        "</table>";
    EXPECT_EQ(html, expected);
}

TEST_F(FilterConditionView, ValuesNamesAndExtensionTextsAreEscaped) {
    TConditionItem item = NameCondition("EQUAL", {"<script>alert(1)</script>"});
    filter.AddCondition(item);
    TConditionItem ext;
    ext.Tag = "MYEXT";
    // The hostile text is in the field's display text, since that is what replaces $OBJECT in the
    // extension's wording.
    ext.Fields.push_back(test::Field(cfkKey, "OBJECT", "<img src=x onerror=alert(1)>", "1,5"));
    filter.AddCondition(ext);
    extensions.push_back("FEI_MYEXT=<b>tučně</b> $OBJECT");
    const std::string html = Render();
    // Both directions are checked: no raw tag may appear, and the escaped text must be there, so
    // that simply dropping a value would not pass.
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("<img"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << html;
    // The extension's own wording is escaped as well, while the link put in place of $OBJECT stays
    // real markup around its escaped text.
    EXPECT_NE(html.find("&lt;b&gt;tučně&lt;/b&gt; <a href=\"FILTER:1,0\">&lt;img src=x onerror=alert(1)&gt;</a>"),
              std::string::npos)
        << html;
}

// A condition on the object's name with the given fields; the name of the case appears in the
// failure message.
struct InputCase {
    const char* name;
    std::vector<TConditionItemField> fields;
    const char* expected;  // the condition's cell
};

TEST_F(FilterConditionView, InputsShowByOperatorAndStoredKind) {
    using test::Field;
    // An empty input shows a placeholder behind EQUAL, where a value is expected, but stays blank
    // behind NOT_EMPTY, which needs none. The operator also picks the text between inputs: až for
    // a range, a semicolon for a list. The stored kind decides how the value reads: with kind 7,
    // $TODAY becomes dnes and the link gets its own class, and with kind 6, 1 becomes Ano.
    const std::vector<InputCase> cases = {
        {"empty behind NOT_EMPTY", {Field(cfkOperator, "OPERATOR", "", "NOT_EMPTY"), Field(cfkInput, "INPUT")},
         "název <a class=\"operator\" href=\"FILTER:0,0\">není prázdné</a> <a class=\"input\" href=\"FILTER:0,1\"></a>"},
        {"empty behind EQUAL", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT")},
         "název <a class=\"operator\" href=\"FILTER:0,0\">je rovno</a> <a class=\"input\" href=\"FILTER:0,1\">[hodnota]</a>"},
        {"range", {Field(cfkOperator, "OPERATOR", "", "BETWEEN"), Field(cfkInput, "INPUT", "1"), Field(cfkInput, "INPUT", "9")},
         "název <a class=\"operator\" href=\"FILTER:0,0\">je mezi</a> <a class=\"input\" href=\"FILTER:0,1\">1</a> až "
         "<a class=\"input\" href=\"FILTER:0,2\">9</a>"},
        {"list", {Field(cfkOperator, "OPERATOR", "", "IN"), Field(cfkInput, "INPUT", "a"), Field(cfkInput, "INPUT", "b"),
                  Field(cfkInput, "INPUT", "c")},
         "název <a class=\"operator\" href=\"FILTER:0,0\">je jedno z</a> <a class=\"input\" href=\"FILTER:0,1\">a</a>; "
         "<a class=\"input\" href=\"FILTER:0,2\">b</a>; <a class=\"input\" href=\"FILTER:0,3\">c</a>"},
        {"relative value", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT", "$TODAY", "", 7)},
         "název <a class=\"operator\" href=\"FILTER:0,0\">je rovno</a> <a class=\"input7\" href=\"FILTER:0,1\">dnes</a>"},
        {"logical", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT", "1", "", 6)},
         "název <a class=\"operator\" href=\"FILTER:0,0\">je rovno</a> <a class=\"input\" href=\"FILTER:0,1\">Ano</a>"},
    };
    for (const InputCase& c : cases) {
        // The filter is emptied for each case, so its one condition has index 0 in the expected
        // links.
        filter.ClearConditions();
        TConditionItem item;
        item.Tag = "OBJECT_NAME";
        item.Fields = c.fields;
        filter.AddCondition(item);
        const std::string html = Render();
        // The row's tags are part of the search, so surplus text on either side of the expected
        // cell makes it fail.
        EXPECT_NE(html.find("<tr><td>" + std::string(c.expected) + "</td></tr>"), std::string::npos) << c.name << "\n" << html;
    }
}

TEST_F(FilterConditionView, AKeyFieldShowsItsTextOrItsPlaceholder) {
    TConditionItem item;
    item.Tag = "OBJECT_HAS_RELATION_WITH";
    // The first key field has a text and shows it. The second has none and shows the placeholder,
    // which is still a link, so that the user can fill it in.
    item.Fields = {test::Field(cfkKey, "RELATION", "Zaměstnanec", "1,7"), test::Field(cfkKey, "OBJECT")};
    filter.AddCondition(item);
    const std::string html = Render();
    EXPECT_NE(html.find("objekt má vazbu <a href=\"FILTER:0,0\">Zaměstnanec</a> s objektem <a href=\"FILTER:0,1\">[objekt]</a>"),
              std::string::npos)
        << html;
}

TEST_F(FilterConditionView, TheSelectedRowIsHighlightedAndAnSqlFilterShowsTheRootOnly) {
    filter.AddCondition(NameCondition("EQUAL", {"a"}));
    // The selected number counts rows with the root as 0, so 1 is the first condition, although
    // its links say 0.
    EXPECT_NE(Render(1).find("<tr><td bgcolor=\"#c4e1ff\">"), std::string::npos);
    filter.ClearConditions();
    filter.SetSQL("select 1 from rdb$database");
    // The conditions cannot describe a filter written as SQL, so the table ends after the root
    // row.
    EXPECT_EQ(Render(), "<table id=\"conditions\" width=\"100%\" cellspacing=\"0\"><tr><td class=\"union\">" +
                            LangConst("FLO_ROOT") + "</td></tr></table>");
}

TEST_F(FilterConditionView, LinksParseOnlyWithDecimalIndexes) {
    struct Case {
        const char* url;
        bool ok;
        int i, j;
    };
    // The prefix may be in either case, but both numbers have to be there and consist of digits.
    // An ordinary web address is refused even when it ends in 2,1.
    const Case cases[] = {{"FILTER:2,1", true, 2, 1}, {"filter:0,3", true, 0, 3}, {"FILTER:2", false, 0, 0},
                          {"FILTER:a,1", false, 0, 0}, {"FILTER:1,", false, 0, 0}, {"http://x/2,1", false, 0, 0}};
    for (const Case& c : cases) {
        int i = 0, j = 0;
        EXPECT_EQ(ParseFilterLink(c.url, i, j), c.ok) << c.url;
        // The indexes are compared for accepted links alone; what a refused link leaves in them is
        // not part of the contract.
        if (c.ok) {
            EXPECT_EQ(i, c.i) << c.url;
            EXPECT_EQ(j, c.j) << c.url;
        }
    }
}

TEST_F(FilterConditionView, MenuCaptionsShowEqualsOrContainingAndMarkRemovedWords) {
    const TLangLookup lang = DefaultLangLookup();
    // The flag chooses the operator shown in the caption: false gives obsahuje, true gives je
    // rovno. The third text has no operator, so none is added.
    EXPECT_EQ(ConditionMenuCaption("FI_OBJECT_NAME", lang("FI_OBJECT_NAME"), false, lang), "název obsahuje [hodnota]");
    EXPECT_EQ(ConditionMenuCaption("FI_OBJECT_LOCATED", lang("FI_OBJECT_LOCATED"), true, lang), "umístěn je rovno ...");
    EXPECT_EQ(ConditionMenuCaption("FI_OBJECT_CLASS", lang("FI_OBJECT_CLASS"), false, lang), "objekt je typu ...");
}

}  // namespace
}  // namespace kx
