// The test program kxreport: an xsl report with its query result, barcodes
// and a graph written into a folder, and its failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/templates/graphs/graph_colours.h"
#include "common/xml/xml_document.h"
#include "graphs/svg_nodes.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// env -C starts the program in workDir without changing the folder of the test process itself, so
// a test can check what the program leaves in its working folder.
test::ProcessResult KxReport(const fs::path& workDir, std::vector<std::string> args) {
    args.insert(args.begin(), {"env", "-C", workDir.string(), KX_KXREPORT});
    return test::RunProcess(args);
}

// The sheet uses $WHO and $B1 to $B3 without declaring them, so xsltproc accepts it only after the
// program has added them to the written sheet. Text output shows their values without markup
// escapes.
const std::string kStyleSheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:template match=\"/\">WHO=$WHO;B1=$B1;B2=$B2;B3=$B3;"
    "<xsl:for-each select=\"//VAL\"><xsl:value-of select=\".\"/>,</xsl:for-each></xsl:template></xsl:stylesheet>";

// B1 and B3 can be drawn as barcodes, while B2 has the value "ABC" and no format and stays plain
// text. The numbering counts drawn barcodes only, so B3 gets barcode_2.svg. The locations Q1 and
// G1 are the program's to fill from --query and --graph, and the EXTERNAL name points two folders
// up.
std::string SalesTemplate() {
    return "<?xml version=\"1.0\"?><REPORT name=\"Sales\"><MAIN kind=\"xsl\"><![CDATA[" + kStyleSheet +
           "]]></MAIN><QUERY location=\"Q1\" user=\"\"/>"
           "<PARAMETER name=\"WHO\" kind=\"string\" value=\"\"/>"
           "<PARAMETER name=\"B1\" kind=\"barcode\" value=\"5901234123457\"/>"
           "<PARAMETER name=\"B2\" kind=\"barcode\" value=\"ABC\"/>"
           "<PARAMETER name=\"B3\" kind=\"barcode\" formatted=\"CODE128B\" value=\"X1\"/>"
           "<GRAPH location=\"G1\" user=\"\"/>"
           "<EXTERNAL name=\"..\\..\\evil.txt\"><![CDATA[evil]]></EXTERNAL></REPORT>";
}

// The same twelve values feed both the list in the transformed text and the bars of the graph.
std::string TwelveValueRows() {
    std::string xml = "<ROWS>";
    for (int i = 1; i <= 12; ++i) xml += "<ROW><VAL>" + std::to_string(i) + "</VAL></ROW>";
    return xml + "</ROWS>";
}

// The graph has no query of its own: its y values come from the VAL elements of the report's rows.
std::string PastelBarGraphTemplate() {
    return "<?xml version=\"1.0\"?><GRAPH name=\"Chart\"><MAIN><![CDATA[object Chart1: TChart\n  Width = 400\n"
           "  Height = 250\n  object Series1: TBarSeries\n  end\nend\n]]></MAIN>"
           "<SERIES1><VALUES y=\"$//VAL\" colors=\"Pastels\"/></SERIES1></GRAPH>";
}

TEST(KxReport, XslReportWithQueryBarcodesAndGraph) {
    test::TempDir temp;
    const fs::path work = temp / "work";
    // The working folder starts empty and is kept apart from input and output, so the last check
    // can tell that nothing was written into it.
    fs::create_directories(work);
    test::WriteFile(temp / "in" / "Sales.rpt", SalesTemplate());
    test::WriteFile(temp / "in" / "rows.xml", TwelveValueRows());
    test::WriteFile(temp / "in" / "g1.gph", PastelBarGraphTemplate());
    // None of these three folders exists yet, so the program has to create the whole path.
    const fs::path out = temp / "deep" / "er" / "out";
    const test::ProcessResult r =
        KxReport(work, {(temp / "in" / "Sales.rpt").string(), out.string(), "--query", (temp / "in" / "rows.xml").string(),
                        "--graph", "G1=" + (temp / "in" / "g1.gph").string(), "--param", "WHO=Tom & \"Jerry\""});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, (out / "Sales.xml").string() + "\n");

    const test::ProcessResult transformed =
        test::RunProcess({"xsltproc", (out / "Sales.xsl").string(), (out / "Sales.xml").string()});
    ASSERT_EQ(transformed.exitCode, 0) << transformed.output;
    // The ampersand and the quotes of WHO come back unchanged, although they passed through the
    // command line and the XML of the sheet.
    EXPECT_EQ(transformed.output,
              "WHO=Tom & \"Jerry\";B1=Sales/barcode_1.svg;B2=ABC;B3=Sales/barcode_2.svg;1,2,3,4,5,6,7,8,9,10,11,12,");

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(out / "Sales")) files.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Chart.svg", "barcode_1.svg", "barcode_2.svg"}));

    const fs::path graph = out / "Sales" / "Chart.svg";
    EXPECT_EQ(test::RunProcess({"xmllint", "--noout", graph.string()}).exitCode, 0);
    const XmlDocument doc = XmlDocument::LoadMemory(test::ReadFile(graph));
    std::vector<XmlNode> bars;
    test::CollectByClass(doc.root(), "bar", bars);
    // ASSERT stops the test on a wrong count; the loop below pairs bar i with colour i and would
    // mean nothing then.
    ASSERT_EQ(bars.size(), 12u);
    for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i].attr("fill"), PastelColours()[i]) << i;

    // The external file that would leave the report folder is written nowhere,
    // and nothing lands in the working folder.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
        EXPECT_NE(entry.path().filename(), "evil.txt") << entry.path();
    EXPECT_TRUE(fs::is_empty(work));
}

TEST(KxReport, FailuresGiveTheErrorTextAndExitOne) {
    test::TempDir temp;
    test::WriteFile(temp / "Sales.rpt", SalesTemplate());
    // A MAIN of kind "htm" is refused as a report template. The error text ends with its own CRLF,
    // after which the program prints one more line end.
    test::WriteFile(temp / "Bad.rpt", "<REPORT><MAIN kind=\"htm\"><![CDATA[x]]></MAIN></REPORT>");
    struct Case {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{(temp / "none.rpt").string(), temp.str()}, "Cannot read " + (temp / "none.rpt").string() + "\n"},
        {{(temp / "Bad.rpt").string(), temp.str()}, "This is not a report template.\r\n\n"},
        {{(temp / "Sales.rpt").string(), temp.str()}, "The template has a query: give its result with --query FILE.\n"},
        {{(temp / "Sales.rpt").string()}, ""},
        {{(temp / "Sales.rpt").string(), temp.str(), "--nope", "x"}, ""},
    };
    // An empty expected output stands for the usage text, of which only the beginning is compared.
    // It is given for a missing output folder and for an unknown option.
    for (const Case& c : cases) {
        const test::ProcessResult r = KxReport(temp.path(), c.args);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        if (c.output.empty()) EXPECT_EQ(r.output.rfind("usage: kxreport", 0), 0u) << r.output;
        else EXPECT_EQ(r.output, c.output);
    }
    // The runs with Sales.rpt fail before anything is written, so no report folder may be left
    // behind.
    EXPECT_FALSE(fs::exists(temp / "Sales"));
}

}  // namespace
}  // namespace kx
