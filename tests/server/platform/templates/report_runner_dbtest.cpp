// Report runs on the server, both generations: a stored xsl report with its
// query and graph runs to a container that xsltproc transforms; missing
// templates, missing query runs and nested items.
#include <gtest/gtest.h>

#include "common/templates/reports/report_engine.h"
#include "server/platform/templates/report_runner.h"
#include "stored_item_test_support.h"

namespace kx::test {
namespace {

// The text $TITLE stands inside the stylesheet, not in the data: the run puts the TITLE parameter
// there, which is why the transformed output starts with "Names:". The select accepts NAME as an
// attribute or as an element, and a comma follows each value, so the output also ends with one.
const std::string kStyleSheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:template match=\"/\">$TITLE:"
    "<xsl:for-each select=\"//@NAME | //NAME\"><xsl:value-of select=\".\"/>,</xsl:for-each>"
    "</xsl:template></xsl:stylesheet>";

// CDATA keeps the stylesheet's own tags as plain text of MAIN. The query and the graph are named
// by location and looked up among the stored templates at run time. Further elements can go in
// through extra, just before the closing tag.
std::string SalesReport(const std::string& extra = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Prodej\"><MAIN kind=\"xsl\"><![CDATA[" +
           kStyleSheet + "]]></MAIN><QUERY location=\"SalesQ\" user=\"\"/>"
           "<PARAMETER name=\"TITLE\" kind=\"string\" value=\"Names\"/>"
           "<GRAPH location=\"SalesG\" user=\"\" file=\"chart.svg\"/>" + extra + "</REPORT>";
}

// Reads TEMPLATES itself, so its rows are the templates the test has stored; the order by makes
// the transformed text predictable.
const char* kQuery =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Dotaz\"><SQL>select NAME from TEMPLATES where NAME "
    "starting with 'Sales' order by NAME</SQL></QUERY>";

const char* kGraph =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GRAPH name=\"Graf\"><MAIN><![CDATA[object Chart1: TChart\n"
    "  object Series1: TBarSeries\n  end\nend\n]]></MAIN><SERIES1><VALUES y=\"1\"/></SERIES1></GRAPH>";

class ReportRunner : public StoredItemsDb {
protected:
    // Starts with a comma, so it goes after other parameters. Solution 1 is the row that SetUp
    // inserts on 4.x.
    std::string Sol() const { return Is4x() ? ",SOL_ID=1" : ""; }
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the template
    // not stored.
    void Store(const std::string& location, const std::string& doc) {
        ASSERT_TRUE(admin.SaveTemplate(doc, "location=" + location + Sol(), error)) << location << ": " << error;
    }
    // With templ null the report is read from the database by its location; otherwise the given
    // document runs and the location just names the output.
    bool Run(const std::string& params, std::string& container, const std::string* templ = nullptr) {
        return RunReportTemplate(params + Sol(), templ, container, true, PlatformReportLoaders(admin), error);
    }
    // Keeps the order of the container, so comparing the result also checks the order of the
    // streams.
    std::vector<std::string> Names(const std::string& container) {
        THKStreams c;
        c.LoadFromStream(container);
        std::vector<std::string> names;
        for (int i = 0; i < c.Count(); ++i) names.push_back(c.Name(i));
        return names;
    }
};

TEST_P(ReportRunner, StoredXslReportRunsToAContainerXsltprocTransforms) {
    Store("Sales", SalesReport());
    Store("SalesQ", kQuery);
    Store("SalesG", kGraph);
    std::string container;
    ASSERT_TRUE(Run("location=Sales", container)) << error;
    // The main document comes first, then the stylesheet, then the graph, whose file "chart.svg"
    // is put under a folder named after the report.
    EXPECT_EQ(Names(container), (std::vector<std::string>{"INLINEREPORT_Sales.xml", "Sales.xsl", "Sales/chart.svg"}));

    std::string mainFile;
    // Unpacking drops the INLINEREPORT_ prefix of the main stream: INLINEREPORT_Sales.xml becomes
    // out/Sales.xml, and that path comes back in mainFile.
    ExtractReportStreams(container, dir.str() + "/out", mainFile);
    EXPECT_EQ(mainFile, dir.str() + "/out/Sales.xml");
    // Needs xsltproc on the machine running the tests. The three names are the three templates
    // stored above, in the query's order.
    const ProcessResult r = RunProcess({"xsltproc", dir.str() + "/out/Sales.xsl", mainFile});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "Names:Sales,SalesG,SalesQ,");
}

TEST_P(ReportRunner, FailuresGiveTheRunsText) {
    std::string container;
    EXPECT_FALSE(Run("location=Missing", container));
    EXPECT_EQ(error, "Template not found.");
    EXPECT_TRUE(container.empty());

    // The report itself is now found, but its query SalesQ is not stored, and the run ends with
    // the same text as for a missing report.
    Store("Sales", SalesReport());
    EXPECT_FALSE(Run("location=Sales", container));
    EXPECT_EQ(error, "Template not found.");

    // Saving accepts the statement without running it, so the failure appears at the report run.
    // The wording comes from the database, hence the check for any text at all.
    Store("SalesQ", "<?xml version=\"1.0\"?><QUERY><SQL>select broken from nowhere</SQL></QUERY>");
    EXPECT_FALSE(Run("location=Sales", container));
    EXPECT_FALSE(error.empty());

    // A template given with the request needs no stored one.
    const std::string given = "<?xml version=\"1.0\"?><REPORT><MAIN kind=\"html\"><![CDATA[<b>$X</b>]]></MAIN>"
                              "<PARAMETER name=\"X\" value=\"\"/></REPORT>";
    // The request's X replaces the empty default of the PARAMETER element. Its value is escaped on
    // the way into the html: a<b becomes a&lt;b.
    ASSERT_TRUE(Run("location=Given,X=a<b", container, &given)) << error;
    THKStreams c;
    c.LoadFromStream(container);
    EXPECT_TRUE(c.Compressed);
    ASSERT_NE(c.FindStream("INLINEREPORT_Given.htm"), nullptr);
    EXPECT_EQ(*c.FindStream("INLINEREPORT_Given.htm"), "<b>a&lt;b</b>");
}

// A report's query that an ordinary user stored runs for him with his own
// rights, whoever runs the report: the kept tables only through their
// views. An administrator's query keeps the server's rights.
TEST_P(ReportRunner, AUsersOwnQueryRunsWithHisRights) {
    if (!Is4x()) GTEST_SKIP() << "the rights connection belongs to 4.x databases";
    Store("Sales", SalesReport());
    Store("SalesG", kGraph);
    // Saved through the user's platform, so the query is his, while the report and the graph above
    // are the administrator's.
    ASSERT_TRUE(User().SaveTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Q\"><SQL>"
                                    "select NAME from TEMPLATES order by NAME</SQL></QUERY>",
                                    "location=SalesQ" + Sol(), error))
        << error;
    std::string container;
    EXPECT_FALSE(RunReportTemplate("location=Sales" + Sol(), nullptr, container, true, PlatformReportLoaders(User()),
                                   error));
    EXPECT_NE(error.find("no permission"), std::string::npos) << error;
    // His query keeps his rights when the administrator runs the report.
    EXPECT_FALSE(Run("location=Sales", container));
    EXPECT_NE(error.find("no permission"), std::string::npos) << error;
    // Saving to the same location replaces the statement. Reading the view instead of the table is
    // the sole change, and both runs now succeed.
    ASSERT_TRUE(User().SaveTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Q\"><SQL>"
                                    "select NAME from V_TEMPLATES order by NAME</SQL></QUERY>",
                                    "location=SalesQ" + Sol(), error))
        << error;
    EXPECT_TRUE(RunReportTemplate("location=Sales" + Sol(), nullptr, container, true, PlatformReportLoaders(User()),
                                  error))
        << error;
    EXPECT_TRUE(Run("location=Sales", container)) << error;
}

TEST_P(ReportRunner, NestedTemplateItemsOnlyOn4x) {
    Store("Inner", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Vnit\xC5\x99n\xC3\xAD\"/>");
    const std::string given =
        "<?xml version=\"1.0\"?><REPORT><MAIN kind=\"html\"><![CDATA[x]]></MAIN>"
        "<TEMPLATE location=\"Inner\" ext=\"rpt\" filename=\"Outer/inner.xml\"/>"
        "<CONFIG location=\"x\"/></REPORT>";
    std::string container;
    ASSERT_TRUE(Run("location=Page", container, &given)) << error;
    const std::vector<std::string> names = Names(container);
    // On 4.x the nested item becomes a stream named by its filename attribute. On 3.x it is left
    // out and the run still succeeds. CONFIG adds no stream on either.
    if (Is4x()) EXPECT_EQ(names, (std::vector<std::string>{"INLINEREPORT_Page.htm", "Outer/inner.xml"}));
    else EXPECT_EQ(names, (std::vector<std::string>{"INLINEREPORT_Page.htm"}));
}

INSTANTIATE_TEST_SUITE_P(Generations, ReportRunner, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         NameOf);

}  // namespace
}  // namespace kx::test
