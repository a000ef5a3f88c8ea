// Report, query and graph templates as the report and graph engines read them.
#include <gtest/gtest.h>

#include "common/templates/filters/filter_template.h"
#include "common/templates/graphs/graph_template.h"
#include "common/templates/reports/query_template.h"
#include "common/templates/reports/report_template.h"
#include "common/text/base64.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Attribute values pass through the XML parser once. A therefore holds x & <y> "z", and AB,
// escaped twice, holds the literal text one&#13;&#10;two. The main text sits in CDATA, so it must
// not contain the closing mark of a CDATA section.
std::string Report(std::string_view kind, std::string_view main, std::string_view extra = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Tržby\"><MAIN kind=\"" + std::string(kind) +
           "\"><![CDATA[" + std::string(main) + "]]></MAIN>"
           "<PARAMETER name=\"A\" kind=\"string\" value=\"x &amp; &lt;y&gt; &quot;z&quot;\"/>"
           "<PARAMETER name=\"AB\" kind=\"text\" value=\"one&amp;#13;&amp;#10;two\" formatted=\"1\"/>"
           "<PARAMETER name=\"C\" kind=\"barcode\" value=\"ABC\"/>" + std::string(extra) + "</REPORT>";
}

// $AB must be taken as the longer name and not as $A followed by a B, while the unknown $D and a
// lone $ stay as they are. In html and xsl the values are escaped and line breaks become <br/>; in
// css they go in raw.
TEST(ReportTemplate, SubstitutesParametersAsEntitiesInMarkup) {
    struct Case { std::string kind; int output; std::string main, result; };
    const Case cases[] = {
        {"HTML", 1, "<p>$A|$AB|$C|$D|$</p>", "<p>x &amp; &lt;y&gt; &quot;z&quot;|one<br/>two|ABC|$D|$</p>"},
        {"xsl", 2, "<xsl:text>$AB</xsl:text>", "<xsl:text>one<br/>two</xsl:text>"},
        {"css", 3, "/* $A */", "/* x & <y> \"z\" */"},
        {"htm", 0, "$C", "ABC"},
    };
    for (const Case& c : cases) {
        TReportTemplate t;
        t.LoadFromStream(Report(c.kind, c.main));
        ASSERT_EQ(t.ParseError().ErrorCode, 0) << t.ParseError().Reason;
        EXPECT_EQ(t.GetOutputKind(), c.output) << c.kind;
        t.SubstituteParams();
        EXPECT_EQ(t.GetMainText(), c.result) << c.kind;
    }
}

TEST(ReportTemplate, ParametersGraphsAndParts) {
    TReportTemplate t;
    t.LoadFromStream(Report("xsl", "x",
                            "<QUERY location=\"Q\\Prodej\" user=\"\" attr=\"4\"/><PP_TEMPLATE name=\"Standard\"/>"
                            "<GRAPH location=\"G1\" attr=\"1\" user=\"u\" source=\"data.xml\" file=\"g1.svg\"/>"));
    EXPECT_TRUE(t.HasQuery());
    EXPECT_EQ(t.GetQueryStorage().Location, "Q\\Prodej");
    EXPECT_EQ(t.GetQueryStorage().Attr, 4);
    ASSERT_EQ(t.GetParamCount(), 3);
    const TReportParamList params = t.GetParams();
    EXPECT_EQ(params[1].Kind, rpkText);
    EXPECT_EQ(params[1].Formatted, "1");
    EXPECT_EQ(params[2].Kind, rpkBarcode);
    // GetParam leaves its output argument alone when the name is not found, so callers have to
    // fill it with a default first.
    TReportParam p{.Name = "untouched"};
    t.GetParam("missing", p);
    EXPECT_EQ(p.Name, "untouched");
    // Z matches no parameter of the template, and the call has to get by without an error.
    t.SetParamValues({"C=12345", "Z=1"});
    t.GetParam("C", p);
    EXPECT_EQ(p.Value, "12345");
    p.Value = "999";
    // p is a copy, so the new value reaches the template only through UpdateParam.
    t.UpdateParam("C", p);
    EXPECT_EQ(t.GetParams()[2].Value, "999");
    ASSERT_EQ(t.GetGraphCount(), 1);
    EXPECT_EQ(t.GetGraph(0).File, "g1.svg");
    EXPECT_EQ(t.GetGraph(0).Storage.User, "u");
    try {
        // Index 1 is one past the single graph. The message is checked too, which needs a catch
        // block, and FAIL covers the case that nothing is thrown.
        t.GetGraph(1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    EXPECT_EQ(t.GetPrintTemplateName(), "Standard");

    TReportTemplate none;
    // A template that was never loaded has no MAIN to return, which counts as an error and not as
    // an empty text.
    EXPECT_THROW(none.GetMainText(), ETemplateError);
}

// The externals are written two folders deep, so a name that climbs one or two levels would still
// land inside the temporary folder, where the checks can look for it.
TEST(ReportTemplate, ExternalsNeverLeaveTheirFolder) {
    const std::string evil = EncodeBase64("evil");
    TReportTemplate t;
    t.LoadFromStream(Report("html", "m",
                            "<EXTERNAL name=\"img/logo.txt\">logo</EXTERNAL>"
                            "<EXTERNAL name=\"..\\..\\evil.txt\" encoded=\"1\">" + evil + "</EXTERNAL>"
                            "<EXTERNAL name=\"a/../../evil2.txt\">x</EXTERNAL>"
                            "<EXTERNAL name=\"/tmp/evil3.txt\">x</EXTERNAL>"
                            "<EXTERNAL kind=\"pt\" encoded=\"1\">" + EncodeBase64("print") + "</EXTERNAL>"));
    test::TempDir dir;
    const auto out = dir / "out" / "report";
    t.WriteExternalsToFolder(out.string());
    EXPECT_EQ(test::ReadFile(out / "img" / "logo.txt"), "logo");
    // The external of kind pt has no name of its own; it takes the report's name with the
    // extension .pt, and its content is decoded from Base64.
    EXPECT_EQ(test::ReadFile(out / "Tržby.pt"), "print");
    EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "evil2.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "evil2.txt"));
    EXPECT_EQ(t.GetPrintTemplateName(), "") << "an EXTERNAL of kind pt wins";

    THKStreams container;
    t.WriteExternalsToContainer(container, "Tržby\\");
    // The logo and the print template remain. The prefix is put in front of the name as given, so
    // both kinds of separator appear in one entry name.
    ASSERT_EQ(container.Count(), 2);
    EXPECT_EQ(container.Name(0), "Tržby\\img/logo.txt");

    // A part that is exactly ".." is refused even where the path would stay inside, as in
    // "a\..\b", while dots within a name, as in "a..b", are fine. Drive letters, rooted paths and
    // the empty name are refused too.
    for (auto [name, ok] : {std::pair{"a/b.txt", true}, {"..", false}, {"a\\..\\b", false}, {"C:\\x", false},
                            {"\\x", false}, {"a..b", true}, {"", false}})
        EXPECT_EQ(IsContainedEntryName(name), ok) << name;
}

TEST(ReportTemplate, OptionsFromTheFormatProvider) {
    TReportTemplate t;
    t.LoadFromStream("<REPORT><MAIN kind=\"html\" substitute-options=\"1\"><![CDATA[$optFloatFormat|$optDateFormat]]></MAIN></REPORT>");
    SetReportFormatProvider([](std::string& f, std::string& d, std::string&) {
        f = "0.000";
        d = "d.m.yyyy";
    });
    t.SubstituteParams();
    // The provider is shared by the whole process, so it is removed before other tests run. The
    // second half then shows the built-in float format.
    SetReportFormatProvider(nullptr);
    EXPECT_EQ(t.GetMainText(), "0.000|d.m.yyyy");
    t.LoadFromStream("<REPORT><MAIN kind=\"html\" substitute-options=\"1\"><![CDATA[$optFloatFormat]]></MAIN></REPORT>");
    t.SubstituteParams();
    EXPECT_EQ(t.GetMainText(), "#,##0.00");
}

// Attribute and series names are matched regardless of case: "Y" is read as y, and "Series1" finds
// the SERIES1 element. The missing height multiplier reads as 0.
TEST(GraphTemplate, MainSeriesAndMultipliers) {
    TGraphTemplate g;
    g.LoadFromStream("<GRAPH name=\"Prodej\"><MAIN autowidthmult=\"20\"><![CDATA[object Chart1: TChart\nend]]></MAIN>"
                     "<SERIES1><VALUES Y=\"$//R/A\" labels=\"$//R/N\" colors=\"pastels\"/><VALUES y=\"$NULL\"/></SERIES1></GRAPH>");
    EXPECT_EQ(g.GetMainText(), "object Chart1: TChart\nend");
    EXPECT_EQ(g.GetAutoWidthMult(), 20);
    EXPECT_EQ(g.GetAutoHeightMult(), 0);
    const auto values = g.GetSeriesValues("Series1");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].y, "$//R/A");
    EXPECT_EQ(values[0].colors, "pastels");
    EXPECT_EQ(values[1].y, "$NULL");
    EXPECT_EQ(g.GetHeader().Name, "Prodej");
}

TEST(QueryTemplate, ParametersReplaced) {
    TQueryTemplate q;
    TQueryParamList list(2);
    list[0].Name = "A";
    list[1].Name = "B";
    list[1].Hidden = true;
    q.SetParams(list);
    // The second call has to replace the parameters; if it added to them, the count would be 4.
    q.SetParams(list);
    EXPECT_EQ(q.GetParams().size(), 2u);
    EXPECT_EQ(q.GetParams(true).size(), 1u);
    // The root element exists although no template was loaded, so a query can be built from
    // nothing.
    EXPECT_EQ(q.Root().name(), "QUERY");
}

}  // namespace
}  // namespace kx
